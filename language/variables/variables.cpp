#include "language/variables/variables.h"

#include <atomic>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "language/code/executor_values.h"
#include "language/variables/run_table.h"
#include "language/variables/var_objects.h"
#include "language/host/language_host.h"
#include "storage/tables/table_helpers.h"

namespace {

// Blocks are never smaller than this, so that a reader of any fixed-size
// value stays inside a block whatever the variable's type says.
constexpr unsigned kMinBlock = 8;

unsigned blockBytesFor(unsigned size) { return size < kMinBlock ? kMinBlock : size; }

char* newBlock(unsigned size) { return static_cast<char*>(qo_calloc(1, blockBytesFor(size))); }

uint32_t gBlockChanges = 0;

std::atomic<uint64_t> gAppendStamps{0};

}  // namespace

uint32_t cVar::blockChanges() { return gBlockChanges; }

uint64_t cVar::newAppendStamp() { return gAppendStamps.fetch_add(1, std::memory_order_relaxed) + 1; }

cVar::cVar() {}

cVar::~cVar() { freeData(); }

unsigned int cVar::sizeForType(cRunTable* table, bool& failed) const {
  failed = false;
  if (isTextType(type_)) return 1;
  if (type_ == TYPE_REC) {
    if (!table) {
      qoErrorSetMsg(kMsgTypeOfRecCanNotDeclaredNoTable);
      failed = true;
      return 0;
    }
    return static_cast<unsigned>(table->recSize());
  }
  if (isObjectType(type_)) return 4;
  return cType(type_).size();
}

int cVar::allocTable(cRunTable* table) {
  appendStamp_ = 0;
  freeData();
  bool failed;
  unsigned size = sizeForType(table, failed);
  if (failed) return 0;
  data_ = newBlock(size);
  ++gBlockChanges;
  if (!data_) {
    checkMemory(nullptr);
    return 0;
  }
  dataSize_ = size;
  blockBytes_ = blockBytesFor(size);
  if (type_ == TYPE_REC) {
    table->newRecord(data_);
  } else if (isObjectType(type_)) {
    uint32_t handle = varObjectCreate(type_);
    std::memcpy(data_, &handle, sizeof handle);
  }
  return 1;
}

void cVar::freeData() {
  appendStamp_ = 0;
  if (!data_) return;
  if (isObjectType(type_)) varObjectDestroy(objectHandle());
  qo_free(data_);
  data_ = nullptr;
  blockBytes_ = 0;
  ++gBlockChanges;
}

unsigned int cVar::dataSize(int flag) const {
  if (!data_) return 0;
  if (flag && isTextType(type_)) return static_cast<unsigned>(std::strlen(data_));
  return dataSize_;
}

uint32_t cVar::objectHandle() const {
  if (!data_ || !isObjectType(type_)) return 0;
  uint32_t handle;
  std::memcpy(&handle, data_, sizeof handle);
  return handle;
}

void* cVar::object() const { return varObjectGet(objectHandle(), type_); }

// The object is replaced by a new empty one; the block keeps its place.
void cVar::replaceObject() {
  varObjectDestroy(objectHandle());
  uint32_t handle = varObjectCreate(type_);
  std::memcpy(data_, &handle, sizeof handle);
}

int cVar::setData(const void* value) {
  appendStamp_ = 0;
  const char* text = static_cast<const char*>(value);
  if (isTextType(type_)) {
    setText(text, static_cast<unsigned>(strLen(text)));
    return 1;
  }
  if (!data_) alloc();
  if (!data_) return 1;
  if (isFormObjectType(type_)) {
    if (cObjectRef* ref = static_cast<cObjectRef*>(object())) ref->name = text;
  } else if (type_ == TYPE_CSTRING) {
    if (cString* s = static_cast<cString*>(object())) *s = text;
  } else if (isObjectType(type_)) {
    // The block is the object's handle, which only the variable sets: a
    // value cannot be copied over it. Null empties the object.
    if (!value) replaceObject();
  } else if (value) {
    std::memmove(data_, value, dataSize_);
  } else {
    std::memset(data_, 0, dataSize_);
  }
  return 1;
}

void cVar::setText(const char* text, unsigned length) {
  appendStamp_ = 0;
  // A block that holds the text keeps it, unless it is far larger.
  if (data_ && length < blockBytes_ && blockBytes_ <= 4 * (length + 1) + kMinBlock) {
    spliceText(0, text, length);
    return;
  }
  // The copy is made before the old block goes: the value may be it.
  char* copy = newBlock(length + 1);
  if (!copy) {
    checkMemory(nullptr);
    return;
  }
  if (length) std::memcpy(copy, text, length);
  freeData();
  data_ = copy;
  ++gBlockChanges;
  dataSize_ = length;
  blockBytes_ = blockBytesFor(length + 1);
}

bool cVar::spliceText(unsigned keep, const char* text, unsigned length) {
  appendStamp_ = 0;
  if (!data_ && !alloc()) return false;
  if (!data_) return false;
  if (keep >= blockBytes_) keep = blockBytes_ - 1;
  // A text taken from the block itself is copied before the block changes.
  std::string own;
  if (length && text >= data_ && text < data_ + blockBytes_) {
    own.assign(text, length);
    text = own.data();
  }
  unsigned needed = keep + length + 1;
  if (needed > blockBytes_) {
    // Room for as much again: appending many times copies the text a
    // bounded number of times.
    unsigned bytes = needed > 2 * blockBytes_ ? needed : 2 * blockBytes_;
    char* grown = static_cast<char*>(qo_realloc(data_, bytes));
    if (!grown) {
      checkMemory(nullptr);
      return false;
    }
    data_ = grown;
    ++gBlockChanges;
    blockBytes_ = bytes;
  }
  if (length) std::memmove(data_ + keep, text, length);
  data_[keep + length] = 0;
  dataSize_ = keep + length;
  return true;
}

unsigned cVar::appendWholeCharacters(const char* text, unsigned length, bool stampHolds, uint64_t stamp) {
  // A text this call made holds its stored size and ends on a whole
  // character; any other is measured and cut.
  unsigned keep = dataSize_;
  if (!stampHolds || appendStamp_ == 0) {
    unsigned current = data_ ? static_cast<unsigned>(strnlen(data_, blockBytes_)) : 0;
    keep = static_cast<unsigned>(withoutTrailingLead(data_, static_cast<int>(current)));
  }
  // Kept whole, the text before ends on a whole character (its trailing run
  // of high bytes is even), so only the appended bytes decide the cut.
  bool prefixKept = keep < blockBytes_;
  bool whole = spliceText(keep, text, length) && prefixKept;
  unsigned kept = whole ? keep + static_cast<unsigned>(withoutTrailingLead(data_ + keep, static_cast<int>(length)))
                        : static_cast<unsigned>(withoutTrailingLead(data_, static_cast<int>(dataSize_)));
  if (data_ && kept < dataSize_) spliceText(kept, nullptr, 0);
  if (whole) appendStamp_ = stamp;
  return keep;
}

void cVar::appendText(const char* text, unsigned length) {
  unsigned current = data_ ? static_cast<unsigned>(strnlen(data_, blockBytes_)) : 0;
  spliceText(current, text, length);
}

cVar* cVarList::append() {
  cVar* var = new cVar;
  return list_.append(var) < 0 ? nullptr : var;
}

void cVarList::sortByName() {
  int n = list_.count();
  for (int i = 0; i < n - 1; ++i) {
    for (int j = i + 1; j < n; ++j) {
      cVar* a = get(i);
      cVar* b = get(j);
      if (strCompare(b->name(), a->name()) < 0) list_.swap(i, j);
    }
  }
}

namespace {

// The variable of this name in the list, leaving out one that carries the
// name being replaced when skipOld is set.
bool listHasName(const cVarList* list, const char* name, const char* skipName) {
  if (!list) return false;
  for (int i = 0; i < list->count(); ++i) {
    const char* have = list->get(i)->name();
    if (!strIsEqual(have, name)) continue;
    if (skipName && strIsEqual(have, skipName)) continue;
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

cVar* newVar(void) { return new cVar; }

void deleteVar(cVar* var) { delete var; }

cVarList* newVarList(void) { return new cVarList; }

void deleteVarList(cVarList* list) { delete list; }

int dbIsVarExist(const char* name, cVarList* locals, cRunTable* table, const char* oldName, int isGlobal) {
  if (listHasName(languageHost().globalVariables(), name, isGlobal ? oldName : nullptr)) {
    qoErrorSetMsg(kMsgGlobalVariableExists);
    return 1;
  }
  RunField field;
  if (table && table->findField(name, &field)) {
    qoErrorSetMsg(kMsgVariableNamedLikeField);
    return 1;
  }
  if (listHasName(locals, name, isGlobal ? nullptr : oldName)) {
    qoErrorSetMsg(kMsgVariableExists);
    return 1;
  }
  return qoIsValidIdentifier(name, 0) ? 0 : 1;
}
}

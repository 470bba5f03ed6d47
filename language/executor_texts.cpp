// The text accumulator, texts appended to variables through it, and the
// temporaries of text results kept from one statement to the next.
#include <cstring>

#include "core/value_type.h"
#include "language/executor.h"
#include "language/executor_values.h"
#include "language/var_objects.h"

namespace {

// Temporaries kept at most: a statement seldom holds more text results.
constexpr size_t kSpareTemporaries = 16;

}  // namespace

// A loop that calls a text built-in would otherwise make and destroy a
// variable, its text object and the text's characters on every pass.
void cExecutor::spareLastTemporary() {
  int last = tempVars_.count() - 1;
  cVar* var = tempVars_.get(last);
  if (var && var->type() == TYPE_CSTRING && var->object() && spareTemporaries_.size() < kSpareTemporaries) {
    spareTemporaries_.emplace_back(tempVars_.release(last));
    return;
  }
  tempVars_.remove(last);
}

bool cExecutor::reuseTemporary(unsigned short type) {
  if (type != TYPE_CSTRING || spareTemporaries_.empty()) return false;
  cVar* var = spareTemporaries_.back().release();
  spareTemporaries_.pop_back();
  // Empty as a new one, its characters kept for the next result.
  static_cast<cString*>(var->object())->setBlank();
  return tempVars_.adopt(var) >= 0;
}

void cExecutor::setSb(const char* text, size_t length, bool append) {
  if (append)
    sb_.append(text, length);
  else
    sb_.assign(text, length);
  sb_.resize(static_cast<size_t>(withoutTrailingLead(sb_.data(), static_cast<int>(sb_.size()))));
}

const char* cExecutor::plainSource(uint32_t segment, uint32_t offset) {
  if (segment == SEG_CONSTANT) {
    if (offset >= static_cast<uint32_t>(dataSize_)) return nullptr;
    return boundedText(dataBase_ + offset, static_cast<uint32_t>(dataSize_) - offset);
  }
  cVar* from = (segment == SEG_STACKVAR ? stackVars_ : tempVars_).get(static_cast<int>(offset));
  if (!from || !from->dataPtr()) return nullptr;
  return boundedText(from->dataPtr(), from->blockBytes());
}

bool cExecutor::appendThroughSb(int list, int index, uint32_t segment, uint32_t offset) {
  cVar* var = (list == 0 ? stackVars_ : tempVars_).get(index);
  if (!var || !var->dataPtr() || !cVar::isTextType(var->type())) return false;
  // What ADDSB reads: a constant, or another variable's block.
  const char* appended = plainSource(segment, offset);
  if (!appended) return false;
  // WRITESB v: the variable's text less a lone trailing lead byte; ADDSB:
  // the text after it, cut the same way; READSB v: the variable takes it.
  const char* text = static_cast<const char*>(var->dataPtr());
  int length = static_cast<int>(strnlen(text, var->blockBytes()));
  var->spliceText(static_cast<unsigned>(withoutTrailingLead(text, length)), appended,
                  static_cast<unsigned>(std::strlen(appended)));
  text = static_cast<const char*>(var->dataPtr());
  unsigned kept = static_cast<unsigned>(withoutTrailingLead(text, static_cast<int>(var->dataSize())));
  if (kept < var->dataSize()) var->spliceText(kept, nullptr, 0);
  sb_.assign(static_cast<const char*>(var->dataPtr()), var->dataSize());
  return true;
}

bool cExecutor::joinThroughSb(bool fromObject, const uint32_t words[4], int list, int index) {
  cVar* var = (list == 0 ? stackVars_ : tempVars_).get(index);
  if (!var || !var->dataPtr() || !cVar::isTextType(var->type())) return false;
  const char* appended = plainSource(words[0], words[1]);
  cVar* first = (words[2] == SEG_STACKVAR ? stackVars_ : tempVars_).get(static_cast<int>(words[3]));
  if (!appended || !first || !first->dataPtr()) return false;
  if (fromObject) {
    // MOV_STRING_TO_SB takes the object's text as it is.
    uint32_t handle;
    std::memcpy(&handle, first->dataPtr(), sizeof handle);
    auto* text = static_cast<cString*>(varObjectGet(handle, TYPE_CSTRING));
    if (!text) return false;
    sb_.assign(text->data() ? text->data() : "");
  } else {
    const char* text = boundedText(first->dataPtr(), first->blockBytes());
    setSb(text, std::strlen(text), false);
  }
  setSb(appended, std::strlen(appended), true);
  lastSegment_ = list == 0 ? SEG_STACKVAR : SEG_TEMPVAR;
  var->setData(sb_.c_str());
  return true;
}

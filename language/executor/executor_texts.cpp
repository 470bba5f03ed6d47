// The text accumulator, texts appended to variables through it, and the
// temporaries of text results kept from one statement to the next.
// Exercised by tests/language/executor/executor_test.cpp.
#include <cstring>

#include "core/value_type.h"
#include "language/executor/executor.h"
#include "language/code/executor_values.h"
#include "language/variables/var_objects.h"

namespace {

// Temporaries kept at most: a statement seldom holds more text results.
constexpr size_t kSpareTemporaries = 16;

}  // namespace

// A loop that calls a text built-in would otherwise make and destroy a
// variable, its text object and the text's characters on every pass.
void cExecutor::spareLastTemporary() {
  int last = tempVars_.count() - 1;
  cVar* var = tempVars_.get(last);
  if (var && var->type() == TYPE_CSTRING && spareTemporaries_.size() < kSpareTemporaries) {
    if (auto* text = static_cast<cString*>(var->object())) {
      spareTemporaries_.push_back({std::unique_ptr<cVar>(tempVars_.release(last)), text});
      return;
    }
  }
  tempVars_.remove(last);
}

bool cExecutor::reuseTemporary(unsigned short type) {
  if (type != TYPE_CSTRING || spareTemporaries_.empty()) return false;
  SpareTemporary spare = std::move(spareTemporaries_.back());
  spareTemporaries_.pop_back();
  // Empty as a new one, its characters kept for the next result.
  spare.text->setBlank();
  return tempVars_.adopt(spare.variable.release()) >= 0;
}

void cExecutor::setSb(const char* text, size_t length, bool append) {
  sbStamp_ = 0;
  if (append)
    sb_.append(text, length);
  else
    sb_.assign(text, length);
  sb_.resize(static_cast<size_t>(withoutTrailingLead(sb_.data(), static_cast<int>(sb_.size()))));
}

const char* cExecutor::plainSource(uint32_t segment, uint32_t offset, size_t* length) {
  const char* text;
  uint32_t bytes;
  if (segment == SEG_CONSTANT) {
    if (offset >= static_cast<uint32_t>(dataSize_)) return nullptr;
    text = reinterpret_cast<const char*>(dataBase_ + offset);
    bytes = static_cast<uint32_t>(dataSize_) - offset;
  } else {
    cVar* from = (segment == SEG_STACKVAR ? stackVars_ : tempVars_).get(static_cast<int>(offset));
    if (!from || !from->dataPtr()) return nullptr;
    text = static_cast<const char*>(from->dataPtr());
    bytes = from->blockBytes();
  }
  // As boundedText reads it: bytes without a zero are copied and ended.
  if (const void* end = std::memchr(text, 0, bytes)) {
    *length = static_cast<size_t>(static_cast<const char*>(end) - text);
    return text;
  }
  *length = bytes;
  return keepTemporary(text, bytes, nullptr);
}

bool cExecutor::appendThroughSb(int list, int index, uint32_t segment, uint32_t offset) {
  cVar* var = (list == 0 ? stackVars_ : tempVars_).get(index);
  if (!var || !var->blockBytesToRead() || !cVar::isTextType(var->type())) return false;
  // What ADDSB reads: a constant, or another variable's block.
  size_t appendedLength;
  const char* appended = plainSource(segment, offset, &appendedLength);
  if (!appended) return false;
  // WRITESB v: the variable's text less a lone trailing lead byte; ADDSB:
  // the text after it, cut the same way; READSB v: the variable takes it.
  // While the accumulator and the variable hold what this executor's last
  // append left (no address the run took can have changed the text since),
  // only the appended bytes are read and copied.
  bool untouched = addresses_.empty();
  bool stampHolds = untouched && sbStamp_ != 0 && var->appendStamp() == sbStamp_;
  uint64_t stamp = untouched ? cVar::newAppendStamp() : 0;
  unsigned kept = var->appendWholeCharacters(appended, static_cast<unsigned>(appendedLength), stampHolds, stamp);
  const char* text = var->blockBytesToRead();
  if (stampHolds && sb_.size() == kept && var->dataSize() >= kept)
    sb_.append(text + kept, var->dataSize() - kept);
  else
    sb_.assign(text, var->dataSize());
  sbStamp_ = var->appendStamp();
  return true;
}

bool cExecutor::joinThroughSb(bool fromObject, const uint32_t words[4], int list, int index) {
  cVar* var = (list == 0 ? stackVars_ : tempVars_).get(index);
  if (!var || !var->dataPtr() || !cVar::isTextType(var->type())) return false;
  size_t appendedLength;
  const char* appended = plainSource(words[0], words[1], &appendedLength);
  cVar* first = (words[2] == SEG_STACKVAR ? stackVars_ : tempVars_).get(static_cast<int>(words[3]));
  if (!appended || !first || !first->dataPtr()) return false;
  if (fromObject) {
    // MOV_STRING_TO_SB takes the object's text as it is.
    uint32_t handle;
    std::memcpy(&handle, first->dataPtr(), sizeof handle);
    auto* text = static_cast<cString*>(varObjectGet(handle, TYPE_CSTRING));
    if (!text) return false;
    sb_.assign(text->data() ? text->data() : "", static_cast<size_t>(text->length()));
    sbStamp_ = 0;
  } else {
    const char* text = boundedText(first->dataPtr(), first->blockBytes());
    setSb(text, std::strlen(text), false);
  }
  setSb(appended, appendedLength, true);
  lastSegment_ = list == 0 ? SEG_STACKVAR : SEG_TEMPVAR;
  var->setText(sb_.data(), static_cast<unsigned>(sb_.size()));
  return true;
}

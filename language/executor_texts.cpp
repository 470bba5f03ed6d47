// The text accumulator and texts appended to variables through it.
#include <cstring>

#include "language/executor.h"
#include "language/executor_values.h"

void cExecutor::setSb(const char* text, size_t length, bool append) {
  if (append)
    sb_.append(text, length);
  else
    sb_.assign(text, length);
  sb_.resize(static_cast<size_t>(withoutTrailingLead(sb_.data(), static_cast<int>(sb_.size()))));
}

bool cExecutor::appendThroughSb(int list, int index, uint32_t segment, uint32_t offset) {
  cVar* var = (list == 0 ? stackVars_ : tempVars_).get(index);
  if (!var || !var->dataPtr() || !cVar::isTextType(var->type())) return false;
  // What ADDSB reads: a constant, or another variable's block.
  const char* appended;
  if (segment == SEG_CONSTANT) {
    if (offset >= static_cast<uint32_t>(dataSize_)) return false;
    appended = boundedText(dataBase_ + offset, static_cast<uint32_t>(dataSize_) - offset);
  } else {
    cVar* from = (segment == SEG_STACKVAR ? stackVars_ : tempVars_).get(static_cast<int>(offset));
    if (!from || !from->dataPtr()) return false;
    appended = boundedText(from->dataPtr(), from->blockBytes());
  }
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

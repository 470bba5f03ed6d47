/*
 * Keeps operands last in, first out, while the count of saved values runs beside them: push and
 * pop never change it, so the callers of noteSaved and noteRestored must pair those calls
 * themselves.
 */
#include "language/compiler/token_stack.h"

#include "core/messages.h"
#include "language/code/compile_error.h"

void cTokenStack::push(const Token& token) {
  if (count_ >= kTokenStackSize) compileFail(kMsgExpressionTooComplex);
  entries_[count_++] = token;
}

Token cTokenStack::pop() {
  if (count_ <= 0) compileFail(kMsgErrorInPopTok);
  return entries_[--count_];
}

Token* cTokenStack::peek(int depth) {
  if (depth < 0 || depth >= count_) return nullptr;
  return &entries_[count_ - 1 - depth];
}

void cTokenStack::noteSaved() {
  if (saved_ >= kMaxSavedValues) compileFail(kMsgErrorInPushTok);
  ++saved_;
}

void cTokenStack::noteRestored() {
  if (saved_ <= 0) compileFail(kMsgErrorInPopTok);
  --saved_;
}

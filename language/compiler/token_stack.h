// The operand stack of one expression while it is compiled: at most 50
// pending operands, of which at most 20 may be saved on the value stack at
// a time. Going past either limit is a compile error, never a write past
// the stack.
#pragma once

#include "language/vocabulary/token.h"

constexpr int kTokenStackSize = 50;
constexpr int kMaxSavedValues = 20;

class cTokenStack {
 public:
  cTokenStack() : count_(0), saved_(0), conditional(false), truth(false) {}
  cTokenStack(const cTokenStack&) = delete;
  cTokenStack& operator=(const cTokenStack&) = delete;

  // A full stack is the compile error "수식이 너무 복잡합니다.".
  void push(const Token& token);
  // An empty stack is the compile error "Error in pop_tok()".
  Token pop();
  // The entry depth places below the top (0 the top); null beyond the stack.
  Token* peek(int depth = 0);
  int count() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Counts a value saved on the value stack; the 21st is the compile error
  // "Error in push_tok().".
  void noteSaved();
  // Counts a saved value taken back; none saved is "Error in pop_tok()".
  void noteRestored();
  int saved() const { return saved_; }

 private:
  Token entries_[kTokenStackSize];
  int count_;
  int saved_;

 public:
  bool conditional;  // the expression is a condition
  bool truth;        // the top entry already holds a computed truth in AX
};

/*
 * Checks the limits of the compiler's operand stack and of the condition text wrapper. Tokens
 * carry their push index as offset, so a later peek or pop proves its position. Each refused call
 * reaches compileErrorOf, which hands back the message to compare.
 */
#include "language/compiler/token_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/error_state.h"
#include "language/code/compile_error.h"
#include "language/compiler/condition_text.h"
#include "tests/language/language_fixtures.h"

namespace {


// peek counts down from the top: after 50 pushes, peek(49) is the first token and peek(50) is
// null. The refused push must leave count at 50.
TEST(TokenStack, HoldsFiftyOperands) {
  auto stack = std::make_unique<cTokenStack>();
  Token t{};
  for (int i = 0; i < kTokenStackSize; ++i) {
    t.offset = i;
    stack->push(t);
  }
  EXPECT_EQ(stack->peek()->offset, 49);
  EXPECT_EQ(stack->peek(49)->offset, 0);
  EXPECT_EQ(stack->peek(50), nullptr);
  EXPECT_EQ(compileErrorOf([&] { stack->push(t); }), "Compile Error: 수식이 너무 복잡합니다.");
  EXPECT_EQ(stack->count(), 50);
  for (int i = 49; i >= 0; --i) EXPECT_EQ(stack->pop().offset, i);
  EXPECT_TRUE(stack->empty());
  EXPECT_EQ(compileErrorOf([&] { stack->pop(); }), "Compile Error: Error in pop_tok()");
}

// Saves and restores must balance; one restore beyond the saves is an error.
TEST(TokenStack, AtMostTwentySavedValues) {
  auto stack = std::make_unique<cTokenStack>();
  for (int i = 0; i < kMaxSavedValues; ++i) stack->noteSaved();
  EXPECT_EQ(compileErrorOf([&] { stack->noteSaved(); }), "Compile Error: Error in push_tok().");
  for (int i = 0; i < kMaxSavedValues; ++i) stack->noteRestored();
  EXPECT_EQ(compileErrorOf([&] { stack->noteRestored(); }), "Compile Error: Error in pop_tok()");
}

TEST(ConditionText, WrapsAndLimits) {
  EXPECT_STREQ(conditionProgram("a > 1").data(), "if(a > 1);");
  EXPECT_STREQ(conditionProgram(nullptr).data(), "if(1);");
  std::string longest(kMaxConditionLength, '1');
  // The wrapper adds five characters: three for "if(" and two for ");".
  EXPECT_EQ(conditionProgram(longest.c_str()).length(), kMaxConditionLength + 5);
  std::string tooLong(kMaxConditionLength + 1, '1');
  EXPECT_EQ(compileErrorOf([&] { conditionProgram(tooLong.c_str()); }), "Compile Error: 조건식이 너무 깁니다.");
}

}  // namespace

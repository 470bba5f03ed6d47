// The decoded instruction loop against the word-by-word rules: variables
// declared and removed inside a loop are found afresh, text variables
// whose block moves are resolved by the full rules, and a loop runs the
// same on every record of one executor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/code/instruction_set.h"
#include "language/executor/executor.h"
#include "tests/language/run_fixtures.h"

namespace {

using namespace Op;

using operand_words::R;
using operand_words::C;
constexpr int32_t S = SEG_STACKVAR;

int run(cExecutor& ex, Assembler& a, int records = 1) {
  a.op({KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  EXPECT_EQ(ex.setCode(code.data(), code.size()), 1) << errorMessage();
  qoErrorClear();
  for (int i = 0; i < records; ++i)
    if (ex.tryRunAt(0)) return 1;
  return 0;
}

int32_t stackInt(cExecutor& ex, int index) {
  int32_t v;
  std::memcpy(&v, ex.stackVars().get(index)->dataPtr(), 4);
  return v;
}

TEST(DecodedLoop, VariablesOfALoopBodyAreFoundAfresh) {
  // sum (stack variable 0); per turn: { int t = CX * 2; sum += t; } CX += 1
  // while CX < 5. Each turn's t is a new variable with a new block.
  Assembler a;
  cExecutor ex;
  int32_t one = a.integer(1), two = a.integer(2), five = a.integer(5);
  int32_t top = a.area.newLabel();
  a.op({DECLARE_SVAR, TYPE_INT, DEND, LABEL, top, DECLARE_SVAR, TYPE_INT, MOV, S, 1, R, Reg::CX, MULTI, S, 1, C, two,
        PLUS, S, 0, S, 1, REMOVE_SVAR, 1, PLUS, R, Reg::CX, C, one, MOV, R, Reg::AX, R, Reg::CX, LS, R, Reg::AX, C, five,
        JNZ, top});
  ASSERT_EQ(run(ex, a), 0) << errorMessage();
  EXPECT_EQ(stackInt(ex, 0), 20);
  EXPECT_EQ(ex.stackVars().count(), 1);
  EXPECT_EQ(ex.conditionResult(), 0);
}

TEST(DecodedLoop, TextVariablesFollowTheirBlock) {
  // The first byte of a text variable read after each store: the store
  // gives the variable a new block.
  Assembler a;
  cExecutor ex;
  int32_t abc = a.text("abc"), xyz = a.text("xyz");
  a.op({DECLARE_SVAR, TYPE_STR, DEND, MOVSTR, S, 0, C, abc, XOR, R, Reg::AX, R, Reg::AX, MOVB, R, Reg::AX, S, 0,
        MOVSTR, S, 0, C, xyz, XOR, R, Reg::BX, R, Reg::BX, MOVB, R, Reg::BX, S, 0});
  ASSERT_EQ(run(ex, a), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::AX), 'a');
  EXPECT_EQ(ex.reg32(Reg::BX), 'x');
}

TEST(DecodedLoop, EveryRecordRunsTheSameLoop) {
  // count (stack variable 0) += 3 per record through a loop of three turns
  // whose jumps land on chains of labels.
  Assembler a;
  cExecutor ex;
  int32_t one = a.integer(1), three = a.integer(3);
  int32_t top = a.area.newLabel(), extra = a.area.newLabel(), done = a.area.newLabel();
  a.op({DECLARE_SVAR, TYPE_INT, DEND, SET, R, Reg::CX, 0, LABEL, top, LABEL, extra, MOV, R, Reg::AX, R, Reg::CX, LS, R,
        Reg::AX, C, three, TEST, JZ, done, PLUS, S, 0, C, one, PLUS, R, Reg::CX, C, one, JMP, top, LABEL, done});
  ASSERT_EQ(run(ex, a, 4), 0) << errorMessage();
  EXPECT_EQ(stackInt(ex, 0), 12);
}

TEST(DecodedLoop, ErrorsOfFastInstructionsKeepTheirMessages) {
  // A variable index past the list reaches the full rules and their error.
  Assembler a;
  cExecutor ex;
  a.op({DECLARE_SVAR, TYPE_INT, DEND, MOV, R, Reg::AX, S, 3});
  EXPECT_EQ(run(ex, a), 1);
  EXPECT_EQ(errorMessage(), "Run Error - Null Data Pointer in _SetNextP()");
}

}  // namespace

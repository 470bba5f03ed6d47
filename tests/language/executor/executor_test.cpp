/*
 * Runs small hand-assembled programs through the executor and checks registers, variables, the
 * text accumulator and the error state afterwards. Most tests build on Program, which collects
 * instructions, loads them and runs one record. Registers and constants carry the operands, so no
 * table is needed. A run returns 0 when it completes and 1 on a run-time error, with the message
 * left in the shared error state; that is why the state is cleared before a run whose message
 * matters.
 */
#include "language/executor/executor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/code/instruction_set.h"
#include "tests/language/run_fixtures.h"

namespace {

using namespace Op;

using operand_words::R;
using operand_words::C;

// Ends the declarations, runs body, returns.
struct Program {
  Assembler a;
  cExecutor ex;
  // Ends the declaration part at once, so a test's instructions belong to the body.
  Program() { a.op({DEND}); }
  // Runs one record with no window; 0 when it ran.
  int go() {
    // Appends the return itself, so a test calls go once, after its last instruction.
    a.op({KEY_RETURN});
    std::vector<uint8_t> code = a.build();
    EXPECT_EQ(ex.setCode(code.data(), code.size()), 1) << errorMessage();
    qoErrorClear();
    return ex.tryRunAt(0);
  }
};

TEST(Executor, EmptyProgramAndConditionOne) {
  Program run;
  EXPECT_EQ(run.go(), 0);
  // The condition "1": MOV AX, const 1; TEST; JZ to the label after it.
  Program cond;
  int32_t one = cond.a.integer(1);
  int32_t label = cond.a.area.newLabel();
  // The label directly follows the jump, so both paths end at the same place and only the recorded
  // condition result matters.
  cond.a.op({MOV, R, Reg::AX, C, one, TEST, JZ, label, LABEL, label});
  EXPECT_EQ(cond.go(), 0);
  EXPECT_EQ(cond.ex.conditionResult(), 1);
}

struct RunIntCase {
  int32_t opcode;
  int32_t d, s, expected;
};

class IntArithmetic : public ::testing::TestWithParam<RunIntCase> {};

// Computes d op s with d in AX and s in BX; the result, or 1 or 0 for a comparison, replaces AX.
TEST_P(IntArithmetic, InRegisters) {
  const RunIntCase& c = GetParam();
  Program run;
  run.a.op({SET, R, Reg::AX, c.d, SET, R, Reg::BX, c.s, c.opcode, R, Reg::AX, R, Reg::BX});
  ASSERT_EQ(run.go(), 0) << errorMessage();
  EXPECT_EQ(run.ex.reg32(Reg::AX), c.expected);
}

// An empty operand makes a sum empty, and dividing by zero gives empty. Division truncates toward
// zero, so -7 / 2 is -3 with remainder -1. Overflow wraps in 32 bits: -2147483647 - 2 gives
// 2147483647, and 65536 * 65536 gives 0. Comparisons treat the empty value as an ordinary number
// below 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntArithmetic,
    ::testing::Values(RunIntCase{PLUS, 5, QO_EMPTY_INT, QO_EMPTY_INT}, RunIntCase{DIVID, 7, 0, QO_EMPTY_INT},
                      RunIntCase{MOD, -7, 2, -1}, RunIntCase{MOD, 7, 0, QO_EMPTY_INT}, RunIntCase{DIVID, -7, 2, -3},
                      RunIntCase{MINUS, -2147483647, 2, 2147483647}, RunIntCase{MULTI, 65536, 65536, 0},
                      RunIntCase{PLUS, 2147483647, 1, QO_EMPTY_INT}, RunIntCase{DIVID, -2147483647, -1, 2147483647},
                      RunIntCase{LS, QO_EMPTY_INT, 0, 1}, RunIntCase{GR, 0, QO_EMPTY_INT, 1}, RunIntCase{NE, 3, 3, 0},
                      RunIntCase{GE, 3, 3, 1}));

TEST(Executor, BigAndRealArithmetic) {
  Program run;
  int32_t d = run.a.real(-7.5), s = run.a.real(2.0);
  int32_t b1 = run.a.big(INT64_MAX), b2 = run.a.big(1);
  // The remainder takes the sign of the dividend: -7.5 is -3 times 2.0 plus -1.5.
  run.a.op({MOVD, R, Reg::AX, C, d, DMOD, R, Reg::AX, C, s});
  run.a.op({MOV64, R, Reg::CX, C, b1, BIGPLUS, R, Reg::CX, C, b2});
  ASSERT_EQ(run.go(), 0) << errorMessage();
  EXPECT_DOUBLE_EQ(run.ex.regReal(Reg::AX), -1.5);
  EXPECT_EQ(run.ex.reg64(Reg::CX), QO_EMPTY_BIGINT);  // wraps onto the empty value

  Program div;
  int32_t x = div.a.real(3.0), zero = div.a.real(0.0), nan = div.a.real(std::nan(""));
  // Dividing a real by zero gives the empty value, not infinity or an error.
  div.a.op({MOVD, R, Reg::AX, C, x, DDIVID, R, Reg::AX, C, zero});
  // Real comparisons leave 1.0 or 0.0 in their destination. A NaN differs from 3.0 and is not
  // equal to itself.
  div.a.op({MOVD, R, Reg::CX, C, nan, DNE, R, Reg::CX, C, x});
  div.a.op({MOVD, R, Reg::SI, C, nan, DEQ, R, Reg::SI, C, nan});
  ASSERT_EQ(div.go(), 0);
  EXPECT_EQ(div.ex.regReal(Reg::AX), QO_EMPTY_DOUBLE);
  EXPECT_EQ(div.ex.regReal(Reg::CX), 1.0);
  EXPECT_EQ(div.ex.regReal(Reg::SI), 0.0);
}

struct RoundCase {
  double value;
  int16_t mode;
  int32_t expected;
};

// Mode 0 rounds to nearest with halves away from zero, mode 1 cuts the fraction, and mode 2 rounds
// away from zero, so 2.1 becomes 3. A result beyond 32 bits is empty: 2147483647.5 would round to
// 2147483648. Mode 0 also allows a small tolerance below a half, which takes 2.4999999999999 to 3.
TEST(Executor, RealToIntegerRounding) {
  const RoundCase cases[] = {{-2.5, 0, -3}, {-2.5, 1, -2}, {-2.5, 2, -3}, {2.1, 0, 2},
                             {2.1, 1, 2},   {2.1, 2, 3},   {3.0e10, 0, QO_EMPTY_INT}, {3.0e10, 1, QO_EMPTY_INT},
                             {3.0e10, 2, QO_EMPTY_INT}, {2147483646.5, 2, 2147483647},
                             {2147483647.5, 2, QO_EMPTY_INT}, {2.4999999999999, 0, 3}};
  for (const RoundCase& c : cases) {
    Program run;
    run.ex.setRounding(c.mode);
    int32_t v = run.a.real(c.value);
    run.a.op({MOVD, R, Reg::SI, C, v, DOUB2LONG});
    ASSERT_EQ(run.go(), 0);
    EXPECT_EQ(run.ex.reg32(Reg::SI), c.expected) << c.value << " mode " << c.mode;
  }
}

TEST(Executor, Conversions) {
  // Times are digits hhmmss and wrap within a day: -1 second is 235959, and 86461 seconds leave
  // 61, written 101. In reverse, 10203 is 3600 + 120 + 3 = 3723. Impossible times and dates, such
  // as 30 February, become empty. LONGTOBOOL only asks for nonzero, so the empty value counts as
  // true.
  struct Case {
    int32_t opcode;
    int64_t in;
    int64_t out;
    bool wide;
  } cases[] = {
      {BIGINT2LONG, -2147483648LL, QO_EMPTY_INT, false},
      {BIGINT2LONG, -2147483647LL, -2147483647, false},
      {LONG2BIGINT, QO_EMPTY_INT, QO_EMPTY_BIGINT, true},
      {LONG2TIME, -1, 235959, false},
      {LONG2TIME, 86400 + 61, 101, false},
      {TIMETOLONG, 10203, 3723, false},
      {TIMETOLONG, 996060, QO_EMPTY_INT, false},
      {DATETOLONG, 0, 0, false},
      {DATETOLONG, 20230230, QO_EMPTY_INT, false},
      {LONG2DATE, -1, QO_EMPTY_DATE, false},
      {TIMESTAMP2DATE, 20240131235959LL, 20240131, false},
      {TIMESTAMP2TIME, 20240131235959LL, 235959, false},
      {LONGTOBOOL, QO_EMPTY_INT, 1, false},
      {CLEARHIWORD, 0x12345678, 0x5678, false},
  };
  for (const Case& c : cases) {
    Program run;
    // Each input is loaded as 8 bytes, so one program shape serves both widths; the 4-byte
    // conversions use the low half in SI.
    int32_t v = run.a.big(c.in);
    run.a.op({MOV64, R, Reg::SI, C, v, c.opcode});
    ASSERT_EQ(run.go(), 0);
    // A 4-byte result must be read through reg32, since the pair may still hold the upper half of
    // the input.
    int64_t got = c.wide ? run.ex.reg64(Reg::SI) : run.ex.reg32(Reg::SI);
    EXPECT_EQ(got, c.out) << "opcode " << c.opcode;
  }
  // A date and its day number round-trip.
  Program run;
  int32_t date = run.a.integer(20240229);
  // Both conversions take their value from SI and leave the result there, so they can be chained
  // without a move. The leap day must survive the trip.
  run.a.op({MOV, R, Reg::SI, C, date, DATETOLONG, LONG2DATE});
  ASSERT_EQ(run.go(), 0);
  EXPECT_EQ(run.ex.reg32(Reg::SI), 20240229);
}

TEST(Executor, TextComparisonsThroughAddressHandles) {
  // The operands are references loaded by MOVOFF, and the result goes to AX instead of the first
  // operand. SNE gives the difference of the first unequal bytes, so "a" against "c" is -2; the
  // other comparisons give 1 or 0.
  struct Case {
    const char* d;
    const char* s;
    int32_t opcode;
    int32_t ax;
  } cases[] = {{"b", "a", SNE, 1}, {"a", "c", SNE, -2}, {"", "a", SLS, 1}, {"abc", "abc", SEQ, 1},
               {"abd", "abc", SGR, 1}, {"abc", "abd", SGE, 0}};
  for (const Case& c : cases) {
    Program run;
    int32_t d = run.a.text(c.d), s = run.a.text(c.s);
    run.a.op({MOVOFF, R, Reg::SX, C, d, MOVOFF, R, Reg::SX2, C, s, c.opcode, R, Reg::SX, R, Reg::SX2});
    ASSERT_EQ(run.go(), 0) << errorMessage();
    EXPECT_EQ(run.ex.reg32(Reg::AX), c.ax) << c.d << " " << c.s;
  }
}

// The condition result follows AX and not whether the jump was taken: with AX 5, JNZ jumps and the
// result is 1, while with AX 1, JZ falls through and the result is also 1.
TEST(Executor, JumpsSetTheConditionResult) {
  // AX, the jump, whether it jumps over the SET of CX.
  const int32_t cases[][3] = {{1, JZ, 0}, {0, JZ, 1}, {5, JNZ, 1}, {0, JNZ, 0}};
  for (const auto& c : cases) {
    Program run;
    int32_t label = run.a.area.newLabel();
    run.a.op({SET, R, Reg::AX, c[0], c[1], label, SET, R, Reg::CX, 7, LABEL, label});
    ASSERT_EQ(run.go(), 0);
    EXPECT_EQ(run.ex.conditionResult(), c[0] != 0);
    // A taken jump skips the SET, which leaves CX at its starting value of 0.
    EXPECT_EQ(run.ex.reg32(Reg::CX), c[2] ? 0 : 7);
  }
}

// Pushes AX count times in a loop.
int pushTimes(cExecutor& ex, Assembler& a, int32_t count) {
  int32_t one = a.integer(1), limit = a.integer(count);
  int32_t top = a.area.newLabel();
  a.op({DEND, LABEL, top, PUSH, Reg::AX, PLUS, R, Reg::CX, C, one, MOV, R, Reg::AX, R, Reg::CX, LS, R, Reg::AX, C,
        limit, JNZ, top, KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  EXPECT_EQ(ex.setCode(code.data(), code.size()), 1);
  qoErrorClear();
  return ex.tryRunAt(0);
}

// Each push takes 4 bytes. 16379 pushes, or 65516 bytes, still fit, and one more overflows. POP
// and STKOFF on an empty stack fail at the other end.
TEST(Executor, StackLimit) {
  {
    Assembler a;
    cExecutor ex;
    EXPECT_EQ(pushTimes(ex, a, 16379), 0) << errorMessage();
    EXPECT_EQ(ex.stackDepth(), 16379 * 4);
  }
  {
    Assembler a;
    cExecutor ex;
    EXPECT_EQ(pushTimes(ex, a, 16380), 1);
    EXPECT_EQ(errorMessage(), "Stack overflow");
  }
  Program pop;
  pop.a.op({POP, Reg::AX});
  EXPECT_EQ(pop.go(), 1);
  EXPECT_EQ(errorMessage(), "Stack error");
  Program off;
  off.a.op({STKOFF, 4});
  EXPECT_EQ(off.go(), 1);
  EXPECT_EQ(errorMessage(), "Stack error");
}

TEST(Executor, PushPopRoundTrip) {
  Program run;
  // AX is zeroed between push and pop, so the 42 in DX can only come from the stack.
  run.a.op({SET, R, Reg::AX, 42, PUSH, Reg::AX, SET, R, Reg::AX, 0, POP, Reg::DX});
  ASSERT_EQ(run.go(), 0);
  EXPECT_EQ(run.ex.reg32(Reg::DX), 42);
  EXPECT_EQ(run.ex.stackDepth(), 0);
}

TEST(Executor, StackVariablesKeepTheirValuesAcrossRecords) {
  Assembler a;
  int32_t one = a.integer(1);
  // The declaration stands before DEND and is carried out once per loaded program, not once per
  // record. Three runs therefore add up to 3; declaring the variable anew each time would leave 1.
  a.op({DECLARE_SVAR, TYPE_INT, DEND, PLUS, SEG_STACKVAR, 0, C, one, KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  cExecutor ex;
  ASSERT_EQ(ex.setCode(code.data(), code.size()), 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ex.tryRunAt(i), 0) << errorMessage();
  ASSERT_EQ(ex.stackVars().count(), 1);
  int32_t value;
  std::memcpy(&value, ex.stackVars().get(0)->dataPtr(), 4);
  EXPECT_EQ(value, 3);
}

TEST(Executor, VariableDeclarationErrors) {
  Program pop;
  // Nothing has been declared, so there is no variable to remove.
  pop.a.op({REMOVE_SVAR, 1});
  EXPECT_EQ(pop.go(), 1);
  EXPECT_EQ(errorMessage(), "Stack variable pop error.");
  Program rec;  // a record variable needs a table
  rec.a.op({DECLARE_TVAR, TYPE_REC});
  EXPECT_EQ(rec.go(), 1);
  EXPECT_EQ(errorMessage(), "Stack variable push error.");
}

// Follows a text variable as it grows and the accumulator SB as it is read, replaced and extended.
// The 50 appends take the first variable to 3 + 150 = 153 characters, so it has to outgrow its
// first text.
TEST(Executor, TextsInVariablesAndTheAccumulator) {
  Program run;
  int32_t abc = run.a.text("abc"), def = run.a.text("def");
  // Two temporaries: a text built by PLUSSTR, a text read from an empty SB.
  run.a.op({DECLARE_TVAR, TYPE_STR, DECLARE_TVAR, TYPE_STR, MOVSTR, SEG_TEMPVAR, 0, C, abc});
  for (int i = 0; i < 50; ++i) run.a.op({PLUSSTR, SEG_TEMPVAR, 0, C, def});
  // The variable gets "abc" first, so that finding it empty later proves the read replaced its
  // content. This has to come before WRITESB, while SB is still empty.
  run.a.op({MOVSTR, SEG_TEMPVAR, 1, C, abc, READSB, SEG_TEMPVAR, 1});
  // An empty accumulator is the empty text, also as a source operand.
  run.a.op({MOVSTR, SEG_TEMPVAR, 1, R, Reg::SB});
  // WRITESB replaces the content of SB and ADDSB appends to it, which gives "abc" followed by the
  // grown text.
  run.a.op({WRITESB, C, abc, ADDSB, SEG_TEMPVAR, 0});
  ASSERT_EQ(run.go(), 0) << errorMessage();
  std::string grown = static_cast<const char*>(run.ex.tempVars().get(0)->dataPtr());
  EXPECT_EQ(grown.size(), 3u + 50 * 3);
  EXPECT_EQ(grown.substr(0, 9), "abcdefdef");
  EXPECT_STREQ(static_cast<const char*>(run.ex.tempVars().get(1)->dataPtr()), "");
  EXPECT_EQ(std::string(run.ex.sb().data()), "abc" + grown);
}

// 0xB0 starts a two-byte character; with its second byte absent, keeping it would let the next
// appended byte be taken as its other half.
TEST(Executor, WriteSbDropsALoneTrailingLeadByte) {
  Program run;
  int32_t t = run.a.text("ab\xB0");
  run.a.op({WRITESB, C, t});
  ASSERT_EQ(run.go(), 0);
  EXPECT_STREQ(run.ex.sb().data(), "ab");
}

// SB can be read as an operand, but resolving it as a destination is refused. Direct calls to
// setNextP throw, because no tryRunAt stands around them to turn the error into a return value.
TEST(Executor, SbIsNoDestination) {
  cExecutor ex;
  qoErrorClear();
  EXPECT_THROW(ex.setNextP(SEG_REGISTER, Reg::SB, 0), cRunError);
  EXPECT_EQ(errorMessage(), "Internal error - SB");
  EXPECT_THROW(ex.setNextP(5, 0, 1), cRunError);
  EXPECT_EQ(errorMessage(), "Run Error - Invalid Segment in _SetNextP()");
}

TEST(Executor, ErrorTrailNamesTheCurrentRecord) {
  Program run;
  // Popping the empty stack is just a simple way to fail. The trail counts records from 1, so the
  // run at index 0 appears as ": 1".
  run.a.op({POP, Reg::AX});
  EXPECT_EQ(run.go(), 1);
  cString message = qoErrorGetMsg();
  EXPECT_NE(std::string(message.data()).find(": 1"), std::string::npos) << message.data();
}

TEST(Executor, GlobalWritesAreTracked) {
  // Declared before the programs that receive their addresses, so they are destroyed after them.
  // Each variable needs its type and then alloc before a program can write to it.
  cVarList globals, locals;
  globals.append()->setType(TYPE_INT);
  globals.get(0)->alloc();
  locals.append()->setType(TYPE_INT);
  locals.get(0)->alloc();
  Program local;
  local.ex.setVariables(&globals, &locals);
  // A write to a local variable succeeds without setting a result flag.
  local.a.op({SET, SEG_LOCAL, 0, 9});
  ASSERT_EQ(local.go(), 0);
  EXPECT_EQ(local.ex.resultFlags(), 0u);
  Program global;
  global.ex.setVariables(&globals, &locals);
  // The first SET is valid; the second names index 5 in a list of one and stops the run. What came
  // before is not rolled back: the value 9 and the written flag both remain.
  global.a.op({SET, SEG_GLOBAL, 0, 9, SET, SEG_GLOBAL, 5, 1});
  EXPECT_EQ(global.go(), 1);  // the second names no variable
  EXPECT_EQ(errorMessage(), "Run Error - Null Data Pointer in _SetNextP()");
  EXPECT_EQ(global.ex.resultFlags(), static_cast<uint32_t>(RUN_GLOBAL_WRITTEN));
  int32_t value;
  std::memcpy(&value, globals.get(0)->dataPtr(), 4);
  EXPECT_EQ(value, 9);
}

// setCode reports refused code by returning 0, and an executor left without accepted code must
// fail its run instead of starting it.
TEST(Executor, StoredCodeIsVerifiedBeforeItRuns) {
  const int32_t bad[] = {kCompiledCodeVersion, 8, DEND, 25};
  cExecutor ex;
  qoErrorClear();
  EXPECT_EQ(ex.setCode(bad, sizeof bad), 0);
  EXPECT_EQ(errorMessage(), "Invalid compiled code.");
  EXPECT_EQ(ex.tryRunAt(0), 1);
}

TEST(Executor, MathErrorOutsideARunOnlySetsTheMessage) {
  qoErrorClear();
  // With no run to abandon, qoMathError returns to its caller, so the test simply continues and
  // finds the message. Inside a running program the same call ends the run.
  qoMathError("sqrt", MATH_DOMAIN);
  EXPECT_EQ(errorMessage(), "sqrt : 인수가 계산 범위를 넘었습니다.");
  // An executor made current but not running is no recovery point either.
  cExecutor ex;
  setCurrentExecutor(&ex);
  qoMathError("exp", MATH_OVERFLOW);
  EXPECT_EQ(errorMessage(), "계산 수치나 결과가 큽니다.");
  // The pointer is shared by the whole process, so it is cleared before ex goes out of scope.
  setCurrentExecutor(nullptr);
}

}  // namespace

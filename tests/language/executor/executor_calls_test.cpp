// CALL of built-ins through the handler table and CALLDLL of user-library
// functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/executor/builtin_dispatch.h"
#include "language/code/instruction_set.h"
#include "language/executor/executor.h"
#include "language/vocabulary/vocabulary.h"
#include "tests/language/run_fixtures.h"

namespace {

using namespace Op;

using operand_words::R;
constexpr int32_t kNumber = 100;

// Appends the return, loads the program and runs record index 0; gives 0 on success and 1 after a
// run-time error. The error state is cleared after loading, so a message read later comes from the
// run.
int runCode(Assembler& a, cExecutor& ex) {
  a.op({KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  EXPECT_EQ(ex.setCode(code.data(), code.size()), 1) << errorMessage();
  qoErrorClear();
  return ex.tryRunAt(0);
}

// Restores the "not built" handler of the number it installs into.
struct InstalledHandler {
  // Handlers sit in a table shared by all tests, so the change is tied to a scope. Installing null
  // on exit brings back the "not built" error that a later test relies on.
  explicit InstalledHandler(BuiltinHandler handler) { setBuiltinHandler(kNumber, handler); }
  ~InstalledHandler() { setBuiltinHandler(kNumber, nullptr); }
};

std::vector<uint32_t> gSeenArgs;
cExecutor* gSeenCurrent = nullptr;

// Fills word, wide and real with different values, so the value found in AX shows which member the
// declared result type selected. The arguments are copied because the test compares them after the
// call has ended.
void recordingHandler(const BuiltinCall& call, BuiltinResult& result) {
  gSeenArgs.assign(call.args, call.args + call.count);
  gSeenCurrent = currentExecutor();
  result.word = 0x12345678;
  result.wide = 0x0102030405060708ULL;
  result.real = 2.5;
}

TEST(ExecutorCalls, BuiltinGetsItsArgumentsInOrderAndResultsByType) {
  InstalledHandler installed(recordingHandler);
  struct Case {
    int32_t resultType;
    int64_t ax;  // AX, or AX+BX for 8-byte results
    // True when the result must be read as 8 bytes through reg64.
    bool wide;
  } cases[] = {{TYPE_SHORT, 0x5678, false}, {TYPE_INT, 0x12345678, false}, {TYPE_BIGINT, 0x0102030405060708LL, true}};
  // A short keeps the low 16 bits of word: 0x12345678 becomes 0x5678. An int takes all of word, a
  // bigint takes wide.
  for (const Case& c : cases) {
    Assembler a;
    cExecutor ex;
    // Three words are pushed but the call takes only two, so 11 must not show up. CALL leaves its
    // arguments on the stack; STKOFF 12 drops all three words, which the final depth of 0
    // confirms.
    a.op({DEND, SET, R, Reg::AX, 11, PUSH, Reg::AX, SET, R, Reg::AX, 22, PUSH, Reg::AX, SET, R, Reg::AX, 33, PUSH,
          Reg::AX, CALL, kNumber, 5, c.resultType, STKOFF, 12});
    ASSERT_EQ(runCode(a, ex), 0) << errorMessage();
    // Argument size 5 (odd) passes two words: the two below the top.
    EXPECT_EQ(gSeenArgs, (std::vector<uint32_t>{22, 33}));
    EXPECT_EQ(gSeenCurrent, &ex);
    EXPECT_EQ(currentExecutor(), nullptr);  // restored after the call
    EXPECT_EQ(c.wide ? ex.reg64(Reg::AX) : ex.reg32(Reg::AX), c.ax);
    EXPECT_EQ(ex.stackDepth(), 0);
  }
  Assembler a;
  cExecutor ex;
  // With argument size 0 the handler must see an empty list, replacing the {22, 33} recorded by
  // the loop above.
  a.op({DEND, CALL, kNumber, 0, TYPE_DOUBLE});
  ASSERT_EQ(runCode(a, ex), 0);
  EXPECT_TRUE(gSeenArgs.empty());
  EXPECT_DOUBLE_EQ(ex.regReal(Reg::AX), 2.5);
}

// No handler is installed here, so the call falls to the default one, whose message names the
// function through builtinName.
TEST(ExecutorCalls, UnbuiltFamiliesSayTheyAreNotBuilt) {
  Assembler a;
  cExecutor ex;
  a.op({DEND, CALL, kNumber, 0, TYPE_INT});
  EXPECT_EQ(runCode(a, ex), 1);
  EXPECT_EQ(errorMessage(), std::string("Built-in function '") + builtinName(kNumber) + "' is not built.");
  EXPECT_EQ(currentExecutor(), nullptr);
}

void failingHandler(const BuiltinCall& call, BuiltinResult&) { call.executor->runtimeError("handler failed"); }

TEST(ExecutorCalls, AFailedBuiltinAbandonsTheRunAndRestoresTheCurrentExecutor) {
  InstalledHandler installed(failingHandler);
  cExecutor outer;
  // Makes another executor current first, so the test can tell restoring the previous one from
  // merely resetting to null.
  setCurrentExecutor(&outer);
  Assembler a;
  cExecutor ex;
  a.op({DEND, CALL, kNumber, 0, TYPE_INT});
  EXPECT_EQ(runCode(a, ex), 1);
  EXPECT_EQ(errorMessage(), "handler failed");
  EXPECT_EQ(currentExecutor(), &outer);
  // Clears the shared pointer before outer is destroyed at the end of the test.
  setCurrentExecutor(nullptr);
}

void mathHandler(const BuiltinCall&, BuiltinResult&) { qoMathError("log", MATH_DOMAIN); }

TEST(ExecutorCalls, AMathErrorInABuiltinIsARunTimeError) {
  InstalledHandler installed(mathHandler);
  Assembler a;
  cExecutor ex;
  a.op({DEND, CALL, kNumber, 0, TYPE_DOUBLE, SET, R, Reg::CX, 1});
  EXPECT_EQ(runCode(a, ex), 1);
  EXPECT_EQ(errorMessage(), "log : 인수가 계산 범위를 넘었습니다.");
  EXPECT_EQ(ex.reg32(Reg::CX), 0);  // the run stopped at the call
}

// Subtraction makes the argument order visible: 50 and 8 pushed in that order give 42, while
// swapped arguments would give -42.
extern "C" int32_t addWords(int32_t a, int32_t b) { return a - b; }
extern "C" double halfOf(double value) { return value / 2; }
extern "C" int32_t textLength(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

// Adds a function to the executor's list. CALLDLL names it by its position there, so the order of
// the declare calls fixes the indexes 0, 1 and 2 used below.
cDllFunc* declare(cExecutor& ex, void* address, uint16_t returnType, std::initializer_list<uint16_t> args) {
  cDllFunc* func = new cDllFunc;
  func->address = reinterpret_cast<FARPROC>(address);
  func->returnType = returnType;
  int i = 0;
  for (uint16_t type : args) func->argTypes[i++] = type;
  ex.dllFunctions().append(func);
  return func;
}

TEST(ExecutorCalls, UserLibraryFunctionsWithDeclaredTypes) {
  Assembler a;
  cExecutor ex;
  declare(ex, reinterpret_cast<void*>(&addWords), TYPE_INT, {TYPE_INT, TYPE_INT});
  declare(ex, reinterpret_cast<void*>(&halfOf), TYPE_DOUBLE, {TYPE_DOUBLE});
  declare(ex, reinterpret_cast<void*>(&textLength), TYPE_INT, {TYPE_STR});
  int32_t real = a.real(9.0);
  int32_t text = a.text("hello");
  // The operand after the function index is half the bytes pushed: 4 for two ints (8 bytes), 4 for
  // a double, 2 for a text. The result moves to BP because the next calls overwrite AX.
  a.op({DEND, SET, R, Reg::AX, 50, PUSH, Reg::AX, SET, R, Reg::AX, 8, PUSH, Reg::AX, CALLDLL, 0, 4, TYPE_INT,
        STKOFF, 8, MOV, R, Reg::BP, R, Reg::AX});
  // A double fills a register pair, so it is loaded into CX and DX and pushed as two words. Its
  // result is kept in SI, away from the last call's AX.
  a.op({MOVD, R, Reg::CX, SEG_CONSTANT, real, PUSH, Reg::CX, PUSH, Reg::DX, CALLDLL, 1, 4, TYPE_DOUBLE, STKOFF, 8,
        MOVD, R, Reg::SI, R, Reg::AX});
  // MOVOFF puts a reference to the text in BX, and the TYPE_STR declaration makes the call pass it
  // as a real character pointer, so strlen finds 5.
  a.op({MOVOFF, R, Reg::BX, SEG_CONSTANT, text, PUSH, Reg::BX, CALLDLL, 2, 2, TYPE_INT, STKOFF, 4});
  ASSERT_EQ(runCode(a, ex), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::BP), 42);
  EXPECT_DOUBLE_EQ(ex.regReal(Reg::SI), 4.5);
  EXPECT_EQ(ex.reg32(Reg::AX), 5);
}

// Two separate failures: index 0 is declared but has a null address, while index 3 is looked up in
// an empty list. Each has its own message.
TEST(ExecutorCalls, MissingUserLibraryFunctions) {
  Assembler a;
  cExecutor ex;
  declare(ex, nullptr, TYPE_INT, {});
  a.op({DEND, CALLDLL, 0, 0, TYPE_INT});
  EXPECT_EQ(runCode(a, ex), 1);
  EXPECT_EQ(errorMessage(), "No DLL function address.");
  Assembler b;
  cExecutor none;
  b.op({DEND, CALLDLL, 3, 0, TYPE_INT});
  EXPECT_EQ(runCode(b, none), 1);
  EXPECT_EQ(errorMessage(), "No DLL function.");
}

}  // namespace

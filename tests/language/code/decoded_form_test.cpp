// The decoded form against the general rules: the same program run both
// ways leaves the same registers, condition result, variables and
// accumulator, for the sequences the decoder fuses (compare and jump; load,
// operate, store; a text appended or joined through the accumulator; loads
// and references pushed; calls of built-ins with the drop of their
// arguments) and for those it must not fuse.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/cstring.h"
#include "core/error_state.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/executor/builtin_dispatch.h"
#include "language/builtins/builtin_families.h"
#include "language/code/instruction_bodies.h"
#include "language/code/instruction_set.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/code/executor_values.h"
#include "tests/language/run_fixtures.h"

namespace {

using namespace Op;
using namespace operand_words;

// What a run leaves behind.
struct State {
  int failed = 0;
  std::string error;
  std::vector<uint8_t> registers;
  int16_t condition = 0;
  std::vector<std::string> variables;
  std::string sb;
  bool operator==(const State&) const = default;
};

std::string bytesOf(const cVar* var) {
  const char* data = static_cast<const char*>(var->dataPtr());
  if (cVar::isTextType(var->type())) return data;
  return std::string(data, var->dataSize());
}

State runOnce(const std::vector<uint8_t>& code, bool decoded, int records) {
  cExecutor ex;
  ex.setDecodedForm(decoded);
  EXPECT_EQ(ex.setCode(code.data(), code.size()), 1) << errorMessage();
  qoErrorClear();
  State state;
  for (int i = 0; i < records && !state.failed; ++i) state.failed = ex.tryRunAt(0);
  if (state.failed) state.error = errorMessage();
  state.registers.assign(ex.registers(), ex.registers() + Reg::kBlockBytes);
  state.condition = ex.conditionResult();
  for (int i = 0; i < ex.stackVars().count(); ++i) state.variables.push_back(bytesOf(ex.stackVars().get(i)));
  state.sb = ex.sb();
  return state;
}

// Runs the program both ways; the decoded state.
State runBothWays(Assembler& a, int records = 1) {
  a.op({KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  State general = runOnce(code, false, records);
  State decoded = runOnce(code, true, records);
  EXPECT_EQ(decoded, general) << "decoded: " << decoded.error << " / general: " << general.error;
  return decoded;
}

struct Kind {
  int32_t type, move, test, offset;
};
const Kind kKinds[] = {
    {TYPE_INT, MOV, TEST, 0},
    {TYPE_BIGINT, MOV64, TESTBIG, Op::kBigOffset},
    {TYPE_DOUBLE, MOVD, TESTD, Op::kRealOffset},
};

// Two values of a kind in the data segment.
void pairOf(Assembler& a, const Kind& k, double left, double right, int32_t& l, int32_t& r) {
  if (k.type == TYPE_INT) {
    l = a.integer(std::isnan(left) ? QO_EMPTY_INT : static_cast<int32_t>(left));
    r = a.integer(std::isnan(right) ? QO_EMPTY_INT : static_cast<int32_t>(right));
  } else if (k.type == TYPE_BIGINT) {
    l = a.big(std::isnan(left) ? QO_EMPTY_BIGINT : static_cast<int64_t>(left));
    r = a.big(std::isnan(right) ? QO_EMPTY_BIGINT : static_cast<int64_t>(right));
  } else {
    l = a.real(left);
    r = a.real(right);
  }
}

TEST(DecodedForm, CompareAndJumpLeavesWhatTheSequenceLeaves) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double pairs[][2] = {{1, 2}, {2, 2}, {3, 2}, {-5, 7}, {nan, 2}, {2, nan}};
  for (const Kind& k : kKinds) {
    for (int compare = 0; compare < 6; ++compare) {
      for (int32_t jump : {JZ, JNZ}) {
        for (const auto& p : pairs) {
          for (bool loads : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << k.type << " compare " << compare << " jump " << jump
                                            << " values " << p[0] << ", " << p[1] << (loads ? " loaded" : ""));
            Assembler a;
            int32_t l, r;
            pairOf(a, k, p[0], p[1], l, r);
            int32_t over = a.area.newLabel();
            a.op({DECLARE_SVAR, k.type, DECLARE_SVAR, k.type, DEND, k.move, S, 0, C, l, k.move, S, 1, C, r});
            a.op({SET, R, Reg::BX, 77});
            if (loads)
              a.op({k.move, R, Reg::AX, S, 0});
            else
              a.op({k.move, R, Reg::AX, C, l});
            a.op({EQ + k.offset + compare, R, Reg::AX, S, 1, k.test, jump, over, SET, R, Reg::CX, 1, LABEL, over});
            a.op({SET, R, Reg::DX, 2});
            runBothWays(a);
          }
        }
      }
    }
  }
}

TEST(DecodedForm, LoadOperateStoreLeavesWhatTheSequenceLeaves) {
  const double pairs[][2] = {{7, 2}, {-7, 2}, {7, 0}, {5, -1}, {2147483647, 1}, {-2147483647 - 1.0, -1}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Kind& k : kKinds) {
    for (int op = 0; op < 5; ++op) {
      std::vector<std::array<double, 2>> values;
      for (const auto& p : pairs) values.push_back({p[0], p[1]});
      values.push_back({nan, 3});  // the empty value of the kind (minus infinity for reals below)
      for (const auto& p : values) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " op " << op << " values " << p[0] << ", " << p[1]);
        Assembler a;
        int32_t l, r;
        double left = k.type == TYPE_DOUBLE && std::isnan(p[0]) ? -std::numeric_limits<double>::infinity() : p[0];
        pairOf(a, k, left, p[1], l, r);
        int32_t code = PLUS + k.offset + op;
        a.op({DECLARE_SVAR, k.type, DECLARE_SVAR, k.type, DECLARE_SVAR, k.type, DEND});
        a.op({k.move, S, 0, C, l, k.move, S, 1, C, r});
        // load, operate, store; load and operate; operate and store.
        a.op({k.move, R, Reg::AX, S, 0, code, R, Reg::AX, S, 1, k.move, S, 2, R, Reg::AX});
        a.op({k.move, R, Reg::CX, C, r, code, R, Reg::CX, C, l});
        a.op({code, R, Reg::SI, S, 2, k.move, S, 1, R, Reg::SI});
        runBothWays(a);
      }
    }
  }
}

TEST(DecodedForm, ConversionsAndWidePushesLeaveWhatTheGeneralRulesLeave) {
  const int32_t conversions[] = {CLEARHIWORD, LONG2DOUB,   DOUB2LONG,   DATETOLONG,  LONG2DATE,      TIMETOLONG,
                                 LONG2TIME,   LONGTOBOOL,  BIGINT2LONG, LONG2BIGINT, BIGINT2DOUB,    DOUB2BIGINT,
                                 TIMESTAMP2DATE, TIMESTAMP2TIME};
  // SI and DI as an integer (with a word above it), a real and a big
  // integer, the empty values among them.
  const int64_t patterns[] = {0,
                              7,
                              -3,
                              20240131,
                              static_cast<uint32_t>(QO_EMPTY_INT),
                              (int64_t{5} << 32) | 0x12345,
                              std::bit_cast<int64_t>(7.5),
                              std::bit_cast<int64_t>(-2.5e9),
                              std::bit_cast<int64_t>(QO_EMPTY_DOUBLE),
                              QO_EMPTY_BIGINT,
                              int64_t{20240131} * 1000000 + 123456};
  for (int32_t conversion : conversions) {
    for (int64_t pattern : patterns) {
      SCOPED_TRACE(testing::Message() << "conversion " << conversion << " pattern " << pattern);
      Assembler a;
      int32_t value = a.big(pattern);
      // The converted value pushed as two words and popped into CX and DX.
      a.op({DEND, MOV64, R, Reg::SI, C, value, conversion, PUSH, Reg::SI, PUSH, Reg::DI, POP, Reg::DX, POP, Reg::CX});
      runBothWays(a);
    }
  }
}

TEST(DecodedForm, SequencesWhoseOperandsOverlapAreNotFused) {
  // The operation's source is the register the load writes: AX = a + a.
  Assembler a;
  int32_t five = a.integer(5), two = a.integer(2);
  a.op({DECLARE_SVAR, TYPE_INT, DEND, MOV, S, 0, C, five, MOV, R, Reg::AX, S, 0, PLUS, R, Reg::AX, R, Reg::AX});
  // The compare's right operand is BX, which an 8-byte load into AX writes.
  a.op({MOV, R, Reg::BX, C, two, MOV64, R, Reg::AX, C, five, BIGLS, R, Reg::AX, R, Reg::BX, TESTBIG});
  State state = runBothWays(a);
  int32_t ax;
  std::memcpy(&ax, state.registers.data(), 4);
  EXPECT_EQ(ax, 0);
}

TEST(DecodedForm, FieldsOfTheCurrentRecordReadTheSameOnEveryRecord) {
  // Numbers read from fields (alone, fused, a short one, a text one), the
  // current position moved by the code at the end, over a window of three
  // records; the written field goes by the general rules.
  RunTable table;
  table.addField(0, 1);
  int number = table.addField(TYPE_INT, 4), real = table.addField(TYPE_DOUBLE, 8);
  int little = table.addField(TYPE_SHORT, 2), name = table.addField(TYPE_STR, 4), out = table.addField(TYPE_INT, 4);
  for (int r = 0; r < 3; ++r) {
    table.addRecord();
    int32_t n = 10 * (r + 1);
    double x = 0.5 * (r + 1);
    int16_t h = static_cast<int16_t>(-r);
    std::memcpy(table.field(r, number), &n, 4);
    std::memcpy(table.field(r, real), &x, 8);
    std::memcpy(table.field(r, little), &h, 2);
    std::memcpy(table.field(r, name), "ab\0\0", 4);
  }
  constexpr int32_t F = CUR_FIELD;
  constexpr int32_t P = CUR_POSITION;
  Assembler a;
  int32_t two = a.integer(2), half = a.real(0.5), twenty = a.integer(20);
  int32_t over = a.area.newLabel();
  a.op({DECLARE_SVAR, TYPE_INT, DECLARE_SVAR, TYPE_DOUBLE, DEND});
  a.op({MOV, R, Reg::AX, F, number, MULTI, R, Reg::AX, C, two, PLUS, R, Reg::AX, F, number, MOV, S, 0, R, Reg::AX});
  a.op({MOVD, R, Reg::AX, F, real, DPLUS, R, Reg::AX, C, half, MOVD, S, 1, R, Reg::AX});
  a.op({MOV, R, Reg::AX, F, number, GE, R, Reg::AX, C, twenty, TEST, JZ, over, MOV, R, Reg::SI, F, little});
  a.op({LABEL, over, MOV, F, out, R, Reg::AX, MOV, R, Reg::DX, F, name, MOV64, R, Reg::CX, F, real});
  a.op({SET, P, 0, 1, MOV, R, Reg::DI, F, number, KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  State states[2];
  std::vector<char> blocks[2];
  for (int decoded = 0; decoded < 2; ++decoded) {
    cExecutor ex;
    ex.setDecodedForm(decoded != 0);
    ASSERT_EQ(ex.setCode(code.data(), code.size()), 1);
    ex.setTable(&table);
    blocks[decoded] = table.window(0, 3);
    ex.setRecordWindow(blocks[decoded].data(), 0, 3);
    State& state = states[decoded];
    for (int i = 0; i < 3 && !state.failed; ++i) {
      qoErrorClear();
      state.failed = ex.tryRunAt(i);
      state.error += errorMessage() + ";";
      state.registers.insert(state.registers.end(), ex.registers(), ex.registers() + Reg::kBlockBytes);
    }
    for (int v = 0; v < ex.stackVars().count(); ++v) state.variables.push_back(bytesOf(ex.stackVars().get(v)));
  }
  EXPECT_EQ(states[1], states[0]) << states[1].error << " / " << states[0].error;
  EXPECT_EQ(blocks[1], blocks[0]);
  EXPECT_EQ(states[1].failed, 0) << states[1].error;
  int32_t written;
  std::memcpy(&written, blocks[1].data() + 2 * table.recordSize + table.fields[out].offset, 4);
  EXPECT_EQ(written, 1);  // 30 >= 20
}

TEST(DecodedForm, OperandsOfTextVariablesRunByTheGeneralRules) {
  // A text variable read as a 4-byte value, then a number declared at the
  // same index in a later block.
  Assembler a;
  int32_t abcd = a.text("abcd"), one = a.integer(1);
  a.op({DEND, DECLARE_SVAR, TYPE_STR, MOVSTR, S, 0, C, abcd, MOV, R, Reg::AX, S, 0, PLUS, R, Reg::AX, C, one});
  a.op({REMOVE_SVAR, 1, DECLARE_SVAR, TYPE_INT, MOV, R, Reg::CX, S, 0, PLUS, S, 0, C, one});
  runBothWays(a, 3);
}

TEST(DecodedForm, TextsAppendedThroughTheAccumulator) {
  // Lone lead bytes at the end of the variable and of the appended text are
  // dropped; the appended text may be another variable; a variable of a
  // plain value takes the text by the fixed-width rule.
  Assembler a;
  int32_t start = a.text("ab\xB0"), tail = a.text("c\xB1\xB2\xB3"), korean = a.text("\xB0\xA1");
  a.op({DECLARE_SVAR, TYPE_STR, DECLARE_SVAR, TYPE_STR, DECLARE_SVAR, TYPE_INT, DEND});
  a.op({MOVSTR, S, 0, C, start, MOVSTR, S, 1, C, korean});
  for (int i = 0; i < 3; ++i) a.op({WRITESB, S, 0, ADDSB, C, tail, READSB, S, 0});
  a.op({WRITESB, S, 0, ADDSB, S, 1, READSB, S, 0});
  a.op({WRITESB, S, 2, ADDSB, C, tail, READSB, S, 2});
  State state = runBothWays(a);
  ASSERT_EQ(state.variables.size(), 3u);
  EXPECT_EQ(state.variables[0], "abc\xB1\xB2" "c\xB1\xB2" "c\xB1\xB2\xB0\xA1");
  EXPECT_EQ(state.variables[2], std::string("c\xB1\xB2\0", 4));
  EXPECT_EQ(state.sb, "c\xB1\xB2");
}

TEST(DecodedForm, ATextGrowsWhereItStands) {
  // Many appends: the text is right, and its block has room to spare.
  Assembler a;
  int32_t piece = a.text("abcde"), one = a.integer(1), count = a.integer(2000);
  int32_t top = a.area.newLabel(), done = a.area.newLabel();
  a.op({DECLARE_SVAR, TYPE_STR, DECLARE_SVAR, TYPE_INT, DEND, LABEL, top, MOV, R, Reg::AX, S, 1, LS, R, Reg::AX, C,
        count, TEST, JZ, done, WRITESB, S, 0, ADDSB, C, piece, READSB, S, 0, PLUS, S, 1, C, one, JMP, top, LABEL, done});
  a.op({PLUSSTR, S, 0, C, piece});
  State state = runBothWays(a);
  std::string expected;
  for (int i = 0; i < 2001; ++i) expected += "abcde";
  EXPECT_EQ(state.variables[0], expected);
  EXPECT_EQ(state.sb, expected.substr(0, expected.size() - 5));
}

TEST(DecodedForm, AppendsBetweenOtherWritesLeaveWhatTheGeneralRulesLeave) {
  // An append remembers the text it made; assignments, appends of the other
  // variable or of the variable itself, and the accumulator taken by another
  // text in between must all be seen. Pieces end in lone lead bytes and odd
  // runs of high bytes.
  const char* pieces[] = {"abcde", "\xB0\xA1", "\xB0", "x\xB1", "\xB2\xB3\xB4", ""};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    Assembler a;
    std::vector<int32_t> texts;
    for (const char* piece : pieces) texts.push_back(a.text(piece));
    a.op({DECLARE_SVAR, TYPE_STR, DECLARE_SVAR, TYPE_STR, DEND});
    for (int step = 0; step < 300; ++step) {
      int32_t v = static_cast<int32_t>(random() % 2), other = 1 - v;
      int32_t text = texts[random() % texts.size()];
      switch (random() % 20) {
        case 0:
        case 1:
          a.op({MOVSTR, S, v, C, text});
          break;
        case 2:
          a.op({PLUSSTR, S, v, C, text});
          break;
        case 3:
          a.op({WRITESB, S, v, ADDSB, S, other, READSB, S, v});
          break;
        case 4:
          a.op({WRITESB, S, v, ADDSB, S, v, READSB, S, v});
          break;
        case 5:
          a.op({WRITESB, S, other, ADDSB, C, text});
          break;
        default:
          a.op({WRITESB, S, v, ADDSB, C, text, READSB, S, v});
          break;
      }
    }
    EXPECT_EQ(runBothWays(a, 2).failed, 0);
  }
}

TEST(TextAppend, AWriteIntoTheBlockIsSeenByTheNextAppend) {
  // Whoever takes the block (a built-in filling a text argument) may change
  // the text: the next append measures it again.
  cVar var;
  var.setType(TYPE_STR);
  ASSERT_EQ(var.alloc(), 1);
  uint64_t stamp = cVar::newAppendStamp();
  EXPECT_EQ(var.appendWholeCharacters("abc\xB0", 4, false, stamp), 0u);
  EXPECT_EQ(var.appendStamp(), stamp);
  EXPECT_EQ(var.appendWholeCharacters("d\xB0\xA1", 3, true, cVar::newAppendStamp()), 3u);
  static_cast<char*>(var.dataPtr())[1] = 0;
  EXPECT_EQ(var.appendStamp(), 0u);
  EXPECT_EQ(var.appendWholeCharacters("xy\xB1", 3, true, cVar::newAppendStamp()), 1u);
  EXPECT_STREQ(static_cast<const char*>(var.dataPtr()), "axy");
  EXPECT_EQ(var.dataSize(), 3u);
  var.setText("\xB0\xA1\xB0", 3);
  EXPECT_EQ(var.appendWholeCharacters("\xB1", 1, true, cVar::newAppendStamp()), 2u);
  EXPECT_STREQ(static_cast<const char*>(var.dataPtr()), "\xB0\xA1");
}

TEST(DecodedForm, ALoopOfTheCompilersShapeOverRecords) {
  // s = s + i % 7 for i below 1000, run on three records.
  Assembler a;
  int32_t zero = a.integer(0), limit = a.integer(1000), one = a.integer(1), seven = a.integer(7);
  int32_t test = a.area.newLabel(), step = a.area.newLabel(), body = a.area.newLabel(), done = a.area.newLabel();
  a.op({DECLARE_SVAR, TYPE_INT, DECLARE_SVAR, TYPE_INT, DEND, MOV, S, 0, C, zero, MOV, S, 1, C, zero});
  a.op({LABEL, test, MOV, R, Reg::AX, S, 1, LS, R, Reg::AX, C, limit, TEST, JZ, done, JMP, body});
  a.op({LABEL, step, PLUS, S, 1, C, one, JMP, test});
  a.op({LABEL, body, MOV, R, Reg::AX, S, 1, MOD, R, Reg::AX, C, seven, MOV, R, Reg::CX, R, Reg::AX});
  a.op({MOV, R, Reg::AX, S, 0, PLUS, R, Reg::AX, R, Reg::CX, MOV, S, 0, R, Reg::AX, JMP, step, LABEL, done});
  State state = runBothWays(a, 3);
  int32_t sum;
  std::memcpy(&sum, state.variables[0].data(), 4);
  EXPECT_EQ(sum, 2997);  // each record starts again from 0
}

TEST(DecodedForm, DivisionsByAConstantLeaveWhatTheGeneralRulesLeave) {
  // Divisors the decoder takes through their reciprocal and those it
  // leaves to the division (1, 0, below 0, the empty value).
  const int32_t divisors[] = {2, 3, 7, 10, 641, 65537, 2147483647, 1, 0, -7, QO_EMPTY_INT};
  const int32_t dividends[] = {0, 1, 6, 7, -7, -13, 13, 2147483647, -2147483647, QO_EMPTY_INT, 1234567891, -987654321};
  for (int32_t code : {DIVID, MOD}) {
    for (int32_t divisor : divisors) {
      SCOPED_TRACE(testing::Message() << "opcode " << code << " divisor " << divisor);
      Assembler a;
      int32_t by = a.integer(divisor);
      a.op({DECLARE_SVAR, TYPE_INT, DECLARE_SVAR, TYPE_INT, DEND});
      for (int32_t dividend : dividends) {
        // load, operate, store; operate in place and store.
        int32_t value = a.integer(dividend);
        a.op({MOV, S, 0, C, value, MOV, R, Reg::AX, S, 0, code, R, Reg::AX, C, by, MOV, S, 1, R, Reg::AX});
        a.op({MOV, R, Reg::CX, S, 1, PLUS, S, 0, R, Reg::CX, MOV, R, Reg::DX, C, value, code, R, Reg::DX, C, by});
        a.op({MOV, S, 1, R, Reg::DX});
      }
      runBothWays(a);
    }
  }
}

TEST(DecodedForm, TheReciprocalDividesAsTheDivisionDoes) {
  std::mt19937 random(11);
  for (int n = 0; n < 200000; ++n) {
    auto d = static_cast<int32_t>(random());
    uint32_t divisor = n % 3 == 0 ? 2 + random() % 1000 : 2 + random() % 0x7FFFFFFEu;
    auto s = static_cast<int32_t>(divisor);
    uint64_t reciprocal = body::reciprocalOf(divisor);
    ASSERT_EQ(body::byConstant(3, d, divisor, reciprocal), body::arithmetic(3, d, s)) << d << " / " << s;
    ASSERT_EQ(body::byConstant(4, d, divisor, reciprocal), body::arithmetic(4, d, s)) << d << " % " << s;
  }
}

// Compiled source run both ways: what the decoder fuses in the code the
// compiler makes for text built-ins (a result's temporary declared and
// removed each pass, loads and references pushed, the call and the drop of
// its arguments, a text object joined with a text into a variable).
State runSourceBothWays(const char* source, int records = 1) {
  cBuffer compiled;
  qoErrorClear();
  EXPECT_EQ(runCompile(&compiled, source, nullptr, nullptr, 0, 0, nullptr), 1) << source << ": " << errorMessage();
  const auto* bytes = reinterpret_cast<const uint8_t*>(compiled.pointer());
  std::vector<uint8_t> code(bytes, bytes + compiled.size());
  State general = runOnce(code, false, records);
  State decoded = runOnce(code, true, records);
  EXPECT_EQ(decoded, general) << source << "\ndecoded: " << decoded.error << " / general: " << general.error;
  return decoded;
}

TEST(DecodedForm, TextBuiltinsInLoopsOfTheCompilersShape) {
  const std::string fifteen(15, 'A');
  const struct {
    const char* source;
    size_t first;  // the variables from this one on
    std::vector<std::string> variables;
  } cases[] = {
      // Cuts inside, across and past the text, some splitting a character.
      {"정수 n, i; 문자 s, t; s = \"가나다라마바\"; n = 0; "
       "for (i = 0; i < 40; i += 1) { t = strSubStr(s, i % 15, i % 5) + \"x\"; n = n + strSize(t); }",
       2, {"가나다라마바", "마바x"}},
      // Two results in one statement, one an argument of the other.
      {"정수 i; 문자 s, t; s = \"ab\"; for (i = 0; i < 6; i += 1) { t = strUpper(strSubStr(s, 1, i)) + s; s = t; }",
       1, {fifteen + "ab", fifteen + "ab"}},
      // A text variable joined with another into a third.
      {"정수 i; 문자 s, t, u; s = \"가\"; t = \"b\"; for (i = 0; i < 3; i += 1) { u = s + t; t = u; }",
       1, {"가", "가가가b", "가가가b"}},
  };
  for (const auto& c : cases) {
    State state = runSourceBothWays(c.source, 2);
    EXPECT_EQ(state.failed, 0) << c.source << ": " << state.error;
    ASSERT_EQ(state.variables.size(), c.first + c.variables.size()) << c.source;
    EXPECT_EQ(std::vector<std::string>(state.variables.begin() + static_cast<std::ptrdiff_t>(c.first),
                                       state.variables.end()),
              c.variables)
        << c.source;
  }
}

TEST(DecodedForm, RealBuiltinsInLoopsOfTheCompilersShape) {
  // An integer taken as a real and pushed, a constant real loaded and
  // pushed, the call, the drop of its arguments and its result moved on;
  // then the same with an integer never set and a refused power.
  const struct {
    const char* source;
    double sum;  // 0: the sum of the roots, NaN: only as the general rules leave it
    bool fails;
  } cases[] = {
      {"실수 s; 정수 i; s = 0.0; for (i = 1; i <= 16; i += 1) s = s + Pow(i * 1.0, 0.5);", 0, false},
      {"실수 s; 정수 i; s = 0.0; for (i = 1; i <= 9; i += 1) s = s + Larger(i * 1.0, 4.5) * 2.0;", 106, false},
      {"실수 s; 정수 i, e; s = 1.0; for (i = 1; i <= 3; i += 1) s = Pow(e * 1.0, 2.0) + Pow(2.0, i * 1.0);",
       std::numeric_limits<double>::quiet_NaN(), false},
      {"실수 s; 정수 i; s = 0.0; for (i = 1; i > -3; i -= 1) s = s + Pow(i * 1.0, 0.5);", 0, true},
  };
  double roots = 0;
  for (int i = 1; i <= 16; ++i) roots += std::pow(i * 1.0, 0.5);
  for (const auto& c : cases) {
    State state = runSourceBothWays(c.source, 2);
    EXPECT_EQ(state.failed != 0, c.fails) << c.source << ": " << state.error;
    if (c.fails || std::isnan(c.sum)) continue;
    double sum;
    std::memcpy(&sum, state.variables[0].data(), 8);
    EXPECT_EQ(sum, c.sum != 0 ? c.sum : roots) << c.source;
  }
}

void fortyTwo(const BuiltinCall&, BuiltinResult& r) { r.real = 42; }

TEST(DecodedForm, ARealBuiltinGivenAnotherHandlerIsCalledThroughIt) {
  setBuiltinHandler(21, fortyTwo);  // Pow
  State state = runSourceBothWays("실수 s; 정수 i; for (i = 0; i < 3; i += 1) s = Pow(i * 1.0, 2.0);", 2);
  installNumberBuiltins();
  ASSERT_EQ(state.failed, 0) << state.error;
  double s;
  std::memcpy(&s, state.variables[0].data(), 8);
  EXPECT_EQ(s, 42.0);
}

// A text result the built-in leaves alone reads as empty, however often the
// statement has run before (the temporary is kept from pass to pass).
void fillWhenAsked(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  if (a.integer()) result = "가나";
}

TEST(DecodedForm, ATextResultStartsEmptyOnEveryPass) {
  constexpr int32_t kNumber = 100;
  setBuiltinHandler(kNumber, fillWhenAsked);
  Assembler a;
  int32_t bang = a.text("!");
  a.op({DECLARE_SVAR, TYPE_STR, DECLARE_SVAR, TYPE_STR, DEND});
  for (int32_t ask : {1, 0, 1}) {
    a.op({DECLARE_TVAR, TYPE_CSTRING, MOV, R, Reg::AX, SEG_TEMPVAR, 0, PUSH, Reg::AX, SET, R, Reg::AX, ask, PUSH, Reg::AX});
    a.op({CALL, kNumber, 4, TYPE_CSTRING, STKOFF, 8, MOV_STRING_TO_SB, SEG_TEMPVAR, 0, ADDSB, C, bang, READSB, S, 0});
    a.op({WRITESB, S, 1, ADDSB, S, 0, READSB, S, 1, REMOVE_TVAR, 1});
  }
  State state = runBothWays(a, 2);
  setBuiltinHandler(kNumber, nullptr);
  EXPECT_EQ(state.failed, 0) << state.error;
  ASSERT_EQ(state.variables.size(), 2u);
  EXPECT_EQ(state.variables[0], "가나!");
  EXPECT_EQ(state.variables[1], "가나!!가나!가나!!가나!");
}

// The trailing-lead rule read from the start of the text, as characters.
int trailingLeadByCharacters(const std::string& text) {
  int i = 0, n = static_cast<int>(text.size());
  while (i < n) {
    int step = static_cast<unsigned char>(text[static_cast<size_t>(i)]) >= 0x80 ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return i;
}

TEST(TrailingLead, ReadFromTheEndAgreesWithReadingCharacters) {
  std::mt19937 random(7);
  const unsigned char bytes[] = {'a', 'A', 'z', '1', 0x81, 0xA1, 0xB0, 0xFE, 0x41, 0x61};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += static_cast<char>(bytes[random() % sizeof bytes]);
    EXPECT_EQ(withoutTrailingLead(text.data(), length), trailingLeadByCharacters(text)) << text;
  }
}

}  // namespace

namespace {

// Random straight programs with forward jumps, made of what the decoder
// fuses and what it must leave alone: both ways leave the same state.
class RandomProgram {
 public:
  explicit RandomProgram(uint32_t seed) : random_(seed) {}

  void build(Assembler& a) {
    constants(a);
    a.op({DECLARE_SVAR, TYPE_INT, DECLARE_SVAR, TYPE_BIGINT, DECLARE_SVAR, TYPE_DOUBLE, DECLARE_SVAR, TYPE_STR, DEND});
    std::vector<int32_t> open;  // labels jumped to, not placed yet
    for (int n = 0; n < 40; ++n) {
      if (!open.empty() && pick(4) == 0) {
        a.op({LABEL, open.back()});
        open.pop_back();
      }
      step(a, open);
    }
    for (int32_t label : open) a.op({LABEL, label});
  }

 private:
  uint32_t pick(uint32_t n) { return random_() % n; }

  void constants(Assembler& a) {
    const int32_t ints[] = {0, 1, -1, 7, QO_EMPTY_INT, 2147483647};
    const int64_t bigs[] = {0, 1, -3, QO_EMPTY_BIGINT, 1LL << 40};
    const double reals[] = {0.0, 1.5, -2.0, QO_EMPTY_DOUBLE, std::numeric_limits<double>::quiet_NaN()};
    for (int32_t v : ints) ints_.push_back(a.integer(v));
    for (int64_t v : bigs) bigs_.push_back(a.big(v));
    for (double v : reals) reals_.push_back(a.real(v));
    for (const char* t : {"", "ab", "c\xB0", "\xB0\xA1z"}) texts_.push_back(a.text(t));
  }

  // A value operand of a kind (0 int, 1 bigint, 2 real): a register that
  // holds the width, a constant, or the variable of that kind.
  std::pair<int32_t, int32_t> value(int kind, bool destination) {
    const int32_t registers4[] = {Reg::AX, Reg::BX, Reg::CX, Reg::DX, Reg::SI, Reg::DI};
    const int32_t registers8[] = {Reg::AX, Reg::CX, Reg::SI};
    uint32_t choice = pick(destination ? 2 : 3);
    if (choice == 0) return {S, kind};
    if (choice == 1) return {R, kind == 0 ? registers4[pick(6)] : registers8[pick(3)]};
    const std::vector<int32_t>& pool = kind == 0 ? ints_ : kind == 1 ? bigs_ : reals_;
    return {C, pool[pick(static_cast<uint32_t>(pool.size()))]};
  }

  void step(Assembler& a, std::vector<int32_t>& open) {
    static const int32_t kMoves[] = {MOV, MOV64, MOVD};
    static const int32_t kTests[] = {TEST, TESTBIG, TESTD};
    static const int32_t kOffsets[] = {0, Op::kBigOffset, Op::kRealOffset};
    int kind = static_cast<int>(pick(3));
    auto [ds, dofs] = value(kind, true);
    auto [ss, sofs] = value(kind, false);
    switch (pick(9)) {
      case 0:
      case 1:
        a.op({kMoves[kind], ds, dofs, ss, sofs});
        break;
      case 2:
      case 3:
        a.op({PLUS + kOffsets[kind] + static_cast<int32_t>(pick(5)), ds, dofs, ss, sofs});
        break;
      case 4:
        a.op({EQ + kOffsets[kind] + static_cast<int32_t>(pick(6)), ds, dofs, ss, sofs});
        break;
      case 5: {
        // The compiler's condition: load AX, compare, test, jump.
        int32_t label = a.area.newLabel();
        open.push_back(label);
        a.op({kMoves[kind], R, Reg::AX, ss, sofs, EQ + kOffsets[kind] + static_cast<int32_t>(pick(6)), R, Reg::AX});
        auto [bs, bofs] = value(kind, false);
        a.op({bs, bofs, kTests[kind], pick(2) ? JZ : JNZ, label});
        break;
      }
      case 6:
        a.op({kMoves[kind], ds, dofs, R, pick(2) ? Reg::AX : Reg::CX});
        break;
      case 7:
        if (pick(2))
          a.op({PUSH, Reg::AX, POP, Reg::DX});
        else
          a.op({SET, ds == C ? R : ds, ds == C ? Reg::BX : dofs, static_cast<int32_t>(random_())});
        break;
      default: {
        int32_t text = texts_[pick(static_cast<uint32_t>(texts_.size()))];
        if (pick(2))
          a.op({WRITESB, S, 3, ADDSB, C, text, READSB, S, 3});
        else
          a.op({PLUSSTR, S, 3, C, text});
        break;
      }
    }
  }

  std::mt19937 random_;
  std::vector<int32_t> ints_, bigs_, reals_, texts_;
};

TEST(DecodedForm, RandomProgramsLeaveWhatTheGeneralRulesLeave) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    Assembler a;
    RandomProgram(seed).build(a);
    EXPECT_EQ(runBothWays(a, 2).failed, 0);
  }
}

}  // namespace

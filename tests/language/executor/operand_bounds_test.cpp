// Operands stay inside their storage: a value wider than its field, a text
// read from bytes without an end, a text stored into a variable of a plain
// value, record positions at the lowest integer, and a run after failed
// declarations.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/code/instruction_set.h"
#include "language/executor/executor.h"
#include "tests/language/run_fixtures.h"

namespace {

using namespace Op;
using namespace operand_words;

const char kNoData[] = "Run Error - Null Data Pointer in _SetNextP()";

// One record: flags, a short, an int, a 2-byte text, and a 4-byte int last,
// so that a wider access of the last field would leave the record.
class OperandBounds : public ::testing::Test {
 protected:
  RunTable table;
  int shortField = 0, number = 0, name = 0, last = 0;
  Assembler a;
  cExecutor ex;
  std::vector<char> block;

  void SetUp() override {
    table.addField(0, 1);
    shortField = table.addField(TYPE_SHORT, 2);
    number = table.addField(TYPE_INT, 4);
    name = table.addField(TYPE_STR, 2);
    last = table.addField(TYPE_INT, 4);
    table.addRecord();
    std::memcpy(table.field(0, name), "ab", 2);  // no end inside the field
    a.op({DEND});
  }

  int run() { return run(a); }
  int run(Assembler& program) {
    program.op({KEY_RETURN});
    std::vector<uint8_t> code = program.build();
    EXPECT_EQ(ex.setCode(code.data(), code.size()), 1) << errorMessage();
    ex.setTable(&table);
    // Exactly one record: a byte past it is outside the block.
    block = table.window(0, 1);
    ex.setRecordWindow(block.data(), 0, 1);
    qoErrorClear();
    return ex.tryRunAt(0);
  }
  template <class T>
  T at(int field) const {
    T v;
    std::memcpy(&v, block.data() + table.fields[field].offset, sizeof v);
    return v;
  }
};

struct WideCase {
  const char* what;
  std::vector<int32_t> words;  // after DEND; F stands for the last field
};

TEST_F(OperandBounds, AWiderValueThanItsFieldIsARunError) {
  const int32_t F = -1;
  const WideCase cases[] = {
      {"MOV64 into a 4-byte field", {MOV64, CUR_FIELD, F, R, Reg::AX}},
      {"MOVD into a 4-byte field", {MOVD, CUR_FIELD, F, R, Reg::AX}},
      {"real arithmetic on a 4-byte field", {DPLUS, CUR_FIELD, F, R, Reg::AX}},
      {"8-byte comparison on a 4-byte field", {BIGEQ, CUR_FIELD, F, R, Reg::AX}},
      {"8-byte read of a 4-byte field", {MOV64, R, Reg::AX, CUR_FIELD, F}},
      {"8-byte read of a 2-byte text field", {BIGPLUS, R, Reg::AX, CUR_FIELD, -2}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.what);
    Assembler program;
    program.op({DEND});
    for (int32_t w : c.words) program.area.emit(w == F ? last : w == -2 ? name : w);
    EXPECT_EQ(run(program), 1);
    EXPECT_EQ(errorMessage(), kNoData);
    EXPECT_EQ(at<int32_t>(last), 0);
  }
}

TEST_F(OperandBounds, AShortFieldTakesFourByteValuesInItsTwoBytes) {
  // short = 0x12345 keeps 0x2345 and leaves the int after it alone; a
  // 4-byte read of it is zero-extended; += works on its two bytes.
  int32_t value = a.integer(0x12345), three = a.integer(3);
  a.op({SET, CUR_FIELD, number, -1, MOV, R, Reg::SI, C, value, MOV, CUR_FIELD, shortField, R, Reg::SI});
  a.op({MOV, R, Reg::CX, CUR_FIELD, shortField, PLUS, CUR_FIELD, shortField, C, three});
  ASSERT_EQ(run(), 0) << errorMessage();
  EXPECT_EQ(at<uint16_t>(shortField), 0x2348);
  EXPECT_EQ(at<int32_t>(number), -1);
  EXPECT_EQ(ex.reg32(Reg::CX), 0x2345);
}

TEST_F(OperandBounds, TextsWithoutAnEndAreReadInsideTheirBytes) {
  // A 4-byte int referenced as a text, compared and copied into SB: its
  // bytes hold no zero and the record ends right after it.
  std::memset(table.field(0, last), 'x', 4);
  int32_t xxxx = a.text("xxxx");
  a.op({MOVOFF, R, Reg::SX, CUR_FIELD, last, MOVOFF, R, Reg::SX2, C, xxxx, SEQ, R, Reg::SX, R, Reg::SX2});
  a.op({MOV, R, Reg::CX, R, Reg::AX, WRITESB, CUR_FIELD, last});
  ASSERT_EQ(run(), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::CX), 1);
  EXPECT_STREQ(ex.sb().data(), "xxxx");
}

TEST(OperandText, MovstrIntoAPlainVariableStaysInsideBoth) {
  // "" is one byte of data; the int and the real variables are written by
  // the fixed-width rule over their own blocks.
  Assembler a;
  int32_t empty = a.text(""), ab = a.text("ab");
  a.op({DECLARE_SVAR, TYPE_INT, DECLARE_SVAR, TYPE_DOUBLE, DEND, SET, SEG_STACKVAR, 0, -1});
  a.op({MOVSTR, SEG_STACKVAR, 0, C, empty, MOVSTR, SEG_STACKVAR, 1, C, ab, KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  cExecutor ex;
  ASSERT_EQ(ex.setCode(code.data(), code.size()), 1);
  ASSERT_EQ(ex.tryRunAt(0), 0) << errorMessage();
  int32_t number;
  std::memcpy(&number, ex.stackVars().get(0)->dataPtr(), 4);
  EXPECT_EQ(number, 0);
  const char* real = static_cast<const char*>(ex.stackVars().get(1)->dataPtr());
  EXPECT_EQ(std::string(real, 8), std::string("ab\0\0\0\0\0\0", 8));
}

TEST(RecordPositions, TheLowestPositionHasNoRecordBelowIt) {
  // cur set to the lowest integer, then a run-time error: the trail notes
  // a record number without overflowing.
  Assembler a;
  a.op({DEND, SET, CUR_POSITION, 0, INT32_MIN, POP, Reg::AX, KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  cExecutor ex;
  ASSERT_EQ(ex.setCode(code.data(), code.size()), 1);
  qoErrorClear();
  EXPECT_EQ(ex.tryRunAt(0), 1);
  EXPECT_EQ(errorMessage(), "Stack error");
}

TEST_F(OperandBounds, AFieldOfTheLowestPositionIsAnEmptyRecord) {
  a.op({SET, CUR_POSITION, 0, INT32_MIN, MOV, R, Reg::AX, CUR_FIELD, number});
  ASSERT_EQ(run(), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::AX), 0);
}

TEST(Preparation, AFailedDeclarationLeavesTheExecutorUnprepared) {
  // The declarations fail (a record variable without a table); every
  // later run fails the same way instead of starting nowhere.
  Assembler a;
  a.op({DECLARE_SVAR, TYPE_INT, DECLARE_SVAR, TYPE_REC, DEND, KEY_RETURN});
  std::vector<uint8_t> code = a.build();
  cExecutor ex;
  ASSERT_EQ(ex.setCode(code.data(), code.size()), 1);
  for (int round = 0; round < 2; ++round) {
    qoErrorClear();
    EXPECT_EQ(ex.tryRunAt(0), 1);
    EXPECT_EQ(errorMessage(), "Stack variable push error.");
    EXPECT_EQ(ex.stackVars().count(), 1);
  }
}

}  // namespace

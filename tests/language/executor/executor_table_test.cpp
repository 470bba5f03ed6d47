// The record window, record positions, field operands, write tracking and
// parent fields, over a stand-in table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/code/instruction_set.h"
#include "language/executor/executor.h"
#include "storage/tables/record_field_flags.h"
#include "tests/language/run_fixtures.h"

namespace {

using namespace Op;

using operand_words::R;
using operand_words::C;
using operand_words::CUR_FIELD;
// The position is part of the segment operand: the field segment plus POS_NEXT or POS_PREV selects
// the neighbour, and the second operand stays a field index.
constexpr int32_t NEXT = int32_t(SEG_FIELD) + int32_t(POS_NEXT);
constexpr int32_t PREV = int32_t(SEG_FIELD) + int32_t(POS_PREV);

// Gives each test a table of three records whose number field holds 10, 20 and 30. A program works
// on a window, a copy of some records in block, so tests can compare what changed there with what
// stayed in the table.
class TableRun : public ::testing::Test {
 protected:
  RunTable table;
  int number = 0, name = 0, link = 0, indexed = 0, memo = 0;
  Assembler a;
  cExecutor ex;
  std::vector<char> block;

  void SetUp() override {
    table.addField(0, 1);  // the flags byte
    number = table.addField(TYPE_INT, 4);
    name = table.addField(TYPE_STR, 4);
    link = table.addField(TYPE_INT, 4, 0x4000);
    indexed = table.addField(TYPE_INT, 4, 0x2000);
    memo = table.addField(TYPE_TEXT, 4);
    for (int i = 0; i < 3; ++i) {
      int r = table.addRecord();
      int32_t v = (r + 1) * 10;
      std::memcpy(table.field(r, number), &v, 4);
    }
    // Closes the declaration part, so a test only appends its own instructions before calling run.
    a.op({DEND});
  }

  // Runs the program on window records [first, first + count) at index.
  int run(int first, int count, int index) {
    // index counts from the start of the window, not of the table: run(1, 1, 0) executes table
    // record 1.
    a.op({KEY_RETURN});
    std::vector<uint8_t> code = a.build();
    EXPECT_EQ(ex.setCode(code.data(), code.size()), 1);
    ex.setTable(&table);
    // block is a member because the executor writes into it during the run and the tests inspect
    // it afterwards.
    block = table.window(first, count);
    ex.setRecordWindow(block.data(), first, count);
    qoErrorClear();
    return ex.tryRunAt(index);
  }
  // Returns the field's full width, zero bytes included, so padding can be compared too.
  std::string windowField(int index, int field) {
    const char* p = block.data() + index * table.recordSize + table.fields[field].offset;
    return std::string(p, static_cast<size_t>(table.fields[field].width));
  }
};

// Positions seen by a program start at 1: the window begins at table index 1, so cur reads 2 and
// last reads 3. Both neighbours lie outside this one-record window.
TEST_F(TableRun, RecordPositionsAndNeighbours) {
  // AX = cur, BX = last, CX = next.number (outside the window), DX = prev.number.
  a.op({MOV, R, Reg::AX, int32_t(SEG_RECPOS) + int32_t(POS_CUR), 0, MOV, R, Reg::BX, int32_t(SEG_RECPOS) + int32_t(POS_LAST), 0});
  a.op({MOV, R, Reg::CX, NEXT, number, MOV, R, Reg::DX, PREV, number});
  ASSERT_EQ(run(1, 1, 0), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::AX), 2);
  EXPECT_EQ(ex.reg32(Reg::BX), 3);
  EXPECT_EQ(ex.reg32(Reg::CX), 30);  // read from the table
  EXPECT_EQ(ex.reg32(Reg::DX), 10);
}

TEST_F(TableRun, NeighboursBeyondTheTableAreZeroRecords) {
  // CX starts at 5 so that the expected 0 must come from the read. The window holds the last
  // record, so next has nothing behind it.
  a.op({SET, R, Reg::CX, 5, MOV, R, Reg::CX, NEXT, number});
  ASSERT_EQ(run(2, 1, 0), 0);
  EXPECT_EQ(ex.reg32(Reg::CX), 0);
}

TEST_F(TableRun, WritingNextOutsideTheWindowMarksTheCurrentRecord) {
  // Only record 0 is in the window, so next is outside it. The 99 does not reach the table, yet
  // the write still counts: the current record gets its changed flag and the run reports a written
  // field.
  a.op({SET, NEXT, number, 99});
  ASSERT_EQ(run(0, 1, 0), 0);
  int32_t stored;
  std::memcpy(&stored, table.field(1, number), 4);
  EXPECT_EQ(stored, 20);  // the table is unchanged
  EXPECT_EQ(block[0] & RECFLAG_CHANGED, RECFLAG_CHANGED);
  EXPECT_EQ(ex.resultFlags(), static_cast<uint32_t>(RUN_FIELD_WRITTEN));
  EXPECT_EQ(ex.recordWritten(), 1);
}

TEST_F(TableRun, LinkAndIndexedWritesAreTracked) {
  // Writes to these two fields add their own result flags to the general one. The current record
  // is window index 1, hence the recordSize added to the offset when the value is read back.
  a.op({SET, CUR_FIELD, link, 1, SET, CUR_FIELD, indexed, 2});
  ASSERT_EQ(run(0, 3, 1), 0);
  EXPECT_EQ(ex.resultFlags(), static_cast<uint32_t>(RUN_FIELD_WRITTEN | RUN_LINK_WRITTEN | RUN_INDEXED_WRITTEN));
  EXPECT_EQ(wordAt(block, table.recordSize + table.fields[link].offset), 1);
  EXPECT_EQ(block[0], 0);  // only the current record is marked
  // A deleted record's link field is not reported.
  table.records[0][0] = RECFLAG_DELETED;
  cExecutor again;
  Assembler b;
  b.op({DEND, SET, CUR_FIELD, link, 1, KEY_RETURN});
  std::vector<uint8_t> code = b.build();
  ASSERT_EQ(again.setCode(code.data(), code.size()), 1);
  again.setTable(&table);
  std::vector<char> one = table.window(0, 1);
  again.setRecordWindow(one.data(), 0, 1);
  ASSERT_EQ(again.tryRunAt(0), 0);
  EXPECT_EQ(again.resultFlags(), static_cast<uint32_t>(RUN_FIELD_WRITTEN));
}

// Stores into a 4-byte field. Longer text is cut, shorter text is padded with zeros, and a
// two-byte character is not split: after "abc" only its first byte would fit, so a zero is stored
// instead. Appending follows the same rule: "a" plus two such characters keeps just the first.
TEST_F(TableRun, FixedWidthTextStores) {
  struct Case {
    const char* text;
    int32_t opcode;
    const char* before;
    // Built with an explicit length, because a plain literal would end at its first zero byte.
    std::string after;
  } cases[] = {
      {"abcdef", MOVSTR, "", std::string("abcd", 4)},
      {"ab", MOVSTR, "wxyz", std::string("ab\0\0", 4)},
      {"abc\xB0\xA1", MOVSTR, "", std::string("abc\0", 4)},
      {"z", PLUSSTR, "abcd", std::string("abcd", 4)},
      {"\xB0\xA1\xB0\xA1", PLUSSTR, "a", std::string("a\xB0\xA1\0", 4)},
  };
  for (const Case& c : cases) {
    // Cases share record 0, so the bytes left by the previous one are cleared before the shorter
    // starting text is copied in.
    std::memset(table.field(0, name), 0, 4);
    std::memcpy(table.field(0, name), c.before, std::strlen(c.before));
    Assembler code;
    int32_t t = code.text(c.text);
    code.op({DEND, c.opcode, CUR_FIELD, name, C, t, KEY_RETURN});
    std::vector<uint8_t> bytes = code.build();
    cExecutor one;
    ASSERT_EQ(one.setCode(bytes.data(), bytes.size()), 1);
    one.setTable(&table);
    block = table.window(0, 1);
    one.setRecordWindow(block.data(), 0, 1);
    ASSERT_EQ(one.tryRunAt(0), 0) << errorMessage();
    EXPECT_EQ(windowField(0, name), c.after) << c.text;
  }
}

// "ab  " fills all four bytes and leaves no room for an end, so the variable's copy must add one
// and keep the spaces. The memo field stores only the number 1; reading it as a text gives the
// blob's content, not those bytes.
TEST_F(TableRun, TextFieldsReadAsSourcesAreCopies) {
  std::memcpy(table.field(0, name), "ab  ", 4);
  int32_t one = 1;
  std::memcpy(table.field(0, memo), &one, 4);
  a.op({DECLARE_TVAR, TYPE_STR, DECLARE_TVAR, TYPE_STR, MOVSTR, SEG_TEMPVAR, 0, CUR_FIELD, name, MOVSTR, SEG_TEMPVAR, 1,
        CUR_FIELD, memo});
  ASSERT_EQ(run(0, 1, 0), 0) << errorMessage();
  EXPECT_STREQ(static_cast<const char*>(ex.tempVars().get(0)->dataPtr()), "ab  ");
  EXPECT_STREQ(static_cast<const char*>(ex.tempVars().get(1)->dataPtr()), "blob text");
}

// The element operand packs two numbers: the variable index in the low 16 bits and field + 1 in
// the high 16. For variable 0 and field 1 that is 2 << 16, or 131072.
TEST_F(TableRun, RecordVariableFields) {
  // A rec variable holds a record in the table's layout; element = field + 1.
  a.op({DECLARE_SVAR, TYPE_REC, SET, SEG_STACKVAR, static_cast<int32_t>(0 + ((number + 1) << 16)), 77});
  a.op({MOV, R, Reg::AX, SEG_STACKVAR, static_cast<int32_t>(0 + ((number + 1) << 16))});
  ASSERT_EQ(run(0, 1, 0), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::AX), 77);
}

TEST_F(TableRun, BadFieldAndPositionOperands) {
  // The table has six fields, so index 40 is out of range.
  a.op({MOV, R, Reg::AX, CUR_FIELD, 40});
  EXPECT_EQ(run(0, 1, 0), 1);
  EXPECT_EQ(errorMessage(), "항목 번호가 이상합니다.");
  cExecutor bad;
  bad.setTable(&table);
  // Calling setNextP directly lets the exception reach the test, where tryRunAt would report it as
  // 1. The two segments have different messages for a bad position.
  EXPECT_THROW(bad.setNextP(SEG_FIELD + 7, 0, 1), cRunError);
  EXPECT_EQ(errorMessage(), "레코드 범위를 벗어났습니다.");
  EXPECT_THROW(bad.setNextP(SEG_RECPOS + 7, 0, 1), cRunError);
  EXPECT_EQ(errorMessage(), "Out of record range.");
}

TEST(ExecutorNoTable, FieldOperandsNeedATable) {
  // The executor gets no table, and both the field and the parent segment must notice this before
  // looking at the field index.
  for (int32_t segment : {CUR_FIELD, SEG_PARENT + 0}) {
    Assembler a;
    a.op({DEND, MOV, R, Reg::AX, segment, 0, KEY_RETURN});
    std::vector<uint8_t> code = a.build();
    cExecutor ex;
    ASSERT_EQ(ex.setCode(code.data(), code.size()), 1);
    qoErrorClear();
    EXPECT_EQ(ex.tryRunAt(0), 1);
    EXPECT_EQ(errorMessage(), "No table.");
  }
}

// Adds a parent table with keys 7 and 8 and amounts 700 and 800. Record 0 links to key 8; record 1
// links to key 9, which has no parent record.
class ParentRun : public TableRun {
 protected:
  RunTable parent;
  int key = 0, amount = 0;
  void SetUp() override {
    // Must run first: it creates the link field that the code below fills and names as linkField.
    TableRun::SetUp();
    parent.addField(0, 1);
    key = parent.addField(TYPE_INT, 4);
    amount = parent.addField(TYPE_INT, 4);
    for (int32_t k : {7, 8}) {
      int r = parent.addRecord();
      int32_t v = k * 100;
      std::memcpy(parent.field(r, key), &k, 4);
      std::memcpy(parent.field(r, amount), &v, 4);
    }
    parent.keyField = key;
    table.parent = &parent;
    table.linkField = link;
    int32_t k8 = 8, k9 = 9;
    std::memcpy(table.field(0, link), &k8, 4);
    std::memcpy(table.field(1, link), &k9, 4);
  }
};

TEST_F(ParentRun, ParentFieldsAreReadAndWrittenBack) {
  int32_t one = a.integer(1);
  // Reads the amount, adds 1 in place and reads it again: 800, then 801. The change lands in
  // parent record 1, the one with key 8, and the two plain reads cause no write, so parentWrites
  // is 1.
  a.op({MOV, R, Reg::AX, SEG_PARENT, amount, PLUS, SEG_PARENT, amount, C, one, MOV, R, Reg::BX, SEG_PARENT,
        amount});
  ASSERT_EQ(run(0, 1, 0), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::AX), 800);
  EXPECT_EQ(ex.reg32(Reg::BX), 801);
  int32_t stored;
  std::memcpy(&stored, parent.field(1, amount), 4);
  EXPECT_EQ(stored, 801);
  EXPECT_EQ(parent.parentWrites, 1);
}

TEST_F(ParentRun, AMissingParentReadsAsZeroBytesAndIsNotWritten) {
  // Runs on record 1, whose key 9 is missing. AX starts at 5 to show that the zero was really
  // read; the SET that follows succeeds without writing anything.
  a.op({SET, R, Reg::AX, 5, MOV, R, Reg::AX, SEG_PARENT, amount, SET, SEG_PARENT, amount, 3});
  ASSERT_EQ(run(1, 1, 0), 0) << errorMessage();
  EXPECT_EQ(ex.reg32(Reg::AX), 0);
  EXPECT_EQ(parent.parentWrites, 0);
}

TEST_F(ParentRun, AParentThatCannotOpen) {
  // Leaves linkField set but takes the parent away, so the failure comes from opening it and not
  // from a missing link.
  table.parent = nullptr;
  a.op({MOV, R, Reg::AX, SEG_PARENT, amount});
  EXPECT_EQ(run(0, 1, 0), 1);
  EXPECT_EQ(errorMessage(), "Can not open parent table 'MISSING.DB'.");
}

}  // namespace

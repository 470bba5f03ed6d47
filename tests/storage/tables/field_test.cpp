/*
 * Checks how fields are described in bytes, sized, named, listed and copied, and how a server link
 * is written as text. A descriptor goes out through fldDescEncode and back through fldDescDecode;
 * the format number, 301 or 302, must be the same for both because it chooses the narrow or the
 * wide form. Layout takes a cFldList and fills in each field's width, size and offset in list
 * order. The name checks read a shared error text, so they clear it before calling checkValid.
 */
#include "storage/tables/field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/value_type.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/tables/field_descriptor.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table_layout.h"
#include "tests/support/error_text.h"

namespace {

// Appends first and fills in the field afterwards, through the pointer the list hands out. A width
// of 0 stands for none given.
void addField(cFldList& list, const char* name, uint16_t type, uint16_t width = 0) {
  cFld* f = list.append();
  f->setName(name);
  f->type = type;
  f->width = width;
}

TEST(FieldDescriptor, WideFormHasNameThenEightWordsThenZeros) {
  cFld f;
  f.setName("금액");
  f.type = 3;
  f.size = 8;
  f.offset = 9;
  f.width = 19;
  f.decimals = 2;
  f.format = 1;
  f.sourceField = -2;
  f.flags = FLD_INDEX;
  unsigned char b[FLDDESC_SIZE];
  // Filled with a byte that is not zero, so the zeros checked below must have been written by the
  // encoder.
  std::memset(b, 0xEE, sizeof b);
  fldDescEncode(f, 302, b);
  EXPECT_EQ(0, std::memcmp(b, "금액", 4));
  for (int i = 4; i < 64; ++i) ASSERT_EQ(b[i], 0) << i;
  // Eight 16-bit words, low byte first, in the order type, size, offset, width, decimals, format,
  // source field, flags. The source field -2 becomes FE FF, and the flag 0x2000 becomes 00 20.
  const unsigned char words[] = {3, 0, 8, 0, 9, 0, 19, 0, 2, 0, 1, 0, 0xFE, 0xFF, 0x00, 0x20};
  EXPECT_EQ(0, std::memcmp(b + 64, words, sizeof words));
  for (int i = 80; i < 96; ++i) ASSERT_EQ(b[i], 0) << i;
  cFld back;
  fldDescDecode(b, 302, back);
  EXPECT_EQ(str(back.name), "금액");
  EXPECT_EQ(back.sourceField, -2);
  EXPECT_EQ(back.flags, FLD_INDEX);
  EXPECT_EQ(back.decimals, 2);
}

TEST(FieldDescriptor, OldFormKeepsSixteenNameBytesAndWordsAt32) {
  cFld f;
  f.setName("ABCDEFGHIJKLMNOPQRST");
  f.type = 2;
  f.offset = 5;
  unsigned char b[FLDDESC_OLD_SIZE];
  fldDescEncode(f, 301, b);
  EXPECT_EQ(0, std::memcmp(b, "ABCDEFGHIJKLMNOP", 16));
  for (int i = 16; i < 32; ++i) ASSERT_EQ(b[i], 0);
  EXPECT_EQ(b[32], 2);
  // The words keep their order in the old form: type at 32, size at 34, offset at 36.
  EXPECT_EQ(b[36], 5);
  cFld back;
  fldDescDecode(b, 301, back);
  EXPECT_EQ(str(back.name), "ABCDEFGHIJKLMNOP");
  // Descriptors follow a 64-byte start: the third one lies 2 * 64 bytes further in the old form
  // and 2 * 96 in the wide one.
  EXPECT_EQ(fldDescPos(2, 301), 64 + 128);
  EXPECT_EQ(fldDescPos(2, 302), 64 + 192);
}

TEST(FieldDescriptor, LongNameIsCutBeforeADoubleByteCharacter) {
  std::string name(62, 'a');
  name += "가";  // bytes 62 and 63: would need 64 bytes
  cFld f;
  f.setName(name.c_str());
  unsigned char b[FLDDESC_SIZE];
  fldDescEncode(f, 302, b);
  cFld back;
  fldDescDecode(b, 302, back);
  // A cut at 63 bytes would leave half of the last character, so both of its bytes are dropped and
  // 62 remain.
  EXPECT_EQ(str(back.name), std::string(62, 'a'));
}

// One row: the type, the width asked for, the width the field is created with, and the bytes it
// takes in a record.
struct WidthCase {
  uint16_t type;
  uint16_t given;
  uint16_t width;
  uint16_t size;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << "type " << c.type << " width " << c.given; }

class CreateWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(CreateWidth, ByType) {
  const WidthCase& c = GetParam();
  EXPECT_EQ(tableCreateWidth(c.type, c.given), c.width);
  // The size is worked out from the created width, not the given one: a double asked for with 25
  // is created with 19 and stored in 8 bytes.
  EXPECT_EQ(tableStorageSize(c.type, tableCreateWidth(c.type, c.given)), c.size);
}

// Int and date take a fixed width whatever is given, a double keeps 12 but is held to 19, and
// short, timestamp and text keep the given width in these rows.
INSTANTIATE_TEST_SUITE_P(
    Types, CreateWidth,
    testing::Values(WidthCase{TYPE_INT, 3, 10, 4}, WidthCase{TYPE_DATE, 0, 10, 4}, WidthCase{TYPE_OLE, 7, 10, 0},
                    WidthCase{TYPE_DOUBLE, 12, 12, 8}, WidthCase{TYPE_DOUBLE, 25, 19, 8},
                    WidthCase{TYPE_BIGINT, 3, 19, 8}, WidthCase{TYPE_TIME, 0, 8, 4}, WidthCase{TYPE_BOOL, 1, 6, 1},
                    WidthCase{TYPE_TEXT, 0, 4, 4}, WidthCase{TYPE_IMAGE, 9, 4, 4}, WidthCase{TYPE_SHORT, 7, 7, 2},
                    WidthCase{TYPE_TIMESTAMP, 14, 14, 8}, WidthCase{TYPE_STR, 20, 20, 20}));

TEST(FieldLayout, IntAndWideDoubleGiveRecordSize17) {
  cFldList list;
  addField(list, "A", TYPE_INT);
  addField(list, "B", TYPE_DOUBLE, 25);
  // Fields start at byte 5 of the record: 5 + 4 for the int puts the double at 9, and 9 + 8 gives
  // 17.
  EXPECT_EQ(tableLayoutFields(list), 17);
  EXPECT_EQ(list.item(0)->offset, 5);
  EXPECT_EQ(list.item(0)->width, 10);
  EXPECT_EQ(list.item(0)->size, 4);
  EXPECT_EQ(list.item(1)->offset, 9);
  EXPECT_EQ(list.item(1)->width, 19);
  EXPECT_EQ(list.item(1)->size, 8);
}

TEST(FieldLayout, OneTextFieldOfWidth20) {
  cFldList list;
  addField(list, "NAME", TYPE_STR, 20);
  EXPECT_EQ(tableLayoutFields(list), 25);
  EXPECT_EQ(list.item(0)->offset, 5);
}

class NameCheck : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
};

struct DupCase {
  const char* first;
  const char* second;
  int bad;
};

void PrintTo(const DupCase& c, std::ostream* os) { *os << "[" << c.first << "] [" << c.second << "]"; }

class DuplicateNames : public testing::TestWithParam<DupCase> {};

TEST_P(DuplicateNames, OutIndexNamesTheDuplicate) {
  qoErrorClear();
  cFldList list;
  addField(list, GetParam().first, TYPE_INT);
  addField(list, GetParam().second, TYPE_INT);
  // No field has the index -5, so a value left untouched would show.
  int bad = -5;
  EXPECT_EQ(list.checkValid(&bad, 1), 0);
  EXPECT_EQ(bad, GetParam().bad);
  EXPECT_EQ(message(), "같은 이름의 항목이 있습니다.");
}

// The reported index depends on which name carries the blank: 0 when it is the second, 1 when it
// is the first or neither.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateNames,
                         testing::Values(DupCase{"A", "A", 1}, DupCase{"A", "A ", 0}, DupCase{"A ", "A", 1}));

TEST_F(NameCheck, TrimsTrailingBlanksAndControlBytesAndSkipsDuplicatesOnRequest) {
  cFldList list;
  addField(list, "A \t", TYPE_INT);
  addField(list, "A", TYPE_INT);
  // The names are equal once trimmed, but a second argument of 0 lets duplicates pass. The trimmed
  // name is written back into the list, and the index pointer may be null.
  EXPECT_EQ(list.checkValid(nullptr, 0), 1);
  EXPECT_EQ(str(list.item(0)->name), "A");
}

TEST_F(NameCheck, BadNameNamesItsField) {
  cFldList list;
  addField(list, "ok", TYPE_INT);
  addField(list, "1st", TYPE_INT);
  int bad = -1;
  EXPECT_EQ(list.checkValid(&bad, 1), 0);
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(message(), "항목명이나 변수명으로 쓰기에 적합하지 않습니다.\n항목명 : 1st");
}

TEST(FieldList, CopiesAreIndependentAndCarryTexts) {
  cFldList a;
  cFld* f = a.append();
  f->setName("X");
  f->comment = "note";
  f->lookup.setText(0, "CUST.YB");
  cFldList b;
  b = a;
  ASSERT_EQ(b.count(), 1);
  EXPECT_EQ(str(b.item(0)->comment), "note");
  EXPECT_EQ(str(b.item(0)->textOfKind(DIC_FLD_LOOKUP_1)[0]), "CUST.YB");
  // Renaming the copy's field must not reach the original, so the two lists cannot share field
  // objects.
  b.item(0)->setName("Y");
  EXPECT_EQ(str(a.item(0)->name), "X");
}

TEST(FieldList, InsertRemoveAndIndex) {
  cFldList list;
  cFld* a = list.append();
  cFld* c = list.append();
  cFld* b = list.insert(1);
  // A position past the end appends: the order is now a, b, c, tail.
  cFld* tail = list.insert(99);
  EXPECT_EQ(list.getIndex(a), 0);
  EXPECT_EQ(list.getIndex(b), 1);
  EXPECT_EQ(list.getIndex(c), 2);
  EXPECT_EQ(list.getIndex(tail), 3);
  list.remove(1);
  // A removed field is answered with -1, and the fields behind it move up, c from 2 to 1.
  EXPECT_EQ(list.getIndex(b), -1);
  EXPECT_EQ(list.getIndex(c), 1);
  EXPECT_EQ(list.item(5), nullptr);
  EXPECT_EQ(list.item(-1), nullptr);
}

TEST(FieldCopy, SetWithoutTextsLeavesTextsEmpty) {
  cFld f;
  f.setName("N");
  f.type = 16;
  f.comment = "c";
  f.clickProc = "p";
  // The second argument says whether the texts go along: 0 copies the name and type but leaves
  // comment and procedures empty, 1 copies them too.
  cFld g(f, 0);
  EXPECT_EQ(str(g.name), "N");
  EXPECT_EQ(g.type, 16);
  EXPECT_TRUE(g.comment.isBlank());
  cFld h(f, 1);
  EXPECT_EQ(str(h.clickProc), "p");
  // The address of the member itself comes back, not a copy; a kind that belongs to no field text
  // gives null.
  EXPECT_EQ(h.textOfKind(DIC_FLD_CLICK_PROC), &h.clickProc);
  EXPECT_EQ(h.textOfKind(DIC_PROC), nullptr);
}

TEST(ServerLink, SixKeysInOrderWithEmptyValuesKept) {
  cConnect link;
  link.dsn = "X";
  link.table = "T";
  link.uid = "user";
  link.pwd = "secret";
  cString text = serverLinkText(link);
  // The user and password are set above but must not appear in the text. Keys without a value
  // stay, so the length is 6 + 9 + 8 + 8 + 8 + 10 = 49.
  EXPECT_EQ(str(text), "DSN=X;CATALOG=;SCHEMA=;TABLE=T;SERVER=;DATABASE=;");
  EXPECT_EQ(text.length(), 49);
}

}  // namespace

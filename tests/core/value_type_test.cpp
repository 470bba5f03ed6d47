/*
 * Checks the object that ties a type code to its table row, name and sizes, and the test for empty
 * values. A cType can be set from a code, a name in English or Korean, or a field definition, and
 * setting it never reports an error; asking an unknown one for its validity or sizes does. The
 * tests therefore look at the shared error state both before and after such a use, and the fixture
 * clears it ahead of each test.
 */
#include "core/value_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "storage/tables/field.h"
#include "tests/support/error_text.h"

namespace {

class ValueType : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
};

TEST_F(ValueType, TableRowsInIndexOrder) {
  // The position in this list is the expected row, so code 7 must be found at index 2. A row added
  // to the table without a code here leaves a 0 at the end, which has no row and fails the check.
  const unsigned short codes[TYPE_TABLE_ROWS] = {1, 2, 7, 3, 4, 5, 8, 6, 32, 33, 16, 68, 69, 76, 70, 71, 72};
  for (int i = 0; i < TYPE_TABLE_ROWS; ++i) {
    cType type(codes[i]);
    EXPECT_EQ(type.index(), i);
    EXPECT_EQ(type.isValid(), 1);
  }
  EXPECT_EQ(cType(TYPE_SHORT).size(), 2);
  EXPECT_EQ(cType(TYPE_SHORT).dispSize(), 5);
  EXPECT_EQ(cType(TYPE_TIME).dispSize(), 8);
  EXPECT_EQ(cType(TYPE_TEXT).size(), 4);
  EXPECT_EQ(cType(TYPE_STRS).dispSize(), 1);
}

TEST_F(ValueType, ByCode) {
  cType type(TYPE_BIGINT);
  EXPECT_EQ(type.isValid(), 1);
  EXPECT_EQ(type.index(), 2);
  EXPECT_EQ(str(type.name()), "큰정수");
  EXPECT_EQ(type.size(), 8);
  EXPECT_EQ(type.dispSize(), 19);
  EXPECT_EQ(static_cast<unsigned short>(type), TYPE_BIGINT);
  // Assigning a code also renews the name and the index that go with it.
  type = TYPE_DATE;
  EXPECT_EQ(str(type.name()), "날짜");
  EXPECT_EQ(type.index(), 4);
}

TEST_F(ValueType, ByNameInEitherLanguage) {
  // Both names lead to the same code, but name() answers in Korean whichever was used.
  EXPECT_EQ(static_cast<unsigned short>(cType("int")), TYPE_INT);
  EXPECT_EQ(str(cType("int").name()), "정수");
  EXPECT_EQ(static_cast<unsigned short>(cType("정수")), TYPE_INT);
  EXPECT_EQ(str(cType("정수").name()), "정수");
  EXPECT_EQ(static_cast<unsigned short>(cType("doubles")), TYPE_DOUBLES);
  EXPECT_EQ(cType("INT").index(), -1);  // names are case-sensitive
  EXPECT_EQ(cType(static_cast<const char*>(nullptr)).index(), -1);
}

TEST_F(ValueType, UnknownNameKeepsTheOldName) {
  cType type(TYPE_INT);
  // An unknown name resets the code to 0 and the index to -1, while the name of the previous type
  // stays. A caller cannot tell from name() that the lookup failed.
  type.set("nothing");
  EXPECT_EQ(static_cast<unsigned short>(type), 0);
  EXPECT_EQ(type.index(), -1);
  EXPECT_EQ(str(type.name()), "정수");
  EXPECT_FALSE(qoErrorPending());  // setting is not an error; using is
  EXPECT_EQ(type.isValid(), 0);
  EXPECT_EQ(str(qoErrorGetMsg()), "Invalid type.");
}

TEST_F(ValueType, CodeOutsideTheTableIsInvalidWhenUsed) {
  // This code has no row, yet it is kept as given, with a blank name. Each size query then returns
  // 0 and reports the error by itself, which is why the state is cleared between the two.
  cType type(TYPE_OLE);
  EXPECT_EQ(static_cast<unsigned short>(type), TYPE_OLE);
  EXPECT_EQ(str(type.name()), "");
  EXPECT_FALSE(qoErrorPending());
  EXPECT_EQ(type.size(), 0);
  EXPECT_EQ(str(qoErrorGetMsg()), "Invalid type.");
  qoErrorClear();
  EXPECT_EQ(type.dispSize(), 0);
  EXPECT_EQ(str(qoErrorGetMsg()), "Invalid type.");
  cType none;
  EXPECT_EQ(static_cast<unsigned short>(none), 0);
  EXPECT_EQ(none.index(), -1);
}

TEST_F(ValueType, DocumentNameField) {
  cType type;
  // A string field with format 1 takes the document name and its own row, 10. Any other format
  // gives the ordinary string, and other types pay no attention to the format here.
  type.setForField(TYPE_STR, 1);
  EXPECT_EQ(str(type.name()), "서류");
  EXPECT_EQ(type.index(), 10);
  type.setForField(TYPE_STR, 2);
  EXPECT_EQ(str(type.name()), "문자");
  type.setForField(TYPE_INT, 1);
  EXPECT_EQ(str(type.name()), "정수");
}

TEST_F(ValueType, FromAFieldDefinition) {
  // The constructor reads both type and format from the field, so the same string type gets two
  // names. A null field gives a type without a row.
  cFld field;
  field.type = TYPE_STR;
  field.format = 1;
  EXPECT_EQ(str(cType(&field).name()), "서류");
  field.format = 0;
  EXPECT_EQ(str(cType(&field).name()), "문자");
  field.type = TYPE_DATE;
  field.format = 1;
  cType date(&field);
  EXPECT_EQ(str(date.name()), "날짜");
  EXPECT_EQ(date.dispSize(), 10);
  EXPECT_EQ(cType(static_cast<cFld*>(nullptr)).index(), -1);
}

TEST_F(ValueType, FormatLetters) {
  cType number(TYPE_INT);
  // Each letter sets one bit, "," for 1 and "0" for 2, so ",0" gives 3.
  EXPECT_EQ(number.formatFromStr(",0"), 3);
  EXPECT_EQ(number.formatFromStr("0"), 2);
  EXPECT_EQ(number.formatFromStr(","), 1);
  EXPECT_EQ(number.formatFromStr(nullptr), 0);
  cType date(TYPE_DATE);
  // M wins over D when both are given, so "MD" is 1 and not 3. Going back, 3 is written as "M" by
  // the same rule, and the slash bit 0x20 has no letter.
  EXPECT_EQ(date.formatFromStr("MD"), 1);
  EXPECT_EQ(date.formatFromStr("D"), 2);
  EXPECT_EQ(date.formatFromStr("d"), 0);
  EXPECT_EQ(cType(TYPE_TIME).formatFromStr("M,0"), 0);
  EXPECT_EQ(str(cType(TYPE_DOUBLE).strFromFormat(nullptr, 3)), ",0");
  EXPECT_EQ(str(cType(TYPE_SHORT).strFromFormat(nullptr, 2)), "0");
  EXPECT_EQ(str(date.strFromFormat(nullptr, 3)), "M");
  EXPECT_EQ(str(date.strFromFormat(nullptr, 2)), "D");
  EXPECT_EQ(str(date.strFromFormat(nullptr, 0x20)), "");
  EXPECT_EQ(str(cType(TYPE_BOOL).strFromFormat(nullptr, 3)), "");
}

TEST_F(ValueType, EmptyValues) {
  // What counts as empty depends on the type: the same 0 is a real int and a real time, but no
  // date.
  int32_t i = QO_EMPTY_INT;
  EXPECT_TRUE(qoIsEmptyValue(&i, TYPE_INT, 4));
  i = 0;
  EXPECT_FALSE(qoIsEmptyValue(&i, TYPE_INT, 4));
  EXPECT_TRUE(qoIsEmptyValue(&i, TYPE_DATE, 4));  // 0 is not a date
  EXPECT_FALSE(qoIsEmptyValue(&i, TYPE_TIME, 4));  // 0 is midnight
  // A date or time that cannot exist counts as empty, and the check must not leave the message
  // that formatting such a date would.
  i = 20230229;
  EXPECT_TRUE(qoIsEmptyValue(&i, TYPE_DATE, 4));
  EXPECT_FALSE(qoErrorPending());  // the test is silent
  i = 20240229;
  EXPECT_FALSE(qoIsEmptyValue(&i, TYPE_DATE, 4));
  i = 236000;
  EXPECT_TRUE(qoIsEmptyValue(&i, TYPE_TIME, 4));
  int64_t b = QO_EMPTY_BIGINT;
  EXPECT_TRUE(qoIsEmptyValue(&b, TYPE_BIGINT, 8));
  EXPECT_TRUE(qoIsEmptyValue(&b, TYPE_TIMESTAMP, 8));
  double d = QO_EMPTY_DOUBLE;
  EXPECT_TRUE(qoIsEmptyValue(&d, TYPE_DOUBLE, 8));
  // Only the exact empty value matches; the same magnitude with the other sign is an ordinary
  // number.
  d = -d;
  EXPECT_FALSE(qoIsEmptyValue(&d, TYPE_DOUBLE, 8));
  // Blanks are judged within the field size or up to a zero byte, so the x behind either limit
  // does not count.
  EXPECT_TRUE(qoIsEmptyValue("    x", TYPE_STR, 4));
  EXPECT_FALSE(qoIsEmptyValue("  x ", TYPE_STR, 4));
  EXPECT_TRUE(qoIsEmptyValue(" \0x", TYPE_STR, 3));
  uint32_t ref = 0;
  EXPECT_TRUE(qoIsEmptyValue(&ref, TYPE_IMAGE, 4));
  ref = 7;
  EXPECT_FALSE(qoIsEmptyValue(&ref, TYPE_TEXT, 4));
  // Shorts and truth values have no empty value, so neither the lowest short nor false is empty.
  short s = -32768;
  EXPECT_FALSE(qoIsEmptyValue(&s, TYPE_SHORT, 2));
  char truth = 0;
  EXPECT_FALSE(qoIsEmptyValue(&truth, TYPE_BOOL, 1));
}

TEST_F(ValueType, ObjectRefStartsEmpty) {
  // Created with no initializer, so the blank name has to come from construction itself.
  cObjectRef* ref = new cObjectRef;
  EXPECT_TRUE(ref->name.isBlank());
  delete ref;
}

}  // namespace

/*
 * Creates tables on disk through cTableName and checks the bytes written, the refusals with their
 * messages, and what cTable reads back. TableFile gathers fields in a list, and create() turns
 * that list into t.yb in a temporary folder; a list can be extended and created again once the old
 * file is removed, since creation refuses a file that exists. CreatedTable makes a three-field
 * table before the test body, which opens it itself and so can first damage the header with
 * patch(). Numbers are checked at fixed file offsets, low byte first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/file.h"
#include "core/files.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "services/app_info.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/field.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"
#include "tests/storage/temp_folder.h"
#include "tests/support/error_text.h"

namespace {

using storage_test::TempFolder;

// The list and bad are shared by add() and create(). Creation fills offsets and sizes into the
// list's fields and puts the position of a refused name into bad, which starts at -1 so that
// position 0 can be told from no report.
class TableFile : public TempFolder {
 protected:
  // Size and offset are left for creation to work out. For text the width given here becomes the
  // size in bytes; for a number it does not, so a double of width 25 still takes eight bytes.
  void add(const char* name, uint16_t type, uint16_t width = 0, uint16_t flags = 0) {
    cFld* f = list.append();
    f->setName(name);
    f->type = type;
    f->width = width;
    f->flags = flags;
  }
  int create(uint16_t options = 0, uint16_t style = 0, const cConnect* link = nullptr) {
    cTableName name(path("t.yb").c_str());
    return name.createTableEx(list, options, style, link, &bad);
  }
  std::vector<unsigned char> file() const { return bytes("t.yb"); }
  cFldList list;
  int bad = -1;
};

TEST_F(TableFile, OneTextFieldByteForByte) {
  add("NAME", TYPE_STR, 20);
  ASSERT_TRUE(create());
  std::vector<unsigned char> b = file();
  // One descriptor ends at 64 + 96 = 160, within the first 512 bytes, and the data starts at 1024.
  // With no records the file ends exactly there.
  ASSERT_EQ(b.size(), 1024u);
  // Read as 16-bit numbers: version 0x012E = 302 at byte 2, one field at 8, record size 25 at 10
  // (five bytes before the first field, then 20 of text), data start 1024 at 12.
  const unsigned char header[32] = {'Y', 'B', 0x2E, 0x01, 0, 0, 0, 0, 1, 0, 25, 0, 0x00, 0x04, 0, 0,
                                    0,   0,   0,    0,    21, 0, 1, 0, 0x00, 0x02, 0, 0, 0x1E, 0x02, 0, 0};
  EXPECT_EQ(0, std::memcmp(b.data(), header, 32));
  for (int i = 32; i < 64; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(0, std::memcmp(b.data() + 64, "NAME", 5));
  // The second part of the 96-byte descriptor, 64 bytes after its start: type, size 20, offset 5,
  // width 20.
  const unsigned char words[16] = {16, 0, 20, 0, 5, 0, 20, 0};
  EXPECT_EQ(0, std::memcmp(b.data() + 128, words, 16));
  for (size_t i = 160; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
  // The caller's own list is updated too, not just the file.
  EXPECT_EQ(list.item(0)->offset, 5);
  EXPECT_EQ(list.item(0)->size, 20);
}

// Offsets run on without padding: A at 5 takes four bytes, B at 9 takes eight, C at 17 takes one,
// which gives the record size 18. The width 25 asked for B is stored as 19, and C, which asked for
// none, gets 6.
TEST_F(TableFile, FieldsGetOffsetsSizesAndWidths) {
  add("A", TYPE_INT);
  add("B", TYPE_DOUBLE, 25);
  add("C", TYPE_BOOL);
  ASSERT_TRUE(create());
  std::vector<unsigned char> b = file();
  EXPECT_EQ(u16(b, 10), 18);
  EXPECT_EQ(u16(b, 64 + 96 + 64 + 4), 9);   // B's offset
  EXPECT_EQ(u16(b, 64 + 96 + 64 + 6), 19);  // B's width
  EXPECT_EQ(u16(b, 64 + 192 + 64 + 6), 6);  // C's width
}

// Four descriptors end at 64 + 4 * 96 = 448 and fit in 512 bytes; a fifth ends at 544, so the
// number at byte 24 moves from 512 to 1024. The data start lies 512 beyond it, and the number at
// byte 28 lies 30 beyond it.
TEST_F(TableFile, FiveFieldsStartTheDataAt1536) {
  for (const char* n : {"A", "B", "C", "D"}) add(n, TYPE_INT);
  ASSERT_TRUE(create());
  EXPECT_EQ(i32(file(), 12), 1024);
  // Creation would refuse the name while the first file is still there.
  std::filesystem::remove(path("t.yb"));
  add("E", TYPE_INT);
  ASSERT_TRUE(create());
  std::vector<unsigned char> b = file();
  EXPECT_EQ(i32(b, 12), 1536);
  EXPECT_EQ(i32(b, 24), 1024);
  EXPECT_EQ(i32(b, 28), 1054);
  EXPECT_EQ(b.size(), 1536u);
}

TEST_F(TableFile, ExistingFileIsLeftAlone) {
  writeBytes("t.yb", {'k', 'e', 'e', 'p'});
  add("A", TYPE_INT);
  EXPECT_FALSE(create());
  EXPECT_EQ(file(), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
}

TEST_F(TableFile, BackupFlagsFollowTheStyle) {
  add("A", TYPE_INT);
  ASSERT_TRUE(create(0, 1));
  std::vector<unsigned char> b = file();
  EXPECT_EQ(u16(b, 18), 1);
  EXPECT_EQ(u16(b, 20), 0);
}

TEST_F(TableFile, ServerLinkTextAtTheDataStart) {
  add("A", TYPE_INT);
  cConnect link;
  link.dsn = "X";
  link.table = "T";
  ASSERT_TRUE(create(0, 0x8000, &link));
  std::vector<unsigned char> b = file();
  // A four-byte length and then the text, with no terminating zero: 1024 + 4 + 49.
  ASSERT_EQ(b.size(), 1024u + 4 + 49);
  EXPECT_EQ(i32(b, 1024), 49);
  EXPECT_EQ(std::string(b.begin() + 1028, b.end()), "DSN=X;CATALOG=;SCHEMA=;TABLE=T;SERVER=;DATABASE=;");
}

// The opening asks the bridge for the data source the file names; one that
// does not exist fails with the driver manager's words, leaves no
// connection open and the file as it was.
TEST_F(TableFile, AServerLinkedTableOfAnUnknownDataSourceDoesNotOpen) {
  add("A", TYPE_INT);
  cConnect link;
  link.dsn = "X";
  ASSERT_TRUE(create(0, 0x8000, &link));
  std::vector<unsigned char> before = file();
  cTable table;
  // Clears any earlier error, so that the message checked below comes from this opening.
  qoErrorClear();
  EXPECT_FALSE(table.open(path("t.yb").c_str()));
  EXPECT_EQ(str(qoErrorGetMsg()).substr(0, 8), "[IM002] ");
  EXPECT_EQ(qoApp()->connectCount(), 0);
  EXPECT_EQ(file(), before);
  qoErrorClear();
  FreeODBCLibrary();
}

TEST_F(TableFile, ServerStyleWithoutDescriptionWritesEmptyKeys) {
  add("A", TYPE_INT);
  ASSERT_TRUE(create(0, 0x8000, nullptr));
  std::vector<unsigned char> b = file();
  EXPECT_EQ(i32(b, 1024), 47);
  EXPECT_EQ(std::string(b.begin() + 1028, b.end()), "DSN=;CATALOG=;SCHEMA=;TABLE=;SERVER=;DATABASE=;");
}

TEST_F(TableFile, TemporaryName) {
  cTableName name;
  name.setTempName();
  EXPECT_TRUE(name.isExtension("YB"));
  add("A", TYPE_INT);
  ASSERT_TRUE(name.createTable(list, nullptr));
  EXPECT_TRUE(name.kill());
}

// A version-301 table of one field: 64-byte descriptors.
std::vector<unsigned char> version301Table(const char* name) {
  // Record size 9 is the five leading bytes plus a four-byte integer. The name goes in without a
  // terminator and relies on the zero fill; it must stay within 32 bytes, because the type is then
  // written at 64 + 32 = 96.
  std::vector<unsigned char> b(1024, 0);
  const unsigned char header[] = {'Y', 'B', 0x2D, 0x01, 0, 0, 0, 0, 1, 0, 9, 0, 0x00, 0x04, 0, 0,
                                  0,   0,   0,    0,    0, 0, 1, 0, 0x00, 0x02, 0, 0, 0x1E, 0x02};
  std::memcpy(b.data(), header, sizeof header);
  std::memcpy(b.data() + 64, name, std::strlen(name));
  b[96] = TYPE_INT;
  b[98] = 4;
  b[100] = 5;
  b[102] = 10;
  return b;
}

// Changing a name must keep the old layout. A writer using 96-byte descriptors would put the type
// at 128 instead of 96. Of the 24 letters given, 16 are kept, and the bytes after them stay zero
// up to the type.
TEST_F(TableFile, Version301DescriptorsStayShort) {
  writeBytes("t.yb", version301Table("SHORTNAME"));
  cTable table;
  ASSERT_TRUE(table._OpenStructure(path("t.yb").c_str(), 0));
  cString name;
  table.fldName(0, name);
  EXPECT_STREQ(name.data(), "SHORTNAME");
  cFldList changes;
  table.fldList(changes, 0);
  changes.item(0)->setName("ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_TRUE(table.changeFldAttr(changes, 0x01));
  std::vector<unsigned char> b = file();
  EXPECT_EQ(std::string(b.begin() + 64, b.begin() + 80), "ABCDEFGHIJKLMNOP");
  for (int i = 80; i < 96; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(u16(b, 96), TYPE_INT);
  EXPECT_EQ(u16(b, 100), 5);
  for (int i = 112; i < 128; ++i) ASSERT_EQ(b[i], 0) << i;
  // Reopening proves that a name filling all 16 bytes is also read back whole.
  table.close();
  ASSERT_TRUE(table._OpenStructure(path("t.yb").c_str(), 0));
  table.fldName(0, name);
  EXPECT_STREQ(name.data(), "ABCDEFGHIJKLMNOP");
}

// Each list breaks one rule: no fields at all, a record of more than 70000 bytes, and 4097 fields.
// The last uses short fields so that the record size stays under its own limit and the count alone
// is refused. None of the refusals may leave a file behind.
TEST_F(TableFile, RefusedLists) {
  EXPECT_FALSE(create());
  EXPECT_EQ(message(), "항목이 지정되지 않았습니다.");
  add("A", TYPE_STR, 40000);
  add("B", TYPE_STR, 30000);
  EXPECT_FALSE(create());
  EXPECT_EQ(message(), "자료 하나의 크기는 65535 Byte를 넘을 수 없습니다.");
  list.removeAll();
  for (int i = 0; i <= 4096; ++i) add(("F" + std::to_string(i)).c_str(), TYPE_SHORT);
  EXPECT_FALSE(create());
  EXPECT_EQ(message(), "항목은 4096개까지 만들 수 있습니다.");
  EXPECT_FALSE(exists("t.yb"));
}

// The key index has the extension FX, and a field's own index has F with the field's number: field
// 2 gets t.F2, while field 1 carries no flag and gets no file.
TEST_F(TableFile, KeyAndIndexFieldsStartWithEmptyIndexFiles) {
  add("A", TYPE_INT, 0, FLD_PRIMARY);
  add("B", TYPE_STR, 6);
  add("C", TYPE_DATE, 0, FLD_INDEX);
  ASSERT_TRUE(create()) << message();
  EXPECT_TRUE(exists("t.FX"));
  EXPECT_TRUE(exists("t.F2"));
  EXPECT_FALSE(exists("t.F1"));
  auto key = bytes("t.FX");
  ASSERT_GE(key.size(), 512u);
  EXPECT_EQ(key[0], 'F');
  EXPECT_EQ(u16(key, 26), 3);  // primary-key index
  EXPECT_EQ(i32(key, 4), 0);   // no entries
  EXPECT_EQ(u16(key, 32), 1);  // one key field: field 0, 4 bytes, integer
  EXPECT_EQ(u16(key, 34), 0);
  EXPECT_EQ(u16(key, 54), 4);
  EXPECT_EQ(u16(key, 74), TYPE_INT);
  EXPECT_EQ(u16(bytes("t.F2"), 34), 2);
}

TEST_F(TableFile, NoIndexFilesOnRequest) {
  add("A", TYPE_INT, 0, FLD_PRIMARY);
  ASSERT_TRUE(create(0x0001));
  EXPECT_FALSE(exists("t.FX"));
}

// The two names differ by a trailing blank alone, and the position reported is that of the first.
// Option 0x0002 lets the same list through, which also shows that the refusal left no t.yb in the
// way.
TEST_F(TableFile, BadNamesAreReportedByPosition) {
  add("A", TYPE_INT);
  add("A ", TYPE_INT);
  EXPECT_FALSE(create());
  EXPECT_EQ(bad, 0);
  EXPECT_TRUE(create(0x0002));
}

// Memo ends up with one entry, since the validation of a TYPE_TEXT field is dropped; Code has
// three: comment, validation and lookup. Lookup text 0 is kept under DIC_FLD_LOOKUP_1.
TEST_F(TableFile, FieldTextsGoToTheDictionary) {
  add("Memo", TYPE_TEXT);
  add("Code", TYPE_STR, 4);
  list.item(0)->comment = "memo comment";
  list.item(0)->validation = "never written";
  list.item(1)->comment = "code";
  list.item(1)->validation = "Code <> \"\"";
  list.item(1)->lookup.setText(0, "ITEMS.YB");
  ASSERT_TRUE(create());
  cDicInfo info;
  EXPECT_EQ(info.getList(path("t.yb").c_str(), "Memo"), 1);
  EXPECT_EQ(info.item(0)->kind, DIC_FLD_COMMENT);
  EXPECT_EQ(info.getList(path("t.yb").c_str(), "Code"), 3);
  cString text;
  EXPECT_TRUE(dicGetFld(path("t.yb").c_str(), "Code", DIC_FLD_LOOKUP_1, text));
  EXPECT_STREQ(text.data(), "ITEMS.YB");
}

TEST_F(TableFile, NoFieldTextsOnRequest) {
  add("Code", TYPE_STR, 4);
  list.item(0)->comment = "code";
  ASSERT_TRUE(create(0x0004));
  EXPECT_FALSE(exists("t.DIC"));
}

// NAME lies at offset 5, Qty at 15 and Ok at 19, so a record has 20 bytes. The descriptors start
// at 64, 160 and 256, which is where the patches and byte checks below take their offsets from.
class CreatedTable : public TableFile {
 protected:
  void SetUp() override {
    TableFile::SetUp();
    add("NAME", TYPE_STR, 10);
    add("Qty", TYPE_INT);
    add("Ok", TYPE_BOOL);
    list.item(0)->comment = "이름입니다";
    ASSERT_TRUE(create());
  }
  int open(uint16_t mode = 0) { return table._OpenStructure(path("t.yb").c_str(), mode); }
  cTable table;
};

// Names are matched with their case. A failed query returns a value outside the valid answers (-1,
// type 0 or a null pointer) and leaves a message. The size of three records is 1024 + 3 * 20.
TEST_F(CreatedTable, FieldQueries) {
  ASSERT_TRUE(open());
  EXPECT_EQ(table.fldCount(), 3);
  EXPECT_EQ(table.recSize(), 20);
  EXPECT_EQ(table.maxFldSize(), 10);
  EXPECT_EQ(table.fldNo("Qty"), 1);
  EXPECT_EQ(table.fldNo("name"), -1);
  EXPECT_EQ(message(), "항목명이 잘못 쓰였습니다.\n서류명 : " + path("t.yb") + "\n항목명 : name");
  EXPECT_EQ(table.fldNo(nullptr), -1);
  EXPECT_EQ(message(), "No field name in _GetFldNo().");
  EXPECT_TRUE(table.fldIsNumeric(1));
  EXPECT_FALSE(table.fldIsNumeric(0));
  EXPECT_EQ(table.fldType(5), 0);
  EXPECT_EQ(message(), "항목 번호가 이상합니다.");
  EXPECT_EQ(table.getFld(-1), nullptr);
  char buffer[6];
  EXPECT_TRUE(table.fldComment(0, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "이름");  // cut before a character that would not fit
  EXPECT_FALSE(table.fldComment(0, nullptr, 4));
  EXPECT_EQ(message(), "No Buffer");
  EXPECT_EQ(dbGetSize(&table, 3), 1024 + 60);
}

TEST_F(CreatedTable, ListsWithAndWithoutTexts) {
  ASSERT_TRUE(open());
  cFldList copy;
  table.fldList(copy, 0);
  EXPECT_TRUE(copy.item(0)->comment.isBlank());
  // The same list is filled again: its first item now has the comment, so the old contents are
  // replaced and not added to.
  table.fldList(copy, 1);
  EXPECT_STREQ(copy.item(0)->comment.data(), "이름입니다");
  cFldList byName;
  EXPECT_TRUE(cTableName(path("t.yb").c_str()).fldList(byName, 1));
  EXPECT_STREQ(byName.item(0)->comment.data(), "이름입니다");
  EXPECT_EQ(cTableName(path("t.yb").c_str()).fldCount(), 3);
  // A missing file gives -1, which differs from a count of zero.
  EXPECT_EQ(cTableName(path("none.yb").c_str()).fldCount(), -1);
}

// The file is read while the table is still open, so these values cannot have waited for the
// closing. Ok, created without a width, would have been stored with 6 as in the test of widths
// above; the change with 0x02 brings it to 1.
TEST_F(CreatedTable, FlagsAndAttributesAreWrittenAtOnce) {
  ASSERT_TRUE(open());
  EXPECT_TRUE(table.fldSetFlag(1, FLD_INDEX));
  EXPECT_EQ(u16(file(), 64 + 96 + 78), FLD_INDEX);
  EXPECT_EQ(table.fldIndexCount(), 1);
  EXPECT_FALSE(table.fldIsIndex(0));
  EXPECT_EQ(message(), "인덱스 항목이 아닙니다.");
  cFldList changes;
  table.fldList(changes, 0);
  EXPECT_TRUE(table.changeFldAttr(changes, 0x02));
  EXPECT_EQ(u16(file(), 64 + 192 + 70), 1);  // bool: the type's width
  EXPECT_EQ(u16(file(), 64 + 70), 10);       // text: its size
}

// Field 2 is both key and index, so it counts in both lists. The queries through cTableName work
// from the file's name alone and must agree with the open table. Valid numbers are 0 to 2, so
// appending 3 makes the array invalid.
TEST_F(CreatedTable, KeyAndIndexFieldNumbers) {
  ASSERT_TRUE(open());
  cArrayInt numbers;
  EXPECT_FALSE(table.primeFldArr(numbers));
  EXPECT_EQ(message(), "기본항목이 없습니다.\n서류명 : " + path("t.yb"));
  table.fldSetFlag(0, FLD_PRIMARY);
  table.fldSetFlag(2, FLD_PRIMARY | FLD_INDEX);
  EXPECT_TRUE(table.primeFldArr(numbers));
  EXPECT_EQ(numbers.count(), 2);
  EXPECT_EQ(numbers[1], 2);
  EXPECT_EQ(table.fldPrimeCount(), 2);
  cArrayInt indexed;
  EXPECT_EQ(listIndexedFields(&table, &indexed), 1);
  EXPECT_EQ(indexed[0], 2);
  EXPECT_EQ(listIndexedFields(&table, nullptr), 1);
  EXPECT_EQ(cTableName(path("t.yb").c_str()).fldCountPrime(), 2);
  EXPECT_EQ(cTableName(path("t.yb").c_str()).fldCountIndex(), 1);
  EXPECT_FALSE(fldArrHasInvalid(&table, numbers));
  numbers.append(3);
  EXPECT_TRUE(fldArrHasInvalid(&table, numbers));
  EXPECT_EQ(message(), "항목 번호가 이상합니다.");
}

TEST_F(CreatedTable, ConditionsOfTheTable) {
  ASSERT_TRUE(open());
  EXPECT_TRUE(table.setConditional("Big", "Qty > 10"));
  cString text;
  EXPECT_TRUE(table.conditional("Big", text));
  EXPECT_STREQ(text.data(), "Qty > 10");
  // Setting an empty text removes the condition; asking for it afterwards fails instead of giving
  // an empty text.
  EXPECT_TRUE(table.setConditional("Big", ""));
  EXPECT_FALSE(table.conditional("Big", text));
}

TEST_F(CreatedTable, RepeatedBytes) {
  cFile f;
  ASSERT_TRUE(f.create(path("fill.bin").c_str()));
  EXPECT_TRUE(writeCharRepeat(f, 'z', 5));
  f.close();
  EXPECT_EQ(bytes("fill.bin"), std::vector<unsigned char>(5, 'z'));
}

// Creation writes version 302: 303 is refused as too new, and 299 as a damaged structure. The
// version is put back before the data start is patched, so that the last refusal comes from 1536
// standing where three fields give 1024; mode 0x0004 opens the table all the same.
TEST_F(CreatedTable, HeaderChecks) {
  patch("t.yb", 2, {0x2F, 0x01});  // 303
  EXPECT_FALSE(open());
  EXPECT_EQ(message().substr(0, message().find('\n')), "바탕서류가 현재 프로그램보다 상위 버전에서 만들어졌습니다.");
  patch("t.yb", 2, {0x2B, 0x01});  // 299
  EXPECT_FALSE(open());
  EXPECT_EQ(message().substr(0, message().find('\n')), "서류의 구조가 잘못 되었습니다.");
  patch("t.yb", 2, {0x2E, 0x01});
  patch("t.yb", 12, {0x00, 0x06});  // data start not by the rule
  EXPECT_FALSE(open());
  EXPECT_TRUE(open(0x0004));
}

TEST_F(CreatedTable, FieldOutsideTheRecordIsDamage) {
  // Overwrites Qty's offset with 240, far past the 20-byte record.
  patch("t.yb", 64 + 96 + 68, {0xF0, 0x00});
  EXPECT_FALSE(open());
  EXPECT_EQ(message().substr(0, message().find('\n')), "서류의 구조가 잘못 되었습니다.");
}

TEST_F(CreatedTable, NotATableFile) {
  writeBytes("x.yb", std::vector<unsigned char>(100, 'Q'));
  HFILE f = qoOpenFileRead(path("x.yb").c_str());
  EXPECT_FALSE(IsTableFile(f));
  EXPECT_EQ(message(), "서류의 구조가 잘못 되었습니다.");
  qoCloseFile(f);
}

}  // namespace

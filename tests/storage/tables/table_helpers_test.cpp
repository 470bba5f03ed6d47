/*
 * Checks the helpers around tables: how many records one transfer buffer carries, which names may
 * serve as identifiers, how field text is padded, and how a field filter decides what a combo box
 * or list box shows. The box tests build a real table on disk and real windows, fill the boxes
 * through the helpers and read the rows back with window messages. Failures are judged by return
 * value and by the pending error text, which outlives a call, so tests that compare it clear it
 * beforehand.
 */
#include "storage/tables/table_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "tests/storage/open_table_fixture.h"
#include "tests/support/error_text.h"

namespace {

TEST(TransferBuffer, BatchCountsAndBytes) {
  int count = 0;
  EXPECT_EQ(_GetBufferSize(&count, 100), 1024000);
  EXPECT_EQ(count, 10240);
  EXPECT_EQ(_GetBufferSize(&count, 1000), 1024000);
  EXPECT_EQ(count, 1024);
  // Only whole records count: 60235 records of 17 bytes take 1023995 bytes, and the 5 left over of
  // the 1024000 are not part of the size.
  EXPECT_EQ(_GetBufferSize(&count, 17), 1023995);
  EXPECT_EQ(count, 60235);
  // The larger of the two record sizes sets the count, since 1024000 / 1000 is 1024.
  EXPECT_EQ(minBufferRecCount(100, 1000), 1024);
  // 0x10000 + 100 is cut to 100, so 3000 is the larger size and 1024000 / 3000 gives 341; uncut,
  // the first size would have allowed just 15.
  EXPECT_EQ(minBufferRecCount(0x10000 + 100, 3000), 341);  // sizes taken as 16-bit
}

// A pass takes the transfer buffer's worth of records, fewer when it has
// fewer, and one at the least; a record larger than the buffer takes none.
TEST(TransferBuffer, BatchOfAPassIsNoLargerThanThePass) {
  // At 100 bytes a record 10240 fit, so totals of 10239, 10240 and 10241 test both sides of that
  // limit. Totals of 0 and -1 still give a batch of 1, and a record of exactly the buffer's size
  // still fits once.
  struct Case {
    int recordSize;
    long total;
    int batch;
  } cases[] = {{100, 3, 3},         {100, 10239, 10239}, {100, 10240, 10240}, {100, 10241, 10240},
               {100, 5000000, 10240}, {100, 0, 1},        {100, -1, 1},        {1000, 2, 2},
               {QO_TRANSFER_BUFFER, 7, 1}, {QO_TRANSFER_BUFFER + 1, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(batchRecordsFor(c.recordSize, c.total), c.batch) << c.recordSize << " bytes, " << c.total << " records";
}

// A name with the outcome expected of it; blanks set to 1 lets the name contain blanks.
struct IdentCase {
  const char* name;
  int blanks;
  int ok;
};

// Prints the length in place of the name, as one of the names ends in a lone high byte that is not
// readable text.
void PrintTo(const IdentCase& c, std::ostream* os) { *os << "case " << c.blanks << c.ok << " len " << std::strlen(c.name); }

class Identifier : public testing::TestWithParam<IdentCase> {};

TEST_P(Identifier, Check) {
  qoErrorClear();
  const IdentCase& c = GetParam();
  EXPECT_EQ(qoIsValidIdentifier(c.name, c.blanks), c.ok) << c.name;
  if (c.ok) return;
  std::string expected = "항목명이나 변수명으로 쓰기에 적합하지 않습니다.";
  // The refused name is quoted on a second line, which is absent when the name is empty.
  if (c.name[0]) expected += std::string("\n항목명 : ") + c.name;
  EXPECT_EQ(message(), expected);
}

// The same "unit price" passes or fails by the blanks argument alone. A digit may follow but not
// lead, and a high byte standing alone is refused although whole Korean characters are accepted.
INSTANTIATE_TEST_SUITE_P(Names, Identifier,
                         testing::Values(IdentCase{"_total", 0, 1}, IdentCase{"금액1", 0, 1},
                                         IdentCase{"unit price", 1, 1}, IdentCase{"1st", 1, 0},
                                         IdentCase{"a-b", 1, 0}, IdentCase{"unit price", 0, 0},
                                         IdentCase{"", 1, 0}, IdentCase{"a\xB0", 1, 0}));

TEST(IdentifierKeyword, WordsOfTheLanguageAreRefused) {
  // These words are well formed as names, so the refusal comes from the keyword check, which has
  // its own message.
  for (const char* word : {"정수", "int", "timestamp"}) {
    qoErrorClear();
    EXPECT_EQ(qoIsValidIdentifier(word, 1), 0) << word;
    EXPECT_EQ(message(), std::string("지시어는 항목명이나 변수명으로 사용할 수 없습니다.\n항목명 : ") + word);
  }
  EXPECT_EQ(qoIsValidIdentifier("Int", 1), 1);  // compared exactly
}

TEST(IdentifierNull, NullPointer) {
  qoErrorClear();
  EXPECT_EQ(qoIsValidIdentifier(nullptr, 1), 0);
  EXPECT_EQ(message(), "Null pointer error");
}

TEST(PadFieldText, LineEndsBecomeBlanksAndTheTailThePadByte) {
  // The zero byte ends the text: the carriage return before it turns into a blank, and the old
  // bytes x to w after it are overwritten with the pad byte.
  char b[8] = {'A', '\r', 'B', 0, 'x', 'y', 'z', 'w'};
  padFieldText(b, 8, '*');
  EXPECT_EQ(std::string(b, 8), "A B*****");
  // Without a zero byte the given length ends the text, so all 4 bytes are kept and none is
  // padded.
  char c[4] = {'\n', 'a', 'b', 'c'};
  padFieldText(c, 4, ' ');
  EXPECT_EQ(std::string(c, 4), " abc");
}

// Filter bits name what to leave out, and one matching bit is enough: the text field goes although
// it is a primary key, and the plain integer goes because it is not one.
TEST(FieldFilter, KeyFieldsThatAreNotBlobText) {
  struct Case {
    uint16_t type;
    uint16_t flags;
    bool shown;
  } cases[] = {{TYPE_STR, FLD_PRIMARY, true},
               {TYPE_TEXT, FLD_PRIMARY, false},
               {TYPE_INT, 0, false},
               {TYPE_INT, FLD_PRIMARY | FLD_INDEX, true},
               {TYPE_SHORT, FLD_PRIMARY, true}};
  for (const Case& c : cases) {
    cFld f;
    f.type = c.type;
    f.flags = c.flags;
    EXPECT_EQ(!fldFilterLeavesOut(f, FLDFILTER_NOT_PRIMARY | FLDFILTER_TEXT), c.shown) << c.type << " " << c.flags;
  }
  cFld ole;
  ole.type = TYPE_OLE;
  EXPECT_FALSE(fldFilterLeavesOut(ole, 0x01FF));  // no type bit names it
  ole.flags = FLD_LINK;
  EXPECT_TRUE(fldFilterLeavesOut(ole, FLDFILTER_LINK));
  EXPECT_TRUE(fldFilterLeavesOut(cFld(), FLDFILTER_NOT_INDEX));
}

class FieldNameBoxes : public storage_test::OpenTable {};

// The names the filter keeps, each with its field's number, the first
// selected; both kinds of box alike.
TEST_F(FieldNameBoxes, FillWithTheFieldsTheFilterKeeps) {
  // The fields are numbered 0 to 3 in this order. Leaving out PHOTO puts N in row 1 while its
  // number stays 2, which is why the item data is checked apart from the row.
  cFldList list;
  addField(list, "NAME", TYPE_STR, 8);
  addField(list, "PHOTO", TYPE_IMAGE);
  addField(list, "N", TYPE_INT);
  addField(list, "MEMO", TYPE_TEXT);
  makeTableOf(list);
  cTable table;
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  // Both box classes answer the same questions under different message numbers, so each row
  // carries its own set along with the fill function.
  struct Box {
    const char* windowClass;
    DWORD style;
    int (*fill)(HWND, cTable*, unsigned, int*);
    UINT count, text, data, selected;
  } boxes[] = {{"COMBOBOX", CBS_DROPDOWNLIST, CbSetFldList, CB_GETCOUNT, CB_GETLBTEXT, CB_GETITEMDATA, CB_GETCURSEL},
               {"LISTBOX", 0, LbSetFldList, LB_GETCOUNT, LB_GETTEXT, LB_GETITEMDATA, LB_GETCURSEL}};
  for (const Box& b : boxes) {
    HWND box = CreateWindowExA(0, b.windowClass, "", WS_POPUP | b.style, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(box) << b.windowClass;
    struct Fill {
      unsigned filter;
      std::vector<std::string> names;
      std::vector<LRESULT> numbers;
    } fills[] = {{FLDFILTER_IMAGE, {"NAME", "N", "MEMO"}, {0, 2, 3}},
                 {0, {"NAME", "PHOTO", "N", "MEMO"}, {0, 1, 2, 3}},
                 {FLDFILTER_STR | FLDFILTER_TEXT, {"PHOTO", "N"}, {1, 2}}};
    // The one box is filled again for each filter, going from 3 rows to 4 to 2, so rows kept from
    // an earlier fill would show up in the names.
    for (const Fill& f : fills) {
      int count = -1;
      EXPECT_EQ(b.fill(box, &table, f.filter, &count), 1);
      EXPECT_EQ(count, static_cast<int>(f.names.size()));
      std::vector<std::string> names;
      std::vector<LRESULT> numbers;
      for (int i = 0; i < SendMessageA(box, b.count, 0, 0); ++i) {
        // The get-text messages take no buffer size, so a field name used here must fit in 32
        // bytes with its terminator.
        char text[32] = {};
        SendMessageA(box, b.text, i, reinterpret_cast<LPARAM>(text));
        names.push_back(text);
        numbers.push_back(SendMessageA(box, b.data, i, 0));
      }
      EXPECT_EQ(names, f.names) << b.windowClass << " " << f.filter;
      EXPECT_EQ(numbers, f.numbers);
      EXPECT_EQ(SendMessageA(box, b.selected, 0, 0), 0);
    }
    // Every field left out: an empty box, nothing selected.
    int count = -1;
    // A field either is a primary key or is not, so these two bits together leave out all of them.
    // The call still succeeds, and the -1 selection is the control's answer for no selected row.
    EXPECT_EQ(b.fill(box, &table, FLDFILTER_PRIMARY | FLDFILTER_NOT_PRIMARY, &count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SendMessageA(box, b.count, 0, 0), 0);
    EXPECT_EQ(SendMessageA(box, b.selected, 0, 0), -1);
    DestroyWindow(box);
    qoErrorClear();
    EXPECT_EQ(b.fill(nullptr, &table, 0, &count), 0);
    EXPECT_EQ(message(), kMsgNoWindow);
  }
}

// By path the box shows what it shows for the open table; a path that is
// no table leaves the box alone and fails with the reader's message.
TEST_F(FieldNameBoxes, FillFromATableNamedByPath) {
  cFldList list;
  addField(list, "CODE", TYPE_STR, 4, FLD_PRIMARY);
  addField(list, "PHOTO", TYPE_IMAGE);
  addField(list, "KIND", TYPE_INT);
  makeTableOf(list);
  // Here the fill functions take a path, and top is the message asking for the first visible row;
  // 0 marks the combo box, for which that check is skipped.
  struct Box {
    const char* windowClass;
    DWORD style;
    int (*fill)(HWND, const char*, unsigned, int*);
    UINT count, text, data, selected, top;
  } boxes[] = {{"COMBOBOX", CBS_DROPDOWNLIST, CbxSetFldList, CB_GETCOUNT, CB_GETLBTEXT, CB_GETITEMDATA, CB_GETCURSEL, 0},
               {"LISTBOX", 0, LbxSetFldList, LB_GETCOUNT, LB_GETTEXT, LB_GETITEMDATA, LB_GETCURSEL, LB_GETTOPINDEX}};
  for (const Box& b : boxes) {
    HWND box = CreateWindowExA(0, b.windowClass, "", WS_POPUP | b.style, 0, 0, 100, 30, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(box) << b.windowClass;
    int count = -1;
    ASSERT_EQ(b.fill(box, tablePath().c_str(), FLDFILTER_NOT_PRIMARY, &count), 1) << message();
    EXPECT_EQ(count, 1);
    // This fill replaces the one above: CODE and KIND remain, with KIND in row 1 under its table
    // number 2.
    ASSERT_EQ(b.fill(box, tablePath().c_str(), FLDFILTER_IMAGE, &count), 1) << message();
    EXPECT_EQ(count, 2);
    ASSERT_EQ(SendMessageA(box, b.count, 0, 0), 2);
    char text[32] = {};
    SendMessageA(box, b.text, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "KIND");
    EXPECT_EQ(SendMessageA(box, b.data, 1, 0), 2);  // the field's number in the table
    EXPECT_EQ(SendMessageA(box, b.selected, 0, 0), 0);
    if (b.top) {
      EXPECT_EQ(SendMessageA(box, b.top, 0, 0), 0);
    }
    // Cleared first, so that the text found afterwards comes from the failed open and not from an
    // earlier call.
    qoErrorClear();
    EXPECT_EQ(b.fill(box, (folder + "/none.yb").c_str(), 0, &count), 0);
    // The count reports 0 for the failed call even though the box still holds its 2 rows, so after
    // a failure the count does not describe the box.
    EXPECT_EQ(count, 0);
    EXPECT_NE(message(), "");
    EXPECT_EQ(SendMessageA(box, b.count, 0, 0), 2);  // kept as it was
    EXPECT_EQ(b.fill(box, nullptr, 0, &count), 0);
    DestroyWindow(box);
  }
}

}  // namespace

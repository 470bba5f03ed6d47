// Column layouts: built from a table, from a layout text and from the
// stored form in the table's dictionary, with the width limits, and the
// walks over shown columns that the grid's scrolling uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "storage/dictionary/dictionary.h"
#include "tableview/column_layout.h"
#include "tests/forms/form_table_fixture.h"

namespace {

// people.yb: NAME (text 12), AGE, BORN, MEMO, PHOTO.
class ColumnLayout : public formtest::FormTable {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    makePeople(table);
  }
  static std::string text(const cFid* layout, cTable* t) {
    cString out;
    layout->toString(t, out);
    return formtest::text(out);
  }
  cTable table;
};

TEST_F(ColumnLayout, ADefaultLayoutShowsEveryFieldAtItsDefaultWidth) {
  cFid* layout = ciCreate(&table, nullptr, nullptr, 0, nullptr, 0);
  ASSERT_EQ(layout->count(), 5);
  EXPECT_EQ(layout->headerCy, 23);
  EXPECT_EQ(layout->rowCy, 21);
  // (max(characters, name length) x 8) + 16: NAME 12, AGE 9, BORN 10, MEMO 4, PHOTO 5 (its name).
  const int widths[] = {112, 88, 96, 48, 56};
  int x = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(layout->fldNo(i), i);
    EXPECT_EQ(layout->cx(i), widths[i]) << i;
    EXPECT_EQ(layout->x(i), x) << i;
    EXPECT_TRUE(layout->isVisible(i));
    x += widths[i];
  }
  EXPECT_EQ(text(layout, &table), "23;21;NAME;112;1;AGE;88;1;BORN;96;1;MEMO;48;1;PHOTO;56;1;");
  deleteFid(layout);
}

TEST_F(ColumnLayout, ALayoutTextGivesOneColumnForEveryFieldOfTheTable) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      // Named columns first, the rest hidden at their default widths.
      {"19;17;AGE;66;1;NAME;90;0;", "19;17;AGE;66;1;NAME;90;0;BORN;96;0;MEMO;48;0;PHOTO;56;0;"},
      // Widths held between 16 and 570.
      {"19;17;NAME;5;1;AGE;9000;1;", "19;17;NAME;16;1;AGE;570;1;BORN;96;0;MEMO;48;0;PHOTO;56;0;"},
      // Unknown and repeated names dropped.
      {"19;17;GONE;50;1;AGE;40;1;AGE;60;1;", "19;17;AGE;40;1;NAME;112;0;BORN;96;0;MEMO;48;0;PHOTO;56;0;"},
      // Only the heights, or only hidden columns: the first column shows.
      {"19;17;", "19;17;NAME;112;1;AGE;88;0;BORN;96;0;MEMO;48;0;PHOTO;56;0;"},
      {"19;17;MEMO;30;0;", "19;17;MEMO;30;1;NAME;112;0;AGE;88;0;BORN;96;0;PHOTO;56;0;"},
      // Without the two heights: the default layout.
      {"NAME;30;1;", "23;21;NAME;112;1;AGE;88;1;BORN;96;1;MEMO;48;1;PHOTO;56;1;"},
      {" ", "23;21;NAME;112;1;AGE;88;1;BORN;96;1;MEMO;48;1;PHOTO;56;1;"},
  };
  for (const Case& c : cases) {
    cFid* layout = ciCreateEx(&table, c.text);
    EXPECT_EQ(text(layout, &table), c.expected) << c.text;
    deleteFid(layout);
  }
}

TEST_F(ColumnLayout, TheStoredLayoutKeepsItsBytesAndFitsOnlyTheTableItWasMadeFor) {
  cFid* layout = ciCreateEx(&table, "19;17;AGE;66;1;NAME;90;0;BORN;40;1;MEMO;20;1;PHOTO;30;1;");
  ciSave(&table, layout, nullptr);
  cData data;
  ASSERT_EQ(dicxGetData(table.path(), "DEFAULT", DIC_COLUMNS, data), 1) << message();
  // Heights, count, then field numbers, widths, positions, flag words.
  const std::vector<int16_t> expected = {19, 17, 5, 1, 0, 2, 3, 4, 66, 90, 40, 20, 30, 0, 0, 66, 106, 126, 1, 0, 1, 1, 1};
  ASSERT_GE(data.size(), 8 * 5 + 6);
  std::vector<int16_t> words(expected.size());
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<int16_t>(static_cast<uint8_t>(data.dataptr()[2 * i]) |
                                    (static_cast<uint8_t>(data.dataptr()[2 * i + 1]) << 8));
  EXPECT_EQ(words, expected);

  cFid* loaded = ciLoad(&table, "");
  ASSERT_NE(loaded, nullptr) << message();
  EXPECT_EQ(text(loaded, &table), text(layout, &table));
  EXPECT_EQ(loaded->left(), 0);
  EXPECT_EQ(ciLoad(&table, "OTHER"), nullptr);
  deleteFid(loaded);

  // A layout of a different field count does not fit.
  std::vector<unsigned char> four(8 * 4 + 6, 0);
  four[4] = 4;
  ASSERT_EQ(dicxDeleteData(table.path(), "DEFAULT", DIC_COLUMNS), 1);
  ASSERT_EQ(dicxNewData(table.path(), "DEFAULT", DIC_COLUMNS, four.data(), static_cast<int32_t>(four.size())), 1);
  EXPECT_EQ(ciLoad(&table, nullptr), nullptr);
  deleteFid(layout);
}

TEST_F(ColumnLayout, WalksOverShownColumnsSkipTheHiddenOnes) {
  cFid* layout = ciCreate(&table, nullptr, nullptr, 0, nullptr, 0);
  layout->Show(1, 0);
  layout->Show(3, 0);
  EXPECT_EQ(layout->showCount(), 3);
  EXPECT_EQ(getFidShowIndex(layout, 4), 2);
  EXPECT_EQ(getFidShowIndex(layout, 3), -1);
  EXPECT_EQ(layout->prevShow(2), 0);
  int next = -1;
  EXPECT_EQ(ciFidNextShow(layout, 2, &next), 1);
  EXPECT_EQ(next, 4);
  EXPECT_EQ(ciFidNextShow(layout, 4, &next), 0);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(offFidLeft(layout, 1), 2);
  EXPECT_EQ(layout->x(4), 96);  // BORN's width
  EXPECT_LT(layout->x(0), 0);   // scrolled off to the left
  EXPECT_EQ(offFidLeft(layout, 5), 4);
  EXPECT_EQ(offFidLeft(layout, -9), 0);
  // Hiding the left column moves the left edge to the next shown one.
  layout->Show(0, 0);
  EXPECT_EQ(layout->left(), 2);
  layout->setCx(2, 10);
  EXPECT_EQ(layout->cx(2), 16);
  EXPECT_EQ(layout->SetMaxCx(15), 0);
  EXPECT_EQ(layout->cx(99), 0);
  EXPECT_EQ(layout->x(99), 0);
  EXPECT_EQ(message(), kMsgInvalidFid);
  EXPECT_EQ(ciFidFirstShow(nullptr), 0);
  EXPECT_EQ(message(), kMsgNoFidStructure);
  deleteFid(layout);
}

}  // namespace

namespace {

std::vector<int> fieldsOf(const cFid* layout) {
  std::vector<int> out;
  for (int i = 0; i < layout->count(); ++i) out.push_back(layout->fldNo(i));
  return out;
}

TEST_F(ColumnLayout, ColumnBlocksMoveWholeAndComeBackInFieldOrder) {
  struct Case {
    int first, last, to;
    int result;
    std::vector<int> order;
  } cases[] = {
      {2, 3, 0, 1, {2, 3, 0, 1, 4}},
      {0, 1, 5, 1, {2, 3, 4, 0, 1}},
      {1, 2, 2, 0, {0, 1, 2, 3, 4}},  // into its own block: refused
      {1, 1, -1, 0, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    cFid* layout = ciCreate(&table, nullptr, nullptr, 0, nullptr, 0);
    layout->setColor(c.first, RGB(200, 0, 0));
    int width = layout->cx(c.first);
    EXPECT_EQ(moveFid(layout, c.first, c.last, c.to), c.result) << c.first << ".." << c.last << " to " << c.to;
    EXPECT_EQ(fieldsOf(layout), c.order);
    // The moved column keeps its width and colour; positions follow.
    int at = 0;
    ASSERT_TRUE(ciFidFromFno(layout, c.first, &at));
    EXPECT_EQ(layout->cx(at), width);
    EXPECT_EQ(layout->color(at), RGB(200, 0, 0));
    EXPECT_EQ(layout->x(1) - layout->x(0), layout->cx(0));
    int changes = layout->changes;
    EXPECT_EQ(resetFidOrder(layout), changes + 1);
    EXPECT_EQ(fieldsOf(layout), (std::vector<int>{0, 1, 2, 3, 4}));
    deleteFid(layout);
  }
}

TEST_F(ColumnLayout, ScalingTruncatesWidthsAndPositionsAndMultipliesHeights) {
  cFid* layout = ciCreate(&table, nullptr, nullptr, 0, nullptr, 0);
  ciScale(layout, 0.5, 2.0);
  EXPECT_EQ(layout->cx(0), 56);
  EXPECT_EQ(layout->cx(1), 44);
  EXPECT_EQ(layout->item(2)->x, (112 + 88) / 2);
  EXPECT_EQ(layout->headerCy, 46);
  EXPECT_EQ(layout->rowCy, 42);
  ciScale(nullptr, 2, 2);
  deleteFid(layout);
}

TEST_F(ColumnLayout, ALayoutStoredByTablePathIsReadBackAndANullOneDeleted) {
  cFid* layout = ciCreate(&table, nullptr, nullptr, 0, nullptr, 0);
  layout->setCx(2, 150);
  layout->Show(4, 0);
  cixSave(table.path(), layout, "WIDE");
  cFid* back = ciLoad(&table, "WIDE");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->cx(2), 150);
  EXPECT_FALSE(back->isVisible(4));
  deleteFid(back);
  cixSave(table.path(), nullptr, "WIDE");
  EXPECT_EQ(ciLoad(&table, "WIDE"), nullptr);
  deleteFid(layout);
}

}  // namespace

// A grid shown with chosen fields (by the grid itself and by a procedure's
// tableSetFld), its columns as layout text that opens the same grid again,
// and the records deleted by a condition or shuffled through the grid's
// document messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/gdi/gdi.h"
#include "shell/text_draw.h"
#include "storage/records/table_records.h"
#include "storage/tables/table_users.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

class GridFieldSet : public gridtest::GridAlone {
 protected:
  int averageCharWidth() {
    TEXTMETRICA metrics{};
    qoGetTextMetrics(grid->gridFont(), &metrics);
    return metrics.tmAveCharWidth;
  }
  std::vector<int> shownFields() {
    std::vector<int> out;
    for (int i = 0; i < grid->layout()->count(); ++i) out.push_back(grid->layout()->fldNo(i));
    return out;
  }
  std::string layoutText() {
    cString text;
    grid->selection.fidString(text);
    return formtest::text(text);
  }
};

TEST_F(GridFieldSet, TwoFieldsOneWithAWidthAndTheGridBackAtTheFirstRecord) {
  ASSERT_NE(open(), nullptr) << message();
  table.setCurRno(2);
  const int defaultNameWidth = grid->layout()->cx(0);
  const int pairs[] = {2, 10, 0, 0, -1};
  ASSERT_EQ(grid->selection.ShowFldSet(pairs), 1) << message();
  EXPECT_EQ(shownFields(), (std::vector<int>{2, 0}));
  EXPECT_EQ(grid->layout()->cx(0), 10 * averageCharWidth() * 12 / 10);
  EXPECT_EQ(grid->layout()->cx(1), defaultNameWidth);
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(grid->topRow(), 0);
  EXPECT_EQ(grid->layout()->headerCy, grid->lineHeight() + 2);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_field_set.png"));

  // No list, and a list without a field, are refused with their messages.
  EXPECT_EQ(grid->selection.ShowFldSet(nullptr), 0);
  EXPECT_EQ(message(), kMsgNoFieldArray);
  qoErrorClear();
  const int none[] = {-1};
  EXPECT_EQ(grid->selection.ShowFldSet(none), 0);
  EXPECT_EQ(message(), kMsgNoValidField);
  qoErrorClear();
  EXPECT_EQ(shownFields(), (std::vector<int>{2, 0}));
}

// A procedure's tableSetFld list reaches the grid it runs on: names
// without a width keep the default width, a name that is no field is left
// out.
TEST_F(GridFieldSet, TheProceduresFieldListShowsOnTheGrid) {
  ASSERT_NE(open(), nullptr) << message();
  const int defaultAgeWidth = grid->layout()->cx(1);
  grid->runProc("tableSetFld(\"BORN\", 10, \"NOSUCH\", 4, \"AGE\");", 0);
  ui.runUntilIdle();
  EXPECT_EQ(shownFields(), (std::vector<int>{2, 1}));
  EXPECT_EQ(grid->layout()->cx(0), 10 * averageCharWidth() * 12 / 10);
  EXPECT_EQ(grid->layout()->cx(1), defaultAgeWidth);
}

// The layout text names each column with its width and whether it shows;
// a grid opened with it shows those columns as this one does.
TEST_F(GridFieldSet, TheLayoutTextOpensTheSameColumns) {
  ASSERT_NE(open(), nullptr) << message();
  const int pairs[] = {1, 6, 0, 12, -1};
  ASSERT_EQ(grid->selection.ShowFldSet(pairs), 1) << message();
  grid->layout()->Show(1, 0);
  const int ageWidth = grid->layout()->cx(0);
  const int nameWidth = grid->layout()->cx(1);
  const std::string text = layoutText();
  const std::string heights =
      std::to_string(grid->layout()->headerCy) + ";" + std::to_string(grid->layout()->rowCy) + ";";
  EXPECT_EQ(text, heights + "AGE;" + std::to_string(ageWidth) + ";1;NAME;" + std::to_string(nameWidth) + ";0;");
  ASSERT_NE(openView(text.c_str()), nullptr) << message();
  // The fields the text does not name follow, hidden.
  EXPECT_EQ(shownFields(), (std::vector<int>{1, 0, 2, 3, 4}));
  EXPECT_EQ(grid->layout()->cx(0), ageWidth);
  EXPECT_EQ(grid->layout()->cx(1), nameWidth);
  EXPECT_TRUE(grid->layout()->isVisible(0));
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(grid->layout()->isVisible(i)) << i;
  EXPECT_EQ(layoutText().rfind(text, 0), 0u) << layoutText();
}

TEST_F(GridFieldSet, DeleteIfDeletesTheRecordsOfTheConditionAndNeedsTheRightToModify) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Choi", 55}}), nullptr) << message();
  EXPECT_EQ(send(DOC_DELETEIF, 1, reinterpret_cast<LPARAM>("AGE > 30")), 3) << message();
  std::vector<bool> deleted;
  for (long n = 0; n < table.entries(); ++n) deleted.push_back(table.records().recIsDeleted(n) != 0);
  EXPECT_EQ(deleted, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(send(DOC_DELETEIF, 0, reinterpret_cast<LPARAM>("NAME == \"Lee\"")), 1) << message();
  // No condition changes nothing.
  EXPECT_EQ(send(DOC_DELETEIF, 1, 0), 0);
  EXPECT_TRUE(boxes.shown().empty());

  grid->rights = static_cast<uint16_t>(grid->rights & ~RIGHT_MODIFY);
  EXPECT_EQ(send(DOC_DELETEIF, 1, reinterpret_cast<LPARAM>("AGE > 0")), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgFormUpdateNotAllowed);
}

TEST_F(GridFieldSet, ShuffleReordersTheRecordsTheGridShows) {
  std::vector<formtest::Person> rows;
  for (int i = 0; i < 30; ++i) rows.push_back({"P" + std::to_string(i), i});
  ASSERT_NE(open(rows), nullptr) << message();
  const std::vector<std::string> before = names();
  EXPECT_EQ(send(DOC_SHUFFLE), 1) << message();
  std::vector<std::string> after = names();
  EXPECT_NE(after, before);
  std::sort(after.begin(), after.end());
  std::vector<std::string> sorted = before;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(after, sorted);
  EXPECT_EQ(table.entries(), 30);
}

}  // namespace

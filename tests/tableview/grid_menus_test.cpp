// The grid's popup menus as a person uses them: a right click on a header
// opens the column menu, one on a cell the cell menu of its field's kind,
// one on the record selectors nothing; the quick selection and its release,
// shuffling and the stored order, and the shell verbs of a cell naming a
// file, opened with the desktop's program and never run as a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table_name.h"
#include "tableview/column_layout.h"
#include "tests/support/menu_entries.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {
namespace {

using formtest::text;

class GridMenus : public GridAlone {
 protected:
  int headerY() const { return grid->layout()->headerCy / 2; }
  int columnMiddle(int k) const { return cTableView::kSelectorCx + grid->layout()->x(k) + grid->layout()->cx(k) / 2; }
  void rightClick(int x, int y) {
    ui.click(grid->wnd(), x, y, qoplat::MouseButton::Right);
    ui.runUntilIdle();
  }
  // What the menu opened by the right click offers, read while it is open
  // and pictured; Escape closes it.
  std::vector<std::string> menuAt(int x, int y, const char* picture) {
    std::vector<std::string> seen;
    ui.whenWaiting([&] {
      auto windows = qoplat::win::openPopupMenuWindows();
      if (!windows.empty()) ui.writePng(windows[0], std::string(QO_TEST_BINARY_DIR) + "/" + picture);
      if (!ui.menusOpened().empty()) seen = qotest::menuEntries(ui.menusOpened().back());
      ui.pressKey(VK_ESCAPE);
    });
    rightClick(x, y);
    return seen;
  }
  void choose(int x, int y, UINT command) {
    ui.answerMenus({command});
    rightClick(x, y);
  }
};

const std::vector<std::string> kSortEntries = {">재배열123", ">재배열321", ">섞기"};

TEST_F(GridMenus, HeaderCellAndSelectorClicksOpenTheirOwnMenus) {
  ASSERT_NE(open(), nullptr) << message();
  std::vector<std::string> header = {"필드순서대로", "필드 보이기...", "필드 숨기기", "|", "재배열"};
  header.insert(header.end(), kSortEntries.begin(), kSortEntries.end());
  header.push_back(">원래 순서로");
  const std::vector<std::string> headerSeen = menuAt(columnMiddle(1), headerY(), "grid_header_menu.png");
  ASSERT_FALSE(headerSeen.empty());
  EXPECT_EQ(std::vector<std::string>(headerSeen.begin() + 3, headerSeen.end()),
            std::vector<std::string>(header.begin() + 3, header.end()));
  EXPECT_EQ(headerSeen.size(), header.size());

  // The cell menu of a plain field: quick selection, the sorts, the
  // record's undo (greyed: nothing changed) and the editor's commands.
  const std::vector<std::string> cell = menuAt(columnMiddle(0), grid->painter.rowTop(1) + 4, "grid_cell_menu.png");
  ASSERT_GE(cell.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(cell.begin(), cell.begin() + 4),
            (std::vector<std::string>{"빠른 모으기", "풀기", "|", "재배열"}));
  EXPECT_NE(std::find(cell.begin(), cell.end(), "-원래 자료로"), cell.end());
  EXPECT_EQ(current(), 1) << "the right click moved the cursor to the cell";
  // The record itself: deleted, or (greyed while it is not) brought back.
  EXPECT_EQ(std::vector<std::string>(cell.end() - 3, cell.end()),
            (std::vector<std::string>{"|", "레코드 삭제\tCtrl+Del", "-레코드 복구\tShift+Ctrl+Del"}));

  // The record selectors offer what is done to whole records.
  EXPECT_EQ(menuAt(5, grid->painter.rowTop(1) + 4, "grid_selector_menu.png"),
            (std::vector<std::string>{"레코드 삭제\tCtrl+Del", "-레코드 복구\tShift+Ctrl+Del"}));
  choose(columnMiddle(0), grid->painter.rowTop(1) + 4, 31);
  EXPECT_TRUE(table.records().recIsDeleted(1));
  EXPECT_EQ(menuAt(5, grid->painter.rowTop(1) + 4, "grid_selector_menu_deleted.png"),
            (std::vector<std::string>{"-레코드 삭제\tCtrl+Del", "레코드 복구\tShift+Ctrl+Del"}));
  choose(5, grid->painter.rowTop(1) + 4, 32);
  EXPECT_FALSE(table.records().recIsDeleted(1));
}

TEST_F(GridMenus, QuickSelectionIsReleasedAndAReleaseWithoutOneOnlySaysSo) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Lee", 50}}), nullptr) << message();
  // "풀기" with nothing selected: nothing visible, the message waits in
  // the error state.
  qoErrorClear();
  choose(columnMiddle(0), grid->painter.rowTop(1) + 4, 18);
  EXPECT_EQ(text(qoErrorGetMsg()), kMsgCollected);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(grid->entries(), 4);

  // "빠른 모으기" on a cell keeps the records with its value.
  choose(columnMiddle(0), grid->painter.rowTop(1) + 4, 17);
  EXPECT_EQ(grid->entries(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Lee", "Lee"}));
  // The stored order is not offered while a selection stands.
  const std::vector<std::string> cell = menuAt(columnMiddle(0), grid->painter.rowTop(0) + 4, "grid_cell_menu_selected.png");
  EXPECT_NE(std::find(cell.begin(), cell.end(), ">-원래 순서로"), cell.end());

  choose(columnMiddle(0), grid->painter.rowTop(0) + 4, 18);
  EXPECT_EQ(grid->entries(), 4);
  EXPECT_EQ(names(), (std::vector<std::string>{"Kim", "Lee", "Park", "Lee"}));
}

TEST_F(GridMenus, ShuffledRecordsGoBackToTheStoredOrderOnceTheMenuHasClosed) {
  std::vector<formtest::Person> many;
  for (int i = 0; i < 40; ++i) many.push_back({"P" + std::to_string(100 + i), i});
  ASSERT_NE(open(many), nullptr) << message();
  std::vector<std::string> stored = names();
  choose(columnMiddle(0), headerY(), 15);
  std::vector<std::string> shuffled = names();
  EXPECT_NE(shuffled, stored);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, stored) << "the same records";
  choose(columnMiddle(0), headerY(), 16);
  EXPECT_EQ(names(), stored);
}

// What the storage refuses is said and the grid keeps its order: a sort
// by a text column, the stored order while a selection stands.
TEST_F(GridMenus, RefusedSortsAreSaidAndTheOrderStays) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Lee", 50}}), nullptr) << message();
  choose(columnMiddle(3), headerY(), 13);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(kMsgCannotSortByBlob), std::string::npos) << boxes.shown()[0].text;
  EXPECT_EQ(names(), (std::vector<std::string>{"Kim", "Lee", "Park", "Lee"}));

  choose(columnMiddle(1), headerY(), 14);
  EXPECT_EQ(names(), (std::vector<std::string>{"Lee", "Lee", "Kim", "Park"}));
  choose(columnMiddle(0), grid->painter.rowTop(1) + 4, 17);
  ASSERT_EQ(grid->entries(), 2);
  boxes.clear();
  EXPECT_EQ(send(DOC_SORTRELEASE), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(kMsgCollected), std::string::npos) << boxes.shown()[0].text;
  EXPECT_EQ(grid->entries(), 2);
}

TEST_F(GridMenus, AFileNameCellIsOpenedWithTheDesktopsProgramBesideTheTable) {
  cFldList list;
  addField(list, "NAME", TYPE_STR, 12);
  addField(list, "FILE", TYPE_STR, 60);
  list.item(1)->format = 1;
  // A name a shell would take for two commands is only ever a file name.
  makeOneRecord(list, {"Kim", "notes;touch ran.txt"});
  desktopOpens("50:text/plain:*.txt\n");
  folder.write("notes;touch ran.txt", "hello");
  ASSERT_NE(openView(), nullptr) << message();

  const std::vector<std::string> cell = menuAt(columnMiddle(1), grid->painter.rowTop(0) + 4, "grid_file_cell_menu.png");
    // The verbs the desktop has for a text file, then the name finder.
  ASSERT_GE(cell.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(cell.begin(), cell.begin() + 5),
            (std::vector<std::string>{"열기(&O)", "인쇄", "서류명 찾기..", "|", "빠른 모으기"}));

  choose(columnMiddle(1), grid->painter.rowTop(0) + 4, 21);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", folder / "notes;touch ran.txt"}));
  EXPECT_FALSE(folder.exists("ran.txt"));
}

}  // namespace
}  // namespace gridtest

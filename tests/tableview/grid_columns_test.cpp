// The grid's columns as a person changes them: a border dragged in the
// header sizes a column, selected columns are dragged or keyed to a new
// place, columns are hidden and shown again, and the layout is stored in
// the table's dictionary when the grid closes and read back next time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"
#include "tests/shell/scripted_windows.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

class GridColumns : public gridtest::GridAlone {
 protected:
  std::vector<int> order() const {
    std::vector<int> fields;
    for (int k = 0; k < grid->layout()->count(); ++k) fields.push_back(grid->layout()->fldNo(k));
    return fields;
  }
  int headerY() const { return grid->layout()->headerCy / 2; }
  int columnMiddle(int k) const { return 17 + grid->layout()->x(k) + grid->layout()->cx(k) / 2; }
  int columnRight(int k) const { return 17 + grid->layout()->x(k) + grid->layout()->cx(k); }
};

TEST_F(GridColumns, ASizedColumnIsStoredWhenTheGridClosesAndComesBack) {
  ASSERT_NE(open(), nullptr) << message();
  int before = grid->layout()->cx(0);
  int border = columnRight(0);
  ui.drag(grid->wnd(), POINT{border, headerY()}, POINT{border + 40, headerY()});
  ui.runUntilIdle();
  EXPECT_EQ(grid->layout()->cx(0), before + 40);
  // Too narrow a drag gives the smallest width.
  border = columnRight(1);
  ui.drag(grid->wnd(), POINT{border, headerY()}, POINT{17 + grid->layout()->x(1) + 3, headerY()});
  ui.runUntilIdle();
  EXPECT_EQ(grid->layout()->cx(1), 20);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_QUERYCLOSE, 0, 0), 1);
  cFid* stored = ciLoad(&table, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->cx(0), before + 40);
  EXPECT_EQ(stored->cx(1), 20);
  deleteFid(stored);
  // A new grid on the table starts from the stored layout.
  ASSERT_NE(openView(), nullptr);
  EXPECT_EQ(grid->layout()->cx(0), before + 40);
}

// After a column is sized the current cell is still the one shown
// inverted: a click into another cell leaves the first one white.
TEST_F(GridColumns, AfterSizingAColumnTheCellLeftIsNoLongerShownCurrent) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  const int border = columnRight(0);
  ui.drag(grid->wnd(), POINT{border, headerY()}, POINT{border + 40, headerY()});
  ui.runUntilIdle();
  const POINT first{17 + grid->layout()->x(0) + 10, grid->painter.rowTop(0) + grid->layout()->rowCy / 2};
  EXPECT_EQ(ui.pixel(grid->wnd(), first.x, first.y), RGB(0, 0, 0));
  clickCell(1, 2);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_sized_then_clicked.png"));
  EXPECT_EQ(ui.pixel(grid->wnd(), first.x, first.y), RGB(255, 255, 255));
}

TEST_F(GridColumns, SelectedColumnsAreDraggedOrKeyedToANewPlace) {
  ASSERT_NE(open(), nullptr) << message();
  // A click on a header selects its column; a press inside the selection
  // drags it; it drops before the column under the pointer.
  ui.click(grid->wnd(), columnMiddle(1), headerY());
  ui.runUntilIdle();
  ASSERT_TRUE(grid->selection.isFldSelected());
  EXPECT_EQ(grid->selection.fldSelFirst(), 1);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_column_selected.png"));
  // A second press at once would be a double click: a moment passes.
  ui.advance(1000);
  ui.drag(grid->wnd(), POINT{columnMiddle(1), headerY()}, POINT{columnMiddle(4), headerY() + 30});
  ui.runUntilIdle();
  EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 1, 4}));
  EXPECT_EQ(grid->selection.fldSelFirst(), 3) << "the selection stays on the moved column";
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_column_dragged.png"));
  // A drop on the selection itself changes nothing.
  ui.advance(1000);
  ui.drag(grid->wnd(), POINT{columnMiddle(3), headerY()}, POINT{columnMiddle(3) + 4, headerY()});
  ui.runUntilIdle();
  EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 1, 4}));
  // Home and End move the selected columns to the front and the end.
  grid->setFocus();
  key(VK_HOME);
  EXPECT_EQ(order(), (std::vector<int>{1, 0, 2, 3, 4}));
  key(VK_END);
  EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 4, 1}));
  // Esc lets the selection go; the header menu puts the fields in order.
  key(VK_ESCAPE);
  EXPECT_FALSE(grid->selection.isFldSelected());
  ui.answerMenus({10});
  ui.click(grid->wnd(), columnMiddle(0), headerY(), qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GridColumns, ColumnsAreHiddenAndShownAgain) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key(VK_RIGHT);
  // Ctrl+Right hides the current column; the next one becomes current.
  key(VK_RIGHT, {VK_CONTROL});
  EXPECT_FALSE(grid->layout()->isVisible(1));
  EXPECT_EQ(grid->currentColumn(), 2);
  // Ctrl+Left shows the hidden column just before the current one.
  key(VK_LEFT, {VK_CONTROL});
  EXPECT_TRUE(grid->layout()->isVisible(1));
  EXPECT_EQ(grid->currentColumn(), 1);
  // The header menu's hide command, on the column under the pointer.
  ui.answerMenus({12});
  ui.click(grid->wnd(), columnMiddle(3), headerY(), qoplat::MouseButton::Right);
  ui.runUntilIdle();
  ASSERT_EQ(ui.menusOpened().size(), 1u);
  EXPECT_FALSE(grid->layout()->isVisible(3));
  // Selected columns 0..4 cannot all be hidden: one must stay.
  ui.click(grid->wnd(), columnMiddle(0), headerY());
  ui.keyDown(VK_SHIFT);
  ui.click(grid->wnd(), columnMiddle(4), headerY());
  ui.keyUp(VK_SHIFT);
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_HIDECOLUMNS, 0, 0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "보이는 항목이 1개 이상 있어야 합니다.");
  EXPECT_EQ(grid->layout()->showCount(), 4);
  // The column dialog: an empty choice is refused, "모두" chooses all.
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    HWND dialog = GetActiveWindow();
    SendDlgItemMessageA(dialog, 2069, LB_SETSEL, FALSE, -1);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  steps.push_back([&] {
    HWND dialog = GetActiveWindow();
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/grid_show_columns.png");
    SendMessageA(dialog, WM_COMMAND, 2070, 0);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  shelltest::inSteps(ui, steps);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_SHOWCOLUMNS, 0, 0), 1);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, "보이는 항목이 1개 이상 있어야 합니다.");
  EXPECT_EQ(grid->layout()->showCount(), 5);
}

TEST_F(GridColumns, TheCellMenuSortsByItsColumn) {
  ASSERT_NE(open(), nullptr) << message();
  ui.answerMenus({14});
  ui.click(grid->wnd(), columnMiddle(1), grid->painter.rowTop(0) + 4, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  ASSERT_EQ(ui.menusOpened().size(), 1u);
  // Descending by AGE: Lee (42), Kim (31), Park (27).
  std::vector<char> buffer(static_cast<size_t>(table.recSize()) + 1);
  std::vector<std::string> names;
  for (long r = 0; r < 3; ++r) {
    ASSERT_TRUE(table.records().recRead(buffer.data(), r));
    names.push_back(formtest::text(table.values().fldValueStr(buffer.data(), 0)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Lee", "Kim", "Park"}));
}

}  // namespace

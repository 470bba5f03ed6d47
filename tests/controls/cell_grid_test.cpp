// The general grid driven as a person drives it, over an owner that keeps
// rows of texts: cells typed into and committed, Escape, the append row,
// the keys, rows selected, deleted and dragged, columns sized, lists and
// colours opened in cells, the popup menus, scrolling and the pictures.
#include "controls/cell_grid.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control_windows.h"
#include "controls/button.h"
#include "controls/color_combo.h"
#include "controls/column_combo.h"
#include "controls/typed_edit.h"
#include "core/messages.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/header.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;
using controltest::str;

// Puts a grid on an owner window that serves as its data store. The grid asks the owner for its
// contents through DOC_NOTIFY, with the code in wParam and a cNoti in lParam, and answer() replies
// from rows and colours and notes what it heard. An edit comes back the same way as CELLN_CHANGED,
// and the owner's return value decides whether it is taken. Tests work the grid with keys, clicks
// and drags, then compare its cursor and selection with the owner's vectors. rows and colours must
// keep the same length.
constexpr uint16_t kGridId = 31;
// The current cell has this background while the grid holds the focus.
constexpr COLORREF kTeal = RGB(0, 128, 128);

// One value offered by the grid, copied into a string of its own so that it can be read after the
// notice has ended.
struct Change {
  int column;
  int row;
  int kind;
  std::string text;
  COLORREF colour;
};

// The owner: rows of three cells (name, number, kind); column 2 opens a
// list, column 3 is a colour. It answers every code as a careful owner
// would and notes what it was told.
class CellGrid : public ControlWindows {
 protected:
  void SetUp() override {
    ControlWindows::SetUp();
    owner = windows.child(top, 2, RECT{0, 0, 380, 260}, [this](HWND self, UINT msg, WPARAM code, LPARAM lParam)
                                                             -> std::optional<LRESULT> {
      // An empty result leaves the message to the window's usual handling. Notices outside the
      // grid's own range of codes are passed on to the owner's parent.
      if (msg != DOC_NOTIFY) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      if (code < CELLN_ROWCOUNT || code > CELLN_DROPOTHERS) return passNotiToParent(self, code, noti);
      return answer(static_cast<WORD>(code), *noti);
    });
    // Without this style the owner's own painting could run over the grid.
    SetWindowLongA(owner, GWL_STYLE, GetWindowLongA(owner, GWL_STYLE) | WS_CLIPCHILDREN);
    // The owner stands where the shared parent stood.
    ShowWindow(parent, SW_HIDE);
  }
  // The grid goes here, while the owner window it talks to still stands.
  void TearDown() override { grid.reset(); }

  LRESULT answer(WORD code, cNoti& noti) {
    heard.push_back(code);
    switch (code) {
      case CELLN_ROWCOUNT: return static_cast<LRESULT>(rows.size());
      // With lockedColumn at -1 no column matches, so every cell opens.
      case CELLN_CANOPEN: return noti.col != lockedColumn;
      case CELLN_CANEDIT: return noti.col != 2 && noti.col != 3;
      case CELLN_CELLTYPE: return noti.col == 2 ? CELLKIND_LIST : noti.col == 3 ? CELLKIND_COLOR : 0;
      case CELLN_GETDISPINFO: {
        auto* info = static_cast<cCellDispInfo*>(noti.data);
        // The append row lies one past the last record and has nothing to give; the test also
        // keeps the index inside both vectors.
        if (noti.row >= static_cast<int>(rows.size())) return 0;
        if (noti.col == 3) {
          info->kind = CELLKIND_COLOR;
          info->colour = colours[noti.row];
        } else {
          info->kind = noti.col == 2 ? CELLKIND_LIST : CELLKIND_TEXT;
          info->text = rows[noti.row][noti.col].c_str();
        }
        return 0;
      }
      case CELLN_CHANGED: {
        auto* value = static_cast<CELLVALUE*>(noti.data);
        // A value may come without text, and a null pointer must not reach std::string.
        changes.push_back(Change{value->column, value->row, value->kind, value->text ? value->text : "", value->colour});
        // The offer is recorded before it is refused, so a test can see both; 0 tells the grid
        // that the value was not taken.
        if (refuse) return 0;
        // A value for the append row first needs a record to go into, added to both vectors before
        // the assignment below.
        if (value->row >= static_cast<int>(rows.size())) {
          rows.push_back({"", "", ""});
          colours.push_back(RGB(255, 255, 255));
        }
        if (value->kind == CELLKIND_COLOR) colours[value->row] = value->colour;
        else rows[value->row][value->column] = value->text;
        return 1;
      }
      case CELLN_FILLCOMBO: {
        auto* list = static_cast<cCombo*>(noti.data);
        // The list can be opened again, so it is emptied first or the entries would double.
        list->removeAll();
        for (const char* kind : {"친구", "가족", "회사"}) list->add(kind);
        return 0;
      }
      case CELLN_ROWCHANGING: return holdRow;
      case CELLN_ROWCHANGED: rowsEntered.push_back(noti.row); return 0;
      case CELLN_INSERTROW:
        rows.insert(rows.begin() + noti.row, {"", "", ""});
        colours.insert(colours.begin() + noti.row, RGB(255, 255, 255));
        return 1;
      case CELLN_DELETEROWS: {
        deleted.push_back(noti.value);
        // The first row is in the low word and the last in the high one, both included: 1 | (2 <<
        // 16) erases rows 1 and 2, hence the + 1 at the end of the range.
        int first = noti.value & 0xFFFF, last = (noti.value >> 16) & 0xFFFF;
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        colours.erase(colours.begin() + first, colours.begin() + last + 1);
        return 1;
      }
      case CELLN_DITTO:
        // The first row has none above it to copy from.
        if (noti.row == 0) return 0;
        rows[noti.row][noti.col] = rows[noti.row - 1][noti.col];
        return 1;
      case CELLN_DRAGQUERY: return dragKindAnswer;
      case CELLN_DRAGEND: {
        auto* info = static_cast<DROPINFO*>(noti.data);
        info->dragData = 1;
        // The owner of the dragged rows finishes the drag by sending the drop to the target under
        // its own kind. When the target is this grid, it answers with CELLN_DROPPED.
        SendMessageA(info->target, DOC_DROP, WPARAM(dragKindAnswer), reinterpret_cast<LPARAM>(info));
        return 0;
      }
      case CELLN_DROPPED: dropTargets.push_back(noti.row); return 0;
      case CELLN_POPUPMENU: return 0;
      default: return 0;
    }
  }

  cCell& make(uint32_t style = 0) {
    // On a second call the new grid is made before the old one is destroyed, so for a moment both
    // stand on the owner with the same id.
    grid = std::make_unique<cCell>(owner, kGridId, style);
    static const FLDATTR kColumns[] = {{"이름", 110, 20, 0},
                                       {"번호", 80, 13, FLDATTR_RIGHT},
                                       {"종류", 80, 10, FLDATTR_OPENABLE},
                                       {"색", 100, 0, FLDATTR_OPENABLE}};
    grid->SetFldAttr(4, kColumns);
    grid->movesize(0, 0, 380, 200);
    grid->setFocus();
    // Messages from making, sizing and focusing the grid are run off, so a test starts from a
    // settled grid.
    ui.runUntilIdle();
    return *grid;
  }
  HWND gw() const { return grid->wnd(); }
  // The middle of a cell, in the grid's client coordinates.
  POINT at(int column, int row) const {
    // The rectangle comes from the grid itself, so the point follows the cell after columns are
    // sized or rows scrolled.
    RECT r;
    grid->get_cellrect(&r, column, row);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void clickCell(int column, int row) {
    POINT p = at(column, row);
    click(gw(), p.x, p.y);
  }
  void type(const char* text) {
    ui.typeText(text);
    ui.runUntilIdle();
  }
  void keyWith(int key, std::initializer_list<int> modifiers) {
    ui.pressKey(key, modifiers);
    ui.runUntilIdle();
  }
  std::string png(const char* name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }

  // Four records, so the append row is row 4. A test that changes their number has to change
  // colours with them.
  std::vector<std::vector<std::string>> rows{
      {"Kim", "31", "친구"}, {"Lee", "42", "가족"}, {"Park", "27", "회사"}, {"Choi", "55", "친구"}};
  std::vector<COLORREF> colours{RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 128, 0), RGB(0, 128, 0)};
  std::vector<WORD> heard;
  std::vector<Change> changes;
  std::vector<int> rowsEntered;
  std::vector<int32_t> deleted;
  std::vector<int> dropTargets;
  int lockedColumn = -1;
  LRESULT holdRow = 0;
  bool refuse = false;
  // This kind is given when a drag is queried and again with the drop, and the grid accepts only
  // the kind its owner names.
  LRESULT dragKindAnswer = 7;
  HWND owner = nullptr;
  std::unique_ptr<cCell> grid;
};

TEST_F(CellGrid, ColumnsStandAfterTheMarkerAndTheGridOwnsItsWindow) {
  cCell& g = make();
  char name[32] = "";
  GetClassNameA(g.wnd(), name, sizeof name);
  EXPECT_EQ(str(name), "qoOBJTABLE");
  EXPECT_EQ(cellOf(g.wnd()), &g);
  EXPECT_EQ(reinterpret_cast<cCell*>(SendMessageA(g.wnd(), DOC_WNDCLASS, 0, 0)), &g);
  EXPECT_EQ(SendMessageA(g.wnd(), WM_GETDLGCODE, 0, 0), 4);
  // The marker takes 20 pixels, then the widths add up: 20 + 110 = 130, 130 + 80 = 210, and 390
  // after the last column. An index beyond the columns gives that right edge.
  EXPECT_EQ(g.get_fldX(0), 20);
  EXPECT_EQ(g.get_fldX(1), 130);
  EXPECT_EQ(g.get_fldX(2), 210);
  EXPECT_EQ(g.get_fldX(99), 390);
  EXPECT_EQ(g.get_fldattr(4), nullptr);
  // Four columns and the marker, which is header item 0.
  EXPECT_EQ(SendMessageA(g.headerWnd(), HDM_GETITEMCOUNT, 0, 0), 5);
  RECT r;
  g.get_cellrect(&r, 1, 2);
  EXPECT_EQ(r.left, 130);
  // A cell ends one pixel before the next column at 210, and one pixel before the next row below.
  EXPECT_EQ(r.right, 209);
  EXPECT_EQ(r.top, g.headerHeight() + 2 * g.rowHeight());
  EXPECT_EQ(r.bottom, r.top + g.rowHeight() - 1);
  EXPECT_EQ(g.entries(), 4);
  EXPECT_EQ(SendMessageA(g.wnd(), DOC_QUERYAVAIL, 14, 0), 1);
  HWND window = g.wnd();
  // Here the object takes its window with it; for the grid made by class name further down, the
  // window frees the object.
  grid.reset();
  EXPECT_FALSE(IsWindow(window));

  // A window of the class made by name makes its own object and frees it.
  HWND byName = CreateWindowExA(0, "qoOBJTABLE", "", WS_CHILD | WS_VISIBLE | 0x0002, 0, 0, 100, 100, owner, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(cellOf(byName), nullptr);
  EXPECT_TRUE(cellOf(byName)->isWindowMode());
  EXPECT_EQ(SendMessageA(byName, DOC_QUERYAVAIL, 14, 0), 0);
  DestroyWindow(byName);
}

TEST_F(CellGrid, TypedTextIsOfferedToTheOwnerAndEscapeDropsIt) {
  make();
  clickCell(0, 1);
  EXPECT_EQ(grid->GetRow(), 1);
  EXPECT_TRUE(grid->isEditing());  // a click in the cell edits its value
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_editing.png")));
  // Everything in the editor is selected, so the typed text replaces the old name instead of
  // joining it.
  keyWith('A', {VK_CONTROL});
  type("Yoon   ");
  pressKey(VK_RETURN);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, "Yoon");  // trailing blanks go
  EXPECT_EQ(changes[0].kind, CELLKIND_TEXT);
  EXPECT_EQ(rows[1][0], "Yoon");
  // An accepted value moves the cursor one cell to the right.
  EXPECT_EQ(grid->GetCol(), 1);
  EXPECT_FALSE(grid->isEditing());

  // A letter replaces the value; Escape forgets it.
  type("9");
  EXPECT_TRUE(grid->isEditing());
  EXPECT_EQ(str(grid->currentEditor()->text()), "9");
  pressKey(VK_ESCAPE);
  EXPECT_FALSE(grid->isEditing());
  // After Escape nothing is waiting, so Enter offers no value and only moves on.
  pressKey(VK_RETURN);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(rows[1][1], "42");

  // Insert keeps the value to edit; Delete then Enter offers it empty.
  EXPECT_EQ(grid->GetCol(), 2);
  pressKey(VK_HOME);
  pressKey(VK_INSERT);
  EXPECT_EQ(str(grid->currentEditor()->text()), "Yoon");
  pressKey(VK_ESCAPE);
  // Delete counts as an edit to an empty value, unlike Escape, so the next Enter does offer it.
  pressKey(VK_DELETE);
  pressKey(VK_RETURN);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].text, "");

  // A refused value leaves the cursor where it is.
  refuse = true;
  // The last Enter moved on to column 1, so this goes back to the emptied cell.
  pressKey(VK_LEFT);
  type("X");
  pressKey(VK_RETURN);
  EXPECT_EQ(grid->GetCol(), 0);
  EXPECT_EQ(rows[1][0], "");
}

TEST_F(CellGrid, TheAppendRowTakesANewRow) {
  rows.resize(1);
  colours.resize(1);
  make();
  pressKey(VK_DOWN);
  EXPECT_EQ(grid->GetRow(), 1);  // the "+" row
  // The append row is the end: a second Down stays on it.
  pressKey(VK_DOWN);
  EXPECT_EQ(grid->GetRow(), 1);
  type("Han");
  pressKey(VK_RETURN);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "Han");
  EXPECT_EQ(grid->entries(), 2);
  // Ctrl+End goes to the last record, row 1, and not to the append row that now stands at row 2.
  keyWith(VK_END, {VK_CONTROL});
  EXPECT_EQ(grid->GetRow(), 1);
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_appended.png")));

  // No append row under its style bit: only the owner's rows.
  rows.clear();
  colours.clear();
  make(CELL_NOAPPEND);
  pressKey(VK_DOWN);
  EXPECT_EQ(grid->GetRow(), 0);
}

TEST_F(CellGrid, KeysMoveAsTheOwnerLetsCellsOpen) {
  make();
  struct Step {
    int key;
    std::initializer_list<int> modifiers;
    int column;
    int row;
  };
  lockedColumn = 1;  // Left, Right, Tab and Enter pass it by
  // Each step starts where the last one ended. Enter in the last column goes on to the first cell
  // of the next row, and Left from there comes back. Ctrl+End stops at record 3, one more Down
  // reaches the append row 4, and Ctrl+Home keeps the column. All rows fit on one page, so Page
  // Down and Page Up go from end to end.
  const Step steps[] = {
      {VK_RIGHT, {}, 2, 0},          {VK_TAB, {}, 3, 0},         {VK_RETURN, {}, 0, 1},
      {VK_LEFT, {}, 3, 0},           {VK_TAB, {VK_SHIFT}, 2, 0}, {VK_HOME, {}, 0, 0},
      {VK_LEFT, {}, 0, 0},           {VK_END, {}, 3, 0},         {VK_DOWN, {}, 3, 1},
      {VK_END, {VK_CONTROL}, 3, 3},  {VK_DOWN, {}, 3, 4},        {VK_NEXT, {}, 3, 4},
      {VK_HOME, {VK_CONTROL}, 3, 0}, {VK_UP, {}, 3, 0},          {VK_NEXT, {}, 3, 4},
      {VK_PRIOR, {}, 3, 0},
  };
  for (const Step& s : steps) {
    keyWith(s.key, s.modifiers);
    EXPECT_EQ(grid->GetCol(), s.column) << "key " << s.key;
    EXPECT_EQ(grid->GetRow(), s.row) << "key " << s.key;
  }
  // The owner refuses to let the row go.
  holdRow = 1;
  pressKey(VK_DOWN);
  EXPECT_EQ(grid->GetRow(), 0);
  holdRow = 0;
  rowsEntered.clear();
  pressKey(VK_DOWN);
  EXPECT_EQ(rowsEntered, std::vector<int>{1});
}

TEST_F(CellGrid, MarkedRowsAreDeletedAndAnyOtherKeyLetsThemGo) {
  make();
  // x = 5 lies in the 20-pixel marker column, where a click selects the row instead of opening a
  // cell.
  click(gw(), 5, at(0, 1).y);
  ui.pressKey(VK_SHIFT);
  // While Shift is held, the second click extends the selection from row 1 to row 2.
  ui.keyDown(VK_SHIFT);
  click(gw(), 5, at(0, 2).y);
  ui.keyUp(VK_SHIFT);
  ui.runUntilIdle();
  int first = -1, last = -1;
  EXPECT_EQ(grid->GetRange(&first, &last), 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_rows_selected.png")));
  // Inverted rows: the white cell background shows black.
  POINT p = at(0, 1);
  // The cell runs from 20 to 129, so forty pixels right of its middle is x = 114, past the short
  // name and on bare background.
  EXPECT_EQ(ui.pixel(gw(), p.x + 40, p.y), RGB(0, 0, 0));
  pressKey(VK_DELETE);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0], 1 | (2 << 16));
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "Choi");
  EXPECT_FALSE(grid->isSelected());
  // The cursor is now on the record that moved up into the place of the deleted ones.
  EXPECT_EQ(grid->GetRow(), 1);

  // F7 deletes the current row; a key clears a selection without deleting.
  pressKey(VK_F7);
  EXPECT_EQ(deleted.back(), 1 | (1 << 16));
  click(gw(), 5, at(0, 0).y);
  EXPECT_TRUE(grid->isSelected());
  pressKey(VK_DOWN);
  EXPECT_FALSE(grid->isSelected());
  // F7 left one record, and Down only dropped the selection.
  EXPECT_EQ(rows.size(), 1u);

  // The marker's header item selects all and then clears.
  make(CELL_NODELETE);
  RECT marker{};
  SendMessageA(grid->headerWnd(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&marker));
  click(grid->headerWnd(), 5, 5);
  EXPECT_EQ(grid->GetRange(&first, &last), 1);
  EXPECT_TRUE(grid->isSelected());
  click(grid->headerWnd(), 5, 5);
  EXPECT_FALSE(grid->isSelected());
  pressKey(VK_F7);
  EXPECT_EQ(rows.size(), 1u);  // refused under the style bit
}

TEST_F(CellGrid, SelectedRowsDragWithinTheGrid) {
  make();
  // Rows 0 and 1 marked by dragging down the marker column.
  ui.drag(gw(), POINT{5, at(0, 0).y}, POINT{5, at(0, 1).y});
  ui.runUntilIdle();
  int first = -1, last = -1;
  grid->GetRange(&first, &last);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(last, 1);
  // Dropped onto themselves: nothing.
  ui.drag(gw(), POINT{5, at(0, 0).y}, POINT{5, at(0, 2).y});
  ui.runUntilIdle();
  EXPECT_TRUE(dropTargets.empty());
  // Dropped before the last row: the owner moves them there.
  ui.drag(gw(), POINT{5, at(0, 1).y}, POINT{5, at(0, 3).y});
  ui.runUntilIdle();
  ASSERT_EQ(dropTargets, std::vector<int>{3});
  grid->GetRange(&first, &last);
  // With two rows taken out above it, target 3 becomes 1, so the moved rows are 1 and 2. The grid
  // works this out itself, since the owner here only notes the target.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  // A window that drags another kind is refused.
  EXPECT_EQ(SendMessageA(gw(), DOC_DROPQUERY, 7, 0), 1);
  EXPECT_EQ(SendMessageA(gw(), DOC_DROPQUERY, 8, 0), 0);
}

TEST_F(CellGrid, AColumnIsSizedByItsHeaderDividerButNotBelowARow) {
  make();
  RECT item{};
  // Item 0 is the marker, so item 1 is column 0.
  SendMessageA(grid->headerWnd(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  int y = (item.top + item.bottom) / 2;
  // The divider moves 40 pixels: the width goes from 110 to 150 and the next column from 130 to
  // 170.
  ui.drag(grid->headerWnd(), POINT{item.right - 1, y}, POINT{item.right + 39, y});
  ui.runUntilIdle();
  EXPECT_EQ(grid->get_fldattr(0)->width, 150);
  EXPECT_EQ(grid->get_fldX(1), 170);
  // item still holds the rectangle from before the first drag, so right + 39 is where the divider
  // stands now. Dropping it 3 pixels from the column's left edge asks for less than a row's
  // height, which is the least width.
  ui.drag(grid->headerWnd(), POINT{item.right + 39, y}, POINT{item.left + 3, y});
  ui.runUntilIdle();
  EXPECT_EQ(grid->get_fldattr(0)->width, grid->rowHeight());
}

TEST_F(CellGrid, ListAndColourCellsOpenAndOfferTheChoice) {
  make();
  clickCell(2, 1);
  ASSERT_TRUE(grid->cellButton()->isVisible());
  pressKey(VK_SPACE);
  ASSERT_NE(grid->dropList(), nullptr);
  EXPECT_TRUE(grid->dropList()->isDropped());
  EXPECT_EQ(grid->dropList()->count(), 3);
  pressKey(VK_DOWN);
  pressKey(VK_RETURN);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, CELLKIND_LIST);
  // The owner's record is compared with whatever the list has selected, so the test does not
  // depend on which entry Down reaches.
  EXPECT_EQ(rows[1][2], str(grid->dropList()->textOf(grid->dropList()->curSel())));
  // The focus must come back from the closed list to the cell, or the keys that follow would not
  // reach the grid.
  EXPECT_EQ(GetFocus(), grid->currentEditor()->wnd());

  pressKey(VK_RIGHT);
  keyWith(VK_DOWN, {VK_MENU});
  ASSERT_NE(grid->colorList(), nullptr);
  pressKey(VK_DOWN);
  pressKey(VK_RETURN);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].kind, CELLKIND_COLOR);
  EXPECT_EQ(colours[1], changes[1].colour);
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_colours.png")));
}

TEST_F(CellGrid, TheCurrentCellShowsWhetherTheGridHasTheFocus) {
  make();
  POINT p = at(0, 0);
  RECT cell;
  grid->get_cellrect(&cell, 0, 0);
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_focused.png")));
  int teal = 0;
  // Counts along the middle line of the cell, where the text breaks up the teal; a few pixels are
  // therefore enough.
  for (int x = cell.left; x < cell.right; ++x) teal += ui.pixel(gw(), x, p.y) == kTeal;
  EXPECT_GT(teal, 5);  // the text on teal
  SetFocus(owner);
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_unfocused.png")));
  teal = 0;
  for (int x = cell.left; x < cell.right; ++x) teal += ui.pixel(gw(), x, p.y) == kTeal;
  EXPECT_EQ(teal, 0);
  EXPECT_EQ(ui.pixel(gw(), cell.left, p.y), RGB(0, 0, 0));  // the frame
}

TEST_F(CellGrid, TheCellMenuOfTheAppendRowGreysItsRowItems) {
  make();
  keyWith(VK_END, {VK_CONTROL});
  pressKey(VK_DOWN);
  ASSERT_EQ(grid->GetRow(), 4);
  // The answer is set before the click because the menu opens while the click is handled; 0
  // chooses nothing.
  ui.answerMenus({0});
  POINT p = at(0, 4);
  ui.click(gw(), p.x, p.y, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  ASSERT_EQ(ui.menusOpened().size(), 1u);
  HMENU menu = ui.menusOpened()[0];
  EXPECT_EQ(GetMenuState(menu, CELLCMD_INSERTROW, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, CELLCMD_DELETEROWS, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));

  // On a real row: insert a row through the menu.
  pressKey(VK_UP);
  ui.answerMenus({CELLCMD_INSERTROW});
  p = at(0, 3);
  ui.click(gw(), p.x, p.y, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(rows.size(), 5u);
  // The new row goes in before the clicked one, so the blank takes index 3 and the old row 3 moves
  // to 4.
  EXPECT_EQ(rows[3][0], "");
  EXPECT_EQ(rows[4][0], "Choi");
}

TEST_F(CellGrid, TheWheelScrollsOneRowAndTheScrollBarFollows) {
  for (int i = 0; i < 40; ++i) {
    rows.push_back({"N" + std::to_string(i), std::to_string(i), "친구"});
    colours.push_back(RGB(0, 0, 0));
  }
  make();
  // -360 is three wheel notches of 120, and still only one row is scrolled.
  SendMessageA(gw(), WM_MOUSEWHEEL, MAKEWPARAM(0, -360), 0);
  ui.runUntilIdle();
  EXPECT_EQ(grid->topRow(), 1);
  SendMessageA(gw(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  ui.runUntilIdle();
  EXPECT_EQ(grid->topRow(), 0);
  keyWith(VK_END, {VK_CONTROL});
  // 4 + 40 records make 44, so the last index is 43.
  EXPECT_EQ(grid->GetRow(), 43);
  EXPECT_GT(grid->topRow(), 30);
  RECT r;
  grid->get_cellrect(&r, 0, 43);
  RECT client;
  GetClientRect(gw(), &client);
  // The last row must be wholly in view, not just begun at the lower edge.
  EXPECT_LE(r.bottom, client.bottom);
  ASSERT_TRUE(ui.writePng(top, png("cell_grid_scrolled.png")));
}

}  // namespace

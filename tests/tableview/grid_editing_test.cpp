// Editing in the grid as a person does: typing into a cell and moving on
// writes the record, Esc forgets what was typed, a refused value is said
// once and kept for correction, the new row appends, and the keys that
// delete, clear, copy and repeat values.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/keys.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

class GridEditing : public gridtest::GridAlone {
 protected:
  void TearDown() override {
    // The process clipboard keeps what a case put on it.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    GridAlone::TearDown();
  }
  // The stored text of a field of a record, read from the file.
  std::string stored(long r, int field) {
    std::vector<char> buffer(static_cast<size_t>(table.recSize()) + 1);
    if (!table.records().recRead(buffer.data(), r)) return "<unreadable>";
    return formtest::text(table.values().fldValueStrFormatted(buffer.data(), field, 0));
  }
  uint8_t flagByte(long r) {
    std::vector<char> buffer(static_cast<size_t>(table.recSize()) + 1);
    table.records().recRead(buffer.data(), r);
    return static_cast<uint8_t>(buffer[0]);
  }
  std::string editorText() {
    return formtest::text(grid->cellEdit.cellEditor()->text());
  }
  static std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<closed>";
    HGLOBAL block(GetClipboardData(CF_TEXT));
    if (const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
      text = bytes;
      GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
  }
  bool noted(int code) const {
    for (int n : notes)
      if (n == code) return true;
    return false;
  }
};

TEST_F(GridEditing, TypedTextIsWrittenWhenTheCursorLeavesTheRecord) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  ASSERT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  // The parked editor takes the first letter and opens over the cell.
  type("Choi");
  EXPECT_EQ(editorText(), "Choi");
  EXPECT_EQ(grid->cellEdit.cellEditor()->ready(), 0);
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_editing.png"));
  key(VK_RETURN);
  // Enter took the text into the record and went to the next column; the
  // file still holds the old value until the record is left.
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(stored(0, 0), "Kim");
  type("35");
  key(VK_DOWN);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(stored(0, 0), "Choi");
  EXPECT_EQ(stored(0, 1), "35");
  EXPECT_EQ(grid->recStatus(), REC_IDLE);
  EXPECT_TRUE(noted(NOTI_FLDCHANGED));
  EXPECT_TRUE(noted(NOTI_BEFOREUPDATE));
  EXPECT_TRUE(noted(NOTI_UPDATED));
}

TEST_F(GridEditing, TheCurrentCellShowsWhetherTheGridHasTheKeys) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_focused.png"));
  {
    // The picture holds the pixels of the screen as they are: the current
    // cell's light text on black, not black on white.
    cairo_surface_t* read = cairo_image_surface_create_from_png((std::string(QO_TEST_BINARY_DIR) + "/grid_focused.png").c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(read);
    int stride = cairo_image_surface_get_stride(read);
    RECT frameAt{};
    GetWindowRect(frameWindow, &frameAt);
    RECT text{};
    grid->painter.editRect(&text, 0, 0);
    int differing = 0, light = 0;
    for (int y = text.top; y < text.bottom; ++y)
      for (int x = text.left; x < text.left + 30; ++x) {
        POINT at{x, y};
        ClientToScreen(grid->wnd(), &at);
        uint32_t written = reinterpret_cast<const uint32_t*>(data + (at.y - frameAt.top) * stride)[at.x - frameAt.left];
        COLORREF shown = ui.pixel(grid->wnd(), x, y);
        COLORREF inPicture = RGB((written >> 16) & 0xFF, (written >> 8) & 0xFF, written & 0xFF);
        differing += inPicture != shown;
        light += inPicture == RGB(255, 255, 255);
      }
    cairo_surface_destroy(read);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(light, 10);  // the strokes of "Kim"
  }
  SetFocus(top);
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_unfocused.png"));
  // The parked editor stands on the current cell; without the focus it
  // has no caret there.
  RECT cell{};
  grid->painter.editRect(&cell, 0, 0);
  RECT placed{};
  GetWindowRect(grid->cellEdit.cellEditor()->wnd(), &placed);
  POINT origin{cell.left, cell.top};
  ClientToScreen(grid->wnd(), &origin);
  EXPECT_EQ(placed.top, origin.y);
  EXPECT_NE(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  // The current cell is drawn inverted whether or not the grid has the
  // keys; the caret of the parked editor is what shows the focus.
  EXPECT_EQ(ui.pixel(grid->wnd(), cell.left + 60, grid->painter.rowTop(0) + grid->layout()->rowCy / 2), RGB(0, 0, 0));
  // The parked editor shows the cell's black, not a white bar of its own.
  EXPECT_EQ(placed.right - placed.left, 2);
  EXPECT_EQ(qotest::pixelsUnderEditorNot(ui, grid, RGB(0, 0, 0)), 0);
}

// The parked editor is a black bar where the current cell's text begins:
// the cells it stood in show their own white again once it moves on.
TEST_F(GridEditing, TheCaretBarLeavesNoMarkInTheCellsItLeft) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  std::vector<RECT> stood;
  for (int k : {0, VK_RIGHT, VK_RIGHT, VK_DOWN}) {
    if (k) press(k);
    RECT bar{};
    GetWindowRect(grid->cellEdit.cellEditor()->wnd(), &bar);
    MapWindowPoints(HWND(), grid->wnd(), reinterpret_cast<POINT*>(&bar), 2);
    ASSERT_EQ(bar.right - bar.left, 2);
    stood.push_back(bar);
  }
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_caret_left.png"));
  for (size_t i = 0; i + 1 < stood.size(); ++i) {
    int dark = 0;
    for (int y = stood[i].top; y < stood[i].bottom; ++y)
      for (int x = stood[i].left; x < stood[i].right; ++x) dark += ui.pixel(grid->wnd(), x, y) == RGB(0, 0, 0);
    EXPECT_EQ(dark, 0) << "cell " << i;
  }
}

TEST_F(GridEditing, EscapeForgetsTheTypedTextAndNothingIsWritten) {
  ASSERT_NE(open(), nullptr) << message();
  // A click opens the cell with its text, the caret where it was clicked.
  clickCell(1, 0);
  EXPECT_EQ(editorText(), "Lee");
  EXPECT_EQ(grid->cellEdit.cellEditor()->ready(), 0);
  key(VK_HOME);
  type("Xyz");
  EXPECT_EQ(editorText(), "XyzLee");
  key(VK_ESCAPE);
  EXPECT_EQ(editorText(), "");
  EXPECT_EQ(grid->cellEdit.cellEditor()->ready(), 1);
  key(VK_DOWN);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(stored(1, 0), "Lee");
  EXPECT_FALSE(noted(NOTI_UPDATED));
}

TEST_F(GridEditing, ARefusedValueIsSaidOnceAndKeptForCorrection) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key(VK_RIGHT);
  // A letter cannot start a number: nothing opens.
  type("x");
  EXPECT_EQ(editorText(), "");
  EXPECT_EQ(grid->cellEdit.cellEditor()->ready(), 1);
  type("12x");
  key(VK_DOWN);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(current(), 0) << "the cursor stays on the refused record";
  EXPECT_EQ(editorText(), "12x");
  EXPECT_EQ(stored(0, 1), "31");
  // Corrected, the move goes on and the value is written.
  key(VK_BACK);
  key(VK_DOWN);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(stored(0, 1), "12");
  EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(GridEditing, ARecordAnotherUserHoldsIsNotEdited) {
  ASSERT_NE(open(), nullptr) << message();
  cTable other;
  ASSERT_TRUE(other.open(tablePath().c_str())) << message();
  ASSERT_TRUE(other.records().recLock(0)) << message();
  grid->setFocus();
  ui.runUntilIdle();
  type("Han");
  EXPECT_EQ(boxes.shown().size(), 1u) << "the refusal is said once";
  EXPECT_EQ(editorText(), "");
  EXPECT_EQ(grid->recStatus(), REC_OCCUPIED);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_record_occupied.png"));
  key(VK_DOWN);
  EXPECT_EQ(stored(0, 0), "Kim");
  other.records().recUnlock(0);
}

TEST_F(GridEditing, TheNewRowAppendsWhatIsTypedIntoIt) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key(VK_END, {VK_CONTROL});
  key(VK_DOWN);
  EXPECT_EQ(current(), 3);
  type("Jung");
  key(VK_TAB);
  type("50");
  key(VK_UP);
  EXPECT_EQ(grid->entries(), 4);
  EXPECT_EQ(stored(3, 0), "Jung");
  EXPECT_EQ(stored(3, 1), "50");
  EXPECT_TRUE(noted(NOTI_BEFOREAPPEND));
  EXPECT_TRUE(noted(NOTI_APPENDED));
  EXPECT_TRUE(noted(NOTI_ENTRIES));
  // Leaving an untouched new row appends nothing.
  key(VK_END, {VK_CONTROL});
  key(VK_DOWN);
  key(VK_UP);
  EXPECT_EQ(grid->entries(), 4);
}

TEST_F(GridEditing, CtrlDeleteDeletesTheCurrentRecordOrTheMarkedRows) {
  ASSERT_NE(open(), nullptr) << message();
  clickCell(1, 0);
  key(VK_DELETE, {VK_CONTROL});
  EXPECT_TRUE(flagByte(1) & RECFLAG_DELETED);
  EXPECT_FALSE(flagByte(0) & RECFLAG_DELETED);
  EXPECT_TRUE(noted(NOTI_DELETED));
  // Shift+Ctrl+Delete brings it back.
  key(VK_DELETE, {VK_CONTROL, VK_SHIFT});
  EXPECT_FALSE(flagByte(1) & RECFLAG_DELETED);
  // A click in the selector strip marks one row; a Shift-click on another
  // marks the rows between, the first one clicked staying current.
  ui.click(grid->wnd(), 5, grid->painter.rowTop(2) + 4);
  ui.runUntilIdle();
  ASSERT_TRUE(grid->selection.isRecSelected());
  EXPECT_EQ(grid->selection.recSelFirst(), 2);
  EXPECT_EQ(grid->selection.recSelLast(), 2);
  ui.click(grid->wnd(), 5, grid->painter.rowTop(0) + 4);
  ui.keyDown(VK_SHIFT);
  ui.click(grid->wnd(), 5, grid->painter.rowTop(2) + 4);
  ui.keyUp(VK_SHIFT);
  ui.runUntilIdle();
  ASSERT_TRUE(grid->selection.isRecSelected());
  EXPECT_EQ(grid->selection.recSelFirst(), 0);
  EXPECT_EQ(grid->selection.recSelLast(), 2);
  EXPECT_EQ(current(), 0);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_rows_marked.png"));
  key(VK_F7);
  EXPECT_EQ(grid->selection.isRecSelected(), 0);
  for (long r = 0; r < 3; ++r) EXPECT_TRUE(flagByte(r) & RECFLAG_DELETED) << r;
  EXPECT_EQ(current(), 0) << "the first marked row becomes current";
}

// Delete on a row marked in its selector deletes it as Ctrl+Delete does;
// a deleted row's cells are not cleared by it and nothing is left in edit.
TEST_F(GridEditing, DeleteOnAMarkedRowDeletesItAndClearsNoCell) {
  ASSERT_NE(open(), nullptr) << message();
  clickCell(1, 0);
  ui.click(grid->wnd(), 5, grid->painter.rowTop(1) + 4);
  ui.runUntilIdle();
  ASSERT_TRUE(grid->selection.isRecSelected());
  key(VK_DELETE);
  EXPECT_TRUE(flagByte(1) & RECFLAG_DELETED);
  EXPECT_TRUE(noted(NOTI_DELETED));
  // The deleted row marked again (a while later: no double click).
  ui.advance(1000);
  ui.click(grid->wnd(), 5, grid->painter.rowTop(1) + 4);
  ui.runUntilIdle();
  ASSERT_TRUE(grid->selection.isRecSelected());
  key(VK_DELETE);
  EXPECT_TRUE(flagByte(1) & RECFLAG_DELETED);
  EXPECT_EQ(stored(1, 0), "Lee");
  EXPECT_EQ(grid->recStatus(), REC_IDLE);
  EXPECT_FALSE(recflagHas(grid->recordBuffer(), RECFLAG_CHANGED));
}

TEST_F(GridEditing, DocumentMessagesMarkRowsMoveToAFieldAndDeleteAll) {
  ASSERT_NE(open(), nullptr) << message();
  SendMessageA(grid->wnd(), DOC_MOVERECORD, 0, 1);
  // All rows marked without moving the cursor; released, the first is
  // current.
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_CHECKALL, 0, 0), 1);
  EXPECT_EQ(grid->selection.recSelFirst(), 0);
  EXPECT_EQ(grid->selection.recSelLast(), 2);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_UNCHECKALL, 0, 0), 1);
  EXPECT_FALSE(grid->selection.isRecSelected());
  EXPECT_EQ(current(), 0);
  SendMessageA(grid->wnd(), DOC_MOVERECORD, 0, 2);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_CHECKROW, 0, 0), 1);
  EXPECT_EQ(grid->selection.recSelFirst(), 2);
  EXPECT_EQ(grid->selection.recSelLast(), 2);
  // A field's column becomes current; a hidden one is refused.
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_MOVEFLD, 2, 0), 1);
  EXPECT_EQ(grid->currentColumn(), 2);
  grid->layout()->Show(3, 0);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_MOVEFLD, 3, 0), 0);
  // A drop of columns is taken only from the grid's own drag.
  DROPINFO drop;
  drop.source = grid->wnd();
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_DROPQUERY, DROP_GRID_COLUMNS, reinterpret_cast<LPARAM>(&drop)), 1);
  drop.source = top;
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_DROPQUERY, DROP_GRID_COLUMNS, reinterpret_cast<LPARAM>(&drop)), 0);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_DROPQUERY, DROP_GRID_COLUMNS, 0), 0);
  // Without the designer module adding records does nothing.
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_ADDRECORDS, 0, 0), 0);
  EXPECT_EQ(grid->entries(), 3);
  // Every record deleted, then brought back.
  SendMessageA(grid->wnd(), DOC_DELETEALL, 1, 0);
  for (long r = 0; r < 3; ++r) EXPECT_TRUE(flagByte(r) & RECFLAG_DELETED) << r;
  SendMessageA(grid->wnd(), DOC_DELETEALL, 0, 0);
  for (long r = 0; r < 3; ++r) EXPECT_FALSE(flagByte(r) & RECFLAG_DELETED) << r;
}

TEST_F(GridEditing, KeysCopyClearAndRepeatCellValues) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key(VK_DOWN);
  // Ctrl+C copies the one cell.
  key('C', {VK_CONTROL});
  EXPECT_EQ(clipboardText(), "Lee");
  // F5 brings the value of the record above.
  key(VK_F5);
  EXPECT_EQ(editorText(), "Kim");
  key(VK_ESCAPE);
  // Insert opens the cell with its own text; Shift+Home chooses it and the
  // editor's copy puts the chosen part on the clipboard.
  key(VK_INSERT);
  EXPECT_EQ(editorText(), "Lee");
  key(VK_LEFT, {VK_SHIFT});
  SendMessageA(grid->wnd(), WM_COMMAND, 26, 0);
  EXPECT_EQ(clipboardText(), "e");
  key(VK_ESCAPE);
  // Delete empties a cell; the empty text is written when the record is
  // left.
  key(VK_DELETE);
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  key(VK_DOWN);
  EXPECT_EQ(stored(1, 0), "");
}

TEST_F(GridEditing, CopyTakesTheCellsShownTextAndAnEmptyCellLeavesTheClipboard) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key(VK_DOWN);
  key(VK_RIGHT);
  ASSERT_EQ(grid->currentColumn(), 1);
  key('C', {VK_CONTROL});
  EXPECT_EQ(clipboardText(), "42");
  // The birthday of the same record is empty: the number stays.
  key(VK_RIGHT);
  ASSERT_EQ(grid->currentColumn(), 2);
  key('C', {VK_CONTROL});
  EXPECT_EQ(clipboardText(), "42");
}

}  // namespace

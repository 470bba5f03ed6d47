// A table opened alone in a document frame shows its rows in the grid view:
// the record count and current record in the frame, the current record
// moved by keys, mouse and document messages, the read-only switches, and
// the refusals of a request the grid cannot show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/window/keys.h"
#include "platform/window/scroll_bars.h"
#include "shell/doc_functions.h"
#include "storage/sorting/record_search.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/grid_frame.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

using gridtest::GridAlone;

TEST_F(GridAlone, ATableOpenedAloneShowsItsRowsAndCount) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_EQ(grid->viewType(), VIEW_TABLE);
  EXPECT_EQ(grid->entries(), 3);
  EXPECT_EQ(box(FRAME_ENTRY), "3");
  EXPECT_EQ(box(FRAME_RECNO), "1");
  EXPECT_NE(frameGet(frameWindow)->control(FRAME_NEW), nullptr);
  EXPECT_EQ(send(DOC_TABLE), reinterpret_cast<LRESULT>(&table));
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_alone.png"));
  // The header of field names, then one row per record: the text of
  // record 1 ("Lee") is drawn in black in the NAME column of row 1.
  cFid* layout = grid->layout();
  int y = grid->painter.rowTop(1) + layout->rowCy / 2;
  int inked = 0;
  for (int x = 17 + 4; x < 17 + layout->cx(0) - 4; ++x) inked += ui.pixel(grid->wnd(), x, y) == RGB(0, 0, 0);
  EXPECT_GT(inked, 3);
  // The new row after the last record, then the workspace colour.
  int below = grid->painter.rowTop(4) + 2;
  EXPECT_EQ(ui.pixel(grid->wnd(), 60, below), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(GridAlone, KeysAndTheMouseMoveTheCurrentRecordAndColumn) {
  ASSERT_NE(open(), nullptr) << message();
  press(VK_DOWN);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(box(FRAME_RECNO), "2");
  press(VK_RIGHT);
  EXPECT_EQ(grid->currentColumn(), 1);
  press(VK_END);
  EXPECT_EQ(grid->currentColumn(), 4);
  // Right on the last column goes on to the next record's first column.
  press(VK_RIGHT);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(grid->currentColumn(), 0);
  press(VK_END, {VK_CONTROL});
  EXPECT_EQ(current(), 2);
  // Down from the last record reaches the new row; Up comes back.
  press(VK_DOWN);
  EXPECT_EQ(current(), 3);
  press(VK_UP);
  EXPECT_EQ(current(), 2);
  press(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(current(), 0);
  // A click on a cell makes it current.
  cFid* layout = grid->layout();
  ui.click(grid->wnd(), 17 + layout->x(2) + 5, grid->painter.rowTop(2) + 3);
  ui.runUntilIdle();
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(grid->currentColumn(), 2);
  EXPECT_EQ(send(DOC_CURFLD), 2);
}

TEST_F(GridAlone, MovingToARecordClampsToTheRowsThereAre) {
  ASSERT_NE(open(), nullptr) << message();
  struct Case {
    long target;
    long expected;
  } cases[] = {{2, 2}, {-3, 0}, {99, 3}, {1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(send(DOC_MOVERECORD, 0, c.target), 1) << c.target;
    EXPECT_EQ(current(), c.expected) << c.target;
    EXPECT_EQ(send(DOC_CURRNO), c.expected);
  }
  // The navigator's buttons go through the same message.
  ui.click(frameGet(frameWindow)->control(FRAME_LAST), 5, 5);
  ui.runUntilIdle();
  EXPECT_EQ(current(), 2);
}

TEST_F(GridAlone, ManyRowsScrollWithTheCurrentRecord) {
  std::vector<formtest::Person> many;
  for (int i = 0; i < 60; ++i) many.push_back({"P" + std::to_string(i), i});
  ASSERT_NE(open(many), nullptr) << message();
  EXPECT_NE(frameGet(frameWindow)->control(FRAME_VSCROLL), nullptr);
  press(VK_END, {VK_CONTROL});
  EXPECT_EQ(current(), 59);
  // The last record is the last fully visible row.
  RECT client{};
  GetClientRect(grid->wnd(), &client);
  EXPECT_LE(grid->painter.rowTop(59) + grid->layout()->rowCy, client.bottom);
  EXPECT_GT(grid->painter.rowTop(59) + 2 * grid->layout()->rowCy, client.bottom);
  EXPECT_EQ(frameGet(frameWindow)->scrollPos(FRAME_VSCROLL), grid->topRow());
  press(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(grid->topRow(), 0);
  // The wheel scrolls one row whatever its size; the current record stays.
  SendMessageA(grid->wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
  EXPECT_EQ(grid->topRow(), 1);
  EXPECT_EQ(current(), 0);
  press(VK_NEXT);
  EXPECT_GT(current(), 5);
}

TEST_F(GridAlone, TheHorizontalBarCountsShownColumnsOnly) {
  ASSERT_NE(open(), nullptr) << message();
  MoveWindow(frameWindow, 0, 0, 200, 300, TRUE);
  ui.runUntilIdle();
  cFid* layout = grid->layout();
  layout->Show(1, 0);
  layout->Show(2, 0);
  cFrame* frame = frameGet(frameWindow);
  ASSERT_NE(frame->control(FRAME_HSCROLL), nullptr);
  // Shown are NAME, MEMO and PHOTO: position 2 is PHOTO.
  frame->setScrollPos(FRAME_HSCROLL, 2, 0);
  send(WM_HSCROLL, SB_THUMBPOSITION);
  EXPECT_EQ(layout->left(), 4);
  send(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(layout->left(), 3);
  EXPECT_EQ(frame->scrollPos(FRAME_HSCROLL), 1);
  // The current column comes into view when the cursor moves to it.
  press(VK_RIGHT);
  EXPECT_EQ(grid->currentColumn(), 3);
  press(VK_LEFT);
  EXPECT_EQ(grid->currentColumn(), 0);
  EXPECT_EQ(layout->left(), 0);
}

TEST_F(GridAlone, AnEmptyTableWithoutTheNewRowHasNowhereToMove) {
  ASSERT_NE(open({}), nullptr) << message();
  grid->SetNoAppendEx(1);
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(grid->moves.setCurrentRno(0), 0);
  press(VK_DOWN);
  press(VK_NEXT);
  EXPECT_EQ(current(), 0);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_empty.png"));
  // Only the header: the workspace colour right below it.
  EXPECT_EQ(ui.pixel(grid->wnd(), 60, grid->layout()->headerCy + 3), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(GridAlone, AReadOnlyGridRefusesChangesAndShowsNoNewRow) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_EQ(send(DOC_QUERYAVAIL, 10), 1);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 13), 1);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 12), 3);

  grid->SetNoModifyEx(1);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 13), 0);
  // A value set into the record is dropped when the record is committed.
  int age = 77;
  EXPECT_EQ(send(DOC_SETFLDVALUE, 1, reinterpret_cast<LPARAM>(&age)), 1);
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  EXPECT_EQ(send(DOC_SAVECURREC), 1);
  EXPECT_EQ(grid->recStatus(), REC_IDLE);
  EXPECT_EQ(stored(0, 1), "31");

  grid->SetNoAppendEx(1);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 10), 0);
  EXPECT_EQ(frameGet(frameWindow)->control(FRAME_NEW), nullptr);
  EXPECT_EQ(send(DOC_MOVERECORD, 0, 3), 1);
  EXPECT_EQ(current(), 0) << "no new row to move to";
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_read_only.png"));

  grid->SetNoModifyEx(0);
  grid->SetNoAppendEx(0);
  grid->setReferable(0);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 10), 0);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 13), 0);
  grid->setReferable(1);
  // Writable again: the value is written on leaving the record.
  EXPECT_EQ(send(DOC_SETFLDVALUE, 1, reinterpret_cast<LPARAM>(&age)), 1);
  EXPECT_EQ(send(DOC_MOVERECORD, 0, 1), 1);
  EXPECT_EQ(stored(0, 1), "77");
}

TEST_F(GridAlone, FindMovesToTheRecordFoundAndAMissLeavesTheMessage) {
  ASSERT_NE(open(), nullptr) << message();
  cFindRequest find;
  find.text = "Park";
  find.field = "NAME";
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 1);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(grid->currentColumn(), 0);
  // The current column's field when the request asks for it.
  press(VK_RIGHT);
  find.text = "31";
  find.word = 1;
  find.flags = FIND_FROM_END;
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 1);
  EXPECT_EQ(current(), 0);
  find.text = "99";
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 0);
  EXPECT_EQ(message(), kMsgNoSuchData);
  EXPECT_EQ(current(), 0);
  // Nothing selected: nothing to release.
  EXPECT_EQ(grid->unselect(0), 0);
  EXPECT_EQ(message(), kMsgCollected);
}

// Every shown column, cell by cell from the cell after the current one,
// compared with the text the cell shows.
TEST_F(GridAlone, FindInEveryShownColumnGoesCellByCellFromTheCurrentCell) {
  ASSERT_NE(open(), nullptr) << message();  // Kim 31, Lee 42, Park 27
  struct Case {
    long record;
    int column;
    uint16_t flags;
    const char* text;
    long foundRecord;  // -1: nothing more
    int foundColumn;
  } cases[] = {
      {0, 0, FIND_FROM_DIALOG, "2", 1, 1},
      {1, 1, FIND_FROM_DIALOG, "2", 2, 1},
      {2, 1, FIND_FROM_DIALOG, "2", -1, 0},
      {2, 1, FIND_FROM_DIALOG | FIND_FROM_END, "2", 1, 1},
      {2, 1, FIND_FROM_DIALOG | FIND_BACKWARD, "2", 1, 1},
      {1, 1, FIND_FROM_DIALOG | FIND_BACKWARD | FIND_FROM_END, "k", 2, 0},
      {0, 0, FIND_FROM_DIALOG | FIND_BACKWARD, "k", -1, 0},
      {0, 1, FIND_FROM_DIALOG | FIND_BEGINNING, "4", 1, 1},
      {0, 1, FIND_FROM_DIALOG | FIND_BEGINNING, "2", 2, 1},  // not "42"
      {0, 0, FIND_FROM_DIALOG | FIND_BEGINNING | FIND_WHOLE, "park", 2, 0},
      {0, 0, FIND_FROM_DIALOG | FIND_BEGINNING | FIND_WHOLE | FIND_WITH_CASE, "park", -1, 0},
      {0, 0, FIND_FROM_DIALOG | FIND_BEGINNING | FIND_WHOLE, "par", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.flags) + " from " + std::to_string(c.record));
    ASSERT_EQ(send(DOC_MOVERECORD, 0, c.record), 1);
    grid->moves.move_CurFid(c.column);
    cFindRequest find;
    find.text = c.text;
    find.flags = c.flags;
    LRESULT found = send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find));
    if (c.foundRecord < 0) {
      EXPECT_EQ(found, 0);
      EXPECT_EQ(message(), kMsgNoMoreFound);
      EXPECT_EQ(current(), c.record);
      continue;
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(current(), c.foundRecord);
    EXPECT_EQ(grid->currentColumn(), c.foundColumn);
  }
  // A hidden column is passed over; an empty text is refused.
  grid->layout()->Show(1, 0);
  ASSERT_EQ(send(DOC_MOVERECORD, 0, 0), 1);
  cFindRequest find;
  find.text = "42";
  find.flags = FIND_FROM_DIALOG | FIND_FROM_END;
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 0);
  EXPECT_EQ(message(), kMsgNoMoreFound);
  find.text = "";
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 0);
  EXPECT_EQ(message(), kMsgNoFindString);
}

TEST_F(GridAlone, ClosingKeepsTheLayoutAsTheTablesDefaultAndOpeningTakesItBack) {
  ASSERT_NE(open(), nullptr) << message();
  grid->layout()->setCx(1, 40);
  grid->layout()->Show(3, 0);
  EXPECT_EQ(send(DOC_QUERYCLOSE), 1);
  ASSERT_NE(openView(), nullptr) << message();
  EXPECT_EQ(grid->layout()->cx(1), 40);
  EXPECT_FALSE(grid->layout()->isVisible(3));
  // A form hands its own layout: the table's default stays as it is.
  ASSERT_NE(openView("19;17;NAME;50;1;"), nullptr) << message();
  EXPECT_FALSE(grid->layout()->isVisible(1));
  EXPECT_EQ(send(DOC_QUERYCLOSE), 1);
  cFid* stored = ciLoad(&table, nullptr);
  ASSERT_NE(stored, nullptr) << message();
  EXPECT_EQ(stored->cx(1), 40);
  EXPECT_TRUE(stored->isVisible(1));
  deleteFid(stored);
}

TEST(GridCellText, ANumberTooWideShowsOneSignificantDigitInExponentForm) {
  struct Case {
    double value;
    const char* shown;
  } cases[] = {{123456, "1e+005"}, {123456789, "1e+008"}, {-0.00012, "-1e-004"}, {9.6e12, "1e+013"}, {0, "0e+000"}};
  for (const Case& c : cases) EXPECT_EQ(cellExponentText(c.value), c.shown) << c.value;
}

TEST_F(GridAlone, ARequestWithoutATableOrForAQueryOpensNoGrid) {
  makePeople(table);
  registerFrameProc();
  HWND frame = CreateWindowExA(0, "qoVIEWFRAME", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, top, HMENU(1), nullptr,
                               nullptr);
  cOpen request;
  request.kind = DOCKIND_TABLE;
  request.parent = top;
  EXPECT_EQ(createTableView(frame, 1, &request), nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgNoTableInfo);

  request.kind = DOCKIND_QUERY;
  request.table = &table;
  request.name = "NOQUERY.YQ";
  EXPECT_EQ(createTableView(frame, 1, &request), nullptr);
  EXPECT_NE(message(), "") << "a query document that is not there";
  EXPECT_EQ(boxes.shown().size(), 1u) << "a query's failure is left to its caller";
  DestroyWindow(frame);
}

}  // namespace

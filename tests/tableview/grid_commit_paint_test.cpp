// What a committed cell edit costs the screen: a value typed into a cell
// and Down (the record written, the cursor on the next row) paints the grid
// once, whether the rows stay or move up by one, and the cell editor once
// where it then stands (not where it is parked on the way), leaves the
// lookup button of a grid without lookup cells where it waits, scrolls
// only when the new row was out of sight, and leaves the same picture as a
// grid painted anew from its records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tableview/grid_editor.h"
#include "tableview/table_view.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/screen_pictures.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

std::vector<formtest::Person> manyPeople(int count) {
  std::vector<formtest::Person> rows;
  for (int i = 0; i < count; ++i) rows.push_back({"P" + std::to_string(i), 20 + i % 50});
  return rows;
}

class GridCommitPaint : public gridtest::GridAlone {
 protected:
  // The picture of the frame written to a PNG under the test binary's
  // folder, read back as pixels.
  std::vector<uint32_t> picture(const std::string& name) {
    std::string path = std::string(QO_TEST_BINARY_DIR) + "/" + name + ".png";
    if (!ui.writePng(frameWindow, path)) return {};
    int width = 0, height = 0;
    return qotest::pngPixels(path, &width, &height);
  }
  // Types a value into the age cell of the current row and presses Down,
  // counting the paints of the grid and of its cell editor, the moves of
  // its lookup button and the grid's scrolls in between.
  void commitAndMoveDown(const char* value) {
    qotest::MessageLog log, editorLog, buttonLog;
    qotest::ControlSpy spy(log, grid->wnd(), {WM_PAINT});
    qotest::ControlSpy editorSpy(editorLog, grid->cellEdit.cellEditor()->wnd(), {WM_PAINT});
    qotest::ControlSpy buttonSpy(buttonLog, grid->cellEdit.lookupButton()->wnd(), {WM_WINDOWPOSCHANGING});
    long topBefore = grid->topRow();
    type(value);
    log.entries.clear();
    editorLog.entries.clear();
    buttonLog.entries.clear();
    key(VK_DOWN);
    paints = static_cast<int>(log.entries.size());
    editorPaints = static_cast<int>(editorLog.entries.size());
    buttonMoves = static_cast<int>(buttonLog.entries.size());
    scrolled = grid->topRow() - topBefore;
  }
  // The last row whole in the grid's window while the first row is at the top.
  long lastRowInSight() {
    RECT client{};
    GetClientRect(grid->wnd(), &client);
    long r = 0;
    while (grid->painter.rowTop(r + 1) + grid->layout()->rowCy <= client.bottom) ++r;
    return r;
  }
  // Whether the grid's picture as it stands, written under `name`, is the
  // picture of the grid painted anew from its records.
  bool asPaintedAnew(const std::string& name) {
    std::vector<uint32_t> now = picture(name);
    InvalidateRect(grid->wnd(), nullptr, TRUE);
    ui.runUntilIdle();
    std::vector<uint32_t> anew = picture(name + "_anew");
    return !now.empty() && now == anew;
  }
  std::string stored(long r) {
    std::vector<char> buffer(static_cast<size_t>(table.recSize()) + 1);
    if (!table.records().recRead(buffer.data(), r)) return "<unreadable>";
    return formtest::text(table.values().fldValueStrFormatted(buffer.data(), 1, 0));
  }
  int paints = -1;
  int editorPaints = -1;
  int buttonMoves = -1;
  long scrolled = -1;
};

struct CommitCase {
  const char* name;
  long row;          // the row edited (its age cell)
  long scrolledBy;   // how far the rows move for the next one to show
};

class GridCommitPaintCases : public GridCommitPaint, public testing::WithParamInterface<CommitCase> {};

TEST_P(GridCommitPaintCases, PaintsOnceAndLeavesTheGridAsPaintedAnew) {
  const CommitCase& c = GetParam();
  ASSERT_TRUE(open(manyPeople(40)));
  ASSERT_GT(lastRowInSight(), 4);
  long row = c.row < 0 ? lastRowInSight() : c.row;
  SendMessageA(grid->wnd(), DOC_MOVERECORD, 0, row);
  ui.runUntilIdle();
  grid->setFocus();
  key(VK_RIGHT);  // the age column
  ASSERT_EQ(grid->currentColumn(), 1);
  commitAndMoveDown("77");
  EXPECT_EQ(stored(row), "77");
  EXPECT_EQ(current(), row + 1);
  EXPECT_EQ(scrolled, c.scrolledBy);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(editorPaints, 1);
  EXPECT_EQ(buttonMoves, 0);
  EXPECT_TRUE(asPaintedAnew(std::string("grid_commit_") + c.name))
      << "the grid after the commit differs from the grid painted anew";
}

INSTANTIATE_TEST_SUITE_P(Rows, GridCommitPaintCases,
                         testing::Values(CommitCase{"in_view", 2, 0}, CommitCase{"at_bottom", -1, 1}),
                         [](const testing::TestParamInfo<CommitCase>& info) { return info.param.name; });

// Esc with nothing typed takes nothing back: the block cursor stays where
// it stands, its editor is not parked away and brought back, and nothing
// is left for the grid to paint again.
TEST_F(GridCommitPaint, EscWithNothingTypedLeavesTheGridAsItStands) {
  ASSERT_TRUE(open(manyPeople(40)));
  SendMessageA(grid->wnd(), DOC_MOVERECORD, 0, lastRowInSight());
  ui.runUntilIdle();
  grid->setFocus();
  key(VK_RIGHT);
  commitAndMoveDown("77");
  ASSERT_EQ(scrolled, 1);
  ASSERT_TRUE(IsWindow(grid->wnd()));
  std::vector<uint32_t> before = picture("grid_escape_before");
  qotest::MessageLog log, editorLog;
  qotest::ControlSpy spy(log, grid->wnd(), {WM_PAINT});
  qotest::ControlSpy editorSpy(editorLog, grid->cellEdit.cellEditor()->wnd(), {WM_WINDOWPOSCHANGING});
  key(VK_ESCAPE);
  ASSERT_TRUE(IsWindow(grid->wnd())) << "Esc closed the grid";
  EXPECT_EQ(log.entries.size(), 0u) << "the grid was painted again";
  EXPECT_EQ(editorLog.entries.size(), 0u) << "the editor was moved";
  EXPECT_TRUE(picture("grid_escape_after") == before);
  EXPECT_TRUE(asPaintedAnew("grid_escape")) << "the grid after Esc differs from the grid painted anew";
}

// A record written where it stands leaves the cells the write did not
// change as they are: the value typed and the selector wait for the paint,
// the rest of the row does not.
TEST_F(GridCommitPaint, AWriteLeavesTheCellsItDidNotChange) {
  ASSERT_TRUE(open(manyPeople(10)));
  SendMessageA(grid->wnd(), DOC_MOVERECORD, 0, 3);
  ui.runUntilIdle();
  grid->setFocus();
  key(VK_RIGHT);
  type("55");
  ui.runUntilIdle();
  ASSERT_EQ(SendMessageA(grid->wnd(), DOC_SAVECURREC, 0, 0), 1);
  HRGN due = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetUpdateRgn(grid->wnd(), due, FALSE), ERROR);
  RECT name{}, age{};
  grid->painter.cellRect(&name, 0, 3);
  grid->painter.cellRect(&age, 1, 3);
  const RECT selector{0, name.top, name.left, name.bottom};
  EXPECT_FALSE(RectInRegion(due, &name)) << "the name cell, which the write did not change, is painted again";
  EXPECT_TRUE(RectInRegion(due, &age));
  EXPECT_TRUE(RectInRegion(due, &selector));
  DeleteObject(due);
  ui.runUntilIdle();
  EXPECT_EQ(stored(3), "55");
  EXPECT_TRUE(asPaintedAnew("grid_written_cells")) << "the grid after the write differs from the grid painted anew";
}

// The pencil the first key puts in the row's selector gives way to the
// arrow when the row is saved where it stands, also when Esc took the
// typing back and nothing is written, and to a plain button when the
// cursor goes up to a row in sight: the selector waits for a paint, which
// must come and draw it as the row then stands.
struct WrittenCase {
  const char* name;
  bool escape;  // Esc takes the typing back first
  bool up;      // Up to the row above; otherwise saved where it stands
};

class GridSelectorAfterWriting : public GridCommitPaint, public testing::WithParamInterface<WrittenCase> {};

TEST_P(GridSelectorAfterWriting, ShowsAsPaintedAnew) {
  const WrittenCase& c = GetParam();
  ASSERT_TRUE(open(manyPeople(10)));
  SendMessageA(grid->wnd(), DOC_MOVERECORD, 0, 3);
  ui.runUntilIdle();
  grid->setFocus();
  key(VK_RIGHT);
  std::vector<uint32_t> before = picture(std::string("grid_selector_") + c.name + "_before");
  type("55");
  ASSERT_EQ(grid->recStatus(), REC_WRITING);
  std::vector<uint32_t> writing = picture(std::string("grid_selector_") + c.name + "_writing");
  EXPECT_FALSE(writing == before) << "the pencil did not show";
  if (c.escape) key(VK_ESCAPE);
  ASSERT_EQ(grid->recStatus(), REC_WRITING);
  if (c.up)
    key(VK_UP);
  else
    SendMessageA(grid->wnd(), DOC_SAVECURREC, 0, 0);
  ui.runUntilIdle();
  ASSERT_EQ(grid->recStatus(), REC_IDLE);
  EXPECT_EQ(stored(3), c.escape ? "23" : "55");
  EXPECT_EQ(current(), c.up ? 2 : 3);
  EXPECT_TRUE(asPaintedAnew(std::string("grid_selector_") + c.name))
      << "the grid after the writing ended differs from the grid painted anew";
}

INSTANTIATE_TEST_SUITE_P(Rows, GridSelectorAfterWriting,
                         testing::Values(WrittenCase{"saved", false, false}, WrittenCase{"taken_back", true, false},
                                         WrittenCase{"up", false, true}),
                         [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

}  // namespace

// A frame's controls, where it puts them around its view, and what it does
// with their clicks, keys and the view's notifications.
#include <string>

#include "frame_fixture.h"
#include "platform/controls/button.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "services/app_info.h"

namespace frametest {
namespace {

// Opens a table document in a frame inside a top window and checks the frame from outside, through
// its window handles, its control indexes and the messages it answers. openTable gives the frame a
// fixed size, so expected rectangles can be worked out from 400 x 300 and the system's scroll bar
// metrics. showControl and showControlGeneral create the controls, and resize lays them out again
// after single ones come or go. What the frame asks of its view is read from log.moves, and what
// it passes upwards from notes.
class FrameLayout : public FrameWindows {
 protected:
  // A table frame 400 x 300 client pixels inside the top window.
  cFrame* openTable(uint16_t flags = 0, int border = 0) {
    cOpen request;
    request.kind = DOCKIND_TABLE;
    request.flags = flags;
    request.border = border;
    HWND window = open(request);
    // A failed open comes back as null, so a test asserts the frame before using it.
    if (!window) return nullptr;
    MoveWindow(window, 0, 0, 400, 300, TRUE);
    return frameGet(window);
  }
  static RECT placed(cFrame* frame, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // GetWindowRect answers in screen coordinates. Taking the RECT as two points maps both corners
    // into the frame's client area in one call.
    MapWindowPoints(nullptr, frame->wnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // This height is also the side of the square buttons and the height of the bottom strip. The
  // vertical bar's width is kept apart because the system may give it another value.
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  const int vbar = GetSystemMetrics(SM_CXVSCROLL);
};

void expectRect(RECT r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST_F(FrameLayout, ControlIndexesOutsideTwoToTwelveAreNothing) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->control(0), nullptr);
  EXPECT_EQ(frame->control(13), nullptr);
  EXPECT_EQ(frame->showControl(1), 0);
  EXPECT_EQ(frame->showControl(13), 0);
  EXPECT_EQ(frame->showControl(FRAME_FIRST), 1);
  HWND first = frame->control(FRAME_FIRST);
  EXPECT_EQ(frame->showControl(FRAME_FIRST), 1);  // one button, not two
  EXPECT_EQ(frame->control(FRAME_FIRST), first);
  // The index doubles as the window id, so a WM_COMMAND that carries the id names the control.
  EXPECT_EQ(GetDlgCtrlID(first), FRAME_FIRST);
}

TEST_F(FrameLayout, FlagsSuppressTheirControls) {
  struct Case {
    uint16_t flag;
    // Indexes that must stay absent under this flag. The others up to FRAME_VSCROLL must exist.
    std::vector<int> gone;
  } cases[] = {
      {FRAME_NO_MOVE_BUTTONS, {2, 3, 4, 5}}, {FRAME_NO_NEW_BUTTON, {6}}, {FRAME_NO_RECNO, {7}},
      {FRAME_NO_ENTRY, {8}},                 {FRAME_NO_HSCROLL, {9}},    {FRAME_NO_VSCROLL, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    cFrame* frame = openTable(c.flag);
    ASSERT_NE(frame, nullptr);
    frame->showControlGeneral();
    for (int i = FRAME_FIRST; i <= FRAME_VSCROLL; ++i) {
      bool suppressed = std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end();
      EXPECT_EQ(frame->control(i) == nullptr, suppressed) << i;
      // Asking for a control explicitly does not override the flag: the answer is 0 for a
      // suppressed one and 1 for one that is already there.
      EXPECT_EQ(frame->showControl(i), suppressed ? 0 : 1) << i;
    }
  }
}

TEST_F(FrameLayout, NavigatorBoxesAndBarsRunAlongTheBottomAndTheRight) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  frame->showControlGeneral();
  const int y = 300 - bar;
  for (int i = FRAME_FIRST; i <= FRAME_NEW; ++i)
    expectRect(placed(frame, frame->control(i)), (i - 2) * bar, y, (i - 1) * bar, 300);
  int x = 5 * bar;
  expectRect(placed(frame, frame->control(FRAME_RECNO)), x, y, x + 60, 300);
  // Neighbours overlap by one pixel, so their edges fall together: with bar at 17, x is 85 and the
  // two boxes and the scroll bar start at 85, 144 and 203.
  expectRect(placed(frame, frame->control(FRAME_ENTRY)), x + 59, y, x + 119, 300);
  expectRect(placed(frame, frame->control(FRAME_HSCROLL)), x + 118, y, 400 - vbar, 300);
  // The vertical bar ends above the strip and the horizontal one ends before the vertical one's
  // column, which leaves the corner to neither.
  expectRect(placed(frame, frame->control(FRAME_VSCROLL)), 400 - vbar, 0, 400, 300 - bar);
  expectRect(placed(frame, frame->dataControl()), 0, 0, 400 - vbar, 300 - bar);
  EXPECT_TRUE(GetWindowLongA(frame->control(FRAME_VSCROLL), GWL_STYLE) & SBS_VERT);
}

TEST_F(FrameLayout, ScaleBarsTakeTheViewsTopAndLeft) {
  // With the buttons, boxes and bars suppressed, only the scales can move the view's edges.
  cFrame* frame = openTable(FRAME_NO_MOVE_BUTTONS | FRAME_NO_NEW_BUTTON | FRAME_NO_RECNO | FRAME_NO_ENTRY |
                            FRAME_NO_HSCROLL | FRAME_NO_VSCROLL);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->showControl(FRAME_HSCALE), 1);
  frame->resize();
  // The scale is 21 pixels thick, starts at 18 and runs 2 pixels past the right edge. The view
  // gives up just those 21 pixels of height.
  expectRect(placed(frame, frame->control(FRAME_HSCALE)), 18, 0, 402, 21);
  expectRect(placed(frame, frame->dataControl()), 0, 21, 400, 300);
  EXPECT_EQ(frame->showControl(FRAME_VSCALE), 1);
  frame->resize();
  expectRect(placed(frame, frame->control(FRAME_VSCALE)), 0, 18, 21, 302);
  expectRect(placed(frame, frame->dataControl()), 21, 21, 400, 300);
}

TEST_F(FrameLayout, TheViewFillsTheAreaInsideTheBorder) {
  cFrame* frame = openTable(0, 3);
  ASSERT_NE(frame, nullptr);
  // A border of 3 moves the view in by 2 on each side, so the right edge is 400 - 2 = 398.
  expectRect(placed(frame, frame->dataControl()), 2, 2, 398, 298);
}

TEST_F(FrameLayout, AHiddenControlLeavesItsIndexAndTheStrip) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  frame->showControl(FRAME_VSCROLL);
  frame->resize();
  // Only the bar's width is lost. With no strip control shown, the view keeps the full height of
  // 300.
  expectRect(placed(frame, frame->dataControl()), 0, 0, 400 - vbar, 300);
  frame->hideControl(FRAME_VSCROLL);
  EXPECT_EQ(frame->control(FRAME_VSCROLL), nullptr);
  frame->resize();
  expectRect(placed(frame, frame->dataControl()), 0, 0, 400, 300);
}

TEST_F(FrameLayout, PreferredSizeAddsTheStripOnceAndFourPixels) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(SendMessageA(frame->wnd(), DOC_PREFSIZE, 0, 0), MAKELONG(204, 104));
  frame->showControlGeneral();
  // Width is in the low word and height in the high word. The strip adds its height once however
  // many controls stand in it, and the vertical bar adds nothing to the width.
  EXPECT_EQ(SendMessageA(frame->wnd(), DOC_PREFSIZE, 0, 0), MAKELONG(204, 104 + bar));
}

TEST_F(FrameLayout, ButtonsMoveTheViewAndTheRecordNumberBoxTakesEnter) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  frame->showControlGeneral();
  // The view counts from 0 and stands at 6, so previous asks for 5, next for 7 and the new row is
  // 42, one past the last. The moves are only recorded, so next still asks for 7 after previous
  // asked for 5.
  for (int id = FRAME_FIRST; id <= FRAME_NEW; ++id)
    SendMessageA(frame->wnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(frame->control(id)));
  // First, previous, next, last and the new-record row of a view on record 6 of 42.
  EXPECT_EQ(log.moves, (std::vector<long>{0, 5, 7, 41, 42}));

  log.moves.clear();
  HWND number = frame->control(FRAME_RECNO);
  SetFocus(number);
  // Emptied first, so that the typed digits do not join a number already in the box.
  SetWindowTextA(number, "");
  ASSERT_EQ(GetFocus(), number);
  ui.typeText("17");
  ui.runUntilIdle();
  char typed[16] = {};
  GetWindowTextA(number, typed, sizeof typed);
  ASSERT_STREQ(typed, "17");
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  // The box counts from 1 and the view from 0, so 17 becomes a move to 16.
  EXPECT_EQ(log.moves, (std::vector<long>{16}));
  EXPECT_EQ(GetFocus(), frame->dataControl());

  // Leaving the box puts the view's record back into it.
  SetFocus(number);
  SetWindowTextA(number, "99");
  SetFocus(frame->dataControl());
  char text[16] = {};
  GetWindowTextA(number, text, sizeof text);
  EXPECT_STREQ(text, "7");
}

TEST_F(FrameLayout, RecordAndCountNotificationsFillTheBoxesAndGoOnUp) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  frame->showControlGeneral();
  cNoti recno;
  // Counted from 0: the box shows 5, while the note passed up keeps the 4.
  recno.value = 4;
  recno.send(frame->dataControl(), NOTI_RECNO);
  cNoti count;
  count.send(frame->dataControl(), NOTI_ENTRIES);
  char text[32] = {};
  GetWindowTextA(frame->control(FRAME_RECNO), text, sizeof text);
  EXPECT_STREQ(text, "5");
  GetWindowTextA(frame->control(FRAME_ENTRY), text, sizeof text);
  EXPECT_STREQ(text, "42");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].code, WPARAM(NOTI_RECNO));
  EXPECT_EQ(notes[0].value, 4);
  EXPECT_EQ(notes[1].code, WPARAM(NOTI_ENTRIES));

  cNoti font;
  // The value is the index of the control whose font is asked for.
  font.value = FRAME_ENTRY;
  EXPECT_EQ(font.send(frame->dataControl(), NOTI_QUERYFONT), LRESULT(qoApp()->fontQOL()));
}

TEST_F(FrameLayout, OpenDocumentRequestsArePostedUp) {
  cFrame* frame = openTable();
  ASSERT_NE(frame, nullptr);
  cNoti request;
  request.docName = "other.FD";
  EXPECT_EQ(request.send(frame->dataControl(), NOTI_OPENFORM), 1);
  // The request is acknowledged before it is delivered, so the view's call has returned before the
  // window above hears of it.
  EXPECT_TRUE(notes.empty());
  ui.runUntilIdle();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].code, WPARAM(NOTI_OPENFORM));
  EXPECT_EQ(notes[0].docName, "other.FD");
}

TEST_F(FrameLayout, AFrameAroundAViewIsPictured) {
  cFrame* frame = openTable(0, 2);
  ASSERT_NE(frame, nullptr);
  frame->showControlGeneral();
  frame->showControl(FRAME_HSCALE);
  frame->showControl(FRAME_VSCALE);
  frame->setRecNo(6);
  frame->setEntry(42);
  // The scales were added after the general controls, so the frame is laid out once more before it
  // is drawn.
  frame->resize();
  ui.runUntilIdle();
  // The numbers are drawn in their boxes.
  for (int index : {FRAME_RECNO, FRAME_ENTRY}) {
    HWND box = frame->control(index);
    RECT r{};
    GetClientRect(box, &r);
    // Counts exactly black pixels. Reading the window text would not show whether the digits were
    // really painted.
    int ink = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) ink += ui.pixel(box, x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 5) << index;
  }
  EXPECT_TRUE(ui.writePng(frame->wnd(), std::string(QO_TEST_BINARY_DIR) + "/document_frame.png"));
}

}  // namespace
}  // namespace frametest

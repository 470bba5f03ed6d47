/*
 * Tests an up-down control paired with an edit: its placement, the question it asks the parent
 * before a step, auto-repeat, arrow keys in the buddy, reading and writing the buddy's text, and
 * wrapping. A step first sends UDN_DELTAPOS, which the parent may refuse or alter, and then
 * reports the outcome through WM_VSCROLL. The fixture's handlers record both kinds of message in
 * one list, so the tests can check their order, while refuse and changeDelta set how the parent
 * answers. The repeat test depends on exact amounts of simulated time.
 */
#include <gtest/gtest.h>

#include "platform/controls/control_common.h"
#include "platform/controls/up_down.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

using qotest::makeControl;

namespace {

// One message as the parent heard it. The delta has a meaning for UDN_DELTAPOS and is stored as 0
// for the scroll messages.
struct Step {
  std::string what;  // "delta" or the SB_ code's name
  int pos;
  int delta;
  HWND from;
};

// An edit with an up-down against its right edge showing the position
// (0..1000, at 998); the parent records UDN_DELTAPOS and the scroll messages.
struct UpDowns : qotest::FocusedWindow {
  HWND edit{}, spin{};
  std::vector<Step> steps;
  int refuse = 0;       // answer to UDN_DELTAPOS
  int changeDelta = 0;  // when nonzero, the parent puts this step in instead
  void SetUp() override {
    FocusedWindow::SetUp();
    edit = makeControl("edit", "", WS_BORDER, RECT{10, 10, 110, 32}, w, 1);
    spin = makeControl(UPDOWN_CLASSA, "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, RECT{0, 0, 0, 0}, w, 2);
    // The range goes first, because 998 does not fit the default range of 0 to 100. The buddy is
    // set before the position so that the edit receives the text.
    SendMessageA(spin, UDM_SETRANGE32, 0, 1000);
    SendMessageA(spin, UDM_SETBUDDY, static_cast<WPARAM>(edit.id), 0);
    SendMessageA(spin, UDM_SETPOS32, 0, 998);
    log.handlers[WM_NOTIFY] = [this](HWND, WPARAM, LPARAM lp) -> LRESULT {
      auto* nm = reinterpret_cast<NMUPDOWN*>(lp);
      if (nm->hdr.code != UDN_DELTAPOS) return 0;
      // The step is recorded before it is changed, so the list holds what the control proposed.
      // The new iDelta is written into the sender's own structure, where the control reads it
      // after the handler returns; a nonzero answer refuses the step.
      steps.push_back(Step{"delta", nm->iPos, nm->iDelta, nm->hdr.hwndFrom});
      if (changeDelta) nm->iDelta = changeDelta;
      return refuse;
    };
    log.handlers[WM_VSCROLL] = [this](HWND, WPARAM wp, LPARAM lp) -> LRESULT {
      steps.push_back(Step{LOWORD(wp) == SB_THUMBPOSITION ? "position" : LOWORD(wp) == SB_ENDSCROLL ? "end" : "?",
                           static_cast<short>(HIWORD(wp)), 0, HWND(static_cast<uint32_t>(lp))});
      return 0;
    };
    ui.runUntilIdle();
  }
  void TearDown() override { DestroyWindow(w); }
  std::string buddyText() const { return qoplat::controls::windowText(edit); }
  int pos() const { return static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0)); }
};

TEST_F(UpDowns, ItSitsAgainstItsBuddyAndShowsThePosition) {
  RECT e, s;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &s);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(s.right - s.left, width);
  EXPECT_EQ(e.right, s.left) << "the buddy gave up the up-down's width";
  EXPECT_EQ(e.right - e.left, 100 - width);
  EXPECT_EQ(s.top, e.top);
  EXPECT_EQ(s.bottom, e.bottom);
  EXPECT_EQ(buddyText(), "998");
  EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), static_cast<LRESULT>(edit.id));
}

TEST_F(UpDowns, AClickAsksTheParentMovesAndTells) {
  // A point near the top hits the up arrow; the clicks at c.bottom - 3 further down hit the down
  // arrow.
  ui.click(spin, 5, 3);
  ui.runUntilIdle();
  ASSERT_EQ(steps.size(), 3u);
  for (const Step& s : steps) EXPECT_EQ(s.from, spin) << "the up-down tells who it is";
  EXPECT_EQ(steps[0].what, "delta");
  // The question carries the position before the step, 998, and the scroll message the one after
  // it, 999.
  EXPECT_EQ(steps[0].pos, 998);
  EXPECT_EQ(steps[0].delta, 1);
  EXPECT_EQ(steps[1].what, "position");
  EXPECT_EQ(steps[1].pos, 999);
  EXPECT_EQ(steps[2].what, "end");
  EXPECT_EQ(pos(), 999);
  // Past the end the position stays, but the parent still hears of it.
  steps.clear();
  SendMessageA(spin, UDM_SETPOS32, 0, 1000);
  ui.click(spin, 5, 3);
  ui.runUntilIdle();
  EXPECT_EQ(pos(), 1000);
  EXPECT_EQ(buddyText(), "1,000");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].pos, 1000);
  // The parent can refuse a step, or change it.
  steps.clear();
  refuse = 1;
  RECT c;
  GetClientRect(spin, &c);
  ui.click(spin, 5, c.bottom - 3);
  ui.runUntilIdle();
  EXPECT_EQ(pos(), 1000);
  refuse = 0;
  // The control proposes -1 and the parent replaces it with -10, so 1000 becomes 990.
  changeDelta = -10;
  ui.click(spin, 5, c.bottom - 3);
  ui.runUntilIdle();
  EXPECT_EQ(pos(), 990);
  EXPECT_EQ(buddyText(), "990");
}

TEST_F(UpDowns, HeldArrowsRepeatOnTheClockAndSpeedUp) {
  SendMessageA(spin, UDM_SETPOS32, 0, 0);
  ui.press(spin, 5, 3);
  ui.runUntilIdle();
  EXPECT_EQ(pos(), 1);
  // The press steps at once, and the first repeat is due at 500 ms: 499 must do nothing and one
  // more must step. After that a step comes every 50 ms.
  ui.advance(499);
  EXPECT_EQ(pos(), 1) << "a first pause";
  ui.advance(1);
  EXPECT_EQ(pos(), 2);
  ui.advance(50);
  ui.advance(50);
  EXPECT_EQ(pos(), 4);
  // After two seconds held the step is 5.
  for (int i = 0; i < 30; ++i) ui.advance(50);
  int before = pos();
  ui.advance(50);
  EXPECT_EQ(pos() - before, 5);
  // Off the arrow the repeat pauses; the release ends with SB_ENDSCROLL.
  ui.moveTo(spin, 50, 3);
  ui.runUntilIdle();
  before = pos();
  ui.advance(200);
  EXPECT_EQ(pos(), before);
  steps.clear();
  ui.release(spin, 50, 3);
  ui.runUntilIdle();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].what, "end");
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(UpDowns, TheBuddysArrowKeysStepAndItsTextIsRead) {
  SetFocus(edit);
  ui.pressKey(VK_UP);
  ui.pressKey(VK_UP);
  ui.pressKey(VK_DOWN);
  ui.runUntilIdle();
  // 998 and two steps up and one down give 999, with the focus still in the edit.
  EXPECT_EQ(pos(), 999);
  EXPECT_EQ(GetFocus(), edit);
  // What the person typed is the position; text that is no number is an error.
  SetWindowTextA(edit, "1,234");
  // The high word of the answer is the error flag and the low word the position. 1,234 lies above
  // the maximum of 1000.
  LRESULT answer = SendMessageA(spin, UDM_GETPOS, 0, 0);
  EXPECT_NE(HIWORD(answer), 0) << "outside the range";
  SetWindowTextA(edit, "500");
  answer = SendMessageA(spin, UDM_GETPOS, 0, 0);
  EXPECT_EQ(HIWORD(answer), 0);
  EXPECT_EQ(LOWORD(answer), 500);
  SetWindowTextA(edit, "오백");
  BOOL failed = FALSE;
  SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
  EXPECT_TRUE(failed);
  // Hexadecimal.
  SendMessageA(spin, UDM_SETPOS32, 0, 255);
  // The answer is the previous base, 10, and 0 for a base that is not accepted. The text is
  // rewritten at once, padded to four digits.
  EXPECT_EQ(SendMessageA(spin, UDM_SETBASE, 16, 0), 10);
  EXPECT_EQ(buddyText(), "0x00FF");
  EXPECT_EQ(SendMessageA(spin, UDM_SETBASE, 7, 0), 0) << "only 10 and 16";
}

TEST_F(UpDowns, RangesWrapAndTheDefaultRangeRunsDownwards) {
  HWND plain = makeControl(UPDOWN_CLASSA, "", UDS_WRAP, RECT{200, 10, 216, 40}, w, 3);
  // The upper limit is in the low word and the lower limit in the high word, so MAKELONG(5, 1)
  // below means 1 to 5.
  EXPECT_EQ(SendMessageA(plain, UDM_GETRANGE, 0, 0), MAKELONG(0, 100)) << "upper 0, lower 100";
  SendMessageA(plain, UDM_SETRANGE, 0, MAKELONG(5, 1));
  SendMessageA(plain, UDM_SETPOS, 0, MAKELONG(5, 0));
  ui.click(plain, 5, 3);
  ui.runUntilIdle();
  EXPECT_EQ(LOWORD(SendMessageA(plain, UDM_GETPOS, 0, 0)), 1) << "past the upper end it wraps";
  UDACCEL accel[2] = {{0, 2}, {1, 7}};
  EXPECT_TRUE(SendMessageA(plain, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
  // There is room for three entries, but the answer counts the two that were set.
  UDACCEL back[3] = {};
  EXPECT_EQ(SendMessageA(plain, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(back)), 2);
  EXPECT_EQ(back[1].nInc, 7u);
  // Destroyed with its buddy still there, the up-down gives it its procedure back.
  DestroyWindow(spin);
  SetFocus(edit);
  ui.pressKey(VK_UP);
  ui.runUntilIdle();
  // The key reaches the edit alone now, so the text keeps its old value.
  EXPECT_EQ(buddyText(), "998");
}

TEST_F(UpDowns, PictureOfUpDowns) {
  HWND across = makeControl(UPDOWN_CLASSA, "", UDS_HORZ, RECT{200, 10, 232, 26}, w, 4);
  HWND off = makeControl(UPDOWN_CLASSA, "", WS_DISABLED, RECT{240, 10, 256, 40}, w, 5);
  // The arrow is held while the picture is written, so that it shows pressed; the release then
  // ends the hold.
  ui.press(spin, 5, 3);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/up_downs.png"));
  ui.release(spin, 5, 3);
  ui.runUntilIdle();
  (void)across;
  (void)off;
}

}  // namespace

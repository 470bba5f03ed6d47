// The record navigator's buttons pressed, held and hovered as a person
// does, and the two boxes beside them.
#include "controls/record_navigator.h"

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "control_windows.h"
#include "controls/bubble.h"
#include "platform/gdi/gdi.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_objects.h"

namespace {

using controltest::ControlWindows;

// The frame's ids of the five kinds.
constexpr int kIds[kRecordKindCount] = {2, 3, 4, 5, 6};

// Puts the five buttons in a row on the parent, so that tests can press, hold and leave them and
// then count the commands and notes that the parent received.
class RecordNavigator : public ControlWindows {
 protected:
  // The base set-up runs first because the buttons are created as children of its `parent` window.
  void SetUp() override {
    ControlWindows::SetUp();
    for (int kind = 0; kind < kRecordKindCount; ++kind)
      buttons[kind] = CreateRecordButton(kind, 10 + 20 * kind, 10, 20, 20, parent, kIds[kind]);
    ui.runUntilIdle();
  }
  // Indexed by kind, not by control id: the button of kind 2 has id 4, and `commandCount` takes
  // the id.
  HWND buttons[kRecordKindCount];
};

TEST_F(RecordNavigator, AButtonIsAVisibleChildWithItsIdAndRectangle) {
  char name[32] = "";
  GetClassNameA(buttons[kRecordNext], name, sizeof name);
  EXPECT_STREQ(name, "qoRECORDBUTTON");
  EXPECT_EQ(GetDlgCtrlID(buttons[kRecordNext]), 4);
  EXPECT_TRUE(IsWindowVisible(buttons[kRecordNext]));
  RECT r;
  GetWindowRect(buttons[kRecordLast], &r);
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  // 10 + 20 * 3 = 70, the place of kind 3. The parent's client origin is subtracted because the
  // rectangle is in screen coordinates.
  EXPECT_EQ(r.left - origin.x, 70);
  EXPECT_EQ(r.right - r.left, 20);
  // Only the low 16 bits of the id are kept, so 0x10006 becomes 6.
  HWND wide = CreateRecordButton(kRecordNew, 0, 40, 20, 20, parent, 0x10006);
  EXPECT_EQ(GetDlgCtrlID(wide), 6);
}

TEST_F(RecordNavigator, NextMovesAtOnceThenAfterTheStartDelayThenEveryFiftyMillisecondsOnEveryHold) {
  HWND next = buttons[kRecordNext];
  // The second round shows that each new press waits out the start delay again instead of carrying
  // on at the fast rate.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    commands.clear();
    press(next, 10, 10);
    EXPECT_EQ(commandCount(4), 1);
    EXPECT_EQ(commands[0].from, next);
    EXPECT_TRUE(recordButtonPressed(next));
    hold(500);
    // The press itself gave the first command. Nothing more has come at 500 ms, the second is
    // there by 550, and another 100 ms adds two, which is one every 50 ms.
    EXPECT_EQ(commandCount(4), 1);
    hold(50);
    EXPECT_EQ(commandCount(4), 2);
    hold(100);
    EXPECT_EQ(commandCount(4), 4);
    release(next, 10, 10);
    EXPECT_FALSE(recordButtonPressed(next));
    hold(200);
    EXPECT_EQ(commandCount(4), 4);
  }
}

// A quick click while the form is busy: the release is already read from
// the mouse when a loop inside the first move runs the button's timers
// before the release reaches the button. The click moves once; a press
// really held as long moves again.
TEST_F(RecordNavigator, AQuickClickMovesOnceEvenWhenItsTimersRunBeforeTheRelease) {
  HWND next = buttons[kRecordNext];
  // Takes only timer messages from the queue, so a mouse release that is already waiting stays
  // there while the button's timers run.
  auto runTimersOnly = [] {
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&m);
  };
  for (bool releasedEarly : {true, false}) {
    SCOPED_TRACE(releasedEarly);
    commands.clear();
    press(next, 10, 10);
    ui.wait(520);  // the first move takes long
    if (releasedEarly) ui.release(next, 10, 10);
    runTimersOnly();
    // Brings the time since the press to 580 ms, past the point where a held button has made its
    // second move.
    ui.wait(60);
    runTimersOnly();
    if (!releasedEarly) ui.release(next, 10, 10);
    ui.runUntilIdle();
    // An early release allows just the move made by the press; a button really held through the
    // same timers moves once more.
    EXPECT_EQ(commandCount(4), releasedEarly ? 1 : 2);
    EXPECT_FALSE(recordButtonPressed(next));
    // A long wait after the release shows that no repeat timer was left running.
    hold(700);
    EXPECT_EQ(commandCount(4), releasedEarly ? 1 : 2);
  }
}

TEST_F(RecordNavigator, DraggedOutsideItStopsAndLooksUpAndBackInsideItGoesOn) {
  HWND previous = buttons[kRecordPrevious];
  press(previous, 10, 10);
  hold(600);
  int before = commandCount(3);
  // The button is 20 pixels high, so y = 40 is below it while the mouse button stays down.
  moveTo(previous, 10, 40);
  EXPECT_FALSE(recordButtonPressed(previous));
  hold(200);
  EXPECT_EQ(commandCount(3), before);
  moveTo(previous, 10, 10);
  EXPECT_TRUE(recordButtonPressed(previous));
  hold(100);
  // Two moves in 100 ms: coming back inside resumes at the fast rate, with no second start delay.
  EXPECT_EQ(commandCount(3), before + 2);
  release(previous, 10, 10);
}

TEST_F(RecordNavigator, FirstLastAndNewRecordNeverRepeat) {
  for (int kind : {kRecordFirst, kRecordLast, kRecordNew}) {
    SCOPED_TRACE(kind);
    commands.clear();
    press(buttons[kind], 10, 10);
    hold(1000);
    release(buttons[kind], 10, 10);
    EXPECT_EQ(commandCount(kIds[kind]), 1);
    // The total is checked too, so a command sent under another button's id would also fail the
    // test.
    EXPECT_EQ(commands.size(), 1u);
  }
}

TEST_F(RecordNavigator, AfterAReleaseTheFocusGoesBackToTheControlThatHadIt) {
  HWND field = CreateWindowExA(0, "edit", "가나", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 60, 120, 22, parent,
                               HMENU(9u), nullptr, nullptr);
  SetFocus(field);
  ui.runUntilIdle();
  press(buttons[kRecordNext], 10, 10);
  // Pressing takes the focus from the edit field, so the button has to remember which window to
  // give it back to on release.
  EXPECT_EQ(GetFocus(), buttons[kRecordNext]);
  release(buttons[kRecordNext], 10, 10);
  EXPECT_EQ(GetFocus(), field);
  // Losing the focus while held lets it up and stops the repeat.
  press(buttons[kRecordNext], 10, 10);
  SetFocus(field);
  EXPECT_FALSE(recordButtonPressed(buttons[kRecordNext]));
  int before = commandCount(4);
  hold(700);
  EXPECT_EQ(commandCount(4), before);
  // Ends the simulated press, which is still down although the button already dropped it when the
  // focus left.
  release(buttons[kRecordNext], 10, 10);
}

TEST_F(RecordNavigator, EachButtonShowsItsCaptionAsTipAndStatusComment) {
  const char* const captions[] = {"처음으로", "앞으로", "다음으로", "끝으로", "자료 추가"};
  for (int kind = 0; kind < kRecordKindCount; ++kind) {
    SCOPED_TRACE(kind);
    notes.clear();
    moveTo(buttons[kind], 10, 10);
    char tip[32] = "";
    // The tip is read from one shared bubble window, so each pass must find it already changed to
    // the caption of the button now under the pointer.
    GetWindowTextA(bubbleWindow(), tip, sizeof tip);
    EXPECT_STREQ(tip, captions[kind]);
    EXPECT_TRUE(IsWindowVisible(bubbleWindow()));
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().code, NOTI_COMMENT);
    EXPECT_EQ(notes.back().text, captions[kind]);
    EXPECT_EQ(notes.back().from, buttons[kind]);
  }
  // Kinds run from 0 to 4; the values just outside that range have no caption.
  EXPECT_EQ(recordButtonCaption(5), nullptr);
  EXPECT_EQ(recordButtonCaption(-1), nullptr);
}

TEST_F(RecordNavigator, TheTipGoesWhenAnotherButtonShowsItsOwnAndWithinFiftyMillisecondsOfLeaving) {
  moveTo(buttons[kRecordFirst], 10, 10);
  ASSERT_TRUE(IsWindowVisible(bubbleWindow()));
  moveTo(buttons[kRecordPrevious], 10, 10);
  char tip[32] = "";
  GetWindowTextA(bubbleWindow(), tip, sizeof tip);
  EXPECT_STREQ(tip, "앞으로");
  // The bubble keeps its owner's handle in its extra window bytes at offset 0, as 32 bits. Going
  // through `uint32_t` stops a handle with its top bit set from being sign-extended to a wrong
  // 64-bit value.
  EXPECT_EQ(HWND(static_cast<uint32_t>(GetWindowLongA(bubbleWindow(), 0))), buttons[kRecordPrevious]);
  notes.clear();
  moveTo(parent, 200, 150);
  ui.advance(50);
  EXPECT_FALSE(IsWindowVisible(bubbleWindow()));
  std::set<HWND> freed;
  for (const auto& n : notes)
    if (n.code == NOTI_COMMENTFREE) freed.insert(n.from);
  // The notes were cleared after the pointer had moved on to the second button, so the first one's
  // withdrawal also arrives later, not at the moment of leaving. A set is used because neither
  // order nor repeats matter here.
  EXPECT_EQ(freed, (std::set<HWND>{buttons[kRecordFirst], buttons[kRecordPrevious]}));
}

// The glyphs, pixel by pixel in a 20 x 20 button, up and pressed.
std::set<std::pair<int, int>> columns(std::initializer_list<std::array<int, 3>> runs) {
  std::set<std::pair<int, int>> out;
  // A run is {x, first y, length}: {9, 4, 11} covers x = 9 from y = 4 to 14.
  for (const auto& r : runs)
    for (int y = r[1]; y < r[1] + r[2]; ++y) out.insert({r[0], y});
  return out;
}

// Builds an arrowhead from vertical runs, each one column further along and two pixels shorter.
// From (7, 1, 4, 11) come lengths 11, 9, 7, 5, 3, 1 at x = 7 to 12, with the tip at (12, 9).
std::set<std::pair<int, int>> triangle(int x, int step, int y0, int length, int bar = 0) {
  std::set<std::pair<int, int>> out;
  // The loop uses up `y0` and `length`, so the full height is saved here for the bar.
  const int top = y0, barLength = length;
  int last = x;
  for (; length > 0; x += step, ++y0, length -= 2) {
    for (int y = y0; y < y0 + length; ++y) out.insert({x, y});
    last = x;
  }
  // `bar` is a signed distance from the tip, and 0 means no bar. For (6, 1, 4, 11, 2) the tip is
  // at x = 11 and the bar at 13, from y = 4 to 14.
  if (bar)
    for (int y = top; y < top + barLength; ++y) out.insert({last + bar, y});
  return out;
}

TEST_F(RecordNavigator, GlyphsArePaintedColumnByColumnInTheGlyphRectangle) {
  std::set<std::pair<int, int>> plus = columns({{9, 4, 11}});
  for (int x = 4; x < 15; ++x) plus.insert({x, 10});
  // A pressed glyph is the same shape moved one pixel right and down, so every coordinate is one
  // larger than in `plus`.
  std::set<std::pair<int, int>> plusDown = columns({{10, 5, 11}});
  for (int x = 5; x < 16; ++x) plusDown.insert({x, 11});
  struct Case {
    int kind;
    bool pressed;
    std::set<std::pair<int, int>> black;
  } cases[] = {
      {kRecordNext, false, triangle(7, 1, 4, 11)},
      {kRecordPrevious, false, triangle(12, -1, 4, 11)},
      {kRecordFirst, false, triangle(13, -1, 4, 11, -2)},
      {kRecordLast, false, triangle(6, 1, 4, 11, 2)},
      {kRecordNew, false, plus},
      {kRecordNext, true, triangle(8, 1, 5, 11)},
      {kRecordNew, true, plusDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.pressed ? " pressed" : " up"));
    HWND b = buttons[c.kind];
    if (c.pressed) press(b, 15, 15);
    // Covers 2 to 17 in both directions, leaving out the two-pixel frame, which has colours of its
    // own. The assertion stops at the first wrong pixel instead of reporting up to 256 of them.
    for (int y = 2; y < 18; ++y)
      for (int x = 2; x < 18; ++x) {
        bool black = c.black.count({x, y}) > 0;
        ASSERT_EQ(ui.pixel(b, x, y) == RGB(0, 0, 0), black) << x << "," << y;
      }
    // Several cases share a button, so it must be up again before the next one is painted.
    if (c.pressed) release(b, 15, 15);
  }
}

TEST_F(RecordNavigator, TheFrameIsRaisedWhenUpAndSunkenWhenPressed) {
  HWND b = buttons[kRecordFirst];
  EXPECT_EQ(ui.pixel(b, 0, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.pixel(b, 18, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.pixel(b, 19, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(ui.pixel(b, 5, 19), GetSysColor(COLOR_3DDKSHADOW));
  // Pressing swaps the edges: the dark and shadow lines move to the left at x = 0 and 1, and the
  // highlight goes to the far right and bottom at 19.
  press(b, 10, 10);
  EXPECT_EQ(ui.pixel(b, 0, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(ui.pixel(b, 1, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.pixel(b, 19, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.pixel(b, 5, 19), GetSysColor(COLOR_BTNHIGHLIGHT));
  release(b, 10, 10);
}

TEST_F(RecordNavigator, TheRecordNumberAndEntryBoxesAreMadeWhereTheFrameMovesThem) {
  HWND number = CreateRecordNo(parent, 7);
  HWND entry = CreateRecordEntry(parent, 8);
  ASSERT_TRUE(number && entry);
  char name[32] = "";
  GetClassNameA(number, name, sizeof name);
  EXPECT_STREQ(name, "qoEDITRECCLASS");
  GetClassNameA(entry, name, sizeof name);
  EXPECT_STREQ(name, "qoStaticClass");
  for (HWND w : {number, entry}) {
    LONG style = GetWindowLongA(w, GWL_STYLE);
    // Masking compares just these four style bits, so others may be set without failing the test.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER),
              LONG(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER));
  }
  EXPECT_EQ(GetDlgCtrlID(number), 7);
  EXPECT_EQ(GetDlgCtrlID(entry), 8);
  RECT r;
  GetWindowRect(number, &r);
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  // Created at (-150, -50) with a size of 100 x 40, the box ends at -50 and -10, wholly outside
  // the parent's client area until it is moved into place.
  EXPECT_EQ(r.left - origin.x, -150);
  EXPECT_EQ(r.top - origin.y, -50);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 40);
}

// The count stands in the middle of its box, clear of both borders, in the
// library's 9-point face as the frame gives it.
TEST_F(RecordNavigator, TheEntryBoxCentresItsNumberBetweenItsBorders) {
  const int height = GetSystemMetrics(SM_CYHSCROLL);
  HWND entry = CreateRecordEntry(parent, 8);
  ASSERT_NE(entry, nullptr);
  MoveWindow(entry, 10, 40, 60, height, TRUE);
  SendMessageA(entry, WM_SETFONT, static_cast<WPARAM>(qolObjects().fontQOL), TRUE);
  SetWindowTextA(entry, "300");
  ui.runUntilIdle();
  RECT client{};
  GetClientRect(entry, &client);
  // The border takes one pixel at the top and one at the bottom, and the rows below are counted
  // within what is left.
  ASSERT_EQ(client.bottom, height - 2);
  // Sampled near the top right corner, where the short number is not expected to reach.
  const COLORREF background = ui.pixel(entry, client.right - 2, 1);
  int first = -1, last = -1;
  for (int y = 0; y < client.bottom; ++y)
    if (inked(entry, RECT{0, y, client.right, y + 1}, background) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  ASSERT_GE(first, 0) << "no number drawn";
  // Blank rows on each side of the digits. In a client 14 rows high with ink in rows 3 to 10, both
  // come to 3, the lower one as 14 - 1 - 10.
  const int above = first, below = client.bottom - 1 - last;
  EXPECT_GE(above, 2);
  // An odd number of spare rows cannot be split evenly, so a difference of one is allowed.
  EXPECT_LE(std::abs(above - below), 1) << above << " above, " << below << " below";
  EXPECT_TRUE(ui.writePng(entry, std::string(QO_TEST_BINARY_DIR) + "/record_entry_count.png"));
}

TEST_F(RecordNavigator, DestroyingAButtonWithdrawsItsCommentAndTip) {
  moveTo(buttons[kRecordLast], 10, 10);
  ASSERT_TRUE(IsWindowVisible(bubbleWindow()));
  // Drops the notes from showing the tip, so the single withdrawal expected below can only come
  // from destroying the button.
  notes.clear();
  DestroyWindow(buttons[kRecordLast]);
  EXPECT_FALSE(IsWindowVisible(bubbleWindow()));
  EXPECT_EQ(codes(), (std::vector<WPARAM>{NOTI_COMMENTFREE}));
}

}  // namespace

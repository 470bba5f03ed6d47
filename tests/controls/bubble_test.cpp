// The shared bubble tip: one window, one owner at a time, two seconds.
#include "controls/bubble.h"

#include "control_windows.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;

// Exercises bubbleShow, bubbleHide and bubbleDestroy on the one tip window that bubbleWindow()
// returns. The fixture supplies two child windows, a and b, that compete for the tip, and
// ui.advance moves the time its timers run on. What the tip believes is read back from the window
// itself: the owner at offset 0 of its extra bytes, the current timer id at offset 4, and the full
// text as its title.
class Bubble : public ControlWindows {
 protected:
  void SetUp() override {
    ControlWindows::SetUp();
    a = windows.child(parent, 2, RECT{0, 0, 20, 20});
    b = windows.child(parent, 3, RECT{30, 0, 50, 20});
  }
  // The handle is tested first, so this is also false when no tip window exists, as after
  // bubbleDestroy.
  bool shown() const { return bubbleWindow() && IsWindowVisible(bubbleWindow()); }
  // The long passes through uint32_t so that a handle with its top bit set is not sign-extended
  // when it is widened.
  HWND owner() const { return HWND(static_cast<uint32_t>(GetWindowLongA(bubbleWindow(), 0))); }
  UINT timerId() const { return static_cast<UINT>(GetWindowLongA(bubbleWindow(), 4)); }
  std::string text() const {
    // The longest text read back is sixty two-byte characters, 120 bytes and a terminator, which
    // fits.
    char t[128] = "";
    GetWindowTextA(bubbleWindow(), t, sizeof t);
    return t;
  }
  HWND a;
  HWND b;
};

TEST_F(Bubble, ShowsItsTextAtThePointAndHidesAfterTwoSeconds) {
  bubbleShow(100, 120, a, "처음으로");
  ASSERT_TRUE(shown());
  char name[32] = "";
  GetClassNameA(bubbleWindow(), name, sizeof name);
  EXPECT_STREQ(name, "qoBUBBLECLASS");
  EXPECT_EQ(GetWindow(bubbleWindow(), GW_OWNER), top);
  EXPECT_EQ(text(), "처음으로");
  EXPECT_EQ(owner(), a);
  RECT r;
  GetWindowRect(bubbleWindow(), &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 120);
  // 1990 and then 10 milliseconds bracket the limit: still up just before 2000, gone at it.
  ui.advance(1990);
  EXPECT_TRUE(shown());
  ui.advance(10);
  EXPECT_FALSE(shown());
}

TEST_F(Bubble, IsPulledBackInsideTheScreenAtTheRightAndBottomOnly) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    POINT at;
    bool pulledX, pulledY;
  } cases[] = {{{w - 5, 50}, true, false}, {{50, h - 3}, false, true}, {{w, h}, true, true}, {{-30, -20}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    bubbleShow(c.at.x, c.at.y, a, "끝으로");
    RECT r;
    GetWindowRect(bubbleWindow(), &r);
    EXPECT_EQ(r.left, c.pulledX ? w - (r.right - r.left) : c.at.x);
    EXPECT_EQ(r.top, c.pulledY ? h - (r.bottom - r.top) : c.at.y);
    if (c.pulledX) {
      EXPECT_EQ(r.right, w);
    }
    if (c.pulledY) {
      EXPECT_EQ(r.bottom, h);
    }
  }
}

TEST_F(Bubble, AnotherOwnerTakesTheTipAndTheFirstCanNoLongerHideIt) {
  bubbleShow(10, 10, a, "A");
  UINT first = timerId();
  bubbleShow(10, 10, b, "B");
  EXPECT_EQ(timerId(), first + 1);  // A's showing was hidden first
  EXPECT_EQ(owner(), b);
  // a lost the tip when b showed its own, so this call must leave B standing.
  bubbleHide(a);
  EXPECT_TRUE(shown());
  EXPECT_EQ(text(), "B");
  bubbleHide(b);
  EXPECT_FALSE(shown());
}

TEST_F(Bubble, AnEmptyTextShowsNothingAndHidesAnotherOwnersTip) {
  bubbleShow(10, 10, a, "A");
  bubbleShow(10, 10, b, "");
  EXPECT_FALSE(shown());
  // The tip is put up again so that the null text has something to hide; otherwise the last check
  // would pass by itself.
  bubbleShow(10, 10, a, "A");
  bubbleShow(10, 10, b, nullptr);
  EXPECT_FALSE(shown());
}

TEST_F(Bubble, AStaleTimerOfAnEarlierShowingDoesNotHideANewOne) {
  bubbleShow(10, 10, a, "A");
  ui.advance(1000);
  bubbleHide(a);
  ui.advance(500);
  // The first showing began at 0 and would end at 2000. This one begins at 1500, so it must
  // survive 2500 and end at 3500.
  bubbleShow(10, 10, a, "A");
  ui.advance(1000);  // the first showing's two seconds are over
  EXPECT_TRUE(shown());
  ui.advance(1000);
  EXPECT_FALSE(shown());
}

TEST_F(Bubble, ARepeatedShowForTheSameOwnerRestartsItsTime) {
  bubbleShow(10, 10, a, "A");
  ui.advance(1500);
  // Shown again at 1500, the tip is still up at 3000, past the first limit of 2000, and goes at
  // 3500.
  bubbleShow(20, 10, a, "A");
  ui.advance(1500);
  EXPECT_TRUE(shown());
  ui.advance(500);
  EXPECT_FALSE(shown());
}

TEST_F(Bubble, TimerIdsCycleFromOneToAThousand) {
  bubbleShow(10, 10, a, "A");
  bubbleHide(a);
  UINT start = timerId();
  // Each show and hide moves the id on by one, so a thousand rounds pass through the whole cycle
  // and come back to the start.
  for (UINT i = 0; i < 1000; ++i) {
    bubbleShow(10, 10, a, "A");
    bubbleHide(a);
  }
  EXPECT_EQ(timerId(), start);
  // An invisible tip is not touched: hiding it again moves nothing.
  bubbleHide(a);
  EXPECT_EQ(timerId(), start);
  EXPECT_GE(start, 1u);
  EXPECT_LE(start, 1000u);
}

TEST_F(Bubble, IsPaintedWithALightTopLeftAndABlackBottomRight) {
  bubbleShow(10, 10, a, "자료 추가");
  RECT r;
  GetClientRect(bubbleWindow(), &r);
  EXPECT_EQ(ui.pixel(bubbleWindow(), 0, 3), RGB(192, 192, 192));
  EXPECT_EQ(ui.pixel(bubbleWindow(), 3, 0), RGB(192, 192, 192));
  EXPECT_EQ(ui.pixel(bubbleWindow(), r.right - 1, 3), RGB(0, 0, 0));
  EXPECT_EQ(ui.pixel(bubbleWindow(), 3, r.bottom - 1), RGB(0, 0, 0));
  EXPECT_EQ(ui.pixel(bubbleWindow(), 1, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_TRUE(ui.writePng(bubbleWindow(), std::string(QO_TEST_BINARY_DIR) + "/bubble.png"));
}

TEST_F(Bubble, PaintsAtMostNinetyNineBytesEndingOnAWholeCharacter) {
  std::string ascii(150, 'a'), korean, mixed = "a";
  for (int i = 0; i < 60; ++i) korean += "가";
  for (int i = 0; i < 60; ++i) mixed += "나";
  struct Case {
    std::string text;
    int painted;
  } cases[] = {{"", 0}, {"처음으로", 8}, {ascii, 99}, {korean, 98}, {mixed, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(bubblePaintedBytes(c.text.c_str()), c.painted);
  }
  bubbleShow(10, 10, a, korean.c_str());
  EXPECT_EQ(text(), korean);  // the whole text is kept as the title
}

TEST_F(Bubble, DestroyingTheTipForgetsItAndTheNextShowMakesItAnew) {
  bubbleShow(10, 10, a, "A");
  bubbleDestroy();
  EXPECT_FALSE(bubbleWindow());
  bubbleShow(10, 10, a, "A");
  EXPECT_TRUE(shown());
}

}  // namespace

// The spin control held and slid off, and the split bar dragged within its
// range, as a person does it.
#include <memory>

#include "control_windows.h"
#include "controls/splitter.h"
#include "controls/updown.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;

constexpr unsigned short kSpinId = 31;

// The spins are children of parent, but the handler that collects their notes sits on top, so
// spinValues holds what has travelled past the direct parent.
class SpinControl : public ControlWindows {
 protected:
  std::unique_ptr<cUpdown> make(int style, RECT r = RECT{20, 20, 40, 60}) {
    auto u = std::make_unique<cUpdown>(parent, kSpinId, style);
    u->movesize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    u->show();
    ui.runUntilIdle();
    return u;
  }
  std::vector<int> spins() {
    std::vector<int> out;
    for (const auto& n : spinValues) out.push_back(n);
    return out;
  }
  void SetUp() override {
    ControlWindows::SetUp();
    windows.setHandler(top, [this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      if (code == NOTI_SPIN) spinValues.push_back(noti->value);
      endNotiWay(noti);
      return 0;
    });
  }
  std::vector<int> spinValues;
};

// The press itself sends the first value. 490 ms stay short of the half second, 60 more cross it
// for the second, and a further 100 leave room for two repeats at 50 ms, which makes four.
TEST_F(SpinControl, HoldingTheLowerButtonSpinsAtOnceAfterHalfASecondAndThenEveryFiftyMilliseconds) {
  auto u = make(0);
  press(u->wnd(), 10, 30);
  EXPECT_EQ(spins(), (std::vector<int>{VK_DOWN}));
  hold(490);
  EXPECT_EQ(spins().size(), 1u);
  hold(60);
  EXPECT_EQ(spins().size(), 2u);
  hold(100);
  EXPECT_EQ(spins().size(), 4u);
  moveTo(u->wnd(), 10, 5);  // onto the other button: paused
  hold(200);
  EXPECT_EQ(spins().size(), 4u);
  EXPECT_EQ(u->state() & kUpdownPressed, 0);
  // Coming back resumes the quick pace without a new half-second wait: 100 ms take the count from
  // 4 to 6.
  moveTo(u->wnd(), 10, 30);
  hold(100);
  EXPECT_EQ(spins().size(), 6u);
  release(u->wnd(), 10, 30);
  hold(200);
  EXPECT_EQ(spins().size(), 6u);
  for (int v : spins()) EXPECT_EQ(v, VK_DOWN);
}

// A horizontal pair sends VK_UP from the right (x 15 of 20) and VK_DOWN from the left (x 4). A
// single button also answers where the other would be: y 35 still sends VK_UP with
// kUpdownOnlyFirst.
TEST_F(SpinControl, StylesPlaceTheButtonsAndChooseWhatTheySend) {
  struct Case {
    int style;
    POINT at;
    int sent;
  } cases[] = {{0, {10, 5}, VK_UP},          {kUpdownHorizontal, {15, 10}, VK_UP},
               {kUpdownHorizontal, {4, 10}, VK_DOWN}, {kUpdownOnlyFirst, {10, 35}, VK_UP},
               {kUpdownOnlySecond, {10, 2}, VK_DOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    spinValues.clear();
    auto u = make(c.style);
    click(u->wnd(), c.at.x, c.at.y);
    EXPECT_EQ(spins(), (std::vector<int>{c.sent}));
  }
  auto one = make(kUpdownOnlyFirst);
  // A button the style leaves out is marked by a rectangle with a negative left edge.
  EXPECT_LT(one->buttonRect(1).left, 0);
}

TEST_F(SpinControl, ADisabledSpinIgnoresPressesAndPaintsBothArrowsUp) {
  auto u = make(0);
  u->setComment("한 단계씩");
  u->disable();
  spinValues.clear();
  click(u->wnd(), 10, 30);
  EXPECT_TRUE(spins().empty());
  ui.runUntilIdle();
  // The control is 40 high, so y 0 and y 20 are the top left corners of the two buttons. The
  // highlight colour in both means neither is drawn sunken.
  EXPECT_EQ(ui.pixel(u->wnd(), 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.pixel(u->wnd(), 0, 20), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(SpinControl, PicturesOfTheLooks) {
  auto vertical = make(0, RECT{10, 10, 30, 50});
  auto horizontal = make(kUpdownHorizontal, RECT{40, 10, 80, 30});
  auto grey = make(0, RECT{90, 10, 110, 50});
  grey->disable();
  auto single = make(kUpdownOnlySecond, RECT{120, 10, 140, 30});
  // The button stays down while the picture is written, so one lower button shows pressed.
  press(vertical->wnd(), 5, 30);
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/spin_looks.png"));
  release(vertical->wnd(), 5, 30);
}

class SplitBar : public ControlWindows {
 protected:
  void SetUp() override {
    ControlWindows::SetUp();
    windows.setHandler(parent, [this](HWND self, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      if (code == NOTI_SPLITMOVED) moves.push_back(noti->value);
      return passNotiToParent(self, code, noti);
    });
    // Cleared after the base set-up, so that finding the style after a drag proves it was set in
    // between.
    SetWindowLongA(parent, GWL_STYLE, GetWindowLongA(parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
  }
  // The tests' sums start from these places: a vertical bar at x 150, a horizontal one at y 100. A
  // value other than kSplitVertical gives the horizontal placing.
  std::unique_ptr<cSplitter> bar(int orientation) {
    auto s = std::make_unique<cSplitter>(parent, 41, 0, orientation);
    if (orientation == kSplitVertical) s->movesize(150, 0, 6, 200);
    else s->movesize(0, 100, 300, 6);
    ui.runUntilIdle();
    return s;
  }
  std::vector<int> moves;
};

TEST_F(SplitBar, ADragSendsTheNewEdgeOnceAndOneThatEndsWhereItBeganSendsNothing) {
  auto s = bar(kSplitVertical);
  // The pointer goes from 3 to -47, a shift of -50, so the edge moves from 150 to 100.
  ui.drag(s->wnd(), POINT{3, 50}, POINT{-47, 60});
  ui.runUntilIdle();
  EXPECT_EQ(moves, (std::vector<int>{100}));
  // The parent clips its children again, though it did not before.
  EXPECT_NE(GetWindowLongA(parent, GWL_STYLE) & WS_CLIPCHILDREN, 0);
  moves.clear();
  ui.drag(s->wnd(), POINT{3, 50}, POINT{3, 90});
  ui.runUntilIdle();
  EXPECT_TRUE(moves.empty());
}

TEST_F(SplitBar, TheRangeHoldsTheTrackerWhateverThePointerDoes) {
  auto s = bar(kSplitVertical);
  s->setRange(100, 300);
  press(s->wnd(), 3, 50);
  moveTo(s->wnd(), -100, 50);  // the parent's left edge is 0: the bar would be at 47
  EXPECT_EQ(s->tracker().left, 100);
  moveTo(s->wnd(), 200, 50);  // 353 is inside the parent, above the range
  EXPECT_EQ(s->tracker().left, 300);
  moveTo(s->wnd(), 400, 50);  // past the parent's right edge: left where it was
  EXPECT_EQ(s->tracker().left, 300);
  // Let go far outside, the bar still reports the last place the tracker held, 300, and not one
  // worked out from the pointer.
  release(s->wnd(), 400, 50);
  EXPECT_EQ(moves, (std::vector<int>{300}));
  // Ends given in the wrong order are swapped, and a low end below zero is raised to 0.
  s->setRange(300, 100);
  EXPECT_EQ(s->rangeLow(), 100);
  EXPECT_EQ(s->rangeHigh(), 300);
  s->setRange(-5, 50);
  EXPECT_EQ(s->rangeLow(), 0);
  EXPECT_EQ(s->rangeHigh(), 50);
}

TEST_F(SplitBar, AHorizontalBarMovesUpAndDown) {
  auto s = bar(0);
  // The shift is 42 - 2 = 40 downwards, so the edge goes from 100 to 140.
  ui.drag(s->wnd(), POINT{50, 2}, POINT{50, 42});
  ui.runUntilIdle();
  EXPECT_EQ(moves, (std::vector<int>{140}));
}

TEST_F(SplitBar, PictureOfTheTrackerDuringADrag) {
  auto s = bar(kSplitVertical);
  press(s->wnd(), 3, 50);
  moveTo(s->wnd(), -40, 50);
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/split_bar_dragged.png"));
  release(s->wnd(), -40, 50);
}

}  // namespace

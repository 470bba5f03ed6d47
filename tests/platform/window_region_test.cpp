#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "platform/window/window_state.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/canvas.h"

using qotest::MessageLog;
using qotest::kBlack;
using qotest::kWhite;

namespace {


// Paints the window's whole client area black through GetDC.
void fillBlack(HWND w) {
  HDC dc = GetDC(w);
  RECT r;
  GetClientRect(w, &r);
  FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(w, dc);
}

int paintsOf(const MessageLog& log, HWND w) {
  auto m = log.messages(w);
  return static_cast<int>(std::count(m.begin(), m.end(), WM_PAINT));
}

}  // namespace

// An L-shaped window: drawing stays inside the shape and the mouse finds the
// window below where the shape leaves a hole.
TEST(WindowRegions, ShapeClipsDrawingAndHitTesting) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND below = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND shaped = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  ui.runUntilIdle();
  HRGN l = CreateRectRgn(0, 0, 100, 100);
  HRGN corner = CreateRectRgn(50, 50, 100, 100);
  CombineRgn(l, l, corner, RGN_DIFF);
  DeleteObject(corner);
  ASSERT_TRUE(SetWindowRgn(shaped, l, TRUE));
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(shaped, copy), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(copy, 10, 60));
  EXPECT_FALSE(PtInRegion(copy, 60, 60));
  EXPECT_EQ(GetWindowRgn(below, copy), ERROR);  // no shape
  ui.runUntilIdle();
  fillBlack(shaped);
  EXPECT_EQ(ui.pixel(shaped, 20, 20), kBlack);
  EXPECT_NE(ui.pixel(shaped, 75, 75), kBlack);   // the hole
  EXPECT_NE(ui.pixel(shaped, 150, 20), kBlack);  // outside the shape
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), shaped);
  EXPECT_EQ(WindowFromPoint(POINT{75, 75}), below);
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), below);
  // A child's shape: its parent finds itself where the child has none.
  HWND child = qotest::makeChild(below, 1, RECT{0, 0, 100, 100});
  SetWindowRgn(child, CreateRectRgn(0, 0, 10, 10), FALSE);
  EXPECT_EQ(ChildWindowFromPoint(below, POINT{5, 5}), child);
  EXPECT_EQ(ChildWindowFromPoint(below, POINT{50, 50}), below);
  // No region: the whole rectangle again.
  SetWindowRgn(shaped, nullptr, TRUE);
  EXPECT_EQ(WindowFromPoint(POINT{75, 75}), shaped);
  DeleteObject(copy);
}

// WM_SETREDRAW FALSE: the window counts as not visible, so nothing it draws
// or invalidates reaches the screen; TRUE brings it back for the program to
// repaint.
TEST(WindowRegions, SetRedrawHoldsDrawingBack) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND child = qotest::makeChild(top, 1, RECT{10, 10, 110, 110});
  ui.runUntilIdle();
  log.clear();
  SendMessageA(child, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(child));
  fillBlack(child);
  InvalidateRect(child, nullptr, TRUE);
  ui.runUntilIdle();
  EXPECT_EQ(paintsOf(log, child), 0);
  EXPECT_NE(ui.pixel(child, 5, 5), kBlack);
  SendMessageA(child, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(child));
  ui.runUntilIdle();
  EXPECT_EQ(paintsOf(log, child), 1);  // what was invalidated meanwhile
  fillBlack(child);
  EXPECT_EQ(ui.pixel(child, 5, 5), kBlack);
}

// LockWindowUpdate: one window at a time; its drawing (and its children's)
// is held back and the window repainted once unlocked.
TEST(WindowRegions, LockWindowUpdateHoldsDrawingUntilUnlocked) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND child = qotest::makeChild(top, 1, RECT{10, 10, 110, 110});
  HWND other = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{300, 0, 400, 100});
  ui.runUntilIdle();
  ASSERT_TRUE(LockWindowUpdate(top));
  EXPECT_FALSE(LockWindowUpdate(other));
  EXPECT_TRUE(IsWindowVisible(child));  // unlike WM_SETREDRAW
  fillBlack(child);
  fillBlack(top);
  EXPECT_NE(ui.pixel(child, 5, 5), kBlack);
  EXPECT_NE(ui.pixel(top, 150, 150), kBlack);
  fillBlack(other);
  EXPECT_EQ(ui.pixel(other, 5, 5), kBlack);  // other windows draw as ever
  log.clear();
  ASSERT_TRUE(LockWindowUpdate(nullptr));
  ui.runUntilIdle();
  EXPECT_EQ(paintsOf(log, top), 1);
  EXPECT_EQ(paintsOf(log, child), 1);
  fillBlack(child);
  EXPECT_EQ(ui.pixel(child, 5, 5), kBlack);
  EXPECT_TRUE(LockWindowUpdate(other));
  LockWindowUpdate(nullptr);
}

// Topmost windows stay above the others whatever is activated or raised;
// HWND_TOPMOST / HWND_NOTOPMOST / HWND_BOTTOM move a window in or out of them.
TEST(WindowRegions, TopmostWindowsStayAbove) {
  MessageLog log;
  HWND a = CreateWindowExA(WS_EX_TOPMOST, "QoTestRecorder", "a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
  HWND b = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND c = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  auto order = [] {
    std::vector<HWND> z;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) z.push_back(h);
    return z;
  };
  auto isTopmost = [](HWND h) { return (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));  // new windows come under the topmost one
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), a);
  SetActiveWindow(b);
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
  EXPECT_TRUE(isTopmost(b));
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(isTopmost(a));
  EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));  // the top of the others
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(isTopmost(b));
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  // Placed after a window that is not topmost, a topmost window stops being one;
  // its owned windows follow it in and out.
  HWND owned = CreateWindowExA(0, "QoTestRecorder", "owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, c, nullptr,
                               nullptr, nullptr);
  SetWindowPos(c, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(isTopmost(owned));
  SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(isTopmost(c));
  EXPECT_FALSE(isTopmost(owned));
}

// Raising or activating a window lifts the windows it owns with it, in their
// order, so they stay above their owner (a click into a main window never
// buries the tool window it owns); windows it does not own stay beneath.
TEST(WindowRegions, OwnedWindowsStayAboveTheirRaisedOwner) {
  MessageLog log;
  HWND owner = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND tool = CreateWindowExA(0, "QoTestRecorder", "tool", WS_POPUP | WS_VISIBLE, 50, 50, 60, 60, owner, nullptr,
                              nullptr, nullptr);
  HWND ownedByTool = CreateWindowExA(0, "QoTestRecorder", "tip", WS_POPUP | WS_VISIBLE, 60, 60, 10, 10, tool,
                                     nullptr, nullptr, nullptr);
  HWND other = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
  auto order = [] {
    std::vector<HWND> z;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) z.push_back(h);
    return z;
  };
  EXPECT_EQ(order(), (std::vector<HWND>{other, ownedByTool, tool, owner}));
  SetActiveWindow(owner);
  EXPECT_EQ(order(), (std::vector<HWND>{ownedByTool, tool, owner, other}));
  EXPECT_EQ(WindowFromPoint(POINT{55, 55}), tool);
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{ownedByTool, tool, owner, other}));
  DestroyWindow(other);
  DestroyWindow(owner);
}

namespace {

void fillKept(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void placeQuietly(HWND w, const RECT& r) {
  SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

}  // namespace

// Device contexts kept across moves (own DCs) draw where their windows show
// at the time of drawing: a sibling moved over a lower one is cut out of
// its drawing and given back when it moves away, and a parent that clips
// its children gains the place a child left and loses the one it took.
TEST(WindowRegions, KeptDcsFollowTheSiblingsAndChildrenThatMoveOverThem) {
  MessageLog log("QoKeptDcWindow", CS_OWNDC);
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoKeptDcWindow", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 300, 200});
  const DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  HWND upper = qotest::makeChild(top, 1, RECT{0, 0, 50, 50}, childStyle, "QoKeptDcWindow");  // made first: above
  HWND lower = qotest::makeChild(top, 2, RECT{100, 0, 200, 100}, childStyle, "QoKeptDcWindow");
  HWND inLower = qotest::makeChild(lower, 3, RECT{40, 40, 90, 90}, childStyle, "QoKeptDcWindow");
  ui.runUntilIdle();
  HDC lowerDc = GetDC(lower);
  HDC inLowerDc = GetDC(inLower);
  HDC topDc = GetDC(top);
  const RECT all{0, 0, 300, 200};
  fillKept(lowerDc, all, RGB(255, 0, 0));
  fillKept(inLowerDc, all, RGB(255, 0, 0));
  fillKept(topDc, all, RGB(255, 0, 0));
  placeQuietly(upper, RECT{120, 20, 170, 70});
  fillKept(lowerDc, all, RGB(0, 0, 255));
  EXPECT_NE(ui.pixel(lower, 30, 30), RGB(0, 0, 255));  // under the sibling now above it
  EXPECT_EQ(ui.pixel(lower, 5, 5), RGB(0, 0, 255));
  fillKept(inLowerDc, all, RGB(0, 0, 255));
  EXPECT_NE(ui.pixel(inLower, 10, 10), RGB(0, 0, 255));  // its parent's sibling above it
  EXPECT_EQ(ui.pixel(inLower, 35, 35), RGB(0, 0, 255));
  fillKept(topDc, all, RGB(0, 255, 0));
  EXPECT_EQ(ui.pixel(top, 10, 10), RGB(0, 255, 0));  // where the child was
  EXPECT_NE(ui.pixel(top, 130, 50), RGB(0, 255, 0));
  placeQuietly(upper, RECT{0, 0, 50, 50});
  fillKept(lowerDc, all, RGB(255, 255, 0));
  EXPECT_EQ(ui.pixel(lower, 30, 30), RGB(255, 255, 0));  // given back
  fillKept(topDc, all, RGB(0, 0, 0));
  EXPECT_NE(ui.pixel(top, 10, 10), RGB(0, 0, 0));
  // Shown and hidden as it stands: a hidden child is cut out of nothing.
  ShowWindow(upper, SW_HIDE);
  placeQuietly(upper, RECT{120, 20, 170, 70});
  fillKept(lowerDc, all, RGB(0, 255, 255));
  EXPECT_EQ(ui.pixel(lower, 30, 30), RGB(0, 255, 255));
  SetWindowPos(upper, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                                                SWP_SHOWWINDOW);
  fillKept(lowerDc, all, RGB(255, 0, 255));
  EXPECT_NE(ui.pixel(lower, 30, 30), RGB(255, 0, 255));
  ReleaseDC(lower, lowerDc);
  ReleaseDC(inLower, inLowerDc);
  ReleaseDC(top, topDc);
  DestroyWindow(top);
}

// A move works out again only the visible regions it can change: those of
// the window and all inside it, of its parent when the parent clips it, and
// of the siblings it meets. A child parked out of its parent's sight, a
// window placed where it stands and a style bit that cuts nothing leave
// every other window's region as worked out.
TEST(WindowRegions, MovesLeaveTheRegionsOfWindowsTheyDoNotReach) {
  using qoplat::win::geometrySerial;
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  const DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 300, 200});
  HWND mover = qotest::makeChild(top, 1, RECT{10, 10, 60, 60}, childStyle);
  HWND far = qotest::makeChild(top, 2, RECT{200, 100, 280, 180}, childStyle);
  HWND inFar = qotest::makeChild(far, 3, RECT{5, 5, 20, 20}, childStyle);
  HWND otherTop = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND inOtherTop = qotest::makeChild(otherTop, 4, RECT{0, 0, 50, 50}, childStyle);
  ui.runUntilIdle();
  const std::vector<HWND> watched{top, far, inFar, otherTop, inOtherTop};
  auto stamps = [&] {
    std::vector<unsigned> s;
    for (HWND w : watched) s.push_back(geometrySerial(w));
    return s;
  };
  std::vector<unsigned> before = stamps();
  unsigned moverStamp = geometrySerial(mover);
  placeQuietly(mover, RECT{20, 10, 70, 60});  // within the parent, clear of `far`
  EXPECT_NE(geometrySerial(mover), moverStamp);
  EXPECT_NE(geometrySerial(top), before[0]);  // the parent clips it
  EXPECT_EQ(geometrySerial(far), before[1]);
  EXPECT_EQ(geometrySerial(otherTop), before[3]);
  placeQuietly(mover, RECT{-100, -100, -60, -60});  // parked out of sight
  before = stamps();
  placeQuietly(mover, RECT{-200, -100, -160, -60});  // and moved there
  moverStamp = geometrySerial(mover);
  placeQuietly(mover, RECT{-200, -100, -160, -60});  // placed where it stands
  SetWindowLongA(mover, GWL_STYLE, GetWindowLongA(mover, GWL_STYLE) | 0x0800);
  EXPECT_EQ(stamps(), before);
  EXPECT_EQ(geometrySerial(mover), moverStamp);
  // Over `far`: it and its child are cut anew; the other top-level is not.
  placeQuietly(mover, RECT{190, 90, 230, 130});
  std::vector<unsigned> after = stamps();
  EXPECT_NE(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  EXPECT_NE(after[2], before[2]);
  EXPECT_EQ(after[3], before[3]);
  EXPECT_EQ(after[4], before[4]);
  DestroyWindow(otherTop);
  DestroyWindow(top);
}

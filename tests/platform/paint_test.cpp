#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

namespace {

void fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace

TEST(Paint, UpdateRegionAccumulatesAndPaintValidates) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
  ui.runUntilIdle();
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 50};
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 50);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(rgn, 15, 15));
  EXPECT_FALSE(PtInRegion(rgn, 30, 30));
  PAINTSTRUCT seen{};
  std::vector<UINT> order;
  log.handlers[WM_ERASEBKGND] = [&](HWND h, WPARAM wp, LPARAM lp) {
    order.push_back(WM_ERASEBKGND);
    return DefWindowProcA(h, WM_ERASEBKGND, wp, lp);
  };
  log.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    order.push_back(WM_PAINT);
    BeginPaint(h, &seen);
    order.push_back(0);
    EndPaint(h, &seen);
    return 0;
  };
  PostMessageA(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));  // posted messages first, then paint
  ui.runUntilIdle();
  EXPECT_EQ(order, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND, 0}));
  EXPECT_EQ(seen.rcPaint.left, 10);
  EXPECT_EQ(seen.rcPaint.right, 60);
  EXPECT_FALSE(seen.fErase);  // the erase was done
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  DeleteObject(rgn);
}

TEST(Paint, BeginPaintClipsToTheUpdateRegion) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  ui.runUntilIdle();
  log.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    fill(dc, RECT{0, 0, 100, 100}, RGB(255, 0, 0));
    EndPaint(h, &ps);
    return 0;
  };
  RECT part{20, 20, 30, 30};
  InvalidateRect(w, &part, FALSE);
  ui.runUntilIdle();
  EXPECT_EQ(ui.pixel(w, 25, 25), RGB(255, 0, 0));
  EXPECT_EQ(ui.pixel(w, 19, 25), RGB(255, 255, 255));
  EXPECT_EQ(ui.pixel(w, 30, 25), RGB(255, 255, 255));
}

TEST(Paint, ClipChildrenAndClipSiblings) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  struct Case {
    DWORD parentStyle;
    DWORD siblingStyle;
    COLORREF childPixel;    // a pixel of the child after the parent paints red
    COLORREF overlapPixel;  // the overlap after the lower sibling paints blue
  } cases[] = {
      {WS_CLIPCHILDREN, WS_CLIPSIBLINGS, RGB(255, 255, 255), RGB(255, 255, 255)},
      {0, 0, RGB(255, 0, 0), RGB(0, 0, 255)},
  };
  for (const Case& c : cases) {
    HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE | c.parentStyle, RECT{0, 0, 200, 200});
    HWND upper = qotest::makeChild(top, 1, RECT{10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | c.siblingStyle);
    HWND lower = qotest::makeChild(top, 2, RECT{40, 40, 90, 90}, WS_CHILD | WS_VISIBLE | c.siblingStyle);
    ui.runUntilIdle();
    HDC dc = GetDC(top);
    fill(dc, RECT{0, 0, 200, 200}, RGB(255, 0, 0));
    ReleaseDC(top, dc);
    EXPECT_EQ(ui.pixel(upper, 5, 5), c.childPixel);
    EXPECT_EQ(ui.pixel(top, 5, 5), RGB(255, 0, 0));
    dc = GetDC(lower);
    fill(dc, RECT{0, 0, 50, 50}, RGB(0, 0, 255));
    ReleaseDC(lower, dc);
    EXPECT_EQ(ui.pixel(top, 45, 45), c.overlapPixel);  // in both children; upper is on top
    EXPECT_EQ(ui.pixel(top, 80, 80), RGB(0, 0, 255));
    DestroyWindow(top);
  }
}

TEST(Paint, InvalidatingAParentReachesChildrenUnlessItClipsThem) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  for (DWORD style : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
    HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE | style, RECT{0, 0, 100, 100});
    HWND child = qotest::makeChild(top, 1, RECT{10, 10, 50, 50});
    ui.runUntilIdle();
    InvalidateRect(top, nullptr, TRUE);
    RECT r;
    EXPECT_EQ(GetUpdateRect(child, &r, FALSE), style == 0) << style;
    ui.runUntilIdle();
    DestroyWindow(top);
  }
}

// A child hidden or moved off a sibling under it (a drop-down list laid
// over a cell's editor) uncovers part of that sibling, which paints it
// again even where the parent clips its children; the parent's own paint
// does not reach there.
TEST(Paint, AChildHiddenOrMovedPaintsTheSiblingItUncoveredAgain) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  for (bool hide : {true, false}) {
    HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 200, 200});
    HWND under = qotest::makeChild(top, 1, RECT{10, 10, 110, 40});
    HWND cover = qotest::makeChild(top, 2, RECT{20, 10, 120, 40});
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ui.runUntilIdle();
    HDC dc = GetDC(cover);
    fill(dc, RECT{0, 0, 100, 30}, RGB(0, 0, 255));
    ReleaseDC(cover, dc);
    ASSERT_EQ(ui.pixel(top, 50, 20), RGB(0, 0, 255)) << hide;
    if (hide)
      ShowWindow(cover, SW_HIDE);
    else
      MoveWindow(cover, 20, 100, 100, 30, TRUE);
    ui.runUntilIdle();
    EXPECT_EQ(ui.pixel(top, 50, 20), window) << hide;    // the sibling's own background again
    EXPECT_EQ(ui.pixel(under, 40, 10), window) << hide;
    DestroyWindow(top);
  }
}

TEST(Paint, ScrollWindowExMovesPixelsAndInvalidatesTheUncoveredStrip) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  ui.runUntilIdle();
  HDC dc = GetDC(w);
  for (int y = 0; y < 100; y += 10) fill(dc, RECT{0, y, 100, y + 5}, RGB(0, 0, y * 2));
  ReleaseDC(w, dc);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  RECT updateRect;
  EXPECT_EQ(ScrollWindowEx(w, 0, -20, nullptr, nullptr, update, &updateRect, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_EQ(updateRect.top, 80);
  EXPECT_EQ(updateRect.bottom, 100);
  RECT r;
  ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(ui.pixel(w, 50, 0), RGB(0, 0, 40));  // the stripe from y = 20
  EXPECT_EQ(ui.pixel(w, 50, 60), RGB(0, 0, 160));
  DeleteObject(update);
}

TEST(Paint, ScrollingPartOfAChildMovesOnlyThatPartSidewaysOrDown) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  struct Case {
    int dx, dy;
    POINT moved;      // a child pixel that now shows the stripe from...
    POINT from;       // ...this pixel before the scroll
  } cases[] = {{15, 0, {35, 40}, {20, 40}}, {-7, 0, {13, 50}, {20, 50}}, {0, 6, {22, 30}, {22, 24}}};
  for (const Case& c : cases) {
    HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND child = qotest::makeChild(top, 1, RECT{10, 10, 70, 70});
    ui.runUntilIdle();
    HDC dc = GetDC(top);
    fill(dc, RECT{0, 0, 100, 100}, RGB(9, 9, 9));
    ReleaseDC(top, dc);
    dc = GetDC(child);
    for (int x = 0; x < 60; ++x)
      for (int y = 0; y < 60; ++y) fill(dc, RECT{x, y, x + 1, y + 1}, RGB(x * 4, y * 4, 7));
    ReleaseDC(child, dc);
    COLORREF before = ui.pixel(child, c.from.x, c.from.y), header = ui.pixel(child, 30, 10);
    RECT below{0, 20, 60, 60};
    ScrollWindowEx(child, c.dx, c.dy, &below, &below, nullptr, nullptr, 0);
    EXPECT_EQ(ui.pixel(child, c.moved.x, c.moved.y), before) << c.dx << "," << c.dy;
    EXPECT_EQ(ui.pixel(child, 30, 10), header);  // above the scrolled part
    EXPECT_EQ(ui.pixel(top, 75, 40), RGB(9, 9, 9));  // outside the child
    DestroyWindow(top);
  }
}

TEST(Paint, UpdateWindowPaintsAtOnceAndShowingPaintsChildren) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP, RECT{0, 0, 100, 100});
  HWND child = qotest::makeChild(top, 1, RECT{10, 10, 50, 50});
  log.clear();
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  auto topMessages = log.messages(top), childMessages = log.messages(child);
  EXPECT_NE(std::find(topMessages.begin(), topMessages.end(), WM_PAINT), topMessages.end());
  EXPECT_NE(std::find(childMessages.begin(), childMessages.end(), WM_PAINT), childMessages.end());
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

// A child placed wholly outside its parent's client area (a cell editor
// parked between cells) shows nothing it paints: UpdateWindow leaves its
// paint waiting, and the child is painted once, where it shows, when it
// comes back into sight; one that stays out of sight is painted when the
// queue has nothing else.
TEST(Paint, UpdateWindowLeavesAChildOutOfSightToPaintLater) {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top = qotest::makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 100});
  HWND child = qotest::makeChild(top, 1, RECT{10, 10, 50, 30});
  ui.runUntilIdle();
  auto paints = [&] {
    auto m = log.messages(child);
    return std::count(m.begin(), m.end(), static_cast<UINT>(WM_PAINT));
  };
  // Placed at `at` (40 by 20), invalidated and updated: its paints then.
  auto paintedAt = [&](POINT at) {
    MoveWindow(child, at.x, at.y, 40, 20, FALSE);
    ui.runUntilIdle();
    log.clear();
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    return paints();
  };
  struct Case {
    const char* name;
    POINT parked;
  } cases[] = {{"above and left", POINT{-100, -100}}, {"below", POINT{10, 100}}, {"right", POINT{100, 10}}};
  RECT pending{};
  for (const Case& c : cases) {
    EXPECT_EQ(paintedAt(c.parked), 0) << c.name;
    EXPECT_TRUE(GetUpdateRect(child, &pending, FALSE)) << c.name;
    // Back in sight: painted once, with its parent's update.
    MoveWindow(child, 10, 10, 40, 20, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(paints(), 1) << c.name;
    EXPECT_FALSE(GetUpdateRect(child, &pending, FALSE)) << c.name;
  }
  // One pixel in sight is in sight: painted at once.
  EXPECT_EQ(paintedAt(POINT{-39, 10}), 1);
  EXPECT_FALSE(GetUpdateRect(child, &pending, FALSE));
  // Left out of sight, the child is painted by the queue all the same.
  EXPECT_EQ(paintedAt(POINT{-100, -100}), 0);
  ui.runUntilIdle();
  EXPECT_EQ(paints(), 1);
  DestroyWindow(top);
}

TEST(Paint, OwnDcKeepsItsAttributesForTheWindowsLife) {
  MessageLog log("QoOwnDc", CS_OWNDC);
  qoplat::testkit::UiDriver ui;
  HWND w = qotest::makeTopLevel("QoOwnDc", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
  ui.runUntilIdle();
  HDC first = GetDC(w);
  SetTextColor(first, RGB(1, 2, 3));
  ReleaseDC(w, first);
  HDC second = GetDC(w);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetTextColor(second), RGB(1, 2, 3));
  ReleaseDC(w, second);
  PAINTSTRUCT ps;
  InvalidateRect(w, nullptr, FALSE);
  EXPECT_EQ(BeginPaint(w, &ps), first);
  EndPaint(w, &ps);
  DestroyWindow(w);
  EXPECT_EQ(GetObjectType(first), 0u);  // gone with the window
}

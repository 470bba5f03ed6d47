// Scrolling a window shown on a real X server: the server moves the pixels
// it has, only what came into sight is sent, and the screen shows the same
// pixels as the window's surface however the scroll was cut (a part of the
// window, a clip, a child over it, another program's window over it).

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/testkit/x_server.h"
#include "platform/x11/x11_start.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "tests/platform/screen_pictures.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"

using namespace qotest;

namespace {

constexpr RECT kScrolledPlace{100, 100, 300, 300};  // on the screen; a window without a frame

// Blocks of 6 x 6 pixels, each of its own colour, so that any pixel moved
// to a wrong place shows.
void paintBlocks(HWND w, int width, int height, int tint) {
  HDC dc = GetDC(w);
  for (int y = 0; y < height; y += 6)
    for (int x = 0; x < width; x += 6) {
      HBRUSH brush = CreateSolidBrush(RGB((x * 5) & 255, (y * 5) & 255, (tint + x + y) & 255));
      RECT r{x, y, x + 6, y + 6};
      FillRect(dc, &r, brush);
      DeleteObject(brush);
    }
  ReleaseDC(w, dc);
}

// The window's own pixels (0x00RRGGBB), and where its child stands (at
// `inner` in it, clipped out of its own drawing), the child's.
std::vector<uint32_t> surfacePixels(HWND w, int width, int height, HWND child = nullptr, POINT inner = {}) {
  std::vector<uint32_t> out;
  HDC dc = GetWindowDC(w);
  HDC childDc = child ? GetWindowDC(child) : HDC();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if (c == CLR_INVALID && child) c = GetPixel(childDc, x - inner.x, y - inner.y);
      out.push_back(static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
                    GetBValue(c));
    }
  if (child) ReleaseDC(child, childDc);
  ReleaseDC(w, dc);
  return out;
}

class X11ScrollTest : public XDisplayTest {
 protected:
  MessageLog log;
  Display* other() { return person->display(); }
  // Fills a rectangle of the window straight on the screen, behind our back.
  void paintOnServer(HWND w, const RECT& r, unsigned long colour) {
    GC gc = XCreateGC(other(), xWindow(w), 0, nullptr);
    XSetForeground(other(), gc, colour);
    XFillRectangle(other(), xWindow(w), gc, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                   static_cast<unsigned>(r.bottom - r.top));
    XFreeGC(other(), gc);
    XSync(other(), False);
  }
  // Another program's window over a part of the screen.
  ::Window coverWith(const RECT& screen) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xFF00FF;
    ::Window cover = XCreateWindow(other(), DefaultRootWindow(other()), screen.left, screen.top,
                                   static_cast<unsigned>(screen.right - screen.left),
                                   static_cast<unsigned>(screen.bottom - screen.top), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(other(), cover);
    XSync(other(), False);
    return cover;
  }
};

TEST_F(X11ScrollTest, TheServerMovesWhatItShowsAndOnlyTheUncoveredStripIsSent) {
  HWND w = makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, kScrolledPlace);
  shownOnScreen(w);
  paintBlocks(w, 200, 200, 0);
  settle();
  // A spot only the server has: moved by the server, it shows where the
  // scroll takes it; sent from the surface instead, it would be gone.
  paintOnServer(w, RECT{50, 120, 60, 130}, 0x00FF00);
  ScrollWindowEx(w, 0, -40, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  settle();
  std::vector<uint32_t> screen = person->grab(kScrolledPlace), own = surfacePixels(w, 200, 200);
  ASSERT_EQ(screen.size(), own.size());
  EXPECT_EQ(screen[85 * 200 + 55], 0x00FF00u);
  EXPECT_EQ(screen[120 * 200 + 55], own[120 * 200 + 55]);  // under the spot's old place: moved up from below
  for (int y = 160; y < 200; ++y)  // the strip that came into sight
    for (int x = 0; x < 200; ++x) ASSERT_EQ(screen[y * 200 + x], own[y * 200 + x]) << x << "," << y;
}

TEST_F(X11ScrollTest, TheScreenShowsTheSurfaceAfterEveryKindOfScroll) {
  struct Case {
    const char* name;
    int dx, dy;
    RECT scroll, clip;  // empty: none
    bool child;         // a child window stands over part of the area
    RECT cover;         // another program's window (window coordinates); empty: none
    int times;          // scrolls before the server is heard
    RECT unsent;        // painted just before the scroll, not yet sent; empty: none
  } cases[] = {
      {"whole", 0, -17, {}, {}, false, {}, 1, {}},
      {"part-sideways", 13, 0, {20, 30, 150, 170}, {20, 30, 150, 170}, false, {}, 1, {}},
      {"clipped-down", 0, 9, {10, 10, 190, 190}, {30, 40, 160, 150}, false, {}, 1, {}},
      {"under-a-child", 0, -11, {}, {}, true, {}, 1, {}},
      {"covered-source", 0, -40, {}, {}, false, {0, 150, 90, 200}, 1, {}},
      {"covered-thrice", 0, -20, {}, {}, false, {0, 150, 90, 200}, 3, {}},
      {"painted-unsent", 0, -23, {}, {}, false, {}, 1, {30, 100, 170, 130}},
      {"painted-unsent-twice", -9, 0, {}, {}, false, {}, 2, {80, 20, 120, 180}},
  };
  for (const Case& c : cases) {
    HWND w = makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kScrolledPlace);
    HWND inner = c.child ? makeChild(w, 1, RECT{60, 60, 120, 100}) : nullptr;
    shownOnScreen(w);
    paintBlocks(w, 200, 200, 0);
    if (inner) paintBlocks(inner, 60, 40, 90);
    settle();
    ::Window cover = None;
    if (c.cover.right > 0)
      cover = coverWith(RECT{kScrolledPlace.left + c.cover.left, kScrolledPlace.top + c.cover.top,
                             kScrolledPlace.left + c.cover.right, kScrolledPlace.top + c.cover.bottom});
    if (c.unsent.right > 0) {
      HDC dc = GetDC(w);
      HBRUSH brush = CreateSolidBrush(RGB(250, 120, 10));
      FillRect(dc, &c.unsent, brush);
      DeleteObject(brush);
      ReleaseDC(w, dc);
    }
    for (int i = 0; i < c.times; ++i)
      ScrollWindowEx(w, c.dx, c.dy, c.scroll.right > 0 ? &c.scroll : nullptr, c.clip.right > 0 ? &c.clip : nullptr,
                     nullptr, nullptr, SW_INVALIDATE);
    settle();
    std::vector<uint32_t> screen = person->grab(kScrolledPlace), own = surfacePixels(w, 200, 200, inner, POINT{60, 60});
    ASSERT_EQ(screen.size(), own.size()) << c.name;
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool covered = x >= c.cover.left && x < c.cover.right && y >= c.cover.top && y < c.cover.bottom;
        differing += !covered && screen[y * 200 + x] != own[y * 200 + x];
      }
    EXPECT_EQ(differing, 0) << c.name;
    writePixels(std::string(QO_TEST_BINARY_DIR) + "/scroll-" + c.name + "-x11.png", screen, 200, 200);
    if (cover != None) XDestroyWindow(other(), cover);
    XSync(other(), False);
    DestroyWindow(w);
    settle();
  }
}

// On a dense screen each of our pixels is a square of the screen's: the
// server's copy and what is sent after it are in the screen's pixels.
TEST(X11ScrollDenseScreen, TheServerMovesSquaresOfTheScreensPixels) {
  if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  qoplat::testkit::XServer server(true, 192);
  ASSERT_TRUE(server.running());
  qoplat::testkit::XPerson person(server.name());
  ASSERT_NE(qoplat::x11::openDisplay(server.name().c_str()), nullptr);
  ASSERT_EQ(qoplat::x11::displayScale(), 2);
  {
    MessageLog log;
    HWND w = makeTopLevel("QoTestRecorder", WS_POPUP | WS_VISIBLE, kScrolledPlace);
    UpdateWindow(w);
    ASSERT_TRUE(qoplat::testkit::pumpUntil([&] {
      return person.windowAt(POINT{kScrolledPlace.left * 2 + 200, kScrolledPlace.top * 2 + 200}) ==
             qoplat::x11::xWindowOf(w);
    }));
    paintBlocks(w, 200, 200, 30);
    qoplat::testkit::settleDisplay();
    RECT part{15, 25, 170, 180};
    ScrollWindowEx(w, 7, -12, &part, &part, nullptr, nullptr, SW_INVALIDATE);
    qoplat::testkit::settleDisplay();
    const RECT onScreen{kScrolledPlace.left * 2, kScrolledPlace.top * 2, kScrolledPlace.right * 2,
                        kScrolledPlace.bottom * 2};
    std::vector<uint32_t> shown = person.grab(onScreen), own = surfacePixels(w, 200, 200);
    ASSERT_EQ(shown.size(), own.size() * 4);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) differing += shown[static_cast<size_t>(y) * 400 + x] != own[(y / 2) * 200 + x / 2];
    EXPECT_EQ(differing, 0);
    writePixels(std::string(QO_TEST_BINARY_DIR) + "/scroll-dense-x11.png", shown, 400, 400);
    DestroyWindow(w);
  }
  qoplat::x11::closeDisplay();
}

}  // namespace

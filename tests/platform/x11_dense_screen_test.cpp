// Our windows on a dense screen (192 dpi): every pixel of the drawing shows
// as a square of two by two screen pixels, windows are placed and sized in
// screen pixels twice as far and as large, and the pointer's screen pixels
// come back as the drawing's. On an ordinary screen nothing changes.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/gdi/gdi.h"
#include "platform/testkit/ui_driver.h"
#include "platform/testkit/x_server.h"
#include "platform/ui/message_box.h"
#include "platform/window/system_metrics.h"
#include "platform/x11/x11_start.h"
#include "tests/platform/screen_pictures.h"
#include "tests/platform/window_test_support.h"

using namespace qotest;
using qoplat::testkit::pumpUntil;
using qoplat::testkit::XPerson;
using qoplat::testkit::XServer;

namespace {

constexpr RECT kPlace{60, 40, 360, 240};

// A window with a caption, Korean text and a button to press.
HWND buildScene() {
  HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kPlace);
  SetWindowTextA(w, "주소록");
  HWND button = CreateWindowExA(0, "button", "확인", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 60, 90, 30, w,
                                HMENU(static_cast<uint32_t>(IDOK)), nullptr, nullptr);
  SendMessageA(button, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).id), TRUE);
  return w;
}

// Sets the desktop's resolution as its settings tool does (Xft.dpi among
// the server's resources) before our program connects.
void setDesktopDpi(XPerson& person, int dpi) {
  std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  XChangeProperty(person.display(), DefaultRootWindow(person.display()), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(person.display(), False);
}

TEST(X11DenseScreen, EachPixelOfTheDrawingIsASquareOfTheScreensAndTheMouseFindsItsControl) {
  if (!XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  // The picture as drawn, headless.
  const std::string headless = std::string(QO_TEST_BINARY_DIR) + "/dense-headless.png";
  {
    MessageLog log;
    qoplat::testkit::UiDriver ui;
    HWND w = buildScene();
    ui.runUntilIdle();
    ASSERT_TRUE(ui.writePng(w, headless));
    DestroyWindow(w);
  }
  int width = 0, height = 0;
  const std::vector<uint32_t> drawn = pngPixels(headless, &width, &height);
  ASSERT_EQ(width, kPlace.right - kPlace.left);

  struct Case {
    const char* name;
    int serverDpi;   // the screen's physical resolution
    int desktopDpi;  // Xft.dpi; 0 when the desktop sets none
    int scale;
  };
  for (Case c : {Case{"screen-192", 192, 0, 2}, Case{"xft-192", 96, 192, 2}, Case{"xft-96", 192, 96, 1}}) {
    SCOPED_TRACE(c.name);
    XServer server(true, c.serverDpi);
    ASSERT_TRUE(server.running());
    XPerson person(server.name());
    if (c.desktopDpi) setDesktopDpi(person, c.desktopDpi);
    ASSERT_NE(qoplat::x11::openDisplay(server.name().c_str()), nullptr);
    EXPECT_EQ(qoplat::x11::displayScale(), c.scale);
    const int s = c.scale;
    // The program sees the screen in its own pixels.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), DisplayWidth(person.display(), 0) / s);
    {
      MessageLog log;
      HWND w = buildScene();
      UpdateWindow(w);
      ::Window x = qoplat::x11::xWindowOf(w);
      ASSERT_TRUE(pumpUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(person.display(), x, &a) && a.map_state == IsViewable;
      }));
      qoplat::testkit::settleDisplay();
      XWindowAttributes a{};
      XGetWindowAttributes(person.display(), x, &a);
      EXPECT_EQ(a.x, kPlace.left * s);
      EXPECT_EQ(a.y, kPlace.top * s);
      EXPECT_EQ(a.width, width * s);
      EXPECT_EQ(a.height, height * s);

      // Pixel for pixel the drawing, each pixel s x s times.
      const RECT onScreen{kPlace.left * s, kPlace.top * s, kPlace.left * s + width * s, kPlace.top * s + height * s};
      std::vector<uint32_t> shown = person.grab(onScreen);
      ASSERT_EQ(shown.size(), drawn.size() * s * s);
      writePixels(std::string(QO_TEST_BINARY_DIR) + "/dense-" + c.name + ".png", shown, width * s, height * s);
      int differing = 0;
      for (int y = 0; y < height * s; ++y)
        for (int px = 0; px < width * s; ++px)
          differing += shown[static_cast<size_t>(y) * width * s + px] != drawn[static_cast<size_t>(y / s) * width + px / s];
      EXPECT_EQ(differing, 0);

      // A click in the middle of the button, where the screen shows it.
      HWND button = GetDlgItem(w, IDOK);
      RECT b;
      GetWindowRect(button, &b);
      log.clear();
      person.click(POINT{(b.left + b.right) / 2 * s, (b.top + b.bottom) / 2 * s});
      ASSERT_TRUE(pumpUntil([&] {
        for (const Logged& l : log.entries)
          if (l.message == WM_COMMAND && LOWORD(l.wParam) == IDOK && HIWORD(l.wParam) == BN_CLICKED) return true;
        return false;
      })) << "the button was not pressed";

      // The window manager's sizes come back in the drawing's pixels.
      person.resizeWindow(x, 400 * s, 250 * s);
      ASSERT_TRUE(pumpUntil([&] {
        RECT r;
        GetWindowRect(w, &r);
        return r.right - r.left == 400 && r.bottom - r.top == 250;
      }));
      DestroyWindow(w);
    }
    qoplat::x11::closeDisplay();
  }
}

}  // namespace

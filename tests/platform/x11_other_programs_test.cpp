// Another program's window on the display, brought forward by its window
// class and title: only a shown window of both the class (ASCII case aside)
// and the exact title counts; this process's own windows are left to the
// window system's lookup; each of our top-level windows names its class.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"
#include "platform/window/other_programs.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"
#include "tests/platform/x_display.h"

using qoplat::testkit::pumpUntil;

namespace {

class X11OtherProgramsTest : public qotest::XDisplayTest {
 protected:
  // A top-level window of another program (the person's connection), with
  // the class property our windows carry when `windowClass` is given.
  ::Window othersWindow(const char* windowClass, const std::string& cp949Title, bool shown) {
    Display* d = person->display();
    ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 300, 200, 0, 0, 0xFFFFFF);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (windowClass)
      XChangeProperty(d, w, XInternAtom(d, "_QO_WINDOW_CLASS", False), utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(windowClass), static_cast<int>(strlen(windowClass)));
    std::string title = qoplat::cp949ToUtf8(cp949Title);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    if (shown) XMapWindow(d, w);
    XSync(d, False);
    return w;
  }
  ::Window keysGoTo() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(person->display(), &focus, &revert);
    return focus;
  }
};

TEST_F(X11OtherProgramsTest, OnlyAShownWindowOfTheClassAndTitleIsBroughtForward) {
  struct Case {
    const char* windowClass;
    const char* title;
    bool shown;
    bool found;
  } cases[] = {
      {"qoQOP", "주소록", true, true},
      {"QOQOP", "주소록", true, true},
      {"qoQOP", "주소록 2", true, false},
      {"qoQOPX", "주소록", true, false},
      {nullptr, "주소록", true, false},  // a program of another maker with the same title
      {"qoQOP", "주소록", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.windowClass ? c.windowClass : "-") + (c.shown ? " shown" : " hidden"));
    ::Window other = othersWindow(c.windowClass, c.title, c.shown);
    // Another program's window over it has the keys.
    ::Window cover = othersWindow(nullptr, "cover", true);
    XSetInputFocus(person->display(), cover, RevertToParent, CurrentTime);
    XSync(person->display(), False);
    EXPECT_EQ(qoplat::bringOtherProgramForward("qoQOP", "주소록"), c.found);
    if (c.found) {
      EXPECT_TRUE(pumpUntil([&] { return keysGoTo() == other; }, 5000));
      EXPECT_EQ(person->windowAt(POINT{250, 200}), other);
    } else {
      EXPECT_EQ(keysGoTo(), cover);
    }
    XDestroyWindow(person->display(), other);
    XDestroyWindow(person->display(), cover);
    XSync(person->display(), False);
  }
}

TEST_F(X11OtherProgramsTest, OurOwnWindowNamesItsClassAndIsNotTakenForAnotherProgramsWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "qoQOP";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND ours = CreateWindowExA(0, "qoQOP", "주소록", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
  ShowWindow(ours, SW_SHOWNORMAL);
  shownOnScreen(ours);
  EXPECT_EQ(person->property(xWindow(ours), "_QO_WINDOW_CLASS"), "qoQOP");
  EXPECT_FALSE(qoplat::bringOtherProgramForward("qoQOP", "주소록"));
  DestroyWindow(ours);
  UnregisterClassA("qoQOP", nullptr);
}

// With only this process's windows on the display (a top-level window and
// the clipboard's hidden one), the look asks the server for the lists of
// windows and nothing about each: at a start it waits for one answer.
TEST_F(X11OtherProgramsTest, TheLookAsksNothingAboutOurOwnWindows) {
  HWND ours = CreateWindowExA(0, "STATIC", "ours", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
  ShowWindow(ours, SW_SHOWNORMAL);
  shownOnScreen(ours);
  Display* d = static_cast<qoplat::x11::Backend*>(qoplat::x11::openBackend())->display();
  // The requests between two of no effect are the look's.
  XNoOp(d);
  unsigned long before = NextRequest(d);
  EXPECT_FALSE(qoplat::bringOtherProgramForward("qoQOP", "주소록"));
  XNoOp(d);
  EXPECT_EQ(NextRequest(d) - 1 - before, 3u);  // the window manager's two lists and the root's children
  DestroyWindow(ours);
}

}  // namespace

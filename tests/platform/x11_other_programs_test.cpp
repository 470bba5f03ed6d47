// Another program's window on the display, brought forward by its window
// class and title: only a shown window of both the class (ASCII case aside)
// and the exact title counts; this process's own windows are left to the
// window system's lookup; each of our top-level windows names its class. A
// program still starting marks itself as the one whose window is coming:
// another copy waits for that window, and only one program has the mark.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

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

long long millisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Another program on a connection of its own that marks itself as the one
// whose main window "주소록" is coming, then after a while either shows that
// window or ends without it.
void anotherProgramStarting(const std::string& display, bool showsWindow) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 300, 200, 0, 0, 0xFFFFFF);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, w, XInternAtom(d, "_QO_WINDOW_CLASS", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>("qoQOP"), 5);
  std::string title = qoplat::cp949ToUtf8("주소록");
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  std::string mark = "_QO_PROGRAM_WINDOW qoqop " + title;
  XSetSelectionOwner(d, XInternAtom(d, mark.c_str(), False), w, CurrentTime);
  XSync(d, False);
  usleep(600 * 1000);
  if (showsWindow) {
    XMapWindow(d, w);
    XSync(d, False);
    usleep(3000 * 1000);
  }
  XCloseDisplay(d);
}

TEST_F(X11OtherProgramsTest, AStartingProgramsWindowIsWaitedForWhileItsMarkStands) {
  for (bool showsWindow : {true, false}) {
    SCOPED_TRACE(showsWindow ? "its window comes" : "it ends without a window");
    std::thread other(anotherProgramStarting, server()->name(), showsWindow);
    // The other program has its mark before we look.
    Atom mark = XInternAtom(person->display(), ("_QO_PROGRAM_WINDOW qoqop " + qoplat::cp949ToUtf8("주소록")).c_str(),
                            False);
    ASSERT_TRUE(pumpUntil([&] { return XGetSelectionOwner(person->display(), mark) != None; }, 5000));
    const long long from = millisecondsNow();
    EXPECT_EQ(qoplat::bringOtherProgramForward("qoQOP", "주소록"), showsWindow);
    const long long waited = millisecondsNow() - from;
    EXPECT_GE(waited, 300) << "it did not wait for the window";
    EXPECT_LT(waited, 3000) << "it waited on after the window came or the mark went";
    if (showsWindow) {
      EXPECT_TRUE(pumpUntil([&] { return person->windowAt(POINT{250, 200}) != 0; }, 5000));
    }
    other.join();
  }
}

TEST_F(X11OtherProgramsTest, OnlyOneProgramHasTheMarkOfAWindowAndItGoesWithUnmarking) {
  Display* d = person->display();
  Atom mark = XInternAtom(d, ("_QO_PROGRAM_WINDOW qoqop " + qoplat::cp949ToUtf8("주소록")).c_str(), False);
  // Another program holds it: not ours.
  ::Window theirs = othersWindow(nullptr, "other", false);
  XSetSelectionOwner(d, mark, theirs, CurrentTime);
  XSync(d, False);
  EXPECT_FALSE(qoplat::markProgramWindow("QOQOP", "주소록"));
  EXPECT_EQ(XGetSelectionOwner(d, mark), theirs);
  // Gone with its program: ours now, whatever the case of the class.
  XDestroyWindow(d, theirs);
  XSync(d, False);
  EXPECT_TRUE(qoplat::markProgramWindow("QOQOP", "주소록"));
  ::Window ours = XGetSelectionOwner(d, mark);
  EXPECT_NE(ours, None);
  // A mark of ours is no other program starting: nothing to wait for.
  const long long from = millisecondsNow();
  EXPECT_FALSE(qoplat::bringOtherProgramForward("qoQOP", "주소록"));
  EXPECT_LT(millisecondsNow() - from, 1000);
  qoplat::unmarkProgramWindow();
  XSync(d, False);
  EXPECT_EQ(XGetSelectionOwner(d, mark), static_cast<::Window>(None));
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
// windows and nothing about each, then whether a program starting with
// such a window marked itself (the mark's name and its owner).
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
  // The window manager's two lists, the root's children, the mark's name and owner.
  EXPECT_EQ(NextRequest(d) - 1 - before, 5u);
  DestroyWindow(ours);
}

}  // namespace

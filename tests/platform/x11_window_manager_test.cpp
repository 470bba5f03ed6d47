// Our windows under a real window manager (openbox), as a person's desktop
// has one: maximising through it into its work area, message boxes over
// their window.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

#include "platform/testkit/desktop_programs.h"
#include "platform/ui/message_box.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"

using namespace qotest;
using qoplat::testkit::pumpUntil;

namespace {

class X11WindowManagerTest : public XDisplayTest {
 protected:
  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
    ASSERT_TRUE(server() && server()->running()) << "Xvfb did not start";
    // The window manager first: the display's work area is its.
    manager = std::make_unique<qoplat::testkit::WindowManager>(server()->name());
    ASSERT_TRUE(manager->running()) << "openbox did not start";
    XDisplayTest::SetUp();
  }
  void TearDown() override {
    XDisplayTest::TearDown();
    manager.reset();
  }

  // The window manager's state atoms of a window.
  std::string stateOf(HWND w) {
    std::string state = person->property(xWindow(w), "_NET_WM_STATE"), names;
    for (size_t i = 0; i + sizeof(long) <= state.size(); i += sizeof(long)) {
      char* name = XGetAtomName(person->display(), static_cast<Atom>(*reinterpret_cast<const long*>(state.data() + i)));
      names += std::string(name ? name : "") + " ";
      if (name) XFree(name);
    }
    return names;
  }
  bool maximizedState(HWND w) {
    std::string s = stateOf(w);
    return s.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           s.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  }
  // Where the server shows the window, on the screen.
  RECT onScreen(HWND w) {
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(person->display(), xWindow(w), DefaultRootWindow(person->display()), 0, 0, &x, &y, &child);
    XWindowAttributes a{};
    XGetWindowAttributes(person->display(), xWindow(w), &a);
    return RECT{x, y, x + a.width, y + a.height};
  }
  // The window manager puts its frame around ours: shown once the server
  // maps it, painted and sent (a busy machine's window manager takes its
  // time).
  void shownManaged(HWND w) {
    UpdateWindow(w);
    ASSERT_TRUE(pumpUntil(
        [&] {
          XWindowAttributes a{};
          return XGetWindowAttributes(person->display(), xWindow(w), &a) && a.map_state == IsViewable;
        },
        10000));
    settle();
  }
  static std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  static bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }

  // A request to the window manager, as a pager or a taskbar sends it.
  void askManager(::Window about, const char* request, long first, long second = 0) {
    Display* x = person->display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = XInternAtom(x, request, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = first;
    e.xclient.data.l[1] = second;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XSync(x, False);
  }
  bool viewable(HWND w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(person->display(), xWindow(w), &a) && a.map_state == IsViewable;
  }
  // The window the window manager put ours into.
  ::Window frameOf(HWND w) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(person->display(), xWindow(w), &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent;
  }

  MessageLog log;  // the test windows' class
  bool minimised = false;
  std::unique_ptr<qoplat::testkit::WindowManager> manager;
};

TEST_F(X11WindowManagerTest, MaximisingFillsTheWorkAreaThroughTheWindowManagerBothWays) {
  HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
  shownManaged(w);
  RECT work = qoplat::workArea();
  EXPECT_EQ(work.right - work.left, 1024);  // openbox without panels: the whole screen
  EXPECT_EQ(work.bottom - work.top, 768);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(pumpUntil([&] { return maximizedState(w); })) << stateOf(w);
  ASSERT_TRUE(pumpUntil([&] { return same(onScreen(w), work); })) << text(onScreen(w));
  settle();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_TRUE(same(r, work));
  EXPECT_TRUE(IsZoomed(w));
  // The whole screen is the window: no band of the desktop below its frame.
  std::vector<uint32_t> bottom = person->grab(RECT{8, work.bottom - 8, work.right - 8, work.bottom - 7});
  int black = 0;
  for (uint32_t p : bottom) black += p == 0;
  EXPECT_EQ(black, 0);

  ShowWindow(w, SW_RESTORE);
  ASSERT_TRUE(pumpUntil([&] { return !maximizedState(w); })) << stateOf(w);
  ASSERT_TRUE(pumpUntil([&] { return same(onScreen(w), RECT{100, 100, 400, 300}); })) << text(onScreen(w));
  EXPECT_FALSE(IsZoomed(w));

  // The window manager maximises it of its own accord (a key of the desktop).
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xWindow(w);
  e.xclient.message_type = XInternAtom(person->display(), "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(person->display(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(person->display(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 2;
  XSendEvent(person->display(), DefaultRootWindow(person->display()), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &e);
  XSync(person->display(), False);
  ASSERT_TRUE(pumpUntil([&] { return IsZoomed(w); }));
  ASSERT_TRUE(pumpUntil([&] {
    GetWindowRect(w, &r);
    return same(r, work);
  }));
}

TEST_F(X11WindowManagerTest, AMessageBoxShowsOverItsWindowAsItsTransient) {
  HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{560, 380, 1000, 740});
  shownManaged(w);
  static RECT seen;
  static ::Window transientFor, boxWindow;
  static qoplat::testkit::XPerson* watcher;
  seen = RECT{};
  transientFor = boxWindow = 0;
  watcher = person.get();
  static HWND boxOwner;
  boxOwner = w;
  // When the box is up on the screen and the window manager has made it
  // the active window: where it is, then OK. Should the window manager never
  // get to it, the box is taken as the window's owned popup after a while,
  // so the test cannot wait for ever on a box nobody answers.
  static int ticks;
  ticks = 0;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    static HWND box;
    box = GetActiveWindow();
    if (++ticks > 400 && (!box || GetWindow(box, GW_OWNER) != boxOwner)) {
      box = nullptr;
      EnumWindows(
          [](HWND h, LPARAM) -> BOOL {
            if (GetWindow(h, GW_OWNER) != boxOwner || !IsWindowVisible(h)) return TRUE;
            box = h;
            return FALSE;
          },
          0);
    }
    ::Window x = box ? qoplat::x11::xWindowOf(box) : 0;
    if (!x || !(GetWindowLongPtrA(box, GWL_STYLE) & WS_POPUP)) return;
    qoplat::testkit::settleDisplay();
    boxWindow = x;
    XGetTransientForHint(watcher->display(), x, &transientFor);
    ::Window child;
    int sx = 0, sy = 0;
    XTranslateCoordinates(watcher->display(), x, DefaultRootWindow(watcher->display()), 0, 0, &sx, &sy, &child);
    XWindowAttributes a{};
    XGetWindowAttributes(watcher->display(), x, &a);
    seen = RECT{sx, sy, sx + a.width, sy + a.height};
    KillTimer(nullptr, id);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(MessageBoxA(w, "저장했습니다.", "주소록", MB_OK), IDOK);
  ASSERT_NE(boxWindow, 0u);
  EXPECT_EQ(transientFor, xWindow(w));
  RECT owner;
  GetWindowRect(w, &owner);
  EXPECT_NEAR((seen.left + seen.right) / 2, (owner.left + owner.right) / 2, 2);
  EXPECT_NEAR((seen.top + seen.bottom) / 2, (owner.top + owner.bottom) / 2, 2);
}

// The window manager takes the window out of sight when the person goes to
// another desktop and when it starts again and puts it into a new frame:
// neither is a minimise. What the person makes an icon through the desktop
// is minimised, and restored when they bring it back.
TEST_F(X11WindowManagerTest, OnlyTheWindowManagersIconMinimisesNotAnotherDesktopOrANewFrame) {
  HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
  shownManaged(w);
  Display* x = person->display();
  const ::Window root = DefaultRootWindow(x);
  askManager(root, "_NET_NUMBER_OF_DESKTOPS", 2);
  ASSERT_TRUE(pumpUntil(
      [&] {
        std::string number = person->property(root, "_NET_NUMBER_OF_DESKTOPS");
        return number.size() == sizeof(long) && *reinterpret_cast<const long*>(number.data()) >= 2;
      },
      10000));
  noteMinimised(log, &minimised);

  // Openbox, still taking up the second desktop, may let the first request
  // pass: the person asks again after a while.
  bool away = false;
  for (int tries = 0; tries < 10 && !away; ++tries) {
    askManager(root, "_NET_CURRENT_DESKTOP", 1, CurrentTime);
    away = pumpUntil([&] { return !viewable(w); }, 1000);
  }
  ASSERT_TRUE(away) << "the other desktop did not come";
  settle();
  EXPECT_FALSE(IsIconic(w));
  askManager(root, "_NET_CURRENT_DESKTOP", 0, CurrentTime);
  ASSERT_TRUE(pumpUntil([&] { return viewable(w); }, 10000));
  settle();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_FALSE(minimised);

  const ::Window frame = frameOf(w);
  {
    qoplat::testkit::DesktopProgram restart({"openbox", "--restart"}, {"DISPLAY=" + server()->name()});
    ASSERT_TRUE(pumpUntil([&] { return frameOf(w) != frame && viewable(w); }, 15000))
        << "the window manager did not take the window again";
  }
  settle();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_FALSE(minimised);

  // The window manager, busy taking the windows again, may let a request
  // pass: the person presses the taskbar's button again after a while.
  bool icon = false;
  for (int tries = 0; tries < 10 && !icon; ++tries) {
    askManager(xWindow(w), "WM_CHANGE_STATE", IconicState);
    icon = pumpUntil([&] { return IsIconic(w) != 0; }, 1000);
  }
  ASSERT_TRUE(icon) << "the icon was not taken up: " << stateOf(w);
  EXPECT_TRUE(pumpUntil([&] { return !viewable(w); }, 5000));
  askManager(xWindow(w), "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  ASSERT_TRUE(pumpUntil([&] { return !IsIconic(w) && viewable(w); }, 10000)) << "not brought back";
  EXPECT_TRUE(IsWindowVisible(w));
}

}  // namespace

// Our windows on a real X server: shown as the headless kit draws them,
// driven by a person through XTest, moved, sized and closed by what a
// window manager sends.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"
#include "platform/window/icons.h"
#include "platform/ui/message_box.h"
#include "platform/testkit/desktop_programs.h"
#include "platform/testkit/ui_driver.h"
#include "platform/text/cp949.h"
#include "platform/x11/x11_backend.h"
#include "tests/platform/screen_pictures.h"
#include "tests/platform/window_test_support.h"
#include "tests/platform/x_display.h"
#include "tests/support/process_io.h"

using namespace qotest;
using qoplat::testkit::pumpUntil;

namespace {

// A window class of the test's own: its procedure over a background.
void registerPaperClass(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

HWND child(HWND parent, const char* cls, const char* text, DWORD style, RECT r, int id) {
  HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
  SendMessageA(c, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).id), TRUE);
  return c;
}

// The windows whose pictures are compared: a main window with controls
// and Korean text, and a dialog-framed pop-up with a list.
struct Scene {
  const char* name;
  std::function<HWND()> build;
};

const Scene kScenes[] = {
    {"controls",
     [] {
       HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 30, 440, 290});
       SetWindowTextA(w, "주소록 - 입력");
       child(w, "static", "이름:", 0, RECT{10, 12, 70, 32}, 1);
       child(w, "edit", "홍길동 abc", WS_BORDER, RECT{80, 10, 300, 34}, 2);
       child(w, "button", "확인", BS_DEFPUSHBUTTON, RECT{80, 50, 180, 80}, IDOK);
       child(w, "button", "취소", BS_PUSHBUTTON, RECT{190, 50, 290, 80}, IDCANCEL);
       child(w, "button", "보관", BS_AUTOCHECKBOX, RECT{80, 90, 200, 110}, 3);
       return w;
     }},
    {"list",
     [] {
       HWND w = makeTopLevel("QoTestRecorder", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_VISIBLE,
                             RECT{300, 200, 560, 420});
       SetWindowTextA(w, "선택");
       HWND list = child(w, "listbox", "", WS_BORDER | WS_VSCROLL, RECT{10, 10, 230, 160}, 4);
       for (const char* item : {"가나다", "라마바", "사아자", "Alpha", "Beta", "차카타", "파하", "one", "two", "three"})
         SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
       SendMessageA(list, LB_SETCURSEL, 2, 0);
       return w;
     }},
};

class X11DisplayTest : public XDisplayTest {
 protected:
  MessageLog log;
  bool minimised = false;  // noted by noteMinimised

  // The messages of a kind the window got since the log was cleared.
  std::vector<Logged> got(UINT message) {
    std::vector<Logged> out;
    for (const Logged& l : log.entries)
      if (l.message == message) out.push_back(l);
    return out;
  }
  HWND shownRecorder(RECT r = RECT{100, 100, 400, 300}) {
    HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r);
    shownOnScreen(w);
    log.clear();
    return w;
  }
  // A recorder, active, whose X window has the keyboard's focus.
  void recorderWithTheKeys(HWND& w) {
    w = shownRecorder(RECT{50, 50, 300, 250});
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == w; }));
    SetFocus(w);
    XSetInputFocus(person->display(), xWindow(w), RevertToParent, CurrentTime);
    XSync(person->display(), False);
    settle();
  }
  // Draws the scene headless, then shows it on the display; answers how
  // many pixels of the window the server shows differently.
  int differingPixels(const Scene& scene, const std::string& display, const std::string& tag) {
    qoplat::x11::closeDisplay();
    std::string headless = std::string(QO_TEST_BINARY_DIR) + "/" + scene.name + "-headless.png";
    {
      qoplat::testkit::UiDriver ui;
      HWND w = scene.build();
      ui.runUntilIdle();
      EXPECT_TRUE(ui.writePng(w, headless));
      DestroyWindow(w);
    }
    XPersonOn other(display);
    EXPECT_NE(qoplat::x11::openDisplay(display.c_str()), nullptr);
    std::swap(person, other.person);
    HWND w = scene.build();
    shownOnScreen(w);
    RECT r;
    GetWindowRect(w, &r);
    std::vector<uint32_t> screen = person->grab(r);
    std::swap(person, other.person);
    DestroyWindow(w);
    int width = 0, height = 0;
    std::vector<uint32_t> expected = pngPixels(headless, &width, &height);
    if (width != r.right - r.left || height != r.bottom - r.top || screen.size() != expected.size()) return -1;
    writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + scene.name + "-" + tag + "-x11.png", screen, width, height);
    int differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) differing += screen[i] != expected[i];
    // Back on the file's own server for what follows.
    qoplat::x11::openDisplay(server()->name().c_str());
    return differing;
  }
  struct XPersonOn {
    explicit XPersonOn(const std::string& display) : person(std::make_unique<qoplat::testkit::XPerson>(display)) {}
    std::unique_ptr<qoplat::testkit::XPerson> person;
  };
  // Paints the whole window green straight onto the screen: what shows
  // white afterwards was sent again by us.
  void paintGreenBehindOurBack(HWND w) {
    GC gc = XCreateGC(person->display(), xWindow(w), 0, nullptr);
    XSetForeground(person->display(), gc, 0x00FF00);
    XFillRectangle(person->display(), xWindow(w), gc, 0, 0, 1024, 768);
    XFreeGC(person->display(), gc);
    XSync(person->display(), False);
  }
  uint32_t screenPixel(HWND w, int x, int y) {
    POINT p = screenOf(w, x, y);
    return person->grab(RECT{p.x, p.y, p.x + 1, p.y + 1})[0];
  }
  static POINT screenOf(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }
};

TEST(X11DisplayChoice, TheDisplayNamedByTheEnvironmentIsUsedUnlessHeadlessIsAsked) {
  if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  qoplat::testkit::XServer server;
  ASSERT_TRUE(server.running());
  struct Case {
    const char* display;
    const char* headless;
    bool shown;
  } cases[] = {
      {server.name().c_str(), nullptr, true}, {server.name().c_str(), "1", false}, {server.name().c_str(), "0", true},
      {nullptr, nullptr, false},              {":4093", nullptr, false},
  };
  std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string oldHeadless = std::getenv("QO_HEADLESS") ? std::getenv("QO_HEADLESS") : "";
  bool hadDisplay = std::getenv("DISPLAY"), hadHeadless = std::getenv("QO_HEADLESS");
  for (const Case& c : cases) {
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.headless ? setenv("QO_HEADLESS", c.headless, 1) : unsetenv("QO_HEADLESS");
    qoplat::DisplayBackend* chosen = qoplat::x11::displayFromEnvironment();
    EXPECT_EQ(chosen != nullptr, c.shown) << (c.display ? c.display : "-") << " " << (c.headless ? c.headless : "-");
    if (chosen) {
      EXPECT_TRUE(chosen->showsWindows());
      EXPECT_EQ(&qoplat::displayBackend(), chosen);
    }
    qoplat::x11::closeDisplay();
    EXPECT_FALSE(qoplat::displayBackend().showsWindows());
  }
  hadDisplay ? setenv("DISPLAY", oldDisplay.c_str(), 1) : unsetenv("DISPLAY");
  hadHeadless ? setenv("QO_HEADLESS", oldHeadless.c_str(), 1) : unsetenv("QO_HEADLESS");
}

TEST_F(X11DisplayTest, TheServerShowsEachWindowPixelForPixelAsTheHeadlessPicture) {
  for (const Scene& scene : kScenes) EXPECT_EQ(differingPixels(scene, server()->name(), "shm"), 0) << scene.name;
}

TEST_F(X11DisplayTest, AServerWithoutSharedMemoryShowsTheSamePixels) {
  qoplat::testkit::XServer remote(false);
  ASSERT_TRUE(remote.running());
  EXPECT_EQ(differingPixels(kScenes[0], remote.name(), "put"), 0);
}

TEST_F(X11DisplayTest, OnlyTheDamagedAreaIsRepaintedOnTheServer) {
  HWND w = shownRecorder();
  paintGreenBehindOurBack(w);
  RECT part{10, 10, 30, 30};
  InvalidateRect(w, &part, TRUE);
  settle();
  EXPECT_EQ(screenPixel(w, 20, 20), 0xFFFFFFu);
  EXPECT_EQ(screenPixel(w, 100, 100), 0x00FF00u);
}

TEST_F(X11DisplayTest, AWindowGoesUpOnlyOncePaintedAndShowsItsPixelsAtOnce) {
  HBRUSH blue = CreateSolidBrush(RGB(0x33, 0x88, 0xCC));
  registerPaperClass("QoTestBluePaper", DefWindowProcA, blue);
  HWND w = makeTopLevel("QoTestBluePaper", WS_POPUP | WS_BORDER, RECT{100, 100, 400, 300});
  ShowWindow(w, SW_SHOW);
  ::Window x = xWindow(w);
  ASSERT_NE(x, 0u);
  Display* ours = static_cast<qoplat::x11::Backend*>(qoplat::x11::openBackend())->display();
  auto mapState = [&] {
    XSync(ours, False);
    XWindowAttributes a{};
    XGetWindowAttributes(person->display(), x, &a);
    return a.map_state;
  };
  EXPECT_EQ(mapState(), IsUnmapped) << "shown before it was painted";
  // Painted: up at once, with its pixels, before we take any event of the
  // server (no exposure answered yet).
  UpdateWindow(w);
  EXPECT_EQ(mapState(), IsViewable);
  EXPECT_EQ(screenPixel(w, 150, 100), 0x3388CCu);
  DestroyWindow(w);
  UnregisterClassA("QoTestBluePaper", nullptr);
  DeleteObject(blue);
}

// A window that paints a picture over its background (the logo) goes up
// with the picture: not once its background is erased, the picture
// following in a second copy of the window.
namespace {
LRESULT CALLBACK redSquareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT square{20, 20, 120, 120};
  HBRUSH red = CreateSolidBrush(RGB(0xCC, 0x22, 0x11));
  FillRect(dc, &square, red);
  DeleteObject(red);
  EndPaint(window, &paint);
  return 0;
}
}  // namespace

TEST_F(X11DisplayTest, AWindowThatPaintsOverItsBackgroundGoesUpWithWhatItPainted) {
  registerPaperClass("QoTestRedSquare", redSquareProc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HWND w = makeTopLevel("QoTestRedSquare", WS_POPUP | WS_BORDER, RECT{100, 100, 400, 300});
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  // Before we take any event of the server or send anything more.
  XSync(static_cast<qoplat::x11::Backend*>(qoplat::x11::openBackend())->display(), False);
  XWindowAttributes a{};
  XGetWindowAttributes(person->display(), xWindow(w), &a);
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_EQ(screenPixel(w, 60, 60), 0xCC2211u);
  EXPECT_EQ(screenPixel(w, 200, 150), 0xFFFFFFu);
  DestroyWindow(w);
  UnregisterClassA("QoTestRedSquare", nullptr);
}

// A large window of plain colours goes up in far fewer bytes than its
// pixels: its plain parts go to the server as fills. On the screen it is
// the same picture.
TEST_F(X11DisplayTest, AWindowOfPlainColoursGoesUpInFewerBytesThanItsPixels) {
  registerPaperClass("QoTestRedSquareLarge", redSquareProc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HWND w = makeTopLevel("QoTestRedSquareLarge", WS_POPUP | WS_BORDER, RECT{50, 50, 650, 450});
  Display* ours = static_cast<qoplat::x11::Backend*>(qoplat::x11::openBackend())->display();
  XSync(ours, False);
  long long before = qotest::processIoCount("wchar");
  ASSERT_GE(before, 0);
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  XSync(ours, False);
  EXPECT_LT(qotest::processIoCount("wchar") - before, 600 * 400 * 4 / 4);
  XWindowAttributes a{};
  XGetWindowAttributes(person->display(), xWindow(w), &a);
  EXPECT_EQ(a.map_state, IsViewable);
  // The square's corners and edges, its inside, and the paper around it.
  for (POINT p : {POINT{20, 20}, POINT{119, 119}, POINT{20, 119}, POINT{70, 70}})
    EXPECT_EQ(screenPixel(w, p.x, p.y), 0xCC2211u) << p.x << "," << p.y;
  for (POINT p : {POINT{19, 20}, POINT{120, 119}, POINT{70, 120}, POINT{590, 390}, POINT{300, 10}})
    EXPECT_EQ(screenPixel(w, p.x, p.y), 0xFFFFFFu) << p.x << "," << p.y;
  DestroyWindow(w);
  UnregisterClassA("QoTestRedSquareLarge", nullptr);
}

// A window kept above the others (the logo) stays above the main window
// that goes up after it, over it, while it waits.
TEST_F(X11DisplayTest, AWindowKeptAboveTheOthersStaysAboveAWindowShownAfterIt) {
  HWND logo = CreateWindowExA(WS_EX_TOPMOST, "QoTestRecorder", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 150, 150, 200,
                              100, nullptr, nullptr, nullptr, nullptr);
  shownOnScreen(logo);
  HWND main = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
  shownOnScreen(main);
  EXPECT_EQ(person->windowAt(POINT{250, 200}), xWindow(logo));
  EXPECT_EQ(person->windowAt(POINT{450, 350}), xWindow(main));
}

TEST_F(X11DisplayTest, TheFirstExposureOfAWindowShownWithItsPictureIsNotSentAgain) {
  HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
  // Painted: up at once with its picture; the server's exposures of the
  // showing wait in our queue.
  UpdateWindow(w);
  XSync(static_cast<qoplat::x11::Backend*>(qoplat::x11::openBackend())->display(), False);
  XWindowAttributes shown{};
  XGetWindowAttributes(person->display(), xWindow(w), &shown);
  ASSERT_EQ(shown.map_state, IsViewable);
  paintGreenBehindOurBack(w);
  settle();
  EXPECT_EQ(screenPixel(w, 100, 100), 0x00FF00u) << "the whole window was sent again for its first exposure";
  // An exposure after the showing is answered with the window's pixels.
  XClearArea(person->display(), xWindow(w), 0, 0, 0, 0, True);
  XSync(person->display(), False);
  ASSERT_TRUE(pumpUntil([&] {
    settle();
    return screenPixel(w, 100, 100) == 0xFFFFFFu;
  }));
  DestroyWindow(w);
}

// Each question the server must answer before the first window is up is a
// wait of the start. Whether the server shares memory is asked only when a
// picture is first sent after the showing (Xlib keeps the answer: asked
// again, it sends nothing), and the pictures from then on go through a
// shared segment as before.
TEST_F(X11DisplayTest, TheFirstWindowGoesUpBeforeSharedMemoryIsAskedForAndLaterPicturesUseIt) {
  qoplat::x11::closeDisplay();
  auto* backend = static_cast<qoplat::x11::Backend*>(qoplat::x11::openDisplay(server()->name().c_str()));
  ASSERT_NE(backend, nullptr);
  Display* ours = backend->display();
  HWND w = makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
  UpdateWindow(w);
  unsigned long before = NextRequest(ours);
  EXPECT_EQ(XShmQueryExtension(ours), True);
  EXPECT_GT(NextRequest(ours), before) << "asked before the first window went up";
  EXPECT_FALSE(backend->sharedMemory());
  paintGreenBehindOurBack(w);
  RECT part{10, 10, 30, 30};
  InvalidateRect(w, &part, TRUE);
  UpdateWindow(w);
  settle();
  EXPECT_TRUE(backend->sharedMemory());
  EXPECT_EQ(screenPixel(w, 20, 20), 0xFFFFFFu);
  DestroyWindow(w);
}

TEST_F(X11DisplayTest, AProgramBusyForLongStillShowsWhatItPaints) {
  HWND w = shownRecorder();
  paintGreenBehindOurBack(w);
  // Busy: no message is taken, no input waited for; time passes.
  usleep(60 * 1000);
  RECT part{10, 10, 30, 30};
  InvalidateRect(w, &part, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(screenPixel(w, 20, 20), 0xFFFFFFu);
}

// A paint that takes long (a preview's sheet drawing its form's copy) goes
// out whole when it ends, not part drawn while it draws: a person looking
// during it sees what was there before. So too one that takes longer than
// a window still to be painted holds the pixels of the others back.
namespace {
std::function<void()> gLookDuringSlowPaint;
int gSlowPaintMs = 0;
LRESULT CALLBACK slowPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT || !gLookDuringSlowPaint) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBRUSH red = CreateSolidBrush(RGB(0xCC, 0x22, 0x11));
  RECT first{10, 10, 50, 50}, second{60, 10, 100, 50};
  FillRect(dc, &first, red);
  usleep(static_cast<useconds_t>(gSlowPaintMs) * 1000);
  FillRect(dc, &second, red);
  gLookDuringSlowPaint();
  DeleteObject(red);
  EndPaint(window, &paint);
  return 0;
}
}  // namespace

TEST_F(X11DisplayTest, ASlowPaintGoesOutWholeWhenItEndsNotPartDrawn) {
  registerPaperClass("QoTestSlowPaint", slowPaintProc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  HWND w = makeTopLevel("QoTestSlowPaint", WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{100, 100, 400, 300});
  shownOnScreen(w);
  // Past the while after which a busy program's pixels go out; past the
  // longest a window still to be painted holds them back.
  for (int paintMs : {60, 700}) {
    SCOPED_TRACE(paintMs);
    paintGreenBehindOurBack(w);
    std::vector<uint32_t> duringPaint;
    gLookDuringSlowPaint = [&] { duringPaint = {screenPixel(w, 30, 30), screenPixel(w, 80, 30)}; };
    gSlowPaintMs = paintMs;
    usleep(60 * 1000);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    gLookDuringSlowPaint = nullptr;
    EXPECT_EQ(duringPaint, (std::vector<uint32_t>{0x00FF00u, 0x00FF00u})) << "part of the paint went out while it drew";
    // Out as the paint ended, the program still busy (no message taken).
    EXPECT_EQ(screenPixel(w, 30, 30), 0xCC2211u);
    EXPECT_EQ(screenPixel(w, 80, 30), 0xCC2211u);
  }
  DestroyWindow(w);
  UnregisterClassA("QoTestSlowPaint", nullptr);
}

TEST_F(X11DisplayTest, ClicksDoubleClicksAndTheWheelArriveAsMouseMessages) {
  HWND w = shownRecorder();
  person->click(screenOf(w, 30, 40));
  person->click(screenOf(w, 31, 40));
  for (int button : {4, 5, 6, 7}) {
    person->press(button);
    person->release(button);
  }
  person->click(screenOf(w, 60, 20), 3);
  settle();
  auto downs = got(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(got(WM_LBUTTONDBLCLK).size(), 1u);
  EXPECT_EQ(got(WM_LBUTTONUP).size(), 2u);
  // Away from the person and towards them; tilted left and right.
  auto wheel = got(WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 2u);
  EXPECT_EQ(static_cast<short>(HIWORD(wheel[0].wParam)), WHEEL_DELTA);
  EXPECT_EQ(static_cast<short>(HIWORD(wheel[1].wParam)), -WHEEL_DELTA);
  auto sideways = got(WM_MOUSEHWHEEL);
  ASSERT_EQ(sideways.size(), 2u);
  EXPECT_EQ(static_cast<short>(HIWORD(sideways[0].wParam)), -WHEEL_DELTA);
  EXPECT_EQ(static_cast<short>(HIWORD(sideways[1].wParam)), WHEEL_DELTA);
  EXPECT_EQ(sideways[1].lParam, wheel[1].lParam) << "at the pointer, in screen coordinates";
  auto right = got(WM_RBUTTONDOWN);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].lParam, MAKELPARAM(60, 20));
}

TEST_F(X11DisplayTest, KeysArriveWithVirtualKeyCodesScanCodesAndCharacters) {
  HWND w = shownRecorder();
  SetFocus(w);
  person->tap(XK_a);
  person->key(XK_Shift_L, true);
  person->tap(XK_b);
  person->key(XK_Shift_L, false);
  person->tap(XK_Left);
  person->tap(XK_Return);
  settle();
  struct Expected {
    WPARAM vk;
    LPARAM lParam;
  } downs[] = {{'A', 0x001E0001}, {VK_SHIFT, 0x002A0001}, {'B', 0x00300001}, {VK_LEFT, 0x014B0001}, {VK_RETURN, 0x001C0001}};
  auto keys = got(WM_KEYDOWN);
  ASSERT_EQ(keys.size(), std::size(downs));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].wParam, downs[i].vk) << i;
    EXPECT_EQ(keys[i].lParam, downs[i].lParam) << i;
  }
  auto ups = got(WM_KEYUP);
  ASSERT_FALSE(ups.empty());
  EXPECT_EQ(static_cast<uint32_t>(ups[0].lParam), 0xC01E0001u);
  std::string chars;
  for (const Logged& c : got(WM_CHAR)) chars.push_back(static_cast<char>(c.wParam));
  EXPECT_EQ(chars, "aB\r");
}

// A key event as an input method hands it back to the program: sent to
// the window with the modifiers held when the key went down in its state.
void sendKey(Display* display, ::Window window, KeySym keysym, bool down, unsigned state, Time time) {
  XEvent e{};
  e.xkey.type = down ? KeyPress : KeyRelease;
  e.xkey.display = display;
  e.xkey.window = window;
  e.xkey.root = DefaultRootWindow(display);
  e.xkey.time = time;
  e.xkey.state = state;
  e.xkey.keycode = XKeysymToKeycode(display, keysym);
  e.xkey.same_screen = True;
  XSendEvent(display, window, False, down ? KeyPressMask : KeyReleaseMask, &e);
  // Once the server has taken the request the event is on its way to the
  // program, ahead of the answer to the program's next round trip; a flush
  // alone left it in the socket while the program settled on a busy machine.
  XSync(display, False);
}

TEST_F(X11DisplayTest, AKeyTheInputMethodHandsBackOutOfOrderArrivesHeldByTheModifiersOfItsState) {
  HWND w = shownRecorder();
  SetFocus(w);
  // What the window knew of each modifier when each key went down.
  std::vector<std::pair<WPARAM, bool>> downs;
  auto noteDown = [&](HWND, WPARAM vk, LPARAM) -> LRESULT {
    downs.emplace_back(vk, GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0);
    return 0;
  };
  log.handlers[WM_KEYDOWN] = noteDown;
  log.handlers[WM_SYSKEYDOWN] = noteDown;
  struct Sent {
    KeySym keysym;
    bool down;
    unsigned state;
  };
  struct Case {
    std::vector<Sent> events;  // as the input method hands them back
    std::vector<WPARAM> order;  // the key messages, downs and ups, as the window gets them
    WPARAM key;
    size_t keyDown;  // which down is the key's
    const char* chars;
  } cases[] = {
      // The modifier went down and up in order, the key pressed meanwhile
      // comes after it.
      {{{XK_Control_L, true, 0}, {XK_Control_L, false, ControlMask}, {XK_Delete, true, ControlMask},
        {XK_Delete, false, 0}},
       {VK_CONTROL, VK_CONTROL, VK_CONTROL, VK_DELETE, VK_CONTROL, VK_DELETE}, VK_DELETE, 2, ""},
      {{{XK_Shift_L, true, 0}, {XK_Shift_L, false, ShiftMask}, {XK_a, true, ShiftMask}, {XK_a, false, 0}},
       {VK_SHIFT, VK_SHIFT, VK_SHIFT, 'A', VK_SHIFT, 'A'}, 'A', 2, "A"},
      // The key comes first, the modifier's press the input method held
      // back after it.
      {{{XK_Delete, true, ControlMask}, {XK_Control_L, true, 0}, {XK_Control_L, false, ControlMask},
        {XK_Delete, false, 0}},
       {VK_CONTROL, VK_DELETE, VK_CONTROL, VK_CONTROL, VK_CONTROL, VK_DELETE}, VK_DELETE, 1, ""},
  };
  Time t = 1000;
  for (const Case& c : cases) {
    log.clear();
    downs.clear();
    for (const Sent& e : c.events) sendKey(person->display(), xWindow(w), e.keysym, e.down, e.state, ++t);
    settle();
    std::vector<WPARAM> order;
    std::string chars;
    for (const Logged& l : log.entries) {
      if (l.message == WM_KEYDOWN || l.message == WM_KEYUP) order.push_back(l.wParam);
      if (l.message == WM_CHAR) chars.push_back(static_cast<char>(l.wParam));
    }
    EXPECT_EQ(order, c.order) << c.key;
    EXPECT_EQ(chars, c.chars) << c.key;
    ASSERT_GT(downs.size(), c.keyDown);
    EXPECT_EQ(downs[c.keyDown].first, c.key);
    EXPECT_TRUE(downs[c.keyDown].second) << "the modifier is held when the key goes down";
    EXPECT_GE(GetKeyState(static_cast<int>(c.order[0])), 0) << "and released after it";
  }
  // Keys in order are passed on as they come: nothing is added.
  log.clear();
  downs.clear();
  person->key(XK_Control_L, true);
  person->tap(XK_Delete);
  person->key(XK_Control_L, false);
  settle();
  std::vector<WPARAM> order;
  for (const Logged& l : log.entries)
    if (l.message == WM_KEYDOWN || l.message == WM_KEYUP) order.push_back(l.wParam);
  EXPECT_EQ(order, (std::vector<WPARAM>{VK_CONTROL, VK_DELETE, VK_DELETE, VK_CONTROL}));
}

// The key messages the window got, downs and ups, each with whether it
// went down.
std::vector<std::pair<WPARAM, bool>> keyMessagesOf(const std::vector<Logged>& entries) {
  std::vector<std::pair<WPARAM, bool>> keys;
  for (const Logged& l : entries) {
    if (l.message == WM_KEYDOWN || l.message == WM_SYSKEYDOWN) keys.emplace_back(l.wParam, true);
    if (l.message == WM_KEYUP || l.message == WM_SYSKEYUP) keys.emplace_back(l.wParam, false);
  }
  return keys;
}

TEST_F(X11DisplayTest, AKeyPressHandedBackAfterItsOwnReleaseLeavesTheKeyUp) {
  HWND w = shownRecorder();
  SetFocus(w);
  using Keys = std::vector<std::pair<WPARAM, bool>>;
  struct Case {
    KeySym keysym;
    WPARAM vk;
    long pressAfterRelease;  // the press's time stamp less the release's
    bool madeUp;             // the input method made the press up: no time stamp
    Keys keys;
    const char* chars;
    bool heldAfter;
  } cases[] = {
      // The release passed the input method while it still held the press.
      {XK_a, 'A', -1, false, {{'A', false}, {'A', true}, {'A', false}}, "a", false},
      {XK_a, 'A', 0, true, {{'A', false}, {'A', true}, {'A', false}}, "a", false},
      {XK_Delete, VK_DELETE, -1, false, {{VK_DELETE, false}, {VK_DELETE, true}, {VK_DELETE, false}}, "", false},
      {XK_Delete, VK_DELETE, 0, true, {{VK_DELETE, false}, {VK_DELETE, true}, {VK_DELETE, false}}, "", false},
      // A modifier alone brings nothing late: pressed and let go it would
      // open the menu.
      {XK_Alt_L, VK_MENU, 0, true, {{VK_MENU, false}}, "", false},
      {XK_Control_L, VK_CONTROL, -1, false, {{VK_CONTROL, false}}, "", false},
      // A press the person makes after the release is held as usual.
      {XK_a, 'A', 5, false, {{'A', false}, {'A', true}}, "a", true},
  };
  Time t = 5000;
  for (const Case& c : cases) {
    log.clear();
    t += 100;
    Time pressTime = c.madeUp ? 0 : static_cast<Time>(static_cast<long>(t) + c.pressAfterRelease);
    sendKey(person->display(), xWindow(w), c.keysym, false, 0, t);
    sendKey(person->display(), xWindow(w), c.keysym, true, 0, pressTime);
    settle();
    std::string chars;
    for (const Logged& l : log.entries)
      if (l.message == WM_CHAR) chars.push_back(static_cast<char>(l.wParam));
    EXPECT_EQ(keyMessagesOf(log.entries), c.keys) << c.keysym << " " << c.pressAfterRelease;
    EXPECT_EQ(chars, c.chars);
    EXPECT_EQ(GetKeyState(static_cast<int>(c.vk)) < 0, c.heldAfter) << c.keysym << " " << c.pressAfterRelease;
    EXPECT_EQ(GetAsyncKeyState(static_cast<int>(c.vk)) < 0, c.heldAfter);
    if (c.heldAfter) {
      sendKey(person->display(), xWindow(w), c.keysym, false, 0, t + 50);
      settle();
      EXPECT_GE(GetKeyState(static_cast<int>(c.vk)), 0);
    }
  }
  // A key the person holds down that the input method hands on again (as
  // it hands on a held arrow) stays down.
  log.clear();
  person->key(XK_Right, true);
  settle();
  sendKey(person->display(), xWindow(w), XK_Right, true, 0, 0);
  settle();
  EXPECT_LT(GetKeyState(VK_RIGHT), 0);
  EXPECT_EQ(keyMessagesOf(log.entries), (Keys{{VK_RIGHT, true}, {VK_RIGHT, true}}));
  person->key(XK_Right, false);
  settle();
  EXPECT_GE(GetKeyState(VK_RIGHT), 0);
}

// An input method slow to answer (as while it takes the first window of a
// program at its start) hands back Alt+F with the F first, Alt held in its
// state, and the Alt press made up after it, before or after the person
// has let go of Alt. The window gets Alt+F once: the menu opens on its F,
// and no Alt pressed and let go alone follows to close it again.
TEST_F(X11DisplayTest, AnAltPressHandedBackAfterTheKeyItHeldOpensTheMenuOnce) {
  HWND w = shownRecorder();
  SetFocus(w);
  using Keys = std::vector<std::pair<WPARAM, bool>>;
  struct Sent {
    KeySym keysym;
    bool down;
    unsigned state;
    Time time;  // 0: made up by the input method
  };
  // Later than any stamp the server gave before: no Alt was let go since
  // the person pressed it for this F.
  const Time t = 0x40000000;
  // What the menu was asked for by the keys: the letter of SC_KEYMENU, 0
  // for Alt alone.
  auto menuKeys = [&] {
    std::vector<LPARAM> keys;
    for (const Logged& l : got(WM_SYSCOMMAND))
      if ((l.wParam & 0xFFF0) == SC_KEYMENU) keys.push_back(l.lParam);
    return keys;
  };
  const std::vector<Sent> cases[] = {
      {{XK_f, true, Mod1Mask, t + 7}, {XK_Alt_L, true, 0, 0}, {XK_Alt_L, false, Mod1Mask, t + 15},
       {XK_f, false, 0, t + 22}},
      {{XK_f, true, Mod1Mask, t + 107}, {XK_Alt_L, false, Mod1Mask, t + 115}, {XK_Alt_L, true, 0, 0},
       {XK_f, false, 0, t + 122}},
      {{XK_f, true, Mod1Mask, t + 207}, {XK_Alt_L, true, 0, t + 200}, {XK_f, false, Mod1Mask, t + 215},
       {XK_Alt_L, false, Mod1Mask, t + 222}},
  };
  for (const std::vector<Sent>& events : cases) {
    log.clear();
    for (const Sent& e : events) sendKey(person->display(), xWindow(w), e.keysym, e.down, e.state, e.time);
    settle();
    EXPECT_EQ(keyMessagesOf(log.entries), (Keys{{VK_MENU, true}, {'F', true}, {VK_MENU, false}, {'F', false}}))
        << events[1].time;
    EXPECT_EQ(menuKeys(), std::vector<LPARAM>{'f'}) << events[1].time;
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
  }
  // Alt pressed and let go alone by the person after all that still opens
  // the menu bar.
  log.clear();
  person->tap(XK_Alt_L);
  settle();
  EXPECT_EQ(menuKeys(), std::vector<LPARAM>{0});
}

// The window manager takes Alt+F4 for itself: the window saw Alt go down
// but the release went to the window manager. When the keys come back to
// the window, Alt is up again, and no message says so (a lone Alt up
// would open the menu).
TEST_F(X11DisplayTest, AKeyLetGoWhileTheKeysWereElsewhereIsUpWhenTheyComeBack) {
  HWND w = nullptr;
  ASSERT_NO_FATAL_FAILURE(recorderWithTheKeys(w));
  Display* x = person->display();
  sendKey(x, xWindow(w), XK_Alt_L, true, 0, 9000);
  settle();
  ASSERT_LT(GetAsyncKeyState(VK_MENU), 0);
  log.clear();
  ::Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 400, 100, 100, 0, 0, 0);
  XSelectInput(x, other, StructureNotifyMask);
  XMapWindow(x, other);
  XEvent mapped;
  XWindowEvent(x, other, StructureNotifyMask, &mapped);
  XSetInputFocus(x, other, RevertToParent, CurrentTime);
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == nullptr; }));
  XSetInputFocus(x, xWindow(w), RevertToParent, CurrentTime);
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == w; }));
  settle();
  EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  EXPECT_GE(GetKeyState(VK_LMENU), 0);
  EXPECT_TRUE(keyMessagesOf(log.entries).empty());
  XDestroyWindow(x, other);
  XSync(x, False);
}

// Another program (the window manager, for its own Alt+F4) grabs the
// keyboard: Alt, down before the grab, goes up with it without a message,
// and neither its release after the grab nor a press the input method
// hands back during it comes through: nothing opens the menu.
TEST_F(X11DisplayTest, KeysHeldWhenAnotherProgramGrabsTheKeyboardGoUpWithoutAMessage) {
  HWND w = nullptr;
  ASSERT_NO_FATAL_FAILURE(recorderWithTheKeys(w));
  Display* x = person->display();
  using Keys = std::vector<std::pair<WPARAM, bool>>;
  struct Case {
    bool downBeforeGrab;  // else the input method hands the press back during the grab
    Keys keys;
  } cases[] = {{true, {{VK_MENU, true}}}, {false, {}}};
  Time t = 20000;
  for (const Case& c : cases) {
    log.clear();
    t += 100;
    if (c.downBeforeGrab) {
      sendKey(x, xWindow(w), XK_Alt_L, true, 0, t);
      settle();
      ASSERT_LT(GetAsyncKeyState(VK_MENU), 0);
    }
    ASSERT_EQ(XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XSync(x, False);
    settle();
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0) << c.downBeforeGrab;
    if (!c.downBeforeGrab) sendKey(x, xWindow(w), XK_Alt_L, true, 0, 0);
    settle();
    XUngrabKeyboard(x, CurrentTime);
    XSync(x, False);
    settle();
    sendKey(x, xWindow(w), XK_Alt_L, false, Mod1Mask, t + 50);
    settle();
    EXPECT_EQ(keyMessagesOf(log.entries), c.keys) << c.downBeforeGrab;
    EXPECT_GE(GetKeyState(VK_MENU), 0) << c.downBeforeGrab;
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0) << c.downBeforeGrab;
  }
}

TEST_F(X11DisplayTest, TheWindowManagerMovesSizesAndClosesTheWindow) {
  HWND w = shownRecorder(RECT{100, 100, 400, 300});
  person->moveWindow(xWindow(w), 150, 120);
  ASSERT_TRUE(pumpUntil([&] { return !got(WM_MOVE).empty(); }));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 120);
  POINT client = screenOf(w, 0, 0);
  EXPECT_EQ(got(WM_MOVE).back().lParam, MAKELPARAM(client.x, client.y));

  person->resizeWindow(xWindow(w), 350, 260);
  ASSERT_TRUE(pumpUntil([&] { return !got(WM_SIZE).empty(); }));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 350);
  EXPECT_EQ(r.bottom - r.top, 260);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(got(WM_SIZE).back().lParam, MAKELPARAM(c.right, c.bottom));

  // Not while it is disabled (a modal dialog of its own is open).
  EnableWindow(w, FALSE);
  person->askToClose(xWindow(w));
  settle();
  EXPECT_TRUE(IsWindow(w));
  EXPECT_TRUE(got(WM_CLOSE).empty());
  EnableWindow(w, TRUE);
  person->askToClose(xWindow(w));
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(w); }));
  EXPECT_FALSE(got(WM_CLOSE).empty());
}

TEST_F(X11DisplayTest, WindowManagerHintsCarryTitleOwnerAndPlacement) {
  HWND main = shownRecorder();
  SetWindowTextA(main, "고객 관리");
  settle();
  EXPECT_EQ(person->property(xWindow(main), "_NET_WM_NAME"), qoplat::cp949ToUtf8("고객 관리"));

  HWND dialog = CreateWindowExA(0, "QoTestRecorder", "확인", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 120,
                                main, nullptr, nullptr, nullptr);
  HWND menu = CreateWindowExA(0, "QoTestRecorder", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 120, 300, 100, 80, main,
                              nullptr, nullptr, nullptr);
  settle();
  ::Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(person->display(), xWindow(dialog), &transientFor));
  EXPECT_EQ(transientFor, xWindow(main));
  XWindowAttributes a{};
  XGetWindowAttributes(person->display(), xWindow(menu), &a);
  EXPECT_TRUE(a.override_redirect);
  XGetWindowAttributes(person->display(), xWindow(dialog), &a);
  EXPECT_FALSE(a.override_redirect);
  DestroyWindow(menu);
  DestroyWindow(dialog);

  // A dialog shown while its owner is disabled is modal to the window manager.
  EnableWindow(main, FALSE);
  HWND modal = CreateWindowExA(0, "QoTestRecorder", "저장", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 120,
                               main, nullptr, nullptr, nullptr);
  settle();
  std::string state = person->property(xWindow(modal), "_NET_WM_STATE");
  ASSERT_EQ(state.size(), sizeof(long));
  EXPECT_EQ(static_cast<Atom>(*reinterpret_cast<const long*>(state.data())),
            XInternAtom(person->display(), "_NET_WM_STATE_MODAL", False));
  DestroyWindow(modal);
  EnableWindow(main, TRUE);
}

// The older title property holds what Xlib makes of the title for any
// text: Hangul and ASCII are written without Xlib's locale, anything else
// through it.
TEST_F(X11DisplayTest, TheOlderTitlePropertyHoldsWhatXlibMakesOfTheTitle) {
  HWND main = shownRecorder();
  for (const char* title : {"주소록", "주소록 - [입력]", "고객 관리 abc", "plain", "", "똠방각하", "①② 목록", "A·B"}) {
    SetWindowTextA(main, title);
    settle();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(person->display(), xWindow(main), XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type,
                                 &format, &count, &after, &data),
              Success);
    std::string shown(reinterpret_cast<const char*>(data), data ? count : 0);
    if (data) XFree(data);
    std::string utf8 = qoplat::cp949ToUtf8(title);
    char* list[] = {utf8.data()};
    XTextProperty xlibs{};
    ASSERT_GE(Xutf8TextListToTextProperty(person->display(), list, 1, XStdICCTextStyle, &xlibs), 0);
    std::string expected(reinterpret_cast<const char*>(xlibs.value), xlibs.nitems);
    EXPECT_EQ(type, xlibs.encoding) << utf8;
    EXPECT_EQ(shown, expected) << utf8;
    XFree(xlibs.value);
  }
}

TEST_F(X11DisplayTest, TheClassIconIsTheWindowManagersIcon) {
  HINSTANCE module = LoadLibraryA(QO_TEST_RESOURCES);
  ASSERT_TRUE(module);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hIcon = LoadIconA(module, MAKEINTRESOURCEA(5));  // 4 x 3, blue with clear corners
  wc.lpszClassName = "QoTestWithIcon";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND w = CreateWindowExA(0, "QoTestWithIcon", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  settle();
  std::string icon = person->property(xWindow(w), "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), (2 + 12) * sizeof(long));
  const long* words = reinterpret_cast<const long*>(icon.data());
  EXPECT_EQ(words[0], 4);
  EXPECT_EQ(words[1], 3);
  EXPECT_EQ(static_cast<uint32_t>(words[2]) >> 24, 0u);  // a clear corner
  EXPECT_EQ(static_cast<uint32_t>(words[3]), 0xFF0000FFu);  // opaque blue
  // The older hints: the picture with a mask of its opaque pixels.
  XWMHints* hints = XGetWMHints(person->display(), xWindow(w));
  ASSERT_TRUE(hints);
  ASSERT_TRUE(hints->flags & IconMaskHint);
  XImage* mask = XGetImage(person->display(), hints->icon_mask, 0, 0, 4, 3, 1, XYPixmap);
  XFree(hints);
  ASSERT_TRUE(mask);
  std::string bits;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) bits += XGetPixel(mask, x, y) ? '#' : '.';
  XDestroyImage(mask);
  std::string expected;
  for (int i = 0; i < 12; ++i) expected += (static_cast<uint32_t>(words[2 + i]) >> 24) >= 0x80 ? '#' : '.';
  EXPECT_EQ(bits, expected);
  EXPECT_NE(bits.find('.'), std::string::npos);
  EXPECT_NE(bits.find('#'), std::string::npos);
  DestroyWindow(w);
  UnregisterClassA("QoTestWithIcon", nullptr);
  FreeLibrary(module);
}

TEST_F(X11DisplayTest, TheDesktopKnowsTheProgramItsProcessAndMachineAndHearsItAnswer) {
  HWND w = shownRecorder();
  Display* d = person->display();
  // Named after the program it was started as, not the same for every application.
  XClassHint cls{};
  ASSERT_TRUE(XGetClassHint(d, xWindow(w), &cls));
  EXPECT_STREQ(cls.res_name, program_invocation_short_name);
  std::string className = program_invocation_short_name;
  className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
  EXPECT_EQ(className, cls.res_class);
  XFree(cls.res_name);
  XFree(cls.res_class);
  std::string pid = person->property(xWindow(w), "_NET_WM_PID");
  ASSERT_EQ(pid.size(), sizeof(long));
  EXPECT_EQ(*reinterpret_cast<const long*>(pid.data()), static_cast<long>(getpid()));
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(person->property(xWindow(w), "WM_CLIENT_MACHINE"), host);
  // The window manager's ping comes back to the root window with its time stamp.
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xWindow(w);
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(ping);
  e.xclient.data.l[1] = 4242;
  e.xclient.data.l[2] = static_cast<long>(xWindow(w));
  XSendEvent(d, xWindow(w), False, NoEventMask, &e);
  XSync(d, False);
  bool answered = false;
  EXPECT_TRUE(pumpUntil([&] {
    XEvent got;
    while (XCheckTypedEvent(d, ClientMessage, &got))
      answered |= got.xclient.window == DefaultRootWindow(d) && got.xclient.message_type == protocols &&
                  static_cast<Atom>(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == 4242 &&
                  static_cast<::Window>(got.xclient.data.l[2]) == xWindow(w);
    return answered;
  }));
  XSelectInput(d, DefaultRootWindow(d), NoEventMask);
}

// As in every X program: what a person selects, another program pastes with
// the middle button (the PRIMARY selection), and a middle click pastes what
// another program's selection holds, at the pointer. Read and written by
// xclip, as another program.
TEST_F(X11DisplayTest, SelectedTextIsThePrimarySelectionAndTheMiddleButtonPastesIt) {
  if (qoplat::testkit::installedProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed (Debian package xclip)";
  HWND w = shownRecorder(RECT{100, 100, 500, 300});
  HWND edit = child(w, "edit", "이름: 홍길동 님", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 380, 34}, 1);
  HWND multi = child(w, "edit", "첫째 줄\r\n둘째", WS_BORDER | ES_MULTILINE, RECT{10, 50, 380, 130}, 2);
  shownOnScreen(w);
  Display* d = person->display();
  const ::Window before = XGetSelectionOwner(d, XA_PRIMARY);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 6, 12);  // 홍길동
  // The selection is taken from the server when the program next waits:
  // another program started before that asks a selection nobody holds.
  ASSERT_TRUE(pumpUntil([&] {
    ::Window owner = XGetSelectionOwner(d, XA_PRIMARY);
    return owner != None && owner != before;
  }, 5000));
  std::string folder = std::string(QO_TEST_BINARY_DIR);
  std::string out = folder + "/primary_out.txt", in = folder + "/primary_in.txt";
  std::remove(out.c_str());
  std::vector<std::string> env{"DISPLAY=" + server()->name()};
  {
    qoplat::testkit::DesktopProgram reader({"sh", "-c", "xclip -o -selection primary > '" + out + "'"}, env);
    int status = -1;
    ASSERT_TRUE(pumpUntil([&] { return reader.ended(&status); }, 5000));
  }
  std::ifstream got(out);
  std::string text((std::istreambuf_iterator<char>(got)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, qoplat::cp949ToUtf8("홍길동"));

  // Another program selects two lines; the middle button pastes them where
  // it is pressed: both lines in a multi-line edit, the first in a single-line one.
  std::ofstream(in) << qoplat::cp949ToUtf8("서울시\n종로구");
  ::Window ours = XGetSelectionOwner(d, XA_PRIMARY);
  ASSERT_NE(ours, static_cast<::Window>(None));
  qoplat::testkit::DesktopProgram writer({"sh", "-c", "xclip -i -selection primary -loops 10 < '" + in + "'"}, env);
  ASSERT_TRUE(pumpUntil([&] {
    ::Window owner = XGetSelectionOwner(d, XA_PRIMARY);
    return owner != None && owner != ours;
  }, 5000));
  RECT r;
  GetWindowRect(multi, &r);
  // After 둘째, at the end of the second line.
  person->click(POINT{r.left + 300, r.top + 24}, 2);
  ASSERT_TRUE(pumpUntil([&] { return GetWindowTextLengthA(multi) > 16; }, 5000));
  char buffer[128] = {};
  GetWindowTextA(multi, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "첫째 줄\r\n둘째서울시\r\n종로구");
  GetWindowRect(edit, &r);
  person->click(POINT{r.left + 3, (r.top + r.bottom) / 2}, 2);
  ASSERT_TRUE(pumpUntil([&] { return GetWindowTextLengthA(edit) > 15; }, 5000));
  GetWindowTextA(edit, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "서울시이름: 홍길동 님");
}

TEST_F(X11DisplayTest, TheWindowManagerSizesWithinTheWindowsTrackingLimits) {
  log.handlers[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
    mmi->ptMinTrackSize = POINT{200, 150};
    mmi->ptMaxTrackSize = POINT{640, 480};
    return 0;
  };
  HWND sizable = shownRecorder(RECT{100, 100, 400, 300});
  HWND fixed = CreateWindowExA(0, "QoTestRecorder", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 450, 100, 220, 140,
                               nullptr, nullptr, nullptr, nullptr);
  settle();
  log.handlers.clear();
  struct Case {
    HWND window;
    int minWidth, minHeight, maxWidth, maxHeight;
  } cases[] = {{sizable, 200, 150, 640, 480}, {fixed, 220, 140, 220, 140}};
  for (const Case& c : cases) {
    XSizeHints hints{};
    long given = 0;
    ASSERT_TRUE(XGetWMNormalHints(person->display(), xWindow(c.window), &hints, &given));
    EXPECT_EQ(hints.min_width, c.minWidth);
    EXPECT_EQ(hints.min_height, c.minHeight);
    EXPECT_EQ(hints.max_width, c.maxWidth);
    EXPECT_EQ(hints.max_height, c.maxHeight);
  }
}

TEST_F(X11DisplayTest, MinimisingGoesThroughTheWindowManagerBothWays) {
  HWND w = shownRecorder();
  Display* x = person->display();
  // The program minimises: the window manager is asked to make an icon.
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
  XSync(x, False);
  ShowWindow(w, SW_MINIMIZE);
  settle();
  XEvent asked{};
  bool iconify = false;
  while (!iconify && XCheckTypedEvent(x, ClientMessage, &asked))
    iconify = asked.xclient.window == xWindow(w) &&
              asked.xclient.message_type == XInternAtom(x, "WM_CHANGE_STATE", False) &&
              asked.xclient.data.l[0] == IconicState;
  EXPECT_TRUE(iconify);
  XSelectInput(x, DefaultRootWindow(x), NoEventMask);
  ShowWindow(w, SW_RESTORE);
  settle();
  ASSERT_FALSE(IsIconic(w));

  // The window manager takes the window away as an icon (it says so in
  // WM_STATE), and brings it back.
  Atom wmState = XInternAtom(x, "WM_STATE", False);
  auto sayState = [&](long state) {
    long words[2] = {state, None};
    XChangeProperty(x, xWindow(w), wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(words), 2);
  };
  sayState(NormalState);
  settle();
  sayState(IconicState);
  XUnmapWindow(x, xWindow(w));
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] { return IsIconic(w) != 0; }));
  XMapWindow(x, xWindow(w));
  sayState(NormalState);
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] { return !IsIconic(w); }));
  EXPECT_TRUE(IsWindowVisible(w));

  // Taken out of sight and shown again with no word of an icon (another
  // desktop, a new frame): the window was never minimised.
  noteMinimised(log, &minimised);
  XUnmapWindow(x, xWindow(w));
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(x, xWindow(w), &a) && a.map_state == IsUnmapped;
  }));
  settle();
  EXPECT_FALSE(IsIconic(w));
  XMapWindow(x, xWindow(w));
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] { return person->windowAt(POINT{250, 200}) == xWindow(w); }));
  settle();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_FALSE(minimised);
}

TEST_F(X11DisplayTest, FocusGivenByTheWindowManagerActivatesAndLeaves) {
  HWND a = shownRecorder(RECT{50, 50, 300, 250});
  HWND b = shownRecorder(RECT{350, 50, 600, 250});
  ASSERT_EQ(GetActiveWindow(), b);
  XSetInputFocus(person->display(), xWindow(a), RevertToParent, CurrentTime);
  XSync(person->display(), False);
  ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == a; }));
  // Another program's window takes the focus: none of ours stays active.
  Display* x = person->display();
  ::Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 400, 100, 100, 0, 0, 0);
  XSelectInput(x, other, StructureNotifyMask);
  XMapWindow(x, other);
  XEvent mapped;
  XWindowEvent(x, other, StructureNotifyMask, &mapped);
  log.clear();
  XSetInputFocus(x, other, RevertToParent, CurrentTime);
  XSync(x, False);
  ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == nullptr; }));
  auto activations = got(WM_ACTIVATE);
  ASSERT_FALSE(activations.empty());
  EXPECT_EQ(activations[0].hwnd, a);
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
  XDestroyWindow(x, other);
  XSync(x, False);
}

TEST_F(X11DisplayTest, CaptureHoldsThePointerBeyondOurWindows) {
  HWND w = shownRecorder(RECT{100, 100, 400, 300});
  SetCapture(w);
  settle();
  person->click(POINT{700, 600});
  settle();
  auto downs = got(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  POINT origin = screenOf(w, 0, 0);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(700 - origin.x, 600 - origin.y));
  ReleaseCapture();
  settle();
  log.clear();
  person->click(POINT{700, 600});
  settle();
  EXPECT_TRUE(got(WM_LBUTTONDOWN).empty());
}

}  // namespace

// Exercised by tests/platform/x11_display_test.cpp.
#include "platform/testkit/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/testkit/ends_with_test.h"
#include "platform/window/backend.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"

namespace qoplat::testkit {
namespace {

const char* xvfbPath() {
  static const char* const kPlaces[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
  for (const char* p : kPlaces)
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

}  // namespace

bool XServer::installed() { return xvfbPath() != nullptr; }

XServer::XServer(bool sharedMemory, int dpi) {
  const char* xvfb = xvfbPath();
  if (!xvfb) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Asked to end as the test does, the server removes its display's
    // lock and socket.
    if (!endsWithTest(test, SIGTERM)) _exit(127);
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    // The screen holds as much at a higher resolution as at 96 dpi.
    const int scale = dpi > 96 ? dpi / 96 : 1;
    std::string size = std::to_string(1024 * scale) + "x" + std::to_string(768 * scale) + "x24";
    std::string resolution = std::to_string(dpi > 0 ? dpi : 96);
    // -displayfd: the server picks a free display and writes its number.
    // Nothing on the test display draws with OpenGL: without GLX the
    // server starts without loading Mesa's renderer (half its start).
    execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-dpi", resolution.c_str(), "-nolisten",
          "tcp", "-noreset", sharedMemory ? "+extension" : "-extension", "MIT-SHM", "+extension", "XTEST",
          "-extension", "GLX", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(fds[0]);
  if (pid_ > 0 && !number.empty()) name_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

namespace {

XErrorHandler& handlerBeforeThePerson() {
  static XErrorHandler before = nullptr;
  return before;
}

// A window the person looks at may be gone by the time they ask about it
// (a box closing, a window replaced): no fault of the program or the test.
// Other errors go where they went before.
int windowGoneMeanwhile(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  XErrorHandler before = handlerBeforeThePerson();
  return before ? before(display, error) : 0;
}

}  // namespace

XPerson::XPerson(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  XErrorHandler before = XSetErrorHandler(windowGoneMeanwhile);
  if (before != windowGoneMeanwhile) handlerBeforeThePerson() = before;
}

XPerson::~XPerson() {
  if (display_) XCloseDisplay(display_);
}

void XPerson::flush() { XSync(display_, False); }

void XPerson::moveTo(POINT screen) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y, CurrentTime);
  flush();
}

void XPerson::press(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  flush();
}

void XPerson::release(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  flush();
}

void XPerson::click(POINT screen, int button) {
  moveTo(screen);
  press(button);
  release(button);
}

void XPerson::key(KeySym keysym, bool down) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
  flush();
}

void XPerson::tap(KeySym keysym) {
  key(keysym, true);
  key(keysym, false);
}

void XPerson::moveWindow(::Window window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  flush();
}

void XPerson::resizeWindow(::Window window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  flush();
}

void XPerson::askToClose(::Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &e);
  flush();
}

std::vector<uint32_t> XPerson::grab(const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<uint32_t> out;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), r.left, r.top, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return out;
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // A 24-bit screen comes as 32-bit pixels in our own byte order: its rows
  // are read as they are (a person's waits look at the screen many times a
  // second, and a pixel at a time took a tenth of a second for a screen).
  const bool asOurs = std::endian::native == std::endian::little && image->bits_per_pixel == 32 &&
                      image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (asOurs) {
      std::memcpy(row, image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line, static_cast<size_t>(w) * 4);
      for (int x = 0; x < w; ++x) row[x] &= 0xFFFFFF;
    } else {
      for (int x = 0; x < w; ++x) row[x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return out;
}

::Window XPerson::windowAt(POINT screen) {
  ::Window root = DefaultRootWindow(display_), child = 0;
  int x, y;
  XTranslateCoordinates(display_, root, root, screen.x, screen.y, &x, &y, &child);
  return child;
}

std::string XPerson::property(::Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success && data) {
    out.assign(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
    XFree(data);
  }
  return out;
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
  // Real time: the display's events come whatever a test's clock says.
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  auto late = [&] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 > milliseconds;
  };
  while (!done()) {
    if (late()) return false;
    MSG m;
    // Messages that never stop coming (a paint that never validates, a
    // message posted again by its own handler) end the wait at its time
    // too, as a failure the test names, not as a test that never ends.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
      if (done()) return true;
      if (late()) return false;
    }
    displayBackend().waitForInput(10);
  }
  return true;
}

}  // namespace qoplat::testkit

namespace qoplat::testkit {

void settleDisplay() {
  for (int round = 0; round < 3; ++round) {
    x11::syncDisplay();
    bool any = displayBackend().waitForInput(0);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) UpdateWindow(w);
    if (!any && round > 0) break;
  }
  x11::syncDisplay();
}

}  // namespace qoplat::testkit

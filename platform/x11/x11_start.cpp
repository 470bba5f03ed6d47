// Exercised by tests/platform/x11_korean_input_test.cpp.
#include "platform/x11/x11_start.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/window/system_metrics.h"
#include "platform/x11/x11_backend.h"

namespace qoplat::x11 {
namespace {

// A request that failed (a window the window manager took away a moment
// before, a focus that cannot be given) leaves the window system as it is;
// Xlib's own handler would end the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The work area the window manager publishes (_NET_WORKAREA of the first
// desktop); the whole screen without one.
RECT workAreaOf(Display* display, Atom workarea, int width, int height) {
  RECT work{0, 0, width, height};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), workarea, 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count >= 4) {
    const long* v = reinterpret_cast<const long*>(data);
    if (v[2] > 0 && v[3] > 0) work = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]),
                                          static_cast<LONG>(v[0] + v[2]), static_cast<LONG>(v[1] + v[3])};
  }
  if (data) XFree(data);
  return work;
}

// The screen's resolution: the desktop's chosen one (Xft.dpi among the
// server's resources, as the desktop's settings tool writes it), else
// what the screen's physical size says.
double screenDpi(Display* display) {
  if (const char* resources = XResourceManagerString(display)) {
    for (const char* line = resources; line && *line;) {
      const char* end = std::strchr(line, '\n');
      std::string entry(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
      if (entry.rfind("Xft.dpi:", 0) == 0) {
        double dpi = std::atof(entry.c_str() + 8);
        if (dpi > 0) return dpi;
      }
      line = end ? end + 1 : nullptr;
    }
  }
  // A size no screen has (some servers report a millimetre or two) says nothing.
  int screen = DefaultScreen(display), millimetres = DisplayWidthMM(display, screen);
  double dpi = millimetres > 0 ? DisplayWidth(display, screen) * 25.4 / millimetres : 96.0;
  return dpi <= 600 ? dpi : 96.0;
}

// Our drawing is made for 96 dots an inch; a dense screen shows each of its
// pixels as a square of its own: two at 192 dpi, three at 288.
int drawingScale(Display* display) {
  int scale = static_cast<int>(screenDpi(display) / 96.0 + 0.02);
  return std::clamp(scale, 1, 4);
}

// Set once the connection to the server is gone (the server ended, the
// network dropped): nothing may speak to it any more.
bool connectionLost = false;
XIOErrorHandler xlibLostConnection = nullptr;

// The server went away under us. Xlib's own handler says so and ends the
// process; the ending must not speak to the dead connection again: closing
// the input method's context waits for an answer that never comes, and
// the process would spin there for good instead of ending.
int lostConnection(Display* display) {
  connectionLost = true;
  setDisplayBackend(nullptr);
  return xlibLostConnection ? xlibLostConnection(display) : 0;
}

// The backend of the open display, left without a word to the server when
// the connection is lost.
struct OpenBackend {
  std::unique_ptr<Backend> backend;
  ~OpenBackend() {
    if (connectionLost) (void)backend.release();
  }
};

std::unique_ptr<Backend>& openOne() {
  static OpenBackend open;
  return open.backend;
}

}  // namespace

DisplayBackend* displayFromEnvironment() {
  const char* headless = std::getenv("QO_HEADLESS");
  if (headless && *headless && std::strcmp(headless, "0") != 0) return nullptr;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  return openDisplay(display);
}

DisplayBackend* openDisplay(const char* name) {
  closeDisplay();
  Display* display = XOpenDisplay(name);
  if (!display) return nullptr;
  // Our drawing is 32-bit true colour: a server of another depth is not one
  // we can show on.
  if (DefaultDepth(display, DefaultScreen(display)) != 24 ||
      DefaultVisual(display, DefaultScreen(display))->c_class != TrueColor) {
    XCloseDisplay(display);
    return nullptr;
  }
  XSetErrorHandler(ignoreError);
  XIOErrorHandler before = XSetIOErrorHandler(lostConnection);
  if (before != lostConnection) xlibLostConnection = before;
  connectionLost = false;
  const int scale = drawingScale(display);
  openOne() = std::make_unique<Backend>(display, scale);
  // The program sees the screen in its own pixels.
  ScreenInfo screen;
  screen.width = DisplayWidth(display, DefaultScreen(display)) / scale;
  screen.height = DisplayHeight(display, DefaultScreen(display)) / scale;
  // The desktop keeps windows off its panels; a maximised window fills what
  // is left, frame and all, as the window manager sizes it.
  RECT work = workAreaOf(display, openOne()->atoms().netWorkarea, DisplayWidth(display, DefaultScreen(display)),
                         DisplayHeight(display, DefaultScreen(display)));
  screen.work = RECT{(work.left + scale - 1) / scale, (work.top + scale - 1) / scale, work.right / scale,
                     work.bottom / scale};
  screen.maximizedFrame = 0;
  setScreenInfo(screen);
  setDisplayBackend(openOne().get());
  return openOne().get();
}

void closeDisplay() {
  std::unique_ptr<Backend>& backend = openOne();
  if (!backend) return;
  if (&displayBackend() == backend.get()) setDisplayBackend(nullptr);
  if (connectionLost) (void)backend.release();
  backend.reset();
  setScreenInfo(ScreenInfo{});
}

DisplayBackend* openBackend() { return openOne().get(); }

void syncDisplay() {
  if (openOne()) openOne()->sync();
}

int displayScale() { return openOne() ? openOne()->scale() : 1; }

unsigned long xWindowOf(HWND window) { return openOne() ? openOne()->xWindowOf(window) : 0; }

InputStyle inputStyleOf(HWND window) { return openOne() ? openOne()->inputStyleOf(window) : InputStyle::Absent; }

bool inputSpotOf(HWND window, POINT* spot) { return openOne() && openOne()->inputSpotOf(window, spot); }

bool inputMethodSettling() { return openOne() && openOne()->inputMethodSettling(); }

}  // namespace qoplat::x11

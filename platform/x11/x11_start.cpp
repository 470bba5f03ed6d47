// Exercised by tests/platform/x11_korean_input_test.cpp.
#include "platform/x11/x11_start.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/screen_info.h"
#include "platform/window/system_metrics.h"
#include "platform/x11/x11_backend.h"

namespace qoplat::x11 {
namespace {

// A request that failed (a window the window manager took away a moment
// before, a focus that cannot be given) leaves the window system as it is;
// Xlib's own handler would end the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The work area the window manager publishes (_NET_WORKAREA of the first
// desktop), asked for now and taken at its first use; the whole screen
// without one. The answer comes with that of the next question the
// program waits for (at a start, whether the program runs already), not
// after a wait of its own.
std::function<RECT()> workAreaToCome(Display* display, Atom workarea, int scale, int screenWidth, int screenHeight) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  XFlush(display);  // what Xlib holds goes first
  xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, static_cast<xcb_window_t>(DefaultRootWindow(display)), static_cast<xcb_atom_t>(workarea),
      XCB_ATOM_CARDINAL, 0, 4);
  return [connection, cookie, scale, screenWidth, screenHeight]() {
    RECT work{0, 0, screenWidth / scale, screenHeight / scale};
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
    std::free(error);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      // Signed on the wire, as Xlib hands them over.
      const auto x = static_cast<int32_t>(v[0]), y = static_cast<int32_t>(v[1]);
      const auto width = static_cast<int32_t>(v[2]), height = static_cast<int32_t>(v[3]);
      // The program sees the screen in its own pixels.
      if (width > 0 && height > 0)
        work = RECT{(x + scale - 1) / scale, (y + scale - 1) / scale, (x + width) / scale, (y + height) / scale};
    }
    std::free(reply);
    return work;
  };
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
  screen.maximizedFrame = 0;
  setScreenInfo(screen);
  // The desktop keeps windows off its panels; a maximised window fills what
  // is left, frame and all, as the window manager sizes it.
  setWorkAreaToCome(workAreaToCome(display, openOne()->atoms().netWorkarea, scale,
                                   DisplayWidth(display, DefaultScreen(display)),
                                   DisplayHeight(display, DefaultScreen(display))));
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

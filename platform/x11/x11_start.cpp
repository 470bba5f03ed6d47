#include "platform/x11/x11_start.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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
RECT workAreaOf(Display* display, int width, int height) {
  RECT work{0, 0, width, height};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count >= 4) {
    const long* v = reinterpret_cast<const long*>(data);
    if (v[2] > 0 && v[3] > 0) work = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]),
                                          static_cast<LONG>(v[0] + v[2]), static_cast<LONG>(v[1] + v[3])};
  }
  if (data) XFree(data);
  return work;
}

std::unique_ptr<Backend>& openOne() {
  static std::unique_ptr<Backend> backend;
  return backend;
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
  openOne() = std::make_unique<Backend>(display);
  ScreenInfo screen;
  screen.width = DisplayWidth(display, DefaultScreen(display));
  screen.height = DisplayHeight(display, DefaultScreen(display));
  // The desktop keeps windows off its panels; a maximised window fills what
  // is left, frame and all, as the window manager sizes it.
  screen.work = workAreaOf(display, screen.width, screen.height);
  screen.maximizedFrame = 0;
  setScreenInfo(screen);
  setDisplayBackend(openOne().get());
  return openOne().get();
}

void closeDisplay() {
  std::unique_ptr<Backend>& backend = openOne();
  if (!backend) return;
  if (&displayBackend() == backend.get()) setDisplayBackend(nullptr);
  backend.reset();
  setScreenInfo(ScreenInfo{});
}

DisplayBackend* openBackend() { return openOne().get(); }

void syncDisplay() {
  if (openOne()) openOne()->sync();
}

unsigned long xWindowOf(HWND window) { return openOne() ? openOne()->xWindowOf(window) : 0; }

InputStyle inputStyleOf(HWND window) { return openOne() ? openOne()->inputStyleOf(window) : InputStyle::Absent; }

bool inputSpotOf(HWND window, POINT* spot) { return openOne() && openOne()->inputSpotOf(window, spot); }

bool inputMethodSettling() { return openOne() && openOne()->inputMethodSettling(); }

}  // namespace qoplat::x11

#include "platform/x11/x11_start.h"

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

}  // namespace qoplat::x11

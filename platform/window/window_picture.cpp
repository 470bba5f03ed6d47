// Exercised by tests/app/main_window_test.cpp.
#include "platform/window/window_picture.h"

#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace qoplat {

// Brings all top-level windows up to date, then cuts the window's rectangle out of its top level's
// surface and writes that.
bool writeWindowPng(HWND window, const char* path) {
  if (!win::find(window)) return false;
  // Walks a copy, since paint handlers may change the list.
  for (HWND top : std::vector<HWND>(win::state().topLevels)) UpdateWindow(top);
  win::Window* w = win::find(window);
  if (!w) return false;
  win::Window* top = win::topLevelOf(w);
  POINT o = win::windowOriginInSurface(w);
  RECT part{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
  return win::surfaceOf(top)->writePng(path, part);
}

}  // namespace qoplat

// Window regions (a window's own shape), and holding drawing back:
// WM_SETREDRAW and LockWindowUpdate.
#include "platform/gdi/dc.h"
#include "platform/system/last_error.h"
#include "platform/window/paint.h"
#include "platform/window/window_state.h"

using namespace qoplat::win;

extern "C" {

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  Window* w = findOrFail(window);
  if (!w) return 0;
  qoplat::Region* shape = region ? qoplat::gdi::regionOf(region) : nullptr;
  if (region && !shape) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  RECT before = w->rect;
  // The window keeps the region itself: the handle is the system's now.
  if (shape) w->shape = std::make_unique<qoplat::Region>(*shape);
  else w->shape.reset();
  if (region) DeleteObject(region);
  windowAreaChanged(w, before, w->style & WS_VISIBLE);
  if (redraw && (w->style & WS_VISIBLE)) {
    if (Window* parent = find(w->parent)) invalidateArea(parent, before);
    invalidateWhole(w, true);
  }
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  Window* w = findOrFail(window);
  qoplat::Region* out = region ? qoplat::gdi::regionOf(region) : nullptr;
  if (!w || !out || !w->shape) return ERROR;
  *out = *w->shape;
  return out->empty() ? NULLREGION : (out->count() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL LockWindowUpdate(HWND window) {
  WindowSystem& s = state();
  if (!window) {
    // Unlocked: what was held back is drawn again.
    HWND was = s.locked;
    s.locked = nullptr;
    geometryChanged();
    if (find(was)) RedrawWindow(was, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
  }
  if (!findOrFail(window) || find(s.locked)) return FALSE;  // one window at a time
  s.locked = window;
  geometryChanged();
  return TRUE;
}
}

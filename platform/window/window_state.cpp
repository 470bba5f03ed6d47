// Exercised by tests/platform/window_lifecycle_test.cpp.
#include "platform/window/window_state.h"

#include <cstring>

#include "platform/system/last_error.h"
#include "platform/window/system_metrics.h"

namespace qoplat::win {

// Holds the single process-wide window state and answers the basic questions about it: which
// record a handle names, where a window sits, whether it shows and what its extra bytes contain.
// Links between windows are stored as handles and resolved through find at each step, so a chain
// simply ends at a handle that has no window.
WindowSystem& state() {
  static WindowSystem* s = new WindowSystem;  // lives to process end: windows may outlive statics
  return *s;
}

Window* find(HWND hwnd) { return state().windows.get(hwnd.id); }

Window* findOrFail(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// The answer depends on the current parent, so fetch the list before changing w->parent, or the
// window is sought in the wrong list.
std::vector<HWND>& siblingList(Window* w) {
  if (Window* p = find(w->parent)) return p->children;
  return state().topLevels;
}

// Calls clientOriginOnScreen on the parent, which calls back here, up to the top level. With a
// top-level window at 100,50, its client area at 8,30 and a child at 10,5, the child's origin is
// 118,85.
POINT windowOriginOnScreen(Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (Window* parent = find(w->parent)) {
    POINT c = clientOriginOnScreen(parent);
    p.x += c.x;
    p.y += c.y;
  }
  return p;
}

POINT clientOriginOnScreen(Window* w) {
  POINT p = windowOriginOnScreen(w);
  return POINT{p.x + w->client.left, p.y + w->client.top};
}

Window* topLevelOf(Window* w) {
  while (Window* p = find(w->parent)) w = p;
  return w;
}

Surface* surfaceOf(Window* top) {
  if (!top->surface)
    top->surface = std::make_unique<Surface>(top->rect.right - top->rect.left, top->rect.bottom - top->rect.top);
  return top->surface.get();
}

POINT windowOriginInSurface(Window* w) {
  Window* top = topLevelOf(w);
  POINT a = windowOriginOnScreen(w);
  return POINT{a.x - top->rect.left, a.y - top->rect.top};
}

bool isVisibleChain(Window* w) {
  for (; w; w = find(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

namespace {

bool extraIndexValid(const std::vector<unsigned char>& extra, int index, int size) {
  // The sign is tested before the cast, since a negative index would become a huge size_t. With 8
  // extra bytes, index 4 and size 4 just fit, while index 6 ends at 10 and fails.
  if (index >= 0 && static_cast<size_t>(index) + static_cast<size_t>(size) <= extra.size()) return true;
  SetLastError(ERROR_INVALID_INDEX);
  return false;
}

}  // namespace

// Copies with memcpy because an index need not be aligned. Four bytes of FF read as -1, but two
// bytes of FF read as 65535, because WORD is unsigned.
LONG_PTR readExtraWord(const std::vector<unsigned char>& extra, int index, int size) {
  if (!extraIndexValid(extra, index, size)) return 0;
  if (size == 8) {
    LONG_PTR v;
    std::memcpy(&v, extra.data() + index, sizeof v);
    return v;
  }
  if (size == 4) {
    LONG v;
    std::memcpy(&v, extra.data() + index, sizeof v);
    return v;
  }
  WORD v;
  std::memcpy(&v, extra.data() + index, sizeof v);
  return v;
}

LONG_PTR writeExtraWord(std::vector<unsigned char>& extra, int index, int size, LONG_PTR value) {
  LONG_PTR old = readExtraWord(extra, index, size);
  if (!extraIndexValid(extra, index, size)) return 0;
  if (size == 8) std::memcpy(extra.data() + index, &value, sizeof value);
  if (size == 4) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(extra.data() + index, &v, sizeof v);
  }
  if (size == 2) {
    WORD v = static_cast<WORD>(value);
    std::memcpy(extra.data() + index, &v, sizeof v);
  }
  return old;
}

}  // namespace qoplat::win

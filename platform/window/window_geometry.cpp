// Window rectangles, moving and sizing, z-order, coordinate mapping and the
// windows under a point.
// Exercised by tests/platform/window_region_test.cpp.
#include <algorithm>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/nonclient.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// The last stamp handed out, and the one every window's visible region is
// stale from (a change that may reach any window).
unsigned serial = 1;
unsigned everything = 1;

void stampTree(Window* w, unsigned stamp) {
  w->regionSerial = stamp;
  for (HWND c : w->children)
    if (Window* cw = find(c)) stampTree(cw, stamp);
}

// Where a window stands among its siblings (0 at the top).
size_t placeInZOrder(Window* w) {
  const std::vector<HWND>& list = siblingList(w);
  return static_cast<size_t>(std::find(list.begin(), list.end(), w->self) - list.begin());
}

bool topmost(HWND h) {
  Window* w = find(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// Makes a window and the windows it owns topmost, or not (then its owners
// too), keeping them in their places.
void setTopmost(Window* w, bool on) {
  if (!w || !!(w->exStyle & WS_EX_TOPMOST) == on) return;
  if (on) w->exStyle |= WS_EX_TOPMOST;
  else w->exStyle &= ~WS_EX_TOPMOST;
  for (HWND t : state().topLevels)
    if (Window* o = find(t); o && o->owner == w->self) setTopmost(o, on);
  if (!on) setTopmost(find(w->owner), false);
}

void restack(Window* w, HWND after) {
  std::vector<HWND>& list = siblingList(w);
  auto it = std::find(list.begin(), list.end(), w->self);
  if (it == list.end()) return;
  list.erase(it);
  if (w->parent) {
    if (after == HWND_BOTTOM) {
      list.push_back(w->self);
      return;
    }
    auto at = std::find(list.begin(), list.end(), after);
    bool top = after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || at == list.end();
    list.insert(top ? list.begin() : at + 1, w->self);
    return;
  }
  // Top-level windows: topmost ones stay above the others.
  if (after == HWND_TOPMOST) setTopmost(w, true);
  if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) setTopmost(w, false);
  if (after == HWND_BOTTOM) {
    list.push_back(w->self);
    return;
  }
  auto at = std::find(list.begin(), list.end(), after);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || at == list.end()) {
    placeTopLevelOnTop(w);
    return;
  }
  // Placed right after another: above a topmost window it becomes topmost,
  // below a window that is not it stops being topmost.
  size_t pos = static_cast<size_t>(at - list.begin()) + 1;
  if (pos < list.size() && topmost(list[pos])) setTopmost(w, true);
  if (!topmost(list[pos - 1])) setTopmost(w, false);
  list.insert(list.begin() + static_cast<ptrdiff_t>(pos), w->self);
}

HWND childAt(Window* parent, POINT inClient, UINT skip) {
  for (HWND c : parent->children) {
    Window* w = find(c);
    if (!w) continue;
    if ((skip & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((skip & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((skip & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (windowAreaContains(w, inClient)) return c;
  }
  return nullptr;
}

// The visible child under a point that does not let it through: a child
// answering HTTRANSPARENT (a group box) leaves the point to the siblings
// beneath it.
HWND solidChildAt(Window* parent, POINT inClient, POINT screen) {
  for (HWND c : parent->children) {
    Window* w = find(c);
    if (!w || !(w->style & WS_VISIBLE) || (w->exStyle & WS_EX_TRANSPARENT) || !windowAreaContains(w, inClient)) continue;
    if (static_cast<short>(SendMessageA(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y))) == HTTRANSPARENT) continue;
    return c;
  }
  return nullptr;
}

// Whether `owner` owns `w`, directly or through the owners between them.
bool ownedBy(const Window* w, HWND owner) {
  for (int depth = 0; w && w->owner && depth < 64; ++depth) {
    if (w->owner == owner) return true;
    w = find(w->owner);
  }
  return false;
}

// A window raised to the top takes the windows it owns with it: they stay
// above their owner, in their order, so a click into a main window never
// buries the find window or a tool window it owns. Owned windows outside
// the owner's band (topmost or not) keep their places.
void liftOwnedWindows(Window* owner) {
  auto& list = state().topLevels;
  bool band = owner->exStyle & WS_EX_TOPMOST;
  std::vector<HWND> owned;
  for (HWND h : list)
    if (Window* o = find(h); o && topmost(h) == band && ownedBy(o, owner->self)) owned.push_back(h);
  if (owned.empty()) return;
  std::erase_if(list, [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); });
  auto at = std::find(list.begin(), list.end(), owner->self);
  list.insert(at, owned.begin(), owned.end());
}

// The siblings below a child that was hidden or moved, where the child
// stood and stands no more: they show there what they draw, so they (and
// their children) paint it again. The parent's own paint leaves them out
// when it clips its children.
void paintUncoveredSiblings(Window* parent, Window* w, const RECT& oldRect, bool stillShown) {
  qoplat::Region uncovered(oldRect);
  if (stillShown) uncovered.subtract(w->rect);
  if (uncovered.empty()) return;
  const std::vector<HWND> siblings = parent->children;
  auto below = std::find(siblings.begin(), siblings.end(), w->self);
  if (below == siblings.end()) return;
  for (++below; below != siblings.end(); ++below) {
    Window* s = find(*below);
    if (!s || !(s->style & WS_VISIBLE) || !uncovered.overlaps(s->rect)) continue;
    s->frameNeeded = true;
    qoplat::Region part(uncovered);
    part.offset(-(s->rect.left + s->client.left), -(s->rect.top + s->client.top));
    invalidateUncovered(s, part);
  }
}

}  // namespace

void placeTopLevelOnTop(Window* w) {
  auto& list = state().topLevels;
  size_t pos = 0;
  if (!(w->exStyle & WS_EX_TOPMOST))
    while (pos < list.size() && topmost(list[pos])) ++pos;
  list.insert(list.begin() + static_cast<ptrdiff_t>(pos), w->self);
  liftOwnedWindows(w);
}

Region windowArea(Window* w) {
  Region r(w->rect);
  if (w->shape) {
    Region own(*w->shape);
    own.offset(w->rect.left, w->rect.top);
    r.intersect(own);
  }
  return r;
}

bool windowAreaContains(Window* w, POINT at) {
  const RECT& r = w->rect;
  if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) return false;
  return !w->shape || w->shape->contains(at.x - r.left, at.y - r.top);
}

unsigned geometrySerial(HWND window) {
  const Window* w = find(window);
  return w ? std::max({everything, w->regionSerial, w->childrenSerial}) : everything;
}

unsigned placeSerial(Window* w) { return std::max(everything, w->regionSerial); }

void geometryChanged() { everything = ++serial; }

void windowAreaChanged(Window* w, const RECT& before, bool wasVisible) {
  const unsigned stamp = ++serial;
  // The window and all inside it are placed and cut anew.
  stampTree(w, stamp);
  // Top-level windows draw on surfaces of their own: none cuts another. A
  // window hidden before and after is cut out of no other.
  Window* parent = find(w->parent);
  if (!parent || (!wasVisible && !(w->style & WS_VISIBLE))) return;
  // A parent that clips its children loses or gains what the window covered
  // or covers of its own rectangle (in its client coordinates: a child
  // parked above or left of the client area may still cover a border).
  const RECT parentBox = qoplat::rectOffset(
      RECT{0, 0, parent->rect.right - parent->rect.left, parent->rect.bottom - parent->rect.top}, -parent->client.left,
      -parent->client.top);
  if ((parent->style & WS_CLIPCHILDREN) && (rectsMeet(before, parentBox) || rectsMeet(w->rect, parentBox)))
    parent->childrenSerial = stamp;
  // So does a sibling that clips its siblings, and all inside it, where the
  // window was or is now: beneath the window, or above it when the z-order
  // changed (any sibling met is taken).
  for (HWND s : parent->children) {
    Window* sw = find(s);
    if (sw && sw != w && (sw->style & WS_CLIPSIBLINGS) && (rectsMeet(sw->rect, before) || rectsMeet(sw->rect, w->rect)))
      stampTree(sw, stamp);
  }
}

bool hasMenuBar(Window* w) { return !(w->style & WS_CHILD) && w->id != 0; }

NcLayout ncLayout(Window* w) {
  return ncLayout(w->style, w->exStyle, hasMenuBar(w), w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
}

NcLayout ncLayout(DWORD style, DWORD exStyle, bool hasMenu, int width, int height) {
  NcLayout l;
  int frame;
  if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
    frame = 1;
  else
    frame = ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME))) ? 2 : 0;
  if (style & WS_THICKFRAME) frame += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) frame++;
  l.frame = frame;
  l.thickFrame = style & WS_THICKFRAME;
  RECT r{frame, frame, width - frame, height - frame};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int h = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    l.caption = RECT{r.left, r.top, r.right, r.top + h - 1};
    r.top += h;
  }
  if (hasMenu) {
    int h = GetSystemMetrics(SM_CYMENU);
    l.menuBar = RECT{r.left, r.top, r.right, r.top + h};
    r.top += h;
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    r.left += 2;
    r.top += 2;
    r.right -= 2;
    r.bottom -= 2;
  }
  if (style & WS_VSCROLL) {
    l.vscroll = RECT{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom};
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL) {
    l.hscroll = RECT{r.left, r.bottom - GetSystemMetrics(SM_CYHSCROLL), r.right, r.bottom};
    r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (style & WS_VSCROLL) l.vscroll.bottom = r.bottom;
  }
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  l.client = r;
  return l;
}

RECT defaultClientRect(Window* w, const RECT& windowRect) {
  NcLayout l = ncLayout(w->style, w->exStyle, hasMenuBar(w), windowRect.right - windowRect.left,
                        windowRect.bottom - windowRect.top);
  return l.client;
}

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  NcLayout l = ncLayout(style, exStyle, menu, 1000, 1000);
  rect->left -= l.client.left;
  rect->top -= l.client.top;
  rect->right += 1000 - l.client.right;
  rect->bottom += 1000 - l.client.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  WINDOWPOS wp{window, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = find(window))) return FALSE;
  }
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;
  RECT oldRect = w->rect;
  RECT oldClient = w->client;
  bool wasVisible = w->style & WS_VISIBLE;
  RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
               (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  w->rect = newRect;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS calc{};
    calc.rgrc[0] = newRect;
    calc.rgrc[1] = oldRect;
    calc.rgrc[2] = qoplat::rectOffset(oldClient, oldRect.left, oldRect.top);
    calc.lppos = &wp;
    SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&calc));
    if (!(w = find(window))) return FALSE;
    w->client = qoplat::rectOffset(calc.rgrc[0], -newRect.left, -newRect.top);
    w->frameNeeded = true;
  }
  bool reordered = false;
  if (!(flags & SWP_NOZORDER)) {
    const size_t place = placeInZOrder(w);
    restack(w, insertAfter);
    reordered = placeInZOrder(w) != place;
  }
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool visible = w->style & WS_VISIBLE;
  if (!w->parent && sized) {
    // A shown window keeps its picture while it is drawn anew; a hidden one
    // is drawn whole when it is shown, into a surface made then.
    if (w->surface && wasVisible) {
      auto fresh = std::make_unique<qoplat::Surface>(wp.cx, wp.cy);
      fresh->copyFrom(*w->surface, 0, 0, 0, 0, wp.cx, wp.cy);
      w->surface = std::move(fresh);
    } else {
      w->surface.reset();
    }
  }
  // A call that changed nothing (a window placed where it stands, as a
  // parked editor is) leaves every visible region as it was.
  if (moved || sized || reordered || visible != wasVisible || (flags & SWP_FRAMECHANGED))
    windowAreaChanged(w, oldRect, wasVisible);

  if (!(flags & SWP_NOREDRAW)) {
    Window* parent = find(w->parent);
    if (parent && wasVisible && (moved || sized || !visible)) {
      invalidateArea(parent, oldRect);
      paintUncoveredSiblings(parent, w, oldRect, visible);
    }
    if (visible) {
      bool whole = !wasVisible || (w->parent && moved) || (flags & SWP_FRAMECHANGED);
      UINT cs = w->cls ? w->cls->style : 0;
      if (sized && (((cs & CS_HREDRAW) && (newRect.right - newRect.left) != (oldRect.right - oldRect.left)) ||
                    ((cs & CS_VREDRAW) && (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top))))
        whole = true;
      if (whole) {
        invalidateWhole(w, true);
      } else if (sized) {
        qoplat::Region grown(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
        grown.subtract(RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
        if (!grown.empty()) invalidateUncovered(w, grown);
        w->frameNeeded = true;
      }
    }
  }
  if (!w->parent) {
    if (visible)
      qoplat::displayBackend().topLevelShown(window, w->rect);
    else if (wasVisible)
      qoplat::displayBackend().topLevelHidden(window);
  }
  SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = find(window))) return TRUE;
  if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && !(w->style & WS_CHILD) && !wasVisible)
    activate(window, WA_ACTIVE);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Window* w = findOrFail(window);
  if (!w || !rect) return FALSE;
  POINT o = windowOriginOnScreen(w);
  *rect = RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Window* w = findOrFail(window);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Window* w = findOrFail(window);
  if (!w || !point) return FALSE;
  POINT o = clientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Window* w = findOrFail(window);
  if (!w || !point) return FALSE;
  POINT o = clientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = findOrFail(from);
    if (!w) return 0;
    a = clientOriginOnScreen(w);
  }
  if (to) {
    Window* w = findOrFail(to);
    if (!w) return 0;
    b = clientOriginOnScreen(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(dx, dy);
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  Window* p = findOrFail(parent);
  if (!p) return nullptr;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
    return nullptr;
  HWND c = childAt(p, point, flags);
  return c ? c : parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND WindowFromPoint(POINT point) {
  for (HWND t : state().topLevels) {
    Window* w = find(t);
    if (!w || !(w->style & WS_VISIBLE) || !windowAreaContains(w, point)) continue;
    // Descend through enabled, visible children under the point.
    for (;;) {
      POINT origin = clientOriginOnScreen(w);
      POINT local{point.x - origin.x, point.y - origin.y};
      HWND c = solidChildAt(w, local, point);
      Window* cw = find(c);
      if (!cw || (cw->style & WS_DISABLED)) break;
      w = cw;
    }
    return w->self;
  }
  return nullptr;
}
}

// Update regions, WM_PAINT, window device contexts and scrolling.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/caret.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// What the window DCs ask of the window system.
class PaintedSurfaces final : public qoplat::gdi::WindowSurfaces {
 public:
  unsigned geometrySerial(HWND window) override { return win::geometrySerial(window); }
  bool visibleRegion(HWND window, bool whole, Surface** surface, POINT* origin, Region* vis) override {
    return win::visibleRegion(window, whole, surface, origin, vis);
  }
  void surfacePainted(HWND window, const RECT& surfaceRect) override { win::surfacePainted(window, surfaceRect); }
};

HDC windowDc(HWND hwnd, bool whole, const Region* limit, bool owned = false) {
  static PaintedSurfaces surfaces;
  return qoplat::gdi::createWindowDc(&surfaces, hwnd, whole, limit, owned);
}

RECT clientBox(Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

// The part of a child's client area that `region` (parent client coordinates) covers.
Region toChildClient(Window* parent, Window* child, const Region& region) {
  (void)parent;
  Region r(region);
  r.offset(-(child->rect.left + child->client.left), -(child->rect.top + child->client.top));
  r.intersect(clientBox(child));
  return r;
}

void changeUpdate(Window* w, const Region& region, bool invalidate, bool erase, int childMode) {
  Region part(region);
  part.intersect(clientBox(w));
  if (invalidate) {
    if (!part.empty()) {
      w->update.unite(part);
      if (erase) w->eraseNeeded = true;
    }
  } else {
    w->update.subtract(part);
    if (w->update.empty()) w->eraseNeeded = false;
    caretPaintNoLongerDue(w->self);
  }
  bool children = childMode > 0 || (childMode == 0 && !(w->style & WS_CLIPCHILDREN));
  if (!children) return;
  for (HWND c : w->children) {
    Window* cw = find(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    Region sub = toChildClient(w, cw, region);
    if (!invalidate || !sub.empty()) changeUpdate(cw, sub, invalidate, erase, childMode);
    // A border or scroll bar in the area is drawn again too.
    Region onChild(region);
    onChild.intersect(cw->rect);
    if (invalidate && !onChild.empty()) cw->frameNeeded = true;
  }
}

Region regionFromRect(Window* w, const RECT* rect) { return Region(rect ? *rect : clientBox(w)); }

// A child placed wholly outside its parent's client area shows nothing of
// what it paints: a cell editor parked between cells, emptied there.
bool parkedOutOfSight(Window* w) {
  if (!(w->style & WS_CHILD)) return false;
  Window* p = find(w->parent);
  return p && !qoplat::rectsMeet(w->rect, clientBox(p));
}

void paintNow(HWND hwnd, bool children) {
  Window* w = find(hwnd);
  if (!w || !isVisibleChain(w)) return;
  if (w->frameNeeded) sendFramePaint(w);
  // Out of sight, the paint waits: for the window's move back into sight,
  // whose paint then draws it once, or for the queue's paints.
  if ((w = find(hwnd)) && !w->update.empty() && !parkedOutOfSight(w)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  if (!children || !(w = find(hwnd))) return;
  std::vector<HWND> list = w->children;
  for (auto it = list.rbegin(); it != list.rend(); ++it) paintNow(*it, true);
}

void eraseNow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || !w->eraseNeeded || w->update.empty()) return;
  w->eraseNeeded = false;
  Region clip(w->update);
  HDC dc = windowDc(hwnd, false, &clip);
  SendMessageA(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.id), 0);
  qoplat::gdi::releaseWindowDc(dc);
}

HWND findPaint(Window* w, HWND filter) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->frameNeeded && w->update.empty()) {
    HWND self = w->self;
    sendFramePaint(w);
    if (!(w = find(self))) return nullptr;
  }
  if (!w->update.empty() && matchesWindowFilter(filter, w->self)) return w->self;
  std::vector<HWND> list = w->children;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (Window* c = find(*it))
      if (HWND h = findPaint(c, filter)) return h;
  return nullptr;
}

// Moves the pixels that land in `moved` (client coordinates; origin is the
// client's place in the surface) by dx, dy, a row span at a time, as a
// grid scrolls by a row on every step down past its last line. The
// surface keeps 24-bit pixels: the byte above them is not looked at.
void shiftPixels(qoplat::Surface& surface, const Region& moved, POINT origin, int dx, int dy) {
  RECT b = moved.bounds();
  const int bw = b.right - b.left, bh = b.bottom - b.top;
  const int sx0 = b.left - dx + origin.x, sy0 = b.top - dy + origin.y;
  const bool inside = sx0 >= 0 && sy0 >= 0 && sx0 + bw <= surface.width() && sy0 + bh <= surface.height();
  if (moved.count() == 1 && inside) {
    // One rectangle: rows in the order that reads each before it is
    // overwritten; memmove takes care of a sideways overlap.
    const size_t bytes = static_cast<size_t>(bw) * sizeof(uint32_t);
    for (int i = 0; i < bh; ++i) {
      int y = dy > 0 ? bh - 1 - i : i;
      std::memmove(surface.row(b.top + y + origin.y) + b.left + origin.x, surface.row(sy0 + y) + sx0, bytes);
    }
    return;
  }
  // Several rectangles may overlap one another's sources: through a copy
  // (kept between calls: a fresh block of this size is a fresh mapping of
  // memory whose pages fault in one by one). Pixels from beyond the
  // surface are black.
  static std::vector<uint32_t> snap;
  snap.resize(static_cast<size_t>(bw) * bh);
  int from = std::max(0, -sx0), to = std::min(bw, surface.width() - sx0);
  if (!inside) std::fill(snap.begin(), snap.end(), 0u);
  for (int y = 0; y < bh && from < to; ++y) {
    int sy = sy0 + y;
    if (sy < 0 || sy >= surface.height()) continue;
    std::memcpy(&snap[static_cast<size_t>(y) * bw + from], surface.row(sy) + sx0 + from,
                static_cast<size_t>(to - from) * sizeof(uint32_t));
  }
  for (int i = 0; i < moved.count(); ++i) {
    RECT r = moved.rect(i);
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(surface.row(y + origin.y) + r.left + origin.x,
                  &snap[static_cast<size_t>(y - b.top) * bw + (r.left - b.left)],
                  static_cast<size_t>(r.right - r.left) * sizeof(uint32_t));
  }
}

}  // namespace

// A client DC: the window's own DC for CS_OWNDC classes, else a fresh one.
HDC clientDc(HWND hwnd, const Region* limit) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  if (!(w->cls && (w->cls->style & (CS_OWNDC | CS_CLASSDC))))
    return windowDc(hwnd, false, limit);
  if (!qoplat::gdi::dcOf(w->ownDc)) w->ownDc = windowDc(hwnd, false, nullptr, true);
  qoplat::gdi::limitWindowDc(w->ownDc, limit);
  return w->ownDc;
}

namespace {
int gPaintsUnderway = 0;
}  // namespace

bool paintUnderway() { return gPaintsUnderway > 0; }

HWND windowNeedingPaint(HWND filter) {
  std::vector<HWND> tops = state().topLevels;
  for (HWND t : tops)
    if (Window* w = find(t))
      if (HWND h = findPaint(w, filter)) return h;
  return nullptr;
}

void invalidateArea(Window* parent, const RECT& rectInParentClient) {
  changeUpdate(parent, Region(rectInParentClient), true, true, 0);
}

void invalidateUncovered(Window* w, const Region& clientRegion) { changeUpdate(w, clientRegion, true, true, 1); }

void invalidateWhole(Window* w, bool erase) {
  w->frameNeeded = true;
  changeUpdate(w, Region(clientBox(w)), true, erase, 1);
}

namespace {

// The visible regions worked out since the windows last moved, changed
// size, shape, style, order or visibility: a region is asked for each
// device context and each caret blink, and working it out walks the
// window's ancestors and their other children.
struct KnownVisibleRegion {
  unsigned serial = 0;
  HWND window;
  bool whole = false;
  Surface* surface = nullptr;
  POINT origin{};
  Region region;
};

KnownVisibleRegion* knownVisibleRegion(HWND hwnd, bool whole, bool forStoring) {
  static KnownVisibleRegion known[8];
  static unsigned next = 0;
  const unsigned serial = geometrySerial(hwnd);
  for (KnownVisibleRegion& k : known)
    if (k.serial == serial && k.surface && k.window == hwnd && k.whole == whole) return &k;
  if (!forStoring) return nullptr;
  KnownVisibleRegion& k = known[next++ % 8];
  k.serial = serial;
  k.window = hwnd;
  k.whole = whole;
  return &k;
}

// A window's area kept in or cut from `vis` (surface coordinates; the
// parent's client area at `parentClient`): its rectangle, cut to its shape
// when it has one. The windows without a shape, nearly all, are kept to
// rectangles: no region is made for each sibling and child passed.
void keepArea(Region* vis, Window* x, POINT parentClient) {
  if (!x->shape) return vis->intersect(rectOffset(x->rect, parentClient.x, parentClient.y));
  Region r = windowArea(x);
  r.offset(parentClient.x, parentClient.y);
  vis->intersect(r);
}

void cutArea(Region* vis, Window* x, POINT parentClient) {
  if (!x->shape) return vis->subtract(rectOffset(x->rect, parentClient.x, parentClient.y));
  Region r = windowArea(x);
  r.offset(parentClient.x, parentClient.y);
  vis->subtract(r);
}

const Region& clientShown(Window* w, Surface* surface);

// What the window's client area (or, `whole`, the whole window) shows of
// its top-level's surface before its own children are cut out: its
// rectangle, cut to its shape, to what its parent's client area shows and,
// when it clips its siblings, clear of the siblings above it.
void workOutShown(Window* w, bool whole, Surface* surface, Region* vis) {
  POINT o = windowOriginInSurface(w);
  RECT own = whole ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : w->client;
  vis->set(rectOffset(own, o.x, o.y));
  const POINT parentClient{o.x - w->rect.left, o.y - w->rect.top};
  keepArea(vis, w, parentClient);
  Window* p = find(w->parent);
  if (!p) {
    vis->intersect(surface->bounds());
    return;
  }
  vis->intersect(clientShown(p, surface));
  if (!(w->style & WS_CLIPSIBLINGS)) return;
  for (HWND s : p->children) {
    if (s == w->self) break;
    Window* sw = find(s);
    if (sw && (sw->style & WS_VISIBLE)) cutArea(vis, sw, parentClient);
  }
}

// The same of a client area, kept with the window until a change reaches
// it: a child moved over its parent changes only the cut of the children,
// and a child starts from what its parent shows.
const Region& clientShown(Window* w, Surface* surface) {
  const unsigned serial = placeSerial(w);
  if (w->shownSerial != serial) {
    workOutShown(w, false, surface, &w->shown);
    w->shownSerial = serial;
  }
  return w->shown;
}

}  // namespace

bool visibleRegion(HWND hwnd, bool whole, Surface** surface, POINT* origin, Region* vis) {
  if (const KnownVisibleRegion* k = knownVisibleRegion(hwnd, whole, false)) {
    *surface = k->surface;
    *origin = k->origin;
    *vis = k->region;
    return true;
  }
  Window* w = find(hwnd);
  if (!w) return false;
  Window* top = topLevelOf(w);
  POINT o = windowOriginInSurface(w);
  *origin = whole ? o : POINT{o.x + w->client.left, o.y + w->client.top};
  vis->clear();
  if (!isVisibleChain(w)) {
    // Nothing is drawn into a hidden window: its surface waits until it is
    // shown, and its device context draws on a stand-in with nothing visible.
    static Surface standIn(1, 1);
    *surface = top->surface ? top->surface.get() : &standIn;
    return true;
  }
  *surface = surfaceOf(top);
  for (Window* a = w; a; a = find(a->parent))
    if (a->self == state().locked) return true;  // LockWindowUpdate holds the drawing back
  if (whole) workOutShown(w, true, *surface, vis);
  else *vis = clientShown(w, *surface);
  if (w->style & WS_CLIPCHILDREN) {
    POINT co{o.x + w->client.left, o.y + w->client.top};
    for (HWND c : w->children) {
      Window* cw = find(c);
      if (cw && (cw->style & WS_VISIBLE)) cutArea(vis, cw, co);
    }
  }
  KnownVisibleRegion* k = knownVisibleRegion(hwnd, whole, true);
  k->surface = *surface;
  k->origin = *origin;
  k->region = *vis;
  return true;
}

void surfacePainted(HWND hwnd, const RECT& surfaceRect) {
  Window* w = find(hwnd);
  if (!w) return;
  displayBackend().surfaceChanged(topLevelOf(w)->self, surfaceRect);
}

}  // namespace qoplat::win

using namespace qoplat::win;
using qoplat::Region;

extern "C" {

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    for (HWND t : state().topLevels)
      if (Window* w = find(t)) invalidateWhole(w, erase);
    return TRUE;
  }
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  changeUpdate(w, regionFromRect(w, rect), true, erase, 0);
  return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  const Region* r = region ? qoplat::gdi::regionOf(region) : nullptr;
  changeUpdate(w, r ? *r : Region(clientBox(w)), true, erase, 0);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  changeUpdate(w, regionFromRect(w, rect), false, false, 0);
  return TRUE;
}

BOOL ValidateRgn(HWND window, HRGN region) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  const Region* r = region ? qoplat::gdi::regionOf(region) : nullptr;
  changeUpdate(w, r ? *r : Region(clientBox(w)), false, false, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  if (rect) *rect = w->update.bounds();
  bool any = !w->update.empty();
  if (any && erase) eraseNow(window);
  return any;
}

int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  Window* w = findOrFail(window);
  Region* out = region ? qoplat::gdi::regionOf(region) : nullptr;
  if (!w || !out) return ERROR;
  *out = w->update;
  if (erase) eraseNow(window);
  return out->empty() ? NULLREGION : (out->count() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL UpdateWindow(HWND window) {
  if (!findOrFail(window)) return FALSE;
  paintNow(window, true);
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (!window) {
    for (HWND t : std::vector<HWND>(state().topLevels)) RedrawWindow(t, rect, region, flags);
    return TRUE;
  }
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  int childMode = (flags & RDW_ALLCHILDREN) ? 1 : (flags & RDW_NOCHILDREN) ? -1 : 0;
  const Region* r = region ? qoplat::gdi::regionOf(region) : nullptr;
  Region area = r ? *r : regionFromRect(w, rect);
  if (flags & RDW_INVALIDATE) {
    changeUpdate(w, area, true, flags & RDW_ERASE, childMode);
    if (flags & RDW_FRAME) w->frameNeeded = true;
  } else if (flags & RDW_VALIDATE) {
    changeUpdate(w, area, false, false, childMode);
    if (flags & RDW_NOFRAME) w->frameNeeded = false;
  }
  if (flags & RDW_NOERASE) w->eraseNeeded = false;
  if (flags & RDW_UPDATENOW)
    paintNow(window, childMode >= 0);
  else if (flags & RDW_ERASENOW)
    eraseNow(window);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* w = findOrFail(window);
  if (!w || !paint) return nullptr;
  HideCaret(window);
  if (w->frameNeeded) sendFramePaint(w);
  if (!(w = find(window))) return nullptr;
  Region update = w->update;
  update.intersect(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  bool erase = w->eraseNeeded;
  w->update.clear();
  w->eraseNeeded = false;
  *paint = PAINTSTRUCT{};
  ++gPaintsUnderway;
  paint->hdc = clientDc(window, &update);
  paint->rcPaint = update.bounds();
  if (erase) paint->fErase = !SendMessageA(window, WM_ERASEBKGND, static_cast<WPARAM>(paint->hdc.id), 0);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint) {
    qoplat::gdi::limitWindowDc(paint->hdc, nullptr);
    qoplat::gdi::releaseWindowDc(paint->hdc);
  }
  ShowCaret(window);
  if (gPaintsUnderway > 0) --gPaintsUnderway;
  // A window shown and waiting to be painted whole goes up now, with what
  // this paint drew over its background (the logo's picture).
  if (gPaintsUnderway == 0) surfacePainted(window, RECT{});
  return TRUE;
}

HDC GetDC(HWND window) {
  if (!window) return qoplat::gdi::createScreenDc();
  if (!findOrFail(window)) return nullptr;
  return clientDc(window, nullptr);
}

HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  if (!window) return qoplat::gdi::createScreenDc();
  if (!findOrFail(window)) return nullptr;
  const Region* r = clip ? qoplat::gdi::regionOf(clip) : nullptr;
  Region part;
  const Region* limit = nullptr;
  if (r && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    Window* w = find(window);
    part.set((flags & DCX_WINDOW) ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}
                                  : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
    if (flags & DCX_INTERSECTRGN) part.intersect(*r);
    else part.subtract(*r);
    limit = &part;
  }
  return windowDc(window, flags & DCX_WINDOW, limit);
}

HDC GetWindowDC(HWND window) {
  if (!window) return qoplat::gdi::createScreenDc();
  if (!findOrFail(window)) return nullptr;
  return windowDc(window, true, nullptr);
}

int ReleaseDC(HWND, HDC dc) { return qoplat::gdi::releaseWindowDc(dc) ? 1 : 0; }

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
  Window* w = findOrFail(window);
  if (!w) return ERROR;
  RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT area = scroll ? qoplat::rectIntersect(*scroll, client) : client;
  if (clip) area = qoplat::rectIntersect(area, *clip);
  qoplat::Surface* surface = nullptr;
  POINT origin{};
  Region vis;
  visibleRegion(window, false, &surface, &origin, &vis);
  vis.offset(-origin.x, -origin.y);  // client coordinates from here on
  Region source(vis);
  source.intersect(area);
  Region moved(source);
  moved.offset(dx, dy);
  moved.intersect(area);
  moved.intersect(vis);
  // The caret's inverted pixels must not move with the rest.
  BOOL caretHidden = HideCaret(window);
  if (surface && !moved.empty()) {
    shiftPixels(*surface, moved, origin, dx, dy);
    Region inSurface(moved);
    inSurface.offset(origin.x, origin.y);
    qoplat::displayBackend().surfaceScrolled(topLevelOf(w)->self, inSurface, dx, dy);
  }
  if (caretHidden) ShowCaret(window);
  // What was pending inside the area moves with the pixels.
  Region pendingInside(w->update);
  pendingInside.intersect(area);
  if (!pendingInside.empty()) {
    w->update.subtract(area);
    pendingInside.offset(dx, dy);
    pendingInside.intersect(area);
    w->update.unite(pendingInside);
    caretPaintNoLongerDue(window);
  }
  Region invalid(area);
  invalid.subtract(moved);
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND c : std::vector<HWND>(w->children)) {
      Window* cw = find(c);
      if (!cw) continue;
      if (scroll && !Region(area).overlaps(cw->rect)) continue;
      SetWindowPos(c, nullptr, cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!(w = find(window))) return ERROR;
    geometryChanged();
  }
  // Pixels moved inside the window change no window's visible region: the
  // regions every window keeps stand (only children moved change them).
  if (flags & SW_INVALIDATE) changeUpdate(w, invalid, true, flags & SW_ERASE, 0);
  if (Region* out = update ? qoplat::gdi::regionOf(update) : nullptr) *out = invalid;
  if (updateRect) *updateRect = invalid.bounds();
  return invalid.empty() ? NULLREGION : (invalid.count() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

}

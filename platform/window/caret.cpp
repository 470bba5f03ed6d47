// The caret: one per thread, owned by a window, drawn by inverting its
// rectangle while shown and blinking on the process clock; and the mouse
// cursor shape.
#include "platform/window/caret.h"

#include <cstdint>

#include "platform/clock/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/icons.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

struct Caret {
  HWND owner;
  HBITMAP bitmap;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hideCount = 1;  // a new caret starts hidden
  bool drawn = false;
  bool leftForPaint = false;  // shown, but left for the paint due over it to draw
  ULONGLONG nextBlink = 0;  // when the shown caret next turns on or off
};

UINT blinkTime = 530;  // INFINITE: the caret does not blink

Caret& caret() {
  static Caret c;
  return c;
}

bool blinking() {
  Caret& c = caret();
  return find(c.owner) && c.hideCount == 0 && blinkTime != INFINITE && IsWindowVisible(c.owner);
}

// Whether the caret stands wholly outside what its window and the windows
// around it show (an edit parked out of sight): inverting it there would
// change no pixel, so no device context is made for it.
bool outOfSight(Window* w) {
  const Caret& c = caret();
  RECT r = rectIntersect(RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height},
                         RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  for (Window* p = find(w->parent); p && !rectEmpty(r); w = p, p = find(p->parent)) {
    r = rectOffset(r, w->rect.left + w->client.left, w->rect.top + w->client.top);
    r = rectIntersect(r, RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top});
  }
  return rectEmpty(r);
}

// A plain caret's rectangle inverted straight on its window's surface,
// inside what the window shows, as a device context of the window would
// invert it: a context made and let go for every blink, move and paint of
// the caret costs far more than its few pixels. False for a window with a
// device context of its own, which may carry a clip of its own.
bool invertOnSurface(const Caret& c) {
  Window* w = find(c.owner);
  if (!w || (w->cls && (w->cls->style & (CS_OWNDC | CS_CLASSDC)))) return false;
  Surface* surface = nullptr;
  POINT origin{};
  Region vis;
  if (!visibleRegion(c.owner, false, &surface, &origin, &vis) || !surface) return true;
  const RECT shape = rectOffset(RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height}, origin.x, origin.y);
  if (rectEmpty(shape)) return true;
  vis.intersect(shape);
  for (int i = 0; i < vis.count(); ++i) {
    const RECT r = vis.rect(i);
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = surface->row(y);
      for (int x = r.left; x < r.right; ++x) row[x] = 0xFF000000u | (~row[x] & 0xFFFFFFu);
    }
  }
  surfacePainted(c.owner, shape);
  return true;
}

// The caret's pixels inverted on its window.
void invert(const Caret& c) {
  if (!(c.bitmap && c.bitmap != HBITMAP(1u)) && invertOnSurface(c)) return;
  HDC dc = GetDC(c.owner);
  if (c.bitmap && c.bitmap != HBITMAP(1u)) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, c.bitmap);
    BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
    InvertRect(dc, &r);
  }
  ReleaseDC(c.owner, dc);
}

void toggle() {
  Caret& c = caret();
  Window* w = find(c.owner);
  if (!w) return;
  if (!outOfSight(w)) invert(c);
  c.drawn = !c.drawn;
  c.leftForPaint = false;
}

void erase() {
  if (caret().drawn) toggle();
  caret().leftForPaint = false;
}

// Whether a paint of the caret's window is due over the whole caret: that
// paint begins by taking the caret down and shows it again at its end, so
// a caret drawn now would be drawn twice more for nothing (an edit control
// places its caret, then paints the text it typed around it).
bool paintDueOverCaret() {
  Caret& c = caret();
  Window* w = find(c.owner);
  return w && !w->update.empty() && w->update.covers(RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height});
}

// The input method learns where the caret of the focus window stands.
void tellWhereCaretIs() {
  Caret& c = caret();
  if (!find(c.owner) || c.owner != state().focus) return;
  displayBackend().caretPlaced(c.owner, RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height});
}

// Shows the caret now, or leaves it to the paint due over it; it stays on
// for a whole blink time.
void draw() {
  Caret& c = caret();
  if (!c.drawn && c.hideCount == 0 && IsWindowVisible(c.owner)) {
    if (paintDueOverCaret())
      c.leftForPaint = true;
    else
      toggle();
  }
  c.nextBlink = GetTickCount64() + blinkTime;
}

HCURSOR currentCursor;
int cursorCount = 0;

}  // namespace

void caretWindowDestroyed(HWND window) {
  if (caret().owner == window) caret() = Caret{};
}

void caretPaintNoLongerDue(HWND window) {
  Caret& c = caret();
  if (c.owner == window && c.leftForPaint && !paintDueOverCaret()) draw();
}

void blinkCaretIfDue() {
  Caret& c = caret();
  if (!blinking()) return;
  ULONGLONG now = GetTickCount64();
  if (now < c.nextBlink) return;
  // Blinks missed while nobody read the queue fold into one change.
  ULONGLONG missed = (now - c.nextBlink) / blinkTime;
  if (missed % 2 == 0) toggle();
  c.nextBlink += (missed + 1) * blinkTime;
}

bool nextCaretBlink(ULONGLONG* when) {
  if (!blinking()) return false;
  *when = caret().nextBlink;
  return true;
}

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  if (!findOrFail(window)) return FALSE;
  DestroyCaret();
  Caret& c = caret();
  c.owner = window;
  c.bitmap = bitmap;
  if (bitmap && bitmap != HBITMAP(1u)) {
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    width = bm.bmWidth;
    height = bm.bmHeight;
  }
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  tellWhereCaretIs();
  return TRUE;
}

BOOL DestroyCaret(void) {
  Caret& c = caret();
  if (!c.owner) return FALSE;
  erase();
  c = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  Caret& c = caret();
  if (!c.owner || (window && window != c.owner)) return FALSE;
  if (c.hideCount > 0) --c.hideCount;
  draw();
  return TRUE;
}

BOOL HideCaret(HWND window) {
  Caret& c = caret();
  if (!c.owner || (window && window != c.owner)) return FALSE;
  erase();
  ++c.hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = caret();
  if (!c.owner) return FALSE;
  bool moved = c.pos.x != x || c.pos.y != y;
  // Put back where it stands, the caret is not drawn out and in again
  // (an edit places it after every change it makes); it stays on for a
  // whole blink time as when it moves.
  if (moved) erase();
  c.pos = POINT{x, y};
  draw();
  if (moved) tellWhereCaretIs();
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point) return FALSE;
  *point = caret().pos;
  return TRUE;
}

UINT GetCaretBlinkTime(void) { return blinkTime; }

BOOL SetCaretBlinkTime(UINT ms) {
  if (ms == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  blinkTime = ms;
  if (find(caret().owner)) caret().nextBlink = GetTickCount64() + (ms == INFINITE ? 0 : ms);
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance) return qoplat::loadResourceCursor(instance, name);
  if (!IS_INTRESOURCE(name)) return nullptr;
  unsigned id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
  if (id < 32512 || id > 32651) return nullptr;
  // System cursors are fixed handles: the IDC_ number with a tag above any slot.
  return HCURSOR(0xC0000000u | id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = currentCursor;
  if (cursor != currentCursor) {
    currentCursor = cursor;
    qoplat::displayBackend().cursorChanged(cursor);
  }
  return old;
}

HCURSOR GetCursor(void) { return currentCursor; }

int ShowCursor(BOOL show) { return show ? ++cursorCount : --cursorCount; }

BOOL ClipCursor(const RECT*) { return TRUE; }
}

namespace qoplat {
unsigned systemCursorId(HCURSOR cursor) {
  return (cursor.id & 0xFFFF0000u) == 0xC0000000u ? (cursor.id & 0xFFFF) : 0;
}
}  // namespace qoplat

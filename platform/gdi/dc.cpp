// Device contexts: creation for windows, the screen and memory bitmaps,
// saved states, attributes, coordinate mapping and clipping.
// Exercised by tests/platform/gdi_test.cpp.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/screen_info.h"
#include "platform/gdi/system_colors.h"
#include "platform/print/printer_device.h"
#include "platform/system/last_error.h"

namespace qoplat::gdi {

void initialState(DcState& st);

namespace {

// Multiplies in 64 bits so the product cannot overflow, then rounds to nearest with halves away
// from zero: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3. A zero divisor returns the value
// unscaled instead of dividing.
LONG mulDivRound(LONG value, LONG num, LONG den) {
  if (den == 0) return value;
  long long p = static_cast<long long>(value) * num;
  long long half = std::llabs(den) / 2;
  long long q = (p >= 0) == (den >= 0) ? (std::llabs(p) + half) / std::llabs(den) : -((std::llabs(p) + half) / std::llabs(den));
  return static_cast<LONG>(q);
}

// Builds a DC with its initial state but no handle; the caller still has to pass it to
// addObject().
DcObj* newDc(DcKind kind) {
  DcObj* d = new DcObj;
  d->type = kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  d->kind = kind;
  initialState(d->st);
  // The new state counts as one holder of each object it selects. unselectAll() takes these counts
  // back, so the two lists of ids must stay the same.
  for (uint32_t id : {d->st.pen.id, d->st.brush.id, d->st.font.id, d->st.bitmap.id, d->st.palette.id})
    if (GdiObject* o = objects().get(id)) o->selected++;
  return d;
}

// Gives back the holds of the current state and of each saved one, since SaveDC counts every saved
// copy separately. It has to run before the DC is deleted, while the states can still be read.
void unselectAll(DcObj* d) {
  auto drop = [](const DcState& st) {
    for (uint32_t id : {st.pen.id, st.brush.id, st.font.id, st.bitmap.id, st.palette.id})
      if (GdiObject* o = objects().get(id)) o->selected--;
  };
  drop(d->st);
  for (const DcState& s : d->saved) drop(s);
}

// Shrinks one viewport extent so that both axes scale alike, keeping its sign and so the axis
// direction. With window 100 x 100 and viewport 200 x 50 the scales are 2 and 0.5, so the
// viewport's cx becomes 100 * 50 / 100 = 50.
void adjustIsotropic(DcState& st) {
  // The window extents are divisors below, so a zero one leaves the state as it is.
  if (st.mapMode != MM_ISOTROPIC || !st.windowExt.cx || !st.windowExt.cy) return;
  // Keep one scale on both axes: the smaller one wins.
  double sx = std::abs(static_cast<double>(st.viewportExt.cx) / st.windowExt.cx);
  double sy = std::abs(static_cast<double>(st.viewportExt.cy) / st.windowExt.cy);
  if (sx < sy) {
    LONG v = mulDivRound(std::abs(st.windowExt.cy), std::abs(st.viewportExt.cx), std::abs(st.windowExt.cx));
    st.viewportExt.cy = st.viewportExt.cy < 0 ? -v : v;
  } else if (sy < sx) {
    LONG v = mulDivRound(std::abs(st.windowExt.cx), std::abs(st.viewportExt.cy), std::abs(st.windowExt.cy));
    st.viewportExt.cx = st.viewportExt.cx < 0 ? -v : v;
  }
}

bool scaled(const DcState& st) { return st.mapMode != MM_TEXT; }

// Brings the clip up to date first, so the answer describes what can really be drawn on, not just
// the region the program selected.
int clipKind(DcObj* d) {
  if (!d->resolveClip()) return ERROR;
  return d->clip.empty() ? NULLREGION : (d->clip.count() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

template <class T>
BOOL readState(HDC dc, T DcState::*field, T* out) {
  DcObj* d = dcOf(dc);
  if (!d || !out) return FALSE;
  *out = d->st.*field;
  return TRUE;
}

// Sets an origin, or moves it by (x, y).
BOOL moveOrigin(HDC dc, POINT DcState::*field, int x, int y, bool offset, POINT* old) {
  // The effective clip need not be marked dirty here: clip regions are kept in device coordinates,
  // which a change of origin does not touch.
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  POINT& p = d->st.*field;
  // Must be copied first, because p refers to the field that the next line overwrites.
  if (old) *old = p;
  p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

// The DC's own device area (for a clip region made from nothing).
RECT deviceBox(DcObj* d) { return d->deviceBounds(); }

// Narrows the clip region to a logical rectangle, or cuts the rectangle out.
int changeClipByRect(HDC dc, const RECT& logical, bool exclude) {
  DcObj* d = dcOf(dc);
  if (!d) return ERROR;
  // Both corners are mapped and then sorted, because a negative extent turns an axis round: in the
  // metric modes the logical top may land below the bottom.
  POINT a = d->toDevice(logical.left, logical.top), b = d->toDevice(logical.right, logical.bottom);
  RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // Without a region of its own the DC is unrestricted, so the whole device area becomes the
  // starting region; there would otherwise be nothing to cut the rectangle out of.
  if (!d->st.hasClip) {
    d->st.clip.set(deviceBox(d));
    d->st.hasClip = true;
  }
  if (exclude) d->st.clip.subtract(r);
  else d->st.clip.intersect(r);
  // Has to follow deviceBox(), which may resolve the DC and so clear the flag. Set earlier, it
  // could be lost and clipKind() would judge the old clip.
  d->clipDirty = true;
  return clipKind(d);
}

// Extents change only in the scalable map modes; never to zero.
BOOL setExtent(HDC dc, SIZE DcState::*field, int x, int y, SIZE* old) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.*field;
  // In the fixed modes the call succeeds, reports the old extent and changes nothing.
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // Extents serve as divisors in both mapping directions, so zero is refused before anything is
  // stored.
  if (x == 0 || y == 0) return FALSE;
  d->st.*field = SIZE{x, y};
  // In MM_ISOTROPIC either call can change the viewport extent again, so a later read may differ
  // from what was set.
  adjustIsotropic(d->st);
  return TRUE;
}


}  // namespace

// Keeps one surface for the whole screen, made on first use and replaced when the screen's size
// changes. Replacing deletes the old one, so callers should ask again on each use, as resolve()
// does, rather than keep the pointer.
Surface* screenSurface() {
  static Surface* s = nullptr;
  const ScreenInfo& info = screenInfo();
  if (!s || s->width() != info.width || s->height() != info.height) {
    delete s;
    s = new Surface(info.width, info.height, false, rgbFromColorref(GetSysColor(COLOR_BACKGROUND)));
  }
  return s;
}

// A printer DC has no surface, so its clip is built here from the printable area and the selected
// region. Neither needs shifting, because a printer DC's origin stays at (0, 0). The other kinds
// go through resolve().
bool DcObj::resolveClip() {
  if (kind != DcKind::Printer) return resolve();
  if (clipDirty) {
    clip.set(deviceBounds());
    if (st.hasClip) clip.intersect(st.clip);
    clipDirty = false;
  }
  return true;
}

RECT DcObj::deviceBounds() {
  if (kind == DcKind::Printer) {
    const print::PageGeometry& g = printer->geometry();
    return RECT{0, 0, g.printableWidth, g.printableHeight};
  }
  if (!resolve() || !surface) return RECT{0, 0, 0, 0};
  // Turns surface coordinates into DC coordinates. With bounds (0, 0, 200, 100) and an origin of
  // (4, 23) the result is (-4, -23, 196, 77), so for a client-area DC the box can start at
  // negative values.
  return rectOffset(surface->bounds(), -origin.x, -origin.y);
}

int DcObj::dpi() const { return kind == DcKind::Printer ? print::kPrinterDpi : screenInfo().dpi; }

// Null for everything but a memory DC, which is why the DIB section copying around drawing calls
// skips windows, screen and printer.
BitmapObj* DcObj::selectedBitmap() const { return kind == DcKind::Memory ? bitmapOf(st.bitmap) : nullptr; }

// Finds the surface and origin by the kind of DC, then rebuilds the clip if it is dirty. Drawing
// and clip queries call this first, since surface, origin and clip may be out of date until it has
// returned true.
bool DcObj::resolve() {
  if (kind == DcKind::Window) {
    // The serial tells whether the window's geometry changed since the last call; if it did not
    // and the clip is still good, the visible region is not worked out again.
    unsigned now = windows->geometrySerial(window);
    if (now != serial || clipDirty) {
      // Worked out straight into the clip, which is rebuilt below anyway.
      if (!windows->visibleRegion(window, whole, &surface, &origin, &clip)) {
        // The serial and the dirty flag stay as they were, so the next call tries again.
        surface = nullptr;
        return false;
      }
      serial = now;
      // The clip now holds the bare visible region. Even if only the geometry changed, the limit
      // and the selected region must be applied to it again below.
      clipDirty = true;
    }
  } else if (kind == DcKind::Printer) {
    surface = nullptr;
    return false;
  } else if (kind == DcKind::Screen) {
    surface = screenSurface();
    origin = POINT{0, 0};
  } else {
    // Looked up on each call, so the surface follows the bitmap held in the current state, also
    // after RestoreDC has put back another one.
    BitmapObj* b = selectedBitmap();
    surface = b ? b->surface.get() : nullptr;
    origin = POINT{0, 0};
  }
  if (!surface) return false;
  if (clipDirty) {
    // A window's clip already holds its visible region; the other kinds start from the whole
    // surface.
    if (kind != DcKind::Window) clip.set(surface->bounds());
    // The limit and the selected region are stored in DC coordinates. Copies are shifted by the
    // origin into surface coordinates, so the stored ones stay valid when the window moves.
    if (hasLimit) {
      Region l(limit);
      l.offset(origin.x, origin.y);
      clip.intersect(l);
    }
    if (st.hasClip) {
      Region c(st.clip);
      c.offset(origin.x, origin.y);
      clip.intersect(c);
    }
    clipDirty = false;
  }
  return true;
}

// Depends on the surface found by the last resolve(): without it a monochrome target is not
// noticed and the plain colour comes back.
uint32_t DcObj::pixelOf(COLORREF color) const {
  // A high byte of 1 marks a palette index in the low 16 bits. An index outside the DC's palette
  // gives black.
  if ((color & 0xFF000000u) == 0x01000000u) {
    PaletteObj* p = paletteOf(st.palette);
    UINT i = color & 0xFFFF;
    color = (p && i < p->entries.size()) ? RGB(p->entries[i].peRed, p->entries[i].peGreen, p->entries[i].peBlue) : 0;
  }
  color &= 0xFFFFFF;
  if (surface && surface->mono()) {
    // The weights add up to 100, so the sum runs from 0 to 25500 and the limit stands for grey
    // 128: grey 128 gives 12800 and turns white, grey 127 gives 12700 and turns black.
    int luminance = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
    return luminance >= 12800 ? 0xFFFFFF : 0;
  }
  return rgbFromColorref(color);
}

// Subtracts the window origin, scales by viewport over window extent, then adds the viewport
// origin. In MM_LOENGLISH at 96 dpi with zero origins, y = 50 gives 50 * -96 / 100 = -48. MM_TEXT
// skips the scaling.
POINT DcObj::toDevice(int x, int y) const {
  if (!scaled(st)) return POINT{x - st.windowOrg.x + st.viewportOrg.x, y - st.windowOrg.y + st.viewportOrg.y};
  return POINT{mulDivRound(x - st.windowOrg.x, st.viewportExt.cx, st.windowExt.cx) + st.viewportOrg.x,
               mulDivRound(y - st.windowOrg.y, st.viewportExt.cy, st.windowExt.cy) + st.viewportOrg.y};
}

// Uses the origin from the last resolve(), so for a window DC that call has to come first.
POINT DcObj::toSurface(int x, int y) const {
  POINT p = toDevice(x, y);
  return POINT{p.x + origin.x, p.y + origin.y};
}

RECT DcObj::toSurfaceRect(int left, int top, int right, int bottom) const {
  POINT a = toSurface(left, top), b = toSurface(right, bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Scales a length, so the origins play no part. The scaled result is never negative, even if the x
// axis is mirrored; in MM_TEXT the length comes back as given, sign included.
int DcObj::scaleX(int length) const {
  if (!scaled(st)) return length;
  return std::abs(mulDivRound(length, st.viewportExt.cx, st.windowExt.cx));
}

// Tells the window system which part of the surface changed. The other kinds of DC have nobody to
// tell.
void DcObj::painted(const RECT& surfaceRect) const {
  if (kind == DcKind::Window) windows->surfacePainted(window, surfaceRect);
}

// Copies a DIB section's bits into the surface, so that what the program wrote into them directly
// is there before drawing starts.
DrawScope::DrawScope(DcObj* dc) : dc_(dc), ok_(dc && dc->resolve()) {
  if (!ok_) return;
  if (BitmapObj* b = dc_->selectedBitmap(); b && b->dibSection) b->bitsToSurface();
}

// Copies the drawn result back into the bits. The DC must still exist and hold the same bitmap as
// at construction; after a failed start nothing is touched, as dc_ may be null.
DrawScope::~DrawScope() {
  if (!ok_) return;
  if (BitmapObj* b = dc_->selectedBitmap(); b && b->dibSection) b->surfaceToBits();
}

HDC createWindowDc(WindowSurfaces* windows, HWND window, bool whole, const Region* limit, bool owned) {
  DcObj* d = newDc(DcKind::Window);
  d->window = window;
  d->windows = windows;
  d->whole = whole;
  d->owned = owned;
  // The region is copied, so the caller keeps its own.
  if (limit) {
    d->hasLimit = true;
    d->limit = *limit;
  }
  return HDC(addObject(d));
}

HDC createScreenDc() { return HDC(addObject(newDc(DcKind::Screen))); }

HDC createPrinterDc(print::PrinterDevice* device) {
  DcObj* d = newDc(DcKind::Printer);
  d->printer = device;
  HDC dc(addObject(d));
  // The device can learn the handle only now, because addObject() has just made it.
  device->setDc(dc);
  return dc;
}

void limitWindowDc(HDC dc, const Region* limit) {
  DcObj* d = dcOf(dc);
  if (!d) return;
  d->hasLimit = limit != nullptr;
  d->limit = limit ? *limit : Region();
  // The surface and origin stay valid; only the clip has to be worked out again with the new
  // limit.
  d->clipDirty = true;
}

void deleteOwnedDc(HDC dc) {
  DcObj* d = dcOf(dc);
  if (!d || !d->owned) return;
  // Cleared first, because releaseWindowDc() leaves a DC alone while it is marked as owned.
  d->owned = false;
  releaseWindowDc(dc);
}

// Frees window and screen DCs. Memory and printer DCs are refused and have to go through DeleteDC.
bool releaseWindowDc(HDC dc) {
  DcObj* d = dcOf(dc);
  if (!d || d->kind == DcKind::Memory || d->kind == DcKind::Printer) return false;
  if (d->owned) return true;  // an own DC stays with its window
  unselectAll(d);
  // The handle goes before the object, so that no lookup can find a deleted DC.
  objects().remove(dc.id);
  delete d;
  return true;
}

}  // namespace qoplat::gdi

using namespace qoplat::gdi;
using qoplat::Region;

extern "C" {

HDC CreateCompatibleDC(HDC dc) {
  // The given DC is only checked; a null one is accepted, and the new memory DC takes nothing from
  // it.
  if (dc && !dcOf(dc)) return nullptr;
  return HDC(addObject(newDc(DcKind::Memory)));
}

BOOL DeleteDC(HDC dc) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  // Null for all but printer DCs, where deleting it does nothing.
  delete d->printer;
  unselectAll(d);
  objects().remove(dc.id);
  delete d;
  return TRUE;
}

// The copy holds the selected objects in its own right, so their counts go up once more. The
// result is the new stack depth, which RestoreDC accepts as a 1-based number.
int SaveDC(HDC dc) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  d->saved.push_back(d->st);
  for (uint32_t id : {d->st.pen.id, d->st.brush.id, d->st.font.id, d->st.bitmap.id, d->st.palette.id})
    if (GdiObject* o = objects().get(id)) o->selected++;
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  int count = static_cast<int>(d->saved.size());
  // Positive numbers count from the oldest state, negative ones back from the newest. With three
  // saved, 1 gives index 0 and -1 gives index 2; 0 gives -1 and is refused.
  int index = saved < 0 ? count + saved : saved - 1;
  if (index < 0 || index >= count) return FALSE;
  auto drop = [](const DcState& st) {
    for (uint32_t id : {st.pen.id, st.brush.id, st.font.id, st.bitmap.id, st.palette.id})
      if (GdiObject* o = objects().get(id)) o->selected--;
  };
  // The current state and those saved after the chosen one give up their objects. The chosen one's
  // holds pass to the current state, so they are neither dropped nor counted again.
  drop(d->st);
  for (int i = count - 1; i > index; --i) drop(d->saved[i]);
  d->st = d->saved[index];
  // Removes the chosen state as well as the later ones: restoring number 2 of three leaves one.
  d->saved.resize(index);
  // The restored state may bring another clip region or bitmap.
  d->clipDirty = true;
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  if (d->kind == DcKind::Printer) return printerDeviceCaps(*d->printer, index);
  const qoplat::ScreenInfo& s = qoplat::screenInfo();
  // Only a memory DC's answers depend on its surface (a selected bitmap's
  // size and depth). The screen's and a window's come from the screen's
  // metrics: resolving a screen DC would make the screen's whole surface,
  // and the fonts asked at start-up would pay for it.
  if (d->kind == DcKind::Memory) d->resolve();
  // The surface is null if the memory DC could not be resolved; the screen's size and depth are
  // then reported.
  bool mono = d->kind == DcKind::Memory && d->surface && d->surface->mono();
  switch (index) {
    case HORZRES: return d->kind == DcKind::Memory && d->surface ? d->surface->width() : s.width;
    case VERTRES: return d->kind == DcKind::Memory && d->surface ? d->surface->height() : s.height;
    // Millimetres from pixels in whole numbers, with 25.4 mm to the inch: 1920 pixels at 96 dpi
    // give 487680 / 960 = 508.
    case HORZSIZE: return s.width * 254 / (s.dpi * 10);
    case VERTSIZE: return s.height * 254 / (s.dpi * 10);
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return s.dpi;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case SIZEPALETTE: return 0;
  }
  return 0;
}

HWND WindowFromDC(HDC dc) {
  DcObj* d = dcOf(dc);
  return d && d->kind == DcKind::Window ? d->window : HWND();
}

// Defines a getter and a setter for one field of the state. Both return 0 for an unknown DC, and
// the setter stores the value unchecked and returns the former one. It suits only fields that the
// clip does not depend on, as nothing is marked dirty.
#define QO_DC_ATTRIBUTE(getter, setter, type, field)  \
  type getter(HDC dc) {                               \
    DcObj* d = dcOf(dc);                              \
    return d ? d->st.field : 0;                       \
  }                                                   \
  type setter(HDC dc, type value) {                   \
    DcObj* d = dcOf(dc);                              \
    if (!d) return 0;                                 \
    type old = d->st.field;                           \
    d->st.field = value;                              \
    return old;                                       \
  }

QO_DC_ATTRIBUTE(GetTextColor, SetTextColor, COLORREF, textColor)
QO_DC_ATTRIBUTE(GetBkColor, SetBkColor, COLORREF, bkColor)
QO_DC_ATTRIBUTE(GetBkMode, SetBkMode, int, bkMode)
QO_DC_ATTRIBUTE(GetROP2, SetROP2, int, rop2)
QO_DC_ATTRIBUTE(GetStretchBltMode, SetStretchBltMode, int, stretchMode)
QO_DC_ATTRIBUTE(GetTextAlign, SetTextAlign, UINT, textAlign)
#undef QO_DC_ATTRIBUTE

int SetPolyFillMode(HDC dc, int mode) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  int old = d->st.polyFillMode;
  d->st.polyFillMode = mode;
  return old;
}

int SetTextCharacterExtra(HDC dc, int extra) {
  DcObj* d = dcOf(dc);
  // Zero is a valid former spacing, so failure needs a value of its own.
  if (!d) return static_cast<int>(0x80000000);
  int old = d->st.charExtra;
  d->st.charExtra = extra;
  return old;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.brushOrg;
  d->st.brushOrg = POINT{x, y};
  return TRUE;
}

int SetMapMode(HDC dc, int mode) {
  DcObj* d = dcOf(dc);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = d->st.mapMode;
  d->st.mapMode = mode;
  int dpi = d->dpi();
  // In the fixed modes the window extent is the number of logical units in an inch and the
  // viewport extent the number of pixels, so MM_LOMETRIC at 96 dpi maps 254 tenths of a millimetre
  // to 96 pixels. The negative cy makes y grow upwards.
  switch (mode) {
    case MM_TEXT: d->st.windowExt = SIZE{1, 1}; d->st.viewportExt = SIZE{1, 1}; break;
    case MM_LOMETRIC: d->st.windowExt = SIZE{254, 254}; d->st.viewportExt = SIZE{dpi, -dpi}; break;
    case MM_HIMETRIC: d->st.windowExt = SIZE{2540, 2540}; d->st.viewportExt = SIZE{dpi, -dpi}; break;
    case MM_LOENGLISH: d->st.windowExt = SIZE{100, 100}; d->st.viewportExt = SIZE{dpi, -dpi}; break;
    case MM_HIENGLISH: d->st.windowExt = SIZE{1000, 1000}; d->st.viewportExt = SIZE{dpi, -dpi}; break;
    case MM_TWIPS: d->st.windowExt = SIZE{1440, 1440}; d->st.viewportExt = SIZE{dpi, -dpi}; break;
    case MM_ISOTROPIC:
      // Only extents coming from MM_ANISOTROPIC are kept and then evened out; from any other mode
      // the scale starts again at 1:1.
      if (old != MM_ANISOTROPIC) { d->st.windowExt = SIZE{1, 1}; d->st.viewportExt = SIZE{1, 1}; }
      adjustIsotropic(d->st);
      break;
    // Keeps the extents of the former mode until the program sets its own.
    case MM_ANISOTROPIC: break;
  }
  return old;
}

int GetMapMode(HDC dc) {
  DcObj* d = dcOf(dc);
  return d ? d->st.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return moveOrigin(dc, &DcState::windowOrg, x, y, false, old); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return moveOrigin(dc, &DcState::viewportOrg, x, y, false, old); }
BOOL OffsetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return moveOrigin(dc, &DcState::windowOrg, x, y, true, old); }
BOOL OffsetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return moveOrigin(dc, &DcState::viewportOrg, x, y, true, old); }
BOOL GetWindowOrgEx(HDC dc, POINT* out) { return readState(dc, &DcState::windowOrg, out); }
BOOL GetViewportOrgEx(HDC dc, POINT* out) { return readState(dc, &DcState::viewportOrg, out); }
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old) { return setExtent(dc, &DcState::windowExt, x, y, old); }
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old) { return setExtent(dc, &DcState::viewportExt, x, y, old); }
BOOL GetWindowExtEx(HDC dc, SIZE* out) { return readState(dc, &DcState::windowExt, out); }
BOOL GetViewportExtEx(HDC dc, SIZE* out) { return readState(dc, &DcState::viewportExt, out); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  DcObj* d = dcOf(dc);
  if (!d || (!points && count)) return FALSE;
  // Converted in place, into the DC's device coordinates; the origin within the surface is not
  // added.
  for (int i = 0; i < count; ++i) points[i] = d->toDevice(points[i].x, points[i].y);
  return TRUE;
}

// Undoes toDevice() step by step, with the extents swapped. Rounding can lose detail on the way:
// with a window extent of 3 and a viewport extent of 1, logical 4 becomes device 1 and comes back
// as 3.
BOOL DPtoLP(HDC dc, POINT* points, int count) {
  DcObj* d = dcOf(dc);
  if (!d || (!points && count)) return FALSE;
  const DcState& st = d->st;
  for (int i = 0; i < count; ++i) {
    LONG x = points[i].x - st.viewportOrg.x, y = points[i].y - st.viewportOrg.y;
    if (scaled(st)) {
      x = mulDivRound(x, st.windowExt.cx, st.viewportExt.cx);
      y = mulDivRound(y, st.windowExt.cy, st.viewportExt.cy);
    }
    points[i] = POINT{x + st.windowOrg.x, y + st.windowOrg.y};
  }
  return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return changeClipByRect(dc, RECT{left, top, right, bottom}, false);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return changeClipByRect(dc, RECT{left, top, right, bottom}, true);
}

// Combines the region with the DC's own in device coordinates, without mapping it.
int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  DcObj* d = dcOf(dc);
  if (!d) return ERROR;
  Region* r = regionOf(region);
  if (!r) {
    // Without a valid region only RGN_COPY makes sense: it removes the clip region, leaving the DC
    // unrestricted again.
    if (mode != RGN_COPY) return ERROR;
    d->st.hasClip = false;
    d->st.clip.clear();
  } else if (mode == RGN_COPY || !d->st.hasClip) {
    // A DC without a region counts as having its whole device area, so RGN_DIFF then leaves that
    // area minus the given region.
    Region base = d->st.hasClip ? d->st.clip : Region(deviceBox(d));
    switch (mode) {
      case RGN_COPY: base = *r; break;
      case RGN_AND: base.intersect(*r); break;
      case RGN_OR: base.unite(*r); break;
      case RGN_XOR: base.xorWith(*r); break;
      case RGN_DIFF: base.subtract(*r); break;
    }
    d->st.clip = base;
    d->st.hasClip = true;
  } else {
    switch (mode) {
      case RGN_AND: d->st.clip.intersect(*r); break;
      case RGN_OR: d->st.clip.unite(*r); break;
      case RGN_XOR: d->st.clip.xorWith(*r); break;
      case RGN_DIFF: d->st.clip.subtract(*r); break;
      default: return ERROR;
    }
  }
  d->clipDirty = true;
  return clipKind(d);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int OffsetClipRgn(HDC dc, int x, int y) {
  DcObj* d = dcOf(dc);
  if (!d) return ERROR;
  if (d->st.hasClip) d->st.clip.offset(x, y);
  d->clipDirty = true;
  return clipKind(d);
}

int GetClipBox(HDC dc, RECT* rect) {
  DcObj* d = dcOf(dc);
  if (!d || !rect) return ERROR;
  int kind = clipKind(d);
  if (kind == ERROR) {
    *rect = RECT{0, 0, 0, 0};
    // A DC that cannot be resolved reports an empty box, not an error.
    return NULLREGION;
  }
  // The clip is in surface coordinates, so the origin comes off before the corners are mapped back
  // to logical ones. They are sorted afterwards, because the mapping may swap them.
  RECT b = qoplat::rectOffset(d->clip.bounds(), -d->origin.x, -d->origin.y);
  POINT pts[2] = {{b.left, b.top}, {b.right, b.bottom}};
  DPtoLP(dc, pts, 2);
  *rect = RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
               std::max(pts[0].y, pts[1].y)};
  return kind;
}

// Copies only the region the program selected, not the window's visible part or a paint limit.
// Without one it returns 0 and leaves the given region untouched.
int GetClipRgn(HDC dc, HRGN region) {
  DcObj* d = dcOf(dc);
  Region* r = regionOf(region);
  if (!d || !r) return -1;
  if (!d->st.hasClip) return 0;
  *r = d->st.clip;
  return 1;
}

BOOL PtVisible(HDC dc, int x, int y) {
  DcObj* d = dcOf(dc);
  // Also brings the origin up to date, which toSurface() needs below.
  if (!d || !d->resolveClip()) return FALSE;
  POINT p = d->toSurface(x, y);
  return d->clip.contains(p.x, p.y);
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  DcObj* d = dcOf(dc);
  if (!d || !rect || !d->resolveClip()) return FALSE;
  // One shared part is enough; the rectangle need not lie wholly inside the clip.
  return d->clip.overlaps(d->toSurfaceRect(rect->left, rect->top, rect->right, rect->bottom));
}
}

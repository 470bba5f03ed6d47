// Drawing objects: the shared id table, stock objects, pens, brushes,
// regions, palettes, selection and deletion.
// Exercised by tests/platform/gdi_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/system/last_error.h"

namespace qoplat::gdi {
namespace {

// Creates the objects behind the handles, looks them up by id and manages their life. Creation
// fills an object and hands it to addObject, which gives it an id in the one table; calls then
// turn the id back into a typed pointer and treat a wrong or stale type as failure. Selecting an
// object into a device context raises its count and lowers that of the object it replaces, and
// DeleteObject relies on that count. Stock objects are built on first use, shared by all callers
// and exempt from deletion.
template <class T>
T* make(DWORD type) {
  T* o = new T;
  o->type = type;
  return o;
}

HGDIOBJ stockObject(int index);

// The flag is set before the object enters the table because addObject may delete the object when
// it cannot be added, after which the pointer is dead.
uint32_t addStock(GdiObject* o) {
  o->stock = true;
  return addObject(o);
}

HBRUSH solidBrush(COLORREF color, bool stock) {
  BrushObj* b = make<BrushObj>(OBJ_BRUSH);
  b->style = BS_SOLID;
  // Keeps the 24 colour bits and the two palette flag bits, so PALETTEINDEX(5), 0x01000005,
  // survives while higher bits are dropped.
  b->color = color & 0x03FFFFFF;
  return HBRUSH(stock ? addStock(b) : addObject(b));
}

// Builds each object once and returns the same handle from then on, so handles to stock objects
// can be compared. An index out of range gives a null handle.
HGDIOBJ stockObject(int index) {
  static HGDIOBJ table[DEFAULT_GUI_FONT + 1];
  // Without the test for 9 that unused number would reach the default case and produce a font.
  if (index < 0 || index > DEFAULT_GUI_FONT || index == 9) return nullptr;
  if (table[index]) return table[index];
  HGDIOBJ h;
  switch (index) {
    case WHITE_BRUSH: h = solidBrush(0xFFFFFF, true); break;
    case LTGRAY_BRUSH: h = solidBrush(0xC0C0C0, true); break;
    case GRAY_BRUSH: h = solidBrush(0x808080, true); break;
    case DKGRAY_BRUSH: h = solidBrush(0x404040, true); break;
    case BLACK_BRUSH: h = solidBrush(0, true); break;
    // The null brush has its own case because solidBrush would give it BS_SOLID and make it paint.
    case NULL_BRUSH: {
      BrushObj* b = make<BrushObj>(OBJ_BRUSH);
      b->style = BS_NULL;
      h = HGDIOBJ(addStock(b));
      break;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
      PenObj* p = make<PenObj>(OBJ_PEN);
      p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
      p->color = index == WHITE_PEN ? 0xFFFFFF : 0;
      h = HGDIOBJ(addStock(p));
      break;
    }
    case DEFAULT_PALETTE: {
      PaletteObj* p = make<PaletteObj>(OBJ_PAL);
      // The values are COLORREFs, blue in the high byte: 0x000080 is dark red and 0xFF0000 is
      // blue. The accessors split them into entries, so the order here is the order of palette
      // indices.
      static const COLORREF colours[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                           0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                           0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
      for (COLORREF c : colours)
        p->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
      h = HGDIOBJ(addStock(p));
      break;
    }
    // What remains after the cases above is the fonts: indices 10 to 14, 16 and 17.
    default: {
      FontObj* f = make<FontObj>(OBJ_FONT);
      // A negative height asks for the character height, without internal leading; a positive one
      // would mean the cell height.
      f->logFont.lfHeight = -12;
      f->logFont.lfWeight = FW_NORMAL;
      f->logFont.lfCharSet = HANGUL_CHARSET;
      // Face and pitch both depend on this one flag so that they agree. SYSTEM_FONT, which new
      // contexts start with, is not in the list and is proportional.
      bool fixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
      std::strcpy(f->logFont.lfFaceName, fixed ? "굴림체" : "굴림");
      f->logFont.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
      h = HGDIOBJ(addStock(f));
      break;
    }
  }
  // If the table could not take the object, h is null and the next request for this index tries
  // again.
  table[index] = h;
  return h;
}

// A 1 by 1 monochrome bitmap that stands in the context until a real one is selected. Being stock,
// it may sit in several memory contexts at once, which SelectObject forbids for other bitmaps.
HBITMAP defaultBitmap() {
  static HBITMAP b;
  if (!b) {
    BitmapObj* o = make<BitmapObj>(OBJ_BITMAP);
    o->surface = std::make_unique<Surface>(1, 1, true);
    o->bitsPerPixel = 1;
    b = HBITMAP(addStock(o));
  }
  return b;
}

// Classifies by the number of rectangles: none, one or several. The region calls here share it so
// that their results agree.
int regionKind(const Region& r) { return r.empty() ? NULLREGION : (r.count() == 1 ? SIMPLEREGION : COMPLEXREGION); }

}  // namespace

HandleTable<GdiObject>& objects() {
  // Allocated and never freed, so destructors of other static objects can still use handles while
  // the process ends.
  static HandleTable<GdiObject>* t = new HandleTable<GdiObject>;
  return *t;
}

// Takes ownership either way: on success the table holds the object, on failure it is deleted and
// 0 returned. Callers must not touch the pointer afterwards unless the id is non-zero.
uint32_t addObject(GdiObject* object) {
  uint32_t id = objects().add(object);
  if (!id) delete object;
  return id;
}

// Accepts two type numbers, which is why it does its own lookup instead of using objectOf. The
// type must be checked before the cast, since any object id can arrive in an HDC.
DcObj* dcOf(HDC dc) {
  GdiObject* o = objects().get(dc.id);
  return (o && (o->type == OBJ_DC || o->type == OBJ_MEMDC)) ? static_cast<DcObj*>(o) : nullptr;
}
// The pointer leads inside the region object and is valid only until that object is deleted.
Region* regionOf(HRGN r) {
  RegionObj* o = objectOf<RegionObj>(r.id, OBJ_REGION);
  return o ? &o->region : nullptr;
}
BrushObj* brushOf(HBRUSH b) { return objectOf<BrushObj>(b.id, OBJ_BRUSH); }
PenObj* penOf(HPEN p) { return objectOf<PenObj>(p.id, OBJ_PEN); }
BitmapObj* bitmapOf(HBITMAP b) { return objectOf<BitmapObj>(b.id, OBJ_BITMAP); }
FontObj* fontOf(HFONT f) { return objectOf<FontObj>(f.id, OBJ_FONT); }
PaletteObj* paletteOf(HPALETTE p) { return objectOf<PaletteObj>(p.id, OBJ_PAL); }

HBRUSH createStockBrush(COLORREF color) { return solidBrush(color, true); }

// Resets all the state, then fills in the default objects. It does not raise their selected
// counts; that is harmless because stock objects are kept by their flag, not by the count.
void initialState(DcState& st) {
  st = DcState{};
  st.pen = HPEN(stockObject(BLACK_PEN));
  st.brush = HBRUSH(stockObject(WHITE_BRUSH));
  st.font = HFONT(stockObject(SYSTEM_FONT));
  st.palette = HPALETTE(stockObject(DEFAULT_PALETTE));
  st.bitmap = defaultBitmap();
}

}  // namespace qoplat::gdi

using namespace qoplat::gdi;
using qoplat::Region;

extern "C" {

HGDIOBJ GetStockObject(int index) { return stockObject(index); }

DWORD GetObjectType(HGDIOBJ object) {
  GdiObject* o = objects().get(object.id);
  if (!o) SetLastError(ERROR_INVALID_HANDLE);
  return o ? o->type : 0;
}

// Frees an object only when it is neither a device context, nor stock, nor selected. The stock
// test comes before the count, so callers may pass stock handles and get TRUE with nothing freed.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = objects().get(object.id);
  if (!o || o->type == OBJ_DC || o->type == OBJ_MEMDC) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) return FALSE;  // still selected into a device context
  // The id leaves the table before the memory is freed, so no lookup can reach a deleted object.
  objects().remove(object.id);
  delete o;
  return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = objects().get(object.id);
  if (!o) return 0;
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObj*>(o);
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      if (!out) return sizeof lp;
      if (size < static_cast<int>(sizeof lp)) return 0;
      std::memcpy(out, &lp, sizeof lp);
      return sizeof lp;
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObj*>(o);
      LOGBRUSH lb{static_cast<UINT>(b->style), b->color, static_cast<ULONG_PTR>(b->hatch)};
      if (!out) return sizeof lb;
      if (size < static_cast<int>(sizeof lb)) return 0;
      std::memcpy(out, &lb, sizeof lb);
      return sizeof lb;
    }
    case OBJ_FONT: {
      auto* f = static_cast<FontObj*>(o);
      if (!out) return sizeof f->logFont;
      // A short buffer receives the leading part of the font record and the result is the bytes
      // copied; the pen and brush cases return 0 instead.
      int n = std::min<int>(size, sizeof f->logFont);
      std::memcpy(out, &f->logFont, n);
      return n;
    }
    case OBJ_PAL: {
      // A palette reports only its entry count, as a 16-bit value. The colours themselves come
      // from GetPaletteEntries.
      if (out && size >= 2) {
        WORD count = static_cast<WORD>(static_cast<PaletteObj*>(o)->entries.size());
        std::memcpy(out, &count, 2);
      }
      return 2;
    }
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObj*>(o);
      BITMAP bm{};
      bm.bmWidth = b->surface->width();
      bm.bmHeight = b->surface->height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPerPixel);
      // Rounds the row up to whole 16-bit words: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 =
      // 5 words, or 10 bytes.
      bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
      if (b->dibSection) {
        // DIB rows are padded to 32 bits instead, so the same 72 bits take (72 + 31) / 32 = 3
        // units, or 12 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 31) / 32) * 4;
        bm.bmBits = b->bits.data();
      }
      if (!out) return sizeof(BITMAP);
      // The buffer size decides which record is written, so a caller passing only sizeof(BITMAP)
      // for a DIB section still gets a valid answer below.
      if (b->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b->header;
        for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = b->masks[i];
        std::memcpy(out, &ds, sizeof ds);
        return sizeof ds;
      }
      if (size < static_cast<int>(sizeof bm)) return 0;
      std::memcpy(out, &bm, sizeof bm);
      return sizeof bm;
    }
  }
  return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  PenObj* p = new PenObj;
  p->type = OBJ_PEN;
  p->style = style & PS_STYLE_MASK;
  // Masked values 7 to 15 name no style and become solid.
  if (p->style > PS_INSIDEFRAME) p->style = PS_SOLID;
  p->width = width < 0 ? -width : width;
  p->color = color & 0x03FFFFFF;
  return HPEN(addObject(p));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : HPEN();
}

HBRUSH CreateSolidBrush(COLORREF color) { return solidBrush(color, false); }

// Hatch numbers are checked here, so a hatched brush made through this call holds a value from 0
// to 5.
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  BrushObj* b = new BrushObj;
  b->type = OBJ_BRUSH;
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0x03FFFFFF;
  return HBRUSH(addObject(b));
}

// Copies the pixels row by row into the brush, pixel (x, y) landing at y * width + x. The brush
// keeps no link to the bitmap, which may be changed or deleted afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  BitmapObj* bm = bitmapOf(bitmap);
  if (!bm) return nullptr;
  // A DIB section keeps separate bits that the caller can write directly, so they are brought into
  // the surface before it is read; otherwise the brush could take stale pixels.
  if (bm->dibSection) bm->bitsToSurface();
  BrushObj* b = new BrushObj;
  b->type = OBJ_BRUSH;
  b->style = BS_PATTERN;
  b->patternWidth = bm->surface->width();
  b->patternHeight = bm->surface->height();
  b->monoPattern = bm->surface->mono();
  for (int y = 0; y < b->patternHeight; ++y)
    for (int x = 0; x < b->patternWidth; ++x) b->pattern.push_back(bm->surface->pixel(x, y));
  return HBRUSH(addObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Returns the shared stock brush and not a new one; deleting it is harmless because
    // DeleteObject leaves stock objects in place.
    case BS_NULL: return HBRUSH(stockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<uint32_t>(brush->lbHatch)));
  }
  return nullptr;
}

// Puts an object in the slot for its type and returns what was there. Both handles are resolved
// before anything changes, so a failed call leaves the context as it was.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DcObj* d = dcOf(dc);
  GdiObject* o = objects().get(object.id);
  if (!d || !o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // One generic lambda serves the slots of different handle types; slot is a reference into the
  // context's state, and its own type is recovered for the conversion.
  auto swap = [&](auto& slot) -> HGDIOBJ {
    HGDIOBJ old = slot;
    // The old object loses its count before the new one gains one, so selecting the same object
    // again leaves the count unchanged.
    if (GdiObject* prev = objects().get(old.id)) prev->selected--;
    slot = std::remove_reference_t<decltype(slot)>(object);
    o->selected++;
    return old;
  };
  switch (o->type) {
    case OBJ_PEN: return swap(d->st.pen);
    case OBJ_BRUSH: return swap(d->st.brush);
    case OBJ_FONT: return swap(d->st.font);
    case OBJ_BITMAP: {
      if (d->kind != DcKind::Memory) return nullptr;
      // The count alone cannot tell which context holds the bitmap, so the current slot is
      // compared as well; this lets a bitmap be selected again where it already is.
      if (o->selected > 0 && !o->stock && d->st.bitmap != HBITMAP(object)) return nullptr;  // in another DC
      HGDIOBJ old = swap(d->st.bitmap);
      // The drawable area changes with the bitmap, so the stored clip must be worked out again
      // before the next drawing.
      d->clipDirty = true;
      return old;
    }
    case OBJ_REGION: {
      int kind = SelectClipRgn(dc, HRGN(object));
      // The region kind travels as a handle value: SIMPLEREGION comes back as id 2. No previous
      // region is returned and the region's count is not raised here.
      return HGDIOBJ(static_cast<uint32_t>(kind));
    }
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  DcObj* d = dcOf(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->st.bitmap;
    case OBJ_PAL: return d->st.palette;
  }
  return nullptr;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  RegionObj* r = new RegionObj;
  r->type = OBJ_REGION;
  // The corners may come in any order: (10, 20, 0, 5) becomes left 0, top 5, right 10, bottom 20.
  // Region code can then rely on sorted rectangles.
  r->region.set(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return HRGN(addObject(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN();
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  Region* d = regionOf(dest);
  Region* a = regionOf(src1);
  Region* b = regionOf(src2);
  if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
  // The work is done on a copy because the destination may also be a source. It also leaves the
  // destination untouched when the mode is unknown.
  Region result(*a);
  switch (mode) {
    case RGN_AND: result.intersect(*b); break;
    case RGN_OR: result.unite(*b); break;
    case RGN_XOR: result.xorWith(*b); break;
    case RGN_DIFF: result.subtract(*b); break;
    case RGN_COPY: break;
    default: return ERROR;
  }
  *d = result;
  return regionKind(*d);
}

// Replaces the shape inside the existing object, so the handle stays valid and whoever holds it
// sees the new rectangle.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  Region* r = regionOf(region);
  if (!r) return FALSE;
  r->set(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return TRUE;
}

int OffsetRgn(HRGN region, int x, int y) {
  Region* r = regionOf(region);
  if (!r) return ERROR;
  r->offset(x, y);
  return regionKind(*r);
}

int GetRgnBox(HRGN region, RECT* rect) {
  Region* r = regionOf(region);
  if (!r || !rect) return ERROR;
  *rect = r->bounds();
  return regionKind(*r);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  Region* r = regionOf(region);
  // A bad handle gives the same FALSE as a point outside the region.
  return r && r->contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  Region* r = regionOf(region);
  return r && rect && r->overlaps(*rect);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region* ra = regionOf(a);
  Region* rb = regionOf(b);
  return ra && rb && *ra == *rb;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // An empty palette is refused, so palettes made here have at least one entry to match against.
  if (!palette || palette->palNumEntries == 0) return nullptr;
  PaletteObj* p = new PaletteObj;
  p->type = OBJ_PAL;
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return HPALETTE(addObject(p));
}

// The background argument is ignored. Counts move as in SelectObject, so the palette cannot be
// deleted until another replaces it.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DcObj* d = dcOf(dc);
  PaletteObj* p = paletteOf(palette);
  if (!d || !p) return nullptr;
  HPALETTE old = d->st.palette;
  if (PaletteObj* prev = paletteOf(old)) prev->selected--;
  d->st.palette = palette;
  p->selected++;
  return old;
}

// Reports that no entries were remapped; only an invalid context gives GDI_ERROR.
UINT RealizePalette(HDC dc) { return dcOf(dc) ? 0 : GDI_ERROR; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out) {
  PaletteObj* p = paletteOf(palette);
  if (!p) return 0;
  if (!out) return static_cast<UINT>(p->entries.size());
  UINT n = 0;
  // Stops at the end of the palette or at count, whichever comes first. With 20 entries, start 18
  // and count 5 copy two; a start past the end copies none.
  for (UINT i = start; i < p->entries.size() && n < count; ++i) out[n++] = p->entries[i];
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObj* p = paletteOf(palette);
  if (!p || !entries) return 0;
  UINT n = 0;
  // Entries are overwritten in place and the palette never grows, so the result may be less than
  // count.
  for (UINT i = start; i < p->entries.size() && n < count; ++i) p->entries[i] = entries[n++];
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  PaletteObj* p = paletteOf(palette);
  if (!p || p->entries.empty()) return CLR_INVALID;
  UINT best = 0;
  // The value -1 marks that nothing has been compared yet, so the first entry is accepted at any
  // distance.
  long bestDistance = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
    long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie. In the default palette RGB(250, 10,
    // 0) lies 25 + 100 + 0 = 125 from pure red, the smallest distance, and gives index 13.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
  DcObj* d = dcOf(dc);
  // pixelOf yields the colour this context would draw, in the surface's channel order, so it is
  // converted back to a COLORREF.
  return d ? qoplat::colorrefFromRgb(d->pixelOf(color)) : CLR_INVALID;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* out) {
  // The context is ignored and not checked; the answer comes from the 20 stock entries, and a null
  // buffer returns that total.
  return GetPaletteEntries(HPALETTE(stockObject(DEFAULT_PALETTE)), start, count, out);
}
}

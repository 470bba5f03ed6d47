// Exercised by tests/platform/printed_page_test.cpp.
#include "platform/gdi/dc_cairo.h"

#include "platform/gdi/dc.h"
#include "platform/print/printer_device.h"

namespace {

using qoplat::gdi::DcObj;

// Clips to the DC's drawable part and maps its logical coordinates.
void prepareContext(cairo_t* cr, DcObj* d) {
  // A path left over from earlier drawing would otherwise become part of the clip. With no
  // rectangles at all the path is empty and everything is clipped away.
  cairo_new_path(cr);
  for (int i = 0; i < d->clip.count(); ++i) {
    RECT r = d->clip.rect(i);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  cairo_clip(cr);
  const qoplat::gdi::DcState& s = d->st;
  // Cairo applies the last transformation to a point first, so this order gives toSurface()'s
  // result: window origin off, scale, then viewport origin and surface origin on.
  cairo_translate(cr, d->origin.x + s.viewportOrg.x, d->origin.y + s.viewportOrg.y);
  if (s.mapMode != MM_TEXT && s.windowExt.cx && s.windowExt.cy)
    cairo_scale(cr, double(s.viewportExt.cx) / s.windowExt.cx, double(s.viewportExt.cy) / s.windowExt.cy);
  cairo_translate(cr, -s.windowOrg.x, -s.windowOrg.y);
}

}  // namespace

cairo_t* qoBeginDcCairo(HDC dc) {
  DcObj* d = qoplat::gdi::dcOf(dc);
  if (!d) return nullptr;
  if (d->kind == qoplat::gdi::DcKind::Printer) {
    cairo_t* page = d->printer ? d->printer->page() : nullptr;
    if (!page || !d->resolveClip()) return nullptr;
    // Whatever the caller draws may land anywhere inside the clip.
    d->printer->pageInk().add(d->clip.bounds());
    // The page's context is shared with the other printing code; qoEndDcCairo restores it, which
    // also undoes the clip and the mapping.
    cairo_save(page);
    // Texts leave their font and colour on the page; a caller starts from
    // cairo's defaults as on any other context.
    cairo_set_source_rgb(page, 0, 0, 0);
    cairo_set_font_face(page, nullptr);
    cairo_set_font_size(page, 10.0);
    static cairo_font_options_t* const defaults = cairo_font_options_create();
    cairo_set_font_options(page, defaults);
    prepareContext(page, d);
    return page;
  }
  // Monochrome bitmaps are refused along with DCs that have no surface.
  if (!d->resolve() || !d->surface || d->surface->mono()) return nullptr;
  // Brings in what the program wrote into the bits directly; qoEndDcCairo copies the drawing back.
  if (qoplat::gdi::BitmapObj* b = d->selectedBitmap(); b && b->dibSection) b->bitsToSurface();
  d->surface->beginCairo();
  cairo_t* cr = cairo_create(d->surface->cairo());
  prepareContext(cr, d);
  return cr;
}

void qoEndDcCairo(HDC dc, cairo_t* cr) {
  DcObj* d = qoplat::gdi::dcOf(dc);
  if (!cr || !d) return;
  if (d->kind == qoplat::gdi::DcKind::Printer) {
    cairo_restore(cr);
    return;
  }
  // The context is destroyed first, so that it no longer uses the surface when endCairo() runs.
  cairo_destroy(cr);
  if (!d->surface) return;
  d->surface->endCairo();
  if (qoplat::gdi::BitmapObj* b = d->selectedBitmap(); b && b->dibSection) b->surfaceToBits();
  // What the caller drew is not known, so the whole clip is reported as painted.
  d->painted(d->clip.bounds());
}

double qoDcDeviceScale(HDC dc) {
  DcObj* d = qoplat::gdi::dcOf(dc);
  if (!d || d->st.mapMode == MM_TEXT || !d->st.windowExt.cx) return 1.0;
  double s = double(d->st.viewportExt.cx) / d->st.windowExt.cx;
  return s < 0 ? -s : s;
}

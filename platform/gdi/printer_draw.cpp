// Exercised by tests/platform/printed_page_test.cpp.
#include "platform/gdi/printer_draw.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/gdi/raster.h"
#include "platform/print/printer_device.h"

namespace qoplat::gdi {
namespace {

// Cosmetic dashes keep the length they have on the screen.
constexpr double kDashScale = print::kPrinterDpi / 96.0;

void setColor(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// What is drawn on a page is noted where it may leave ink. Paper nothing
// has touched is white already: white painted there changes nothing on the
// sheet, and would only cut the page's texts into many text blocks of the
// PDF (a report fills every band white under its texts).
void inked(DcObj* d, const RECT& r) {
  if (d->printer) d->printer->pageInk().add(r);
}

bool whiteOnBlankPaper(DcObj* d, const RECT& r, uint32_t rgb) {
  return (rgb & 0xFFFFFFu) == 0xFFFFFFu && d->printer && !d->printer->pageInk().touches(r);
}

RECT pointBounds(const std::vector<POINT>& points, int margin) {
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return RECT{r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
}

// Whether what is drawn within `drawn` lies inside the DC's clip, which
// is one rectangle: it then needs no clip on the page, and a document of
// many small texts is not made of as many clip paths.
bool unclipped(DcObj* d, const RECT& drawn) { return d->clip.count() == 1 && inside(drawn, d->clip.rect(0)); }

// The page inside the DC's clip for one drawing call (`drawn`, where the
// caller knows what it draws within), the texts gathered before shown
// first. Every drawing call sets the source it uses, and a caller drawing
// with cairo itself starts from the defaults (`qoBeginDcCairo`).
class Page {
 public:
  explicit Page(DcObj* d, const RECT* drawn = nullptr) : cr_(d->printer ? d->printer->page() : nullptr) {
    if (!cr_ || !d->resolveClip()) {
      cr_ = nullptr;
      return;
    }
    cairo_save(cr_);
    cairo_new_path(cr_);
    if (drawn && unclipped(d, *drawn)) return;
    for (int i = 0; i < d->clip.count(); ++i) {
      RECT r = d->clip.rect(i);
      cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr_);
  }
  ~Page() {
    if (cr_) cairo_restore(cr_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
};

// The DC's pen on the page: cosmetic dashes keep their screen lengths.
struct PagePen : PenPaint {
  std::vector<double> lengths;
};

PagePen pagePen(DcObj* d) {
  PagePen p{penPaint(d), {}};
  if (p.dashes)
    for (int length : *p.dashes) p.lengths.push_back(length * kDashScale);
  return p;
}

// Where a pen of this width centres on a pixel row: rows y - (w-1)/2 on.
double penCentre(int width) { return -((width - 1) / 2) + width / 2.0; }

void strokePath(cairo_t* cr, const PagePen& pen) {
  if (!pen.visible) {
    cairo_new_path(cr);
    return;
  }
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  if (!pen.lengths.empty() && pen.opaqueGaps) {
    setColor(cr, pen.back);
    cairo_stroke_preserve(cr);
  }
  cairo_set_dash(cr, pen.lengths.data(), static_cast<int>(pen.lengths.size()), 0);
  setColor(cr, pen.color);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Makes the brush the source; false for a hollow brush. Hatches and
// patterns repeat at the size they have on the screen.
bool setBrush(cairo_t* cr, DcObj* d, HBRUSH brush) {
  BrushPaint paint(d, brush);
  if (!paint.visible()) return false;
  if (paint.solid()) {
    setColor(cr, paint.color());
    return true;
  }
  BrushObj* b = brushOf(brush);
  int w = b->style == BS_PATTERN ? b->patternWidth : 8, h = b->style == BS_PATTERN ? b->patternHeight : 8;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  POINT org = d->st.brushOrg;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      row[x] = paint.at(org.x + x, org.y + y, &p) ? 0xFF000000u | p : 0;
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  cairo_surface_destroy(image);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, 1 / kDashScale, 1 / kDashScale);
  cairo_matrix_translate(&m, -org.x, -org.y);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  return true;
}

void roundedPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  if (w <= 0 || h <= 0) return;
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(x + w - rx, y + ry, -M_PI / 2, 0);
  corner(x + w - rx, y + h - ry, 0, M_PI / 2);
  corner(x + rx, y + h - ry, M_PI / 2, M_PI);
  corner(x + rx, y + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Outline fonts by file, face and the style made from them, kept for the process.
// A page of texts mostly asks for the face it asked for last.
cairo_font_face_t* outlineFace(const GlyphOutline& o) {
  using Key = std::tuple<std::string, int, bool, bool>;
  static std::map<Key, cairo_font_face_t*> faces;
  static const std::pair<const Key, cairo_font_face_t*>* last = nullptr;
  if (last && std::get<0>(last->first) == o.file && std::get<1>(last->first) == o.faceIndex &&
      std::get<2>(last->first) == o.embolden && std::get<3>(last->first) == o.slant)
    return last->second;
  Key key = std::make_tuple(std::string(o.file), o.faceIndex, o.embolden, o.slant);
  auto found = faces.find(key);
  if (found != faces.end()) {
    last = &*found;
    return found->second;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(std::get<0>(key).c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, o.faceIndex);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  cairo_ft_font_face_set_synthesize(
      face, (o.embolden ? unsigned(CAIRO_FT_SYNTHESIZE_BOLD) : 0u) | (o.slant ? unsigned(CAIRO_FT_SYNTHESIZE_OBLIQUE) : 0u));
  last = &*faces.emplace(std::move(key), face).first;
  return face;
}

void appendUtf8(std::string& out, unsigned int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The characters of one outline face with their glyphs, as a page gathers them.
struct TextRun {
  GlyphOutline face;
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
};

bool sameFace(const GlyphOutline& a, const GlyphOutline& b) {
  return a.file == b.file && a.faceIndex == b.faceIndex && a.embolden == b.embolden && a.slant == b.slant;
}

// A text's glyphs joined to the page's gathered text, run by run of one
// face. Where the caller did not space the characters, the glyphs follow one
// another from the left end at their own advances plus the spacing.
void gatherText(DcObj* d, cairo_t* cr, const PrintedText& t) {
  print::PageText& page = d->printer->pageText();
  const int em = t.font->emPixels();
  const uint32_t ink = d->pixelOf(d->st.textColor);
  double pen = t.left;
  int placed = t.left;
  TextRun run;
  auto gather = [&] {
    if (run.glyphs.empty()) return;
    cairo_font_face_t* face = outlineFace(run.face);
    if (!t.spacedByCaller) {
      for (cairo_glyph_t& g : run.glyphs) {
        g.x = pen;
        pen += print::outlineAdvance(face, em, g.index) + t.extra;
      }
    }
    page.add(cr, print::PageText::Run{face, em, ink, run.utf8, run.glyphs, run.clusters});
    run.utf8.clear();
    run.glyphs.clear();
    run.clusters.clear();
  };
  for (size_t i = 0; i < t.codes.size(); ++i) {
    GlyphOutline o = t.font->outline(t.codes[i]);
    if (!run.glyphs.empty() && !sameFace(o, run.face)) gather();
    run.face = o;
    size_t before = run.utf8.size();
    appendUtf8(run.utf8, t.codes[i]);
    run.glyphs.push_back(cairo_glyph_t{o.index, static_cast<double>(placed), static_cast<double>(t.baseline)});
    run.clusters.push_back(cairo_text_cluster_t{static_cast<int>(run.utf8.size() - before), 1});
    placed += t.advances[i];
  }
  gather();
}

void fillRect(cairo_t* cr, const RECT& r, uint32_t rgb) {
  setColor(cr, rgb);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

}  // namespace

void printLines(DcObj* d, const std::vector<POINT>& points, bool closed) {
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr || points.size() < 2) return;
  PagePen pen = pagePen(d);
  if (pen.visible) inked(d, pointBounds(points, pen.width));
  double c = penCentre(pen.width);
  cairo_move_to(cr, points[0].x + c, points[0].y + c);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + c, points[i].y + c);
  if (closed) cairo_close_path(cr);
  strokePath(cr, pen);
}

void printPolygon(DcObj* d, const std::vector<POINT>& points) {
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr || points.size() < 2) return;
  for (size_t i = 0; i < points.size(); ++i)
    (i ? cairo_line_to : cairo_move_to)(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, d->st.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  if (setBrush(cr, d, d->st.brush)) {
    cairo_fill(cr);
    inked(d, pointBounds(points, 0));
  }
  cairo_new_path(cr);
  printLines(d, points, true);
}

void printRounded(DcObj* d, const RECT& r, double rx, double ry) {
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr) return;
  PagePen pen = pagePen(d);
  inked(d, r);
  double w = r.right - r.left, h = r.bottom - r.top;
  if (!pen.visible) {
    // Without a pen the shape is one unit smaller on the right and bottom.
    roundedPath(cr, r.left, r.top, w - 1, h - 1, rx, ry);
    if (setBrush(cr, d, d->st.brush)) cairo_fill(cr);
    cairo_new_path(cr);
    return;
  }
  double half = pen.width / 2.0;
  roundedPath(cr, r.left + half, r.top + half, w - pen.width, h - pen.width, rx - half, ry - half);
  if (setBrush(cr, d, d->st.brush)) cairo_fill_preserve(cr);
  strokePath(cr, pen);
}

void printFill(DcObj* d, const RECT& r, HBRUSH brush, bool frame) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  BrushPaint paint(d, brush);
  if (!paint.visible() || (paint.solid() && whiteOnBlankPaper(d, r, paint.color()))) return;
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr || !setBrush(cr, d, brush)) return;
  inked(d, r);
  if (frame) {
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, 1);
    cairo_rectangle(cr, r.left, r.bottom - 1, r.right - r.left, 1);
    cairo_rectangle(cr, r.left, r.top + 1, 1, r.bottom - r.top - 2);
    cairo_rectangle(cr, r.right - 1, r.top + 1, 1, r.bottom - r.top - 2);
  } else {
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  cairo_fill(cr);
}

void printText(DcObj* d, const PrintedText& t) {
  if (!d->printer || !d->printer->textPage() || !d->resolveClip()) return;
  const TEXTMETRICA& m = t.font->metrics();
  int width = 0;
  for (int a : t.advances) width += a;
  // Glyphs may reach beyond their cells by a part of the height.
  const int spill = m.tmHeight;
  RECT drawn{t.left - spill, t.baseline - m.tmAscent - spill, t.left + width + spill, t.baseline + m.tmDescent + spill};
  if (t.opaque) UnionRect(&drawn, &drawn, t.opaque);
  const RECT cell{t.left, t.baseline - m.tmAscent, t.left + width, t.baseline + m.tmDescent};
  const uint32_t back = d->pixelOf(d->st.bkColor);
  const bool opaqueFill = t.opaque && !whiteOnBlankPaper(d, *t.opaque, back);
  const bool cellFill = d->st.bkMode == OPAQUE && !whiteOnBlankPaper(d, cell, back);
  const bool lines = m.tmUnderlined || m.tmStruckOut;
  // Ink stays within the cell's height; sideways a slanted or emboldened
  // glyph may pass its advance.
  if (!t.codes.empty()) inked(d, RECT{cell.left - spill, cell.top - spill / 8, cell.right + spill, cell.bottom + spill / 8});
  if (!t.clip && !opaqueFill && !cellFill && !lines && unclipped(d, drawn)) {
    gatherText(d, d->printer->textPage(), t);
    return;
  }
  Page page(d, t.clip ? nullptr : &drawn);
  cairo_t* cr = page.cr();
  if (!cr) return;
  if (opaqueFill) {
    fillRect(cr, *t.opaque, back);
    inked(d, *t.opaque);
  }
  if (t.clip) {
    cairo_rectangle(cr, t.clip->left, t.clip->top, t.clip->right - t.clip->left, t.clip->bottom - t.clip->top);
    cairo_clip(cr);
  }
  if (cellFill) fillRect(cr, cell, back);
  gatherText(d, cr, t);
  d->printer->pageText().flush(cr);
  const uint32_t ink = d->pixelOf(d->st.textColor);
  const int thickness = t.font->lineThickness();
  if (m.tmUnderlined) {
    int uy = std::min<int>(t.baseline + t.font->underlinePosition(), t.baseline + m.tmDescent - thickness);
    fillRect(cr, RECT{t.left, uy, t.left + width, uy + thickness}, ink);
  }
  if (m.tmStruckOut) {
    int sy = t.baseline - (m.tmAscent - m.tmInternalLeading) / 3;
    fillRect(cr, RECT{t.left, sy, t.left + width, sy + thickness}, ink);
  }
}

void printTransfer(DcObj* d, const RECT& destRect, DcObj* src, const RECT& srcRect, DWORD rop,
                   const std::vector<bool>* set) {
  if (!src) {
    RECT r{std::min(destRect.left, destRect.right), std::min(destRect.top, destRect.bottom),
           std::max(destRect.left, destRect.right), std::max(destRect.top, destRect.bottom)};
    if (rop == PATCOPY) {
      printFill(d, r, d->st.brush);
    } else if (rop == BLACKNESS || rop == WHITENESS) {
      const uint32_t rgb = rop == BLACKNESS ? 0 : 0xFFFFFF;
      if (whiteOnBlankPaper(d, r, rgb)) return;
      Page page(d);
      if (page.cr()) {
        fillRect(page.cr(), r, rgb);
        inked(d, r);
      }
    }
    return;
  }
  if (!src->surface) return;
  RECT s = srcRect, dest = destRect;
  if (s.right < s.left) {
    std::swap(s.left, s.right);
    std::swap(dest.left, dest.right);
  }
  if (s.bottom < s.top) {
    std::swap(s.top, s.bottom);
    std::swap(dest.top, dest.bottom);
  }
  int w = s.right - s.left, h = s.bottom - s.top;
  if (w <= 0 || h <= 0 || dest.right == dest.left || dest.bottom == dest.top) return;
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr) return;
  inked(d, RECT{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom), std::max(dest.left, dest.right),
                std::max(dest.top, dest.bottom)});
  Surface* from = src->surface;
  bool mono = from->mono();
  uint32_t text = d->pixelOf(d->st.textColor), back = d->pixelOf(d->st.bkColor);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      int fx = s.left + x, fy = s.top + y;
      bool inside = fx >= 0 && fy >= 0 && fx < from->width() && fy < from->height();
      if (inside && set) inside = (*set)[static_cast<size_t>(fy) * from->width() + fx];
      uint32_t p = inside ? from->pixel(fx, fy) : 0;
      if (inside && mono) p = p ? back : text;
      // Transparent pictures are drawn as a mask ANDed and a picture ORed
      // onto the page: white under an AND and black under an OR leave the
      // page as it is, anything else prints as it stands.
      if (inside && ((rop == SRCAND && (p & 0xFFFFFFu) == 0xFFFFFFu) || (rop == SRCPAINT && (p & 0xFFFFFFu) == 0)))
        inside = false;
      row[x] = inside ? 0xFF000000u | p : 0;
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_translate(cr, dest.left, dest.top);
  cairo_scale(cr, static_cast<double>(dest.right - dest.left) / w, static_cast<double>(dest.bottom - dest.top) / h);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, mono ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_surface_destroy(image);
}

}  // namespace qoplat::gdi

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

// The page inside the DC's clip for one drawing call. What is drawn wholly
// inside one rectangle of the clip (`drawn`, when the caller knows it) needs
// no clip on the page: a document of many small texts is not made of as
// many clip paths.
//
// A text needing no clip draws on the page's own state, leaving its font,
// size and colour set for the next: saving and restoring the state around
// each of thousands of texts would make cairo find the font again for every
// one. Every other drawing call sets the source it uses, and a caller
// drawing with cairo itself starts from the defaults (`qoBeginDcCairo`).
class Page {
 public:
  enum class State { Saved, Shared };
  explicit Page(DcObj* d, const RECT* drawn = nullptr, State state = State::Saved)
      : cr_(d->printer ? d->printer->page() : nullptr) {
    if (!cr_ || !d->resolveClip()) {
      cr_ = nullptr;
      return;
    }
    const bool unclipped = drawn && d->clip.count() == 1 && inside(*drawn, d->clip.rect(0));
    saved_ = state == State::Saved || !unclipped;
    if (saved_) cairo_save(cr_);
    cairo_new_path(cr_);
    if (unclipped) return;
    for (int i = 0; i < d->clip.count(); ++i) {
      RECT r = d->clip.rect(i);
      cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr_);
  }
  ~Page() {
    if (cr_ && saved_) cairo_restore(cr_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
  bool saved_ = true;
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

// The characters of one outline face, shown as text with their glyphs.
struct TextRun {
  GlyphOutline face;
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
};

// The run's face at the em size, set only where the page has another: cairo
// then keeps the font it found for the texts before. Only this sets an
// outline face on a page, always with these options.
void showRun(cairo_t* cr, const TextRun& run, int em) {
  if (run.glyphs.empty()) return;
  cairo_font_face_t* face = outlineFace(run.face);
  cairo_matrix_t size;
  cairo_get_font_matrix(cr, &size);
  if (cairo_get_font_face(cr) != face || size.xx != em || size.yy != em || size.xy != 0 || size.yx != 0) {
    // Outlines as drawn, unhinted: made once for the process.
    static cairo_font_options_t* const options = [] {
      cairo_font_options_t* made = cairo_font_options_create();
      cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
      cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
      return made;
    }();
    cairo_set_font_options(cr, options);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, em);
  }
  cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                         static_cast<int>(run.glyphs.size()), run.clusters.data(),
                         static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t(0));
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
  if (setBrush(cr, d, d->st.brush)) cairo_fill(cr);
  cairo_new_path(cr);
  printLines(d, points, true);
}

void printRounded(DcObj* d, const RECT& r, double rx, double ry) {
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr) return;
  PagePen pen = pagePen(d);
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
  Page page(d);
  cairo_t* cr = page.cr();
  if (!cr || r.right <= r.left || r.bottom <= r.top) return;
  if (!setBrush(cr, d, brush)) return;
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
  const TEXTMETRICA& m = t.font->metrics();
  int width = 0;
  for (int a : t.advances) width += a;
  // Glyphs may reach beyond their cells by a part of the height.
  const int spill = m.tmHeight;
  RECT drawn{t.left - spill, t.baseline - m.tmAscent - spill, t.left + width + spill, t.baseline + m.tmDescent + spill};
  if (t.opaque) UnionRect(&drawn, &drawn, t.opaque);
  Page page(d, t.clip ? nullptr : &drawn, Page::State::Shared);
  cairo_t* cr = page.cr();
  if (!cr) return;
  if (t.opaque) fillRect(cr, *t.opaque, d->pixelOf(d->st.bkColor));
  if (t.clip) {
    cairo_rectangle(cr, t.clip->left, t.clip->top, t.clip->right - t.clip->left, t.clip->bottom - t.clip->top);
    cairo_clip(cr);
  }
  if (d->st.bkMode == OPAQUE)
    fillRect(cr, RECT{t.left, t.baseline - m.tmAscent, t.left + width, t.baseline + m.tmDescent}, d->pixelOf(d->st.bkColor));
  uint32_t ink = d->pixelOf(d->st.textColor);
  setColor(cr, ink);
  TextRun run;
  int pen = t.left;
  for (size_t i = 0; i < t.codes.size(); ++i) {
    GlyphOutline o = t.font->outline(t.codes[i]);
    if (!run.glyphs.empty() && (o.file != run.face.file || o.faceIndex != run.face.faceIndex ||
                                o.embolden != run.face.embolden || o.slant != run.face.slant)) {
      showRun(cr, run, t.font->emPixels());
      run = TextRun{};
    }
    run.face = o;
    size_t before = run.utf8.size();
    appendUtf8(run.utf8, t.codes[i]);
    run.glyphs.push_back(cairo_glyph_t{o.index, static_cast<double>(pen), static_cast<double>(t.baseline)});
    run.clusters.push_back(cairo_text_cluster_t{static_cast<int>(run.utf8.size() - before), 1});
    pen += t.advances[i];
  }
  showRun(cr, run, t.font->emPixels());
  int thickness = t.font->lineThickness();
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
    if (rop == PATCOPY) printFill(d, r, d->st.brush);
    else if (rop == BLACKNESS || rop == WHITENESS) {
      Page page(d);
      if (page.cr()) fillRect(page.cr(), r, rop == BLACKNESS ? 0 : 0xFFFFFF);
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

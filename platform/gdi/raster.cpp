// Exercised by tests/platform/gdi_test.cpp.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cwchar>

namespace qoplat::gdi {
namespace {

// Works out what a brush or pen paints at a surface pixel and stores it through the DC's clip. A
// BrushPaint or PenPaint copies colours, background mode and origin from the DC when it is made,
// so later changes to the DC do not reach it. fillSurfaceRect walks the clip's rectangles, with a
// short way for solid copies and at() plus rop2 for the rest; plot sets one pixel. Stored pixels
// carry 0xFF in the top byte, while colours are combined as 24-bit values.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "solid rows are filled a pixel to a wide character");

// Takes x and y already reduced to 0..7 within the 8 by 8 tile. On row 2, HS_FDIAGONAL sets x = 2
// and HS_BDIAGONAL sets x = 5.
bool hatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
  }
  return false;
}

}  // namespace

BrushPaint::BrushPaint(DcObj* dc, HBRUSH brush) {
  brush_ = brushOf(brush);
  if (!brush_ || brush_->style == BS_NULL) return;
  visible_ = true;
  solid_ = brush_->style == BS_SOLID;
  color_ = dc->pixelOf(brush_->color);
  text_ = dc->pixelOf(dc->st.textColor);
  back_ = dc->pixelOf(dc->st.bkColor);
  opaque_ = dc->st.bkMode == OPAQUE;
  POINT o = dc->st.brushOrg;
  // at() is given surface pixels, so the brush origin is moved by the DC's own origin to match.
  org_ = POINT{o.x + dc->origin.x, o.y + dc->origin.y};
  // at() divides by the pattern's size, so a pattern without one must never become visible.
  if (brush_->style == BS_PATTERN && (brush_->patternWidth <= 0 || brush_->patternHeight <= 0)) visible_ = false;
}

bool BrushPaint::at(int x, int y, uint32_t* out) const {
  if (solid_) {
    *out = color_;
    return true;
  }
  if (brush_->style == BS_HATCHED) {
    // The remainder of a negative number is negative in C++, hence the second step: for x - org_.x
    // = -3, -3 % 8 is -3, plus 8 is 5, so the tile goes on unbroken left of and above the origin.
    int px = ((x - org_.x) % 8 + 8) % 8, py = ((y - org_.y) % 8 + 8) % 8;
    if (hatchBit(brush_->hatch, px, py)) {
      *out = color_;
      return true;
    }
    *out = back_;
    return opaque_;
  }
  int w = brush_->patternWidth, h = brush_->patternHeight;
  int px = ((x - org_.x) % w + w) % w, py = ((y - org_.y) % h + h) % h;
  // The pattern is stored row by row. In a monochrome one, zero takes the text colour and other
  // values the background colour.
  uint32_t p = brush_->pattern[static_cast<size_t>(py) * w + px];
  *out = brush_->monoPattern ? (p ? back_ : text_) : p;
  return true;
}

// On/off run lengths of the styled cosmetic pens.
namespace {

const std::vector<int>& dashPattern(int style) {
  // Static, because PenPaint keeps a pointer to the chosen list.
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, none{};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
  }
  return none;
}

}  // namespace

PenPaint penPaint(DcObj* d) {
  PenPaint p;
  PenObj* pen = penOf(d->st.pen);
  if (!pen || pen->style == PS_NULL) return p;
  p.visible = true;
  p.color = d->pixelOf(pen->color);
  p.back = d->pixelOf(d->st.bkColor);
  p.opaqueGaps = d->st.bkMode == OPAQUE;
  p.width = std::max(1, d->scaleX(pen->width));
  const std::vector<int>& pattern = dashPattern(pen->style);
  // Only a pen one device unit wide is dashed; a wider styled pen keeps null dashes.
  if (p.width == 1 && !pattern.empty()) p.dashes = &pattern;
  return p;
}

// The widest solid span stored pixel by pixel rather than through wmemset.
constexpr int kNarrowSpan = 4;

void fillSurfaceRect(DcObj* dc, const RECT& target, const BrushPaint& paint, int rop) {
  if (!paint.visible() || rectEmpty(target)) return;
  Surface* s = dc->surface;
  bool plainCopy = paint.solid() && rop == R2_COPYPEN;
  uint32_t solid = 0xFF000000u | paint.color();
  const int pieces = dc->clip.count();
  for (int i = 0; i < pieces; ++i) {
    RECT r = rectIntersect(dc->clip.rect(i), target);
    if (rectEmpty(r)) continue;
    const int width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = s->row(y);
      if (plainCopy && width <= kNarrowSpan) {
        // A line's pixel or a frame's edge: stored at once, where a call
        // into the C library for each row costs more than the stores.
        for (int x = r.left; x < r.right; ++x) row[x] = solid;
        continue;
      }
      if (plainCopy) {
        // The C library fills 32-bit words with the widest stores the
        // processor has; the loop here is built for the oldest ones.
        std::wmemset(reinterpret_cast<wchar_t*>(row + r.left), static_cast<wchar_t>(solid), static_cast<size_t>(width));
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        uint32_t c;
        if (!paint.at(x, y, &c)) continue;
        // The old pixel loses its top byte before rop2 and the result gets 0xFF back.
        row[x] = 0xFF000000u | rop2(rop, c, row[x] & 0xFFFFFF);
      }
    }
  }
  // Reported once for the whole target, not for the clipped pieces.
  dc->painted(target);
}

void plot(DcObj* dc, const ClipTest& clip, int x, int y, uint32_t color, int rop) {
  // Must come before the row is addressed, since row() does no bounds check of its own.
  if (!clip.in(x, y)) return;
  uint32_t& px = dc->surface->row(y)[x];
  px = 0xFF000000u | (rop == R2_COPYPEN ? color : rop2(rop, color, px & 0xFFFFFF));
}

}  // namespace qoplat::gdi

// Pixel-level drawing: raster operations on 0x00RRGGBB values, clip tests,
// and filling spans with a pen colour or a brush. Internal to platform/.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/dc.h"

namespace qoplat::gdi {

// Binary raster operation (R2_*) of a pen pixel and a destination pixel.
inline uint32_t rop2(int code, uint32_t pen, uint32_t dst) {
  unsigned table = static_cast<unsigned>(code - 1) & 15;
  uint32_t r = 0;
  if (table & 1) r |= ~pen & ~dst;
  if (table & 2) r |= ~pen & dst;
  if (table & 4) r |= pen & ~dst;
  if (table & 8) r |= pen & dst;
  return r & 0xFFFFFF;
}

// Ternary raster operation: the high word's low byte is the truth table over
// pattern, source and destination bits.
inline uint32_t rop3(DWORD code, uint32_t pat, uint32_t src, uint32_t dst) {
  unsigned table = (code >> 16) & 0xFF;
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    uint32_t term = ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dst : ~dst);
    r |= term;
  }
  return r & 0xFFFFFF;
}

inline bool ropUsesSource(DWORD code) {
  unsigned t = (code >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}
inline bool ropUsesPattern(DWORD code) {
  unsigned t = (code >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// Fast membership in a clip region (single rectangle, or per-rectangle).
class ClipTest {
 public:
  // With a limit, the region cut further to that rectangle (text clipped to
  // its box). A region that covers the rectangle whole, as it nearly always
  // does, is the rectangle: no region is made for the cut.
  explicit ClipTest(const Region& r, const RECT* limit = nullptr)
      : region_(&r), single_(r.count() == 1), box_(r.bounds()) {
    if (!limit) return;
    box_ = rectIntersect(box_, *limit);
    if (single_ || rectEmpty(box_) || r.covers(box_)) {
      single_ = true;
      return;
    }
    cut_.emplace(r);
    cut_->intersect(box_);
    region_ = &*cut_;
    single_ = cut_->count() == 1;
    box_ = cut_->bounds();
  }
  // It may point into itself.
  ClipTest(const ClipTest&) = delete;
  ClipTest& operator=(const ClipTest&) = delete;
  bool in(int x, int y) const {
    if (x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom) return false;
    return single_ || region_->contains(x, y);
  }
  // Whether every pixel of the rectangle is inside (none of an empty one).
  bool holds(const RECT& r) const {
    if (rectEmpty(r) || r.left < box_.left || r.top < box_.top || r.right > box_.right || r.bottom > box_.bottom)
      return false;
    return single_ || region_->covers(r);
  }
  // Every pixel inside lies within this rectangle.
  const RECT& box() const { return box_; }

 private:
  const Region* region_;
  std::optional<Region> cut_;
  bool single_;
  RECT box_;
};

// What a fill paints: a solid colour or a brush's pattern.
class BrushPaint {
 public:
  BrushPaint() = default;
  BrushPaint(DcObj* dc, HBRUSH brush);
  static BrushPaint solidColor(uint32_t pixel) {
    BrushPaint p;
    p.visible_ = true;
    p.color_ = pixel;
    return p;
  }
  bool visible() const { return visible_; }
  // The colour at a surface pixel; false where the brush leaves it alone
  // (transparent hatch gaps).
  bool at(int x, int y, uint32_t* out) const;
  bool solid() const { return solid_; }
  uint32_t color() const { return color_; }

 private:
  bool visible_ = false;
  bool solid_ = true;
  uint32_t color_ = 0;
  const BrushObj* brush_ = nullptr;
  uint32_t text_ = 0, back_ = 0;
  bool opaque_ = true;
  POINT org_{};
};

// What a line drawn with the DC's pen paints: its colour, the background
// colour of its gaps (when they are opaque), its width in device units, and
// for a thin styled pen its on/off run lengths.
struct PenPaint {
  bool visible = false;
  uint32_t color = 0;
  uint32_t back = 0;
  bool opaqueGaps = false;
  int width = 1;
  const std::vector<int>* dashes = nullptr;
};
PenPaint penPaint(DcObj* d);

// Fills a surface rectangle, inside the DC's clip, with the brush through R2 code.
void fillSurfaceRect(DcObj* dc, const RECT& r, const BrushPaint& paint, int rop);
// Sets pixels of a solid colour along a span, inside the clip, through R2 code.
void plot(DcObj* dc, const ClipTest& clip, int x, int y, uint32_t color, int rop);

}  // namespace qoplat::gdi

// A set of pixels as a union of rectangles (over cairo's region), the one
// representation used for update regions, visible regions and clip regions.
#pragma once

#include <cairo.h>

#include "platform/wintypes.h"

namespace qoplat {

class Region {
 public:
  Region() : r_(cairo_region_create()) {}
  explicit Region(const RECT& rect);
  Region(const Region& other) : r_(cairo_region_copy(other.r_)) {}
  Region& operator=(const Region& other);
  ~Region() { cairo_region_destroy(r_); }

  bool empty() const { return cairo_region_is_empty(r_); }
  RECT bounds() const;
  bool contains(int x, int y) const { return cairo_region_contains_point(r_, x, y); }
  bool overlaps(const RECT& rect) const;
  // Whether every pixel of the (non-empty) rectangle is in the region.
  bool covers(const RECT& rect) const;
  int count() const { return cairo_region_num_rectangles(r_); }
  RECT rect(int i) const;
  bool operator==(const Region& other) const { return cairo_region_equal(r_, other.r_); }

  void clear();
  void set(const RECT& rect);
  void unite(const Region& other) { cairo_region_union(r_, other.r_); }
  void unite(const RECT& rect);
  void intersect(const Region& other) { cairo_region_intersect(r_, other.r_); }
  void intersect(const RECT& rect);
  void subtract(const Region& other) { cairo_region_subtract(r_, other.r_); }
  void subtract(const RECT& rect);
  void xorWith(const Region& other) { cairo_region_xor(r_, other.r_); }
  void offset(int dx, int dy) { cairo_region_translate(r_, dx, dy); }

  cairo_region_t* raw() const { return r_; }

 private:
  void makeEmpty();

  cairo_region_t* r_;
};

// Rectangle helpers shared by the window system and drawing.
inline bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT rectIntersect(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
         a.bottom < b.bottom ? a.bottom : b.bottom};
  if (rectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}
// Whether two rectangles share any pixel.
inline bool rectsMeet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline RECT rectOffset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace qoplat

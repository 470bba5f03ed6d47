// Exercised by tests/platform/window_region_test.cpp.
// Exercised by tests/platform/gdi_test.cpp.
#include "platform/gdi/region.h"

namespace qoplat {
namespace {

cairo_rectangle_int_t toCairo(const RECT& r) {
  if (rectEmpty(r)) return cairo_rectangle_int_t{0, 0, 0, 0};
  return cairo_rectangle_int_t{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

Region::Region(const RECT& rect) {
  cairo_rectangle_int_t c = toCairo(rect);
  r_ = cairo_region_create_rectangle(&c);
}

// Regions are assigned, emptied and set in place: a device context takes
// its window's visible region and its limit on every use, and a region
// made anew each time is an allocation and a free for nothing. A region
// that could not be worked out (out of memory) is made anew.
void Region::makeEmpty() {
  const cairo_rectangle_int_t none{0, 0, 0, 0};
  if (cairo_region_intersect_rectangle(r_, &none) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(r_);
    r_ = cairo_region_create();
  }
}

Region& Region::operator=(const Region& other) {
  if (this != &other) {
    makeEmpty();
    if (cairo_region_union(r_, other.r_) != CAIRO_STATUS_SUCCESS) {
      cairo_region_destroy(r_);
      r_ = cairo_region_copy(other.r_);
    }
  }
  return *this;
}

RECT Region::bounds() const {
  if (empty()) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r_, &e);
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

bool Region::overlaps(const RECT& rect) const {
  cairo_rectangle_int_t c = toCairo(rect);
  return !rectEmpty(rect) && cairo_region_contains_rectangle(r_, &c) != CAIRO_REGION_OVERLAP_OUT;
}

bool Region::covers(const RECT& rect) const {
  cairo_rectangle_int_t c = toCairo(rect);
  return !rectEmpty(rect) && cairo_region_contains_rectangle(r_, &c) == CAIRO_REGION_OVERLAP_IN;
}

RECT Region::rect(int i) const {
  cairo_rectangle_int_t e;
  cairo_region_get_rectangle(r_, i, &e);
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

void Region::clear() { makeEmpty(); }

void Region::set(const RECT& rect) {
  makeEmpty();
  if (rectEmpty(rect)) return;
  cairo_rectangle_int_t c = toCairo(rect);
  if (cairo_region_union_rectangle(r_, &c) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(r_);
    r_ = cairo_region_create_rectangle(&c);
  }
}

void Region::unite(const RECT& rect) {
  if (rectEmpty(rect)) return;
  cairo_rectangle_int_t c = toCairo(rect);
  cairo_region_union_rectangle(r_, &c);
}

void Region::intersect(const RECT& rect) {
  if (rectEmpty(rect)) {
    clear();
    return;
  }
  cairo_rectangle_int_t c = toCairo(rect);
  cairo_region_intersect_rectangle(r_, &c);
}

void Region::subtract(const RECT& rect) {
  if (rectEmpty(rect)) return;
  cairo_rectangle_int_t c = toCairo(rect);
  cairo_region_subtract_rectangle(r_, &c);
}

}  // namespace qoplat

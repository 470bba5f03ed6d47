// Where a printed page has been drawn on so far, in its device units. Paper
// nothing has touched is white already: white painted there changes nothing
// on the sheet. Internal to platform/.
#pragma once

#include <vector>

#include "platform/wintypes.h"

namespace qoplat::print {

class PageInk {
 public:
  void clear() { rects_.clear(); }
  // Notes a rectangle something was drawn within.
  void add(const RECT& r);
  // Whether anything drawn so far may reach into the rectangle.
  bool touches(const RECT& r) const;

 private:
  // A page is mostly drawn in lines of texts: a rectangle beside the last
  // one on its line widens it. Past this many the page's rectangles become
  // their bounds, which is always safe to answer for.
  static constexpr size_t kMostRects = 1024;
  std::vector<RECT> rects_;
};

}  // namespace qoplat::print

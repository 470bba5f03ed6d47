// Exercised by tests/platform/printed_page_test.cpp.
#include "platform/print/page_ink.h"

#include <algorithm>

namespace qoplat::print {
namespace {

// Keeps rectangles that cover what was drawn on a page, merging neighbours, so a query may say yes
// needlessly but does not miss a noted rectangle; edges that merely meet do not overlap.
bool overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT bounds(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

void PageInk::add(const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (!rects_.empty()) {
    RECT& last = rects_.back();
    // Meeting edges are enough here: 0 to 50 and then 50 to 80 on one line become 0 to 80, but 51
    // to 80 is not merged.
    if (last.top == r.top && last.bottom == r.bottom && r.left <= last.right && last.left <= r.right) {
      last = bounds(last, r);
      return;
    }
  }
  if (rects_.size() >= kMostRects) {
    RECT all = r;
    for (const RECT& each : rects_) all = bounds(all, each);
    rects_.assign(1, all);
    return;
  }
  rects_.push_back(r);
}

bool PageInk::touches(const RECT& r) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& each) { return overlap(each, r); });
}

}  // namespace qoplat::print

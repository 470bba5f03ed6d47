// Rectangle arithmetic and MulDiv, as Windows defines them.
// Exercised by tests/platform/gdi_test.cpp.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi.h"

extern "C" {

// Implements the Windows rectangle calls and MulDiv as plain functions without shared state. Right
// and bottom edges lie outside a rectangle, so one whose right is not beyond its left, or bottom
// not beyond its top, is empty. Null pointers answer FALSE, except in IsRectEmpty, which counts
// null as empty. Results are worked out before the destination is written, so it may be one of the
// sources.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dest, const RECT* src) {
  if (!dest || !src) return FALSE;
  *dest = *src;
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  if (IsRectEmpty(a)) {
    // An empty rectangle adds nothing to a union, wherever its corners lie; with both empty the
    // result is zeroed and the answer is FALSE.
    if (IsRectEmpty(b)) return SetRectEmpty(dest), FALSE;
    *dest = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *dest = *a;
    return TRUE;
  }
  *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  RECT r = *a, i;
  if (IntersectRect(&i, a, b)) {
    // Only a cut that leaves a rectangle changes it.
    if (i.top == r.top && i.bottom == r.bottom) {
      // With a = {0, 0, 10, 10} and b = {5, 0, 20, 10} the overlap is {5, 0, 10, 10}, so right
      // becomes 5. If b covers a whole, left moves to right and the answer is FALSE.
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  *dest = r;
  return !IsRectEmpty(dest);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is taken in 64 bits, as two ints can overflow 32.
  long long p = static_cast<long long>(number) * numerator;
  long long d = denominator;
  bool negative = (p < 0) != (d < 0);
  // Adding half the divisor to the magnitudes rounds halves away from zero: 7 * 1 / 2 gives (7 +
  // 1) / 2 = 4, and -7 gives -4.
  long long q = (std::llabs(p) + std::llabs(d) / 2) / std::llabs(d);
  if (q > 0x7FFFFFFF) return -1;
  return static_cast<int>(negative ? -q : q);
}
}

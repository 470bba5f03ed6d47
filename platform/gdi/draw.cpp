// Lines, shapes, fills, pixels and 3-D edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/printer_draw.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/system_colors.h"

namespace qoplat::gdi {
namespace {


// Draws from a to b (surface coordinates) leaving out b, as Windows does.
void drawLine(DcObj* d, POINT a, POINT b, const PenPaint& pen, int rop) {
  if (!pen.visible) return;
  int rop2code = rop;
  int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int steps = std::max(dx, dy);
  // With a equal to b nothing is drawn: the end point is left out, so no pixel remains.
  if (steps == 0) return;
  // Solid thin horizontal and vertical lines are spans.
  if (!pen.dashes && pen.width == 1 && (dx == 0 || dy == 0)) {
    // The end point is left out: [a, b) going forward, (b, a] going back.
    int lo = dx == 0 ? (sy > 0 ? a.y : b.y + 1) : (sx > 0 ? a.x : b.x + 1);
    // Going back from x = 5 to x = 2 gives lo = 3 and hi = 6, so columns 3, 4 and 5 are filled and
    // 2 is left out.
    int hi = dx == 0 ? (sy > 0 ? b.y : a.y + 1) : (sx > 0 ? b.x : a.x + 1);
    RECT r = dx == 0 ? RECT{a.x, lo, a.x + 1, hi} : RECT{lo, a.y, hi, a.y + 1};
    fillSurfaceRect(d, r, BrushPaint::solidColor(pen.color), rop2code);
    return;
  }
  ClipTest clip(d->clip);
  // Error term of an integer line walk, started at half the longer axis. For dx = 4, dy = 2 it
  // starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1); the walk then stands on (4,2),
  // which is not plotted.
  int err = (dx > dy ? dx : -dy) / 2;
  int x = a.x, y = a.y;
  size_t dashIndex = 0;
  // Entries at even indexes are drawn, those at odd indexes are gaps. Lengths must be at least 1,
  // because the countdown below looks for exactly 0 after decrementing. The pattern starts afresh
  // on each call, so each segment of a polyline begins with its first dash.
  int dashLeft = pen.dashes ? (*pen.dashes)[0] : 0;
  // A wide pen is a square block around the point: width 3 covers -1 to +1, while width 4 covers
  // -1 to +2, the spare pixel going right and down.
  int half = (pen.width - 1) / 2;
  RECT touched{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + pen.width,
               std::max(a.y, b.y) + pen.width};
  for (int i = 0; i < steps; ++i) {
    bool on = true;
    if (pen.dashes) {
      on = (dashIndex % 2) == 0;
      if (--dashLeft == 0) {
        dashIndex = (dashIndex + 1) % pen.dashes->size();
        dashLeft = (*pen.dashes)[dashIndex];
      }
    }
    // Gaps are skipped unless the pen asks for opaque ones, which are drawn in its background
    // colour.
    if (on || pen.opaqueGaps) {
      uint32_t c = on ? pen.color : pen.back;
      if (pen.width == 1) {
        plot(d, clip, x, y, c, rop2code);
      } else {
        for (int py = y - half; py < y - half + pen.width; ++py)
          for (int px = x - half; px < x - half + pen.width; ++px) plot(d, clip, px, py, c, rop2code);
      }
    }
    // Both tests must see the error as it was before this step. Testing `err` after the x move had
    // changed it would alter when y moves.
    int e2 = err;
    if (e2 > -dx) {
      err -= dy;
      x += sx;
    }
    if (e2 < dy) {
      err += dx;
      y += sy;
    }
  }
  d->painted(touched);
}

// One horizontal run [x0, x1) of row y per entry.
struct Span {
  int y, x0, x1;
};

// Rows of a rectangle with elliptic corners of radii rx, ry (pixel-centre
// distances); an ellipse is the case where the corners meet.
std::vector<Span> roundedSpans(const RECT& r, double rx, double ry) {
  // The result holds at most one span per row, in ascending y; drawRounded relies on this order.
  // Radii of 0 give a plain rectangle.
  std::vector<Span> spans;
  if (rectEmpty(r)) return spans;
  // Rows on which the corner centres lie; rows between them have no inset. For an ellipse 11 rows
  // high from 0, ry is 5 and both are row 5.
  double top = r.top + ry, bottom = r.bottom - 1 - ry;
  for (int y = r.top; y < r.bottom; ++y) {
    double inset = 0;
    double dy = y < top ? top - y : (y > bottom ? y - bottom : 0);
    if (dy > 0 && ry > 0) {
      double t = dy / ry;
      // With rx = ry = 5 and a row 3 away from the centre, t is 0.6 and the inset 5 - 5 * 0.8 = 1,
      // so an 11-pixel-wide shape fills columns 1 to 9. The max keeps a rounding error at t = 1
      // from giving the square root a negative number.
      inset = rx - rx * std::sqrt(std::max(0.0, 1 - t * t));
    }
    int x0 = static_cast<int>(std::lround(r.left + inset));
    int x1 = static_cast<int>(std::lround(r.right - 1 - inset)) + 1;
    if (x1 > x0) spans.push_back(Span{y, x0, x1});
  }
  return spans;
}

void fillSpans(DcObj* d, const std::vector<Span>& spans, const BrushPaint& paint, int rop) {
  for (const Span& s : spans) fillSurfaceRect(d, RECT{s.x0, s.y, s.x1, s.y + 1}, paint, rop);
}

// Draws a rounded shape: pen ring outside, brush inside.
void drawRounded(DcObj* d, const RECT& r, double rx, double ry) {
  PenPaint pen = penPaint(d);
  BrushPaint brush(d, d->st.brush);
  int rop = d->st.rop2;
  if (!pen.visible) {
    // Without a pen the shape loses its last column and row, as in GDI: a box from 0 to 10 fills
    // pixels 0 to 8.
    RECT inner{r.left, r.top, r.right - 1, r.bottom - 1};
    fillSpans(d, roundedSpans(inner, rx, ry), brush, rop);
    return;
  }
  int w = pen.width;
  // The pen's whole width lies within r. The corner radii shrink by the same amount but stop at 0,
  // so square corners stay square inside.
  RECT inner{r.left + w, r.top + w, r.right - w, r.bottom - w};
  std::vector<Span> outer = roundedSpans(r, rx, ry);
  std::vector<Span> in = roundedSpans(inner, std::max(0.0, rx - w), std::max(0.0, ry - w));
  // The brush paints only the inside and the ring is painted beside it, never over it, so a raster
  // operation that depends on the old pixel is not applied twice.
  fillSpans(d, in, brush, rop);
  BrushPaint ring = BrushPaint::solidColor(pen.color);
  // Both lists run down the rows in order, so one index moving only forward pairs them up.
  size_t j = 0;
  for (const Span& s : outer) {
    while (j < in.size() && in[j].y < s.y) ++j;
    if (j < in.size() && in[j].y == s.y) {
      fillSurfaceRect(d, RECT{s.x0, s.y, in[j].x0, s.y + 1}, ring, rop);
      fillSurfaceRect(d, RECT{in[j].x1, s.y, s.x1, s.y + 1}, ring, rop);
    } else {
      // No inside on this row, as at the top and bottom of the pen ring or when the pen fills the
      // whole shape.
      fillSurfaceRect(d, RECT{s.x0, s.y, s.x1, s.y + 1}, ring, rop);
    }
  }
}

// Scan conversion: each row collects the edges it crosses, sorts the crossings by x and fills
// between neighbours that enclose the inside. The last point is joined to the first. Fewer than
// three points enclose nothing.
std::vector<Span> polygonSpans(const std::vector<POINT>& pts, bool winding) {
  std::vector<Span> spans;
  if (pts.size() < 3) return spans;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (const POINT& p : pts) {
    ymin = std::min<int>(ymin, p.y);
    ymax = std::max<int>(ymax, p.y);
  }
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> xs;
  for (int y = ymin; y < ymax; ++y) {
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      POINT a = pts[i], b = pts[(i + 1) % pts.size()];
      // A horizontal edge has no single crossing, and would divide by zero below.
      if (a.y == b.y) continue;
      // The direction has to be taken before the swap, which puts the upper end first and loses
      // it.
      int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      // The lower end belongs to the next edge, so a vertex where the outline passes on downwards
      // counts once. Counting it twice would turn inside and outside round for the rest of the
      // row.
      if (y < a.y || y >= b.y) continue;
      xs.push_back(Cross{a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y), dir});
    }
    std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
    int count = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      // For two nested outlines running the same way the directions are +1, +1, -1, -1. Winding
      // counts 1, 2, 1, so everything is filled; the alternate rule counts 1, 2, 3 and leaves the
      // middle open.
      count += winding ? xs[i].dir : 1;
      bool inside = winding ? count != 0 : (count % 2) == 1;
      if (!inside) continue;
      // A column is filled when it is at or right of the first crossing and left of the second:
      // crossings 2.0 and 5.5 fill columns 2 to 5. Rounding both ends alike keeps neighbouring
      // spans from overlapping.
      int x0 = static_cast<int>(std::ceil(xs[i].x)), x1 = static_cast<int>(std::ceil(xs[i + 1].x));
      if (x1 > x0) spans.push_back(Span{y, x0, x1});
    }
  }
  return spans;
}

// Runs a drawing step on a DC that can be drawn on; a DC whose window is
// hidden draws nothing and succeeds.
template <class Fn>
BOOL drawOn(HDC dc, Fn fn) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  DrawScope scope(d);
  // A step that was not run still answers TRUE, so callers cannot tell from the result whether
  // anything was drawn.
  if (scope.ok()) fn(d);
  return TRUE;
}

// The same for a call that also draws on printers, as vectors.
template <class Fn, class PrintFn>
BOOL drawOn(HDC dc, Fn fn, PrintFn print) {
  DcObj* d = dcOf(dc);
  if (isPrinter(d)) {
    print(d);
    return TRUE;
  }
  return drawOn(dc, fn);
}

std::vector<POINT> surfacePoints(DcObj* d, const POINT* points, int count) {
  std::vector<POINT> pts;
  for (int i = 0; i < count; ++i) pts.push_back(d->toSurface(points[i].x, points[i].y));
  return pts;
}

// Windows lets callers pass a system colour index plus 1 in place of a brush: 6 becomes index 5,
// COLOR_WINDOW. Real brushes must therefore not have ids from 1 to 31, or they would be taken for
// colours.
HBRUSH brushArgument(HBRUSH brush) {
  if (brush.id >= 1 && brush.id <= 31) return GetSysColorBrush(static_cast<int>(brush.id) - 1);
  return brush;
}

// FillRect and FrameRect: the brush (or a system colour as index + 1) over
// the rectangle, or its one-unit frame; an empty rectangle draws nothing.
int fillOrFrame(HDC dc, const RECT* rect, HBRUSH brush, bool frame) {
  // Resolved before the brushOf check, which has to see the real brush and not a colour number.
  brush = brushArgument(brush);
  if (!rect || !brushOf(brush)) return 0;
  auto surfaceRect = [&](DcObj* d) { return d->toSurfaceRect(rect->left, rect->top, rect->right, rect->bottom); };
  return drawOn(dc, [&](DcObj* d) {
    if (rect->right <= rect->left || rect->bottom <= rect->top) return;
    RECT r = surfaceRect(d);
    BrushPaint paint(d, brush);
    if (!frame) {
      fillSurfaceRect(d, r, paint, R2_COPYPEN);
      return;
    }
    // Top and bottom take the full width and the sides only the rows between, so the corners
    // belong to the horizontal strips. The frame is one surface pixel thick whatever the mapping.
    fillSurfaceRect(d, RECT{r.left, r.top, r.right, r.top + 1}, paint, R2_COPYPEN);
    fillSurfaceRect(d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, paint, R2_COPYPEN);
    fillSurfaceRect(d, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, paint, R2_COPYPEN);
    fillSurfaceRect(d, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, paint, R2_COPYPEN);
  }, [&](DcObj* d) {
    if (rect->right > rect->left && rect->bottom > rect->top) printFill(d, surfaceRect(d), brush, frame);
  });
}

uint32_t sysPixel(DcObj* d, int index) { return d->pixelOf(GetSysColor(index)); }

void hline(DcObj* d, int x0, int x1, int y, uint32_t c) {
  fillSurfaceRect(d, RECT{x0, y, x1, y + 1}, BrushPaint::solidColor(c), R2_COPYPEN);
}
void vline(DcObj* d, int x, int y0, int y1, uint32_t c) {
  fillSurfaceRect(d, RECT{x, y0, x + 1, y1}, BrushPaint::solidColor(c), R2_COPYPEN);
}


// Combines brush and destination pixel by pixel within each clip rectangle, so nothing outside the
// clip is read or written. The source operand is given as 0; PatBlt turns away operations that use
// one.
void patBltSurface(DcObj* d, const RECT& r, DWORD rop) {
  BrushPaint paint(d, d->st.brush);
  Surface* s = d->surface;
  for (int i = 0; i < d->clip.count(); ++i) {
    RECT c = rectIntersect(d->clip.rect(i), r);
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) {
        // The pattern operand stays 0 when the brush is invisible, so the operation still runs on
        // the destination.
        uint32_t p = 0;
        if (paint.visible()) paint.at(x, y, &p);
        s->setPixel(x, y, rop3(rop, p, 0, s->pixel(x, y)));
      }
  }
  d->painted(r);
}

}  // namespace
}  // namespace qoplat::gdi

using namespace qoplat::gdi;
using qoplat::Region;

extern "C" {

BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.position;
  // Kept in the caller's coordinates and converted only when a line is drawn, so a mapping changed
  // in between applies to the start point too.
  d->st.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* out) {
  DcObj* d = dcOf(dc);
  if (!d || !out) return FALSE;
  *out = d->st.position;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  if (isPrinter(d)) printLines(d, {d->toSurface(d->st.position.x, d->st.position.y), d->toSurface(x, y)}, false);
  DrawScope scope(d);
  // The end pixel is left out here and drawn as the start of the next LineTo, so joined lines do
  // not plot it twice.
  if (scope.ok()) drawLine(d, d->toSurface(d->st.position.x, d->st.position.y), d->toSurface(x, y), penPaint(d), d->st.rop2);
  // Moved even when nothing could be drawn, so that later lines start from the right place.
  d->st.position = POINT{x, y};
  return TRUE;
}

// Neither uses nor moves the current position. Each segment leaves out its end, which the next one
// draws; the very last point stays undrawn.
BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  return drawOn(dc, [&](DcObj* d) {
    PenPaint pen = penPaint(d);
    for (int i = 0; i + 1 < count; ++i)
      drawLine(d, d->toSurface(points[i].x, points[i].y), d->toSurface(points[i + 1].x, points[i + 1].y), pen, d->st.rop2);
  }, [&](DcObj* d) { printLines(d, surfacePoints(d, points, count), false); });
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  return drawOn(dc, [&](DcObj* d) {
    std::vector<POINT> pts = surfacePoints(d, points, count);
    // Filled before the outline, since the spans leave out the bottom row and right border, which
    // the pen then covers. Two points fill nothing and give only a line there and back.
    fillSpans(d, polygonSpans(pts, d->st.polyFillMode == WINDING), BrushPaint(d, d->st.brush), d->st.rop2);
    PenPaint pen = penPaint(d);
    for (size_t i = 0; i < pts.size(); ++i) drawLine(d, pts[i], pts[(i + 1) % pts.size()], pen, d->st.rop2);
  }, [&](DcObj* d) { printPolygon(d, surfacePoints(d, points, count)); });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return drawOn(dc, [&](DcObj* d) { drawRounded(d, d->toSurfaceRect(left, top, right, bottom), 0, 0); },
                [&](DcObj* d) { printRounded(d, d->toSurfaceRect(left, top, right, bottom), 0, 0); });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return drawOn(dc, [&](DcObj* d) {
    RECT r = d->toSurfaceRect(left, top, right, bottom);
    // Radii run between the centres of the first and last pixels, hence the 1 taken off: a width
    // of 11 gives 5.0.
    drawRounded(d, r, (r.right - r.left - 1) / 2.0, (r.bottom - r.top - 1) / 2.0);
  }, [&](DcObj* d) {
    RECT r = d->toSurfaceRect(left, top, right, bottom);
    // Printed as a vector shape, the radii span the full box: a width of 11 gives 5.5.
    printRounded(d, r, (r.right - r.left) / 2.0, (r.bottom - r.top) / 2.0);
  });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  // The width and height describe the whole corner ellipse, so they are halved, then capped where
  // opposite corners meet: a width of 40 at scale 1 on a box 21 wide gives 10, not 20. Subtracting
  // the converted zero point removes the origin from the height, and abs allows for an upward y
  // axis.
  auto radii = [&](DcObj* d, const RECT& r, double* rx, double* ry) {
    *rx = std::min(d->scaleX(width) / 2.0, (r.right - r.left - 1) / 2.0);
    *ry = std::min(std::abs(d->toDevice(0, height).y - d->toDevice(0, 0).y) / 2.0, (r.bottom - r.top - 1) / 2.0);
  };
  auto shape = [&](DcObj* d, auto draw) {
    RECT r = d->toSurfaceRect(left, top, right, bottom);
    double rx, ry;
    radii(d, r, &rx, &ry);
    draw(d, r, rx, ry);
  };
  return drawOn(dc, [&](DcObj* d) { shape(d, drawRounded); }, [&](DcObj* d) { shape(d, printRounded); });
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DcObj* d = dcOf(dc);
  if (!d) return CLR_INVALID;
  DrawScope scope(d);
  if (!scope.ok()) return CLR_INVALID;
  POINT p = d->toSurface(x, y);
  uint32_t c = d->pixelOf(color);
  // Must come before the surface is touched; a clipped pixel is reported as CLR_INVALID, which
  // SetPixelV turns into FALSE.
  if (!d->clip.contains(p.x, p.y)) return CLR_INVALID;
  d->surface->setPixel(p.x, p.y, c);
  d->painted(RECT{p.x, p.y, p.x + 1, p.y + 1});
  // Answers the colour as converted for this surface, which may differ from the one asked for.
  return qoplat::colorrefFromRgb(c);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC dc, int x, int y) {
  DcObj* d = dcOf(dc);
  if (!d) return CLR_INVALID;
  DrawScope scope(d);
  if (!scope.ok()) return CLR_INVALID;
  POINT p = d->toSurface(x, y);
  if (!d->clip.contains(p.x, p.y)) return CLR_INVALID;
  return qoplat::colorrefFromRgb(d->surface->pixel(p.x, p.y));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return fillOrFrame(dc, rect, brush, false);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return fillOrFrame(dc, rect, brush, true);
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return FALSE;
  return drawOn(dc, [&](DcObj* d) {
    // R2_NOT looks only at the destination, so the colour 0 has no effect. A second call restores
    // the pixels.
    fillSurfaceRect(d, d->toSurfaceRect(rect->left, rect->top, rect->right, rect->bottom), BrushPaint::solidColor(0),
                    R2_NOT);
  });
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  DcObj* d = dcOf(dc);
  if (!d || !rect) return FALSE;
  DrawScope scope(d);
  if (!scope.ok()) return TRUE;
  RECT r = d->toSurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  if (qoplat::rectEmpty(r)) return TRUE;
  ClipTest clip(d->clip);
  // Every other pixel of the frame is inverted; drawing it twice removes it.
  auto dot = [&](int x, int y) {
    // The chequer is counted from the DC's origin, not the rectangle's corner, so the same pixels
    // are picked again when the origin has moved along with the content.
    if (((x - d->origin.x) + (y - d->origin.y)) % 2 == 0) plot(d, clip, x, y, 0, R2_NOT);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a frame one row high, top and bottom are the same row; inverting it twice would leave
    // nothing visible. The test in the side loop does the same for one column.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // The corners were done with the horizontal sides, and a second inversion would erase them.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  d->painted(r);
  return TRUE;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  DcObj* d = dcOf(dc);
  if (!d || !rect) return FALSE;
  DrawScope scope(d);
  RECT r = *rect;
  if (!scope.ok()) return TRUE;
  struct Ring {
    UINT raised, sunken;
    int raisedTL, raisedBR, sunkenTL, sunkenBR;
  };
  // Outer ring first, then the inner one drawn inside it. Each gives the top-left and bottom-right
  // colours for its raised and sunken look; when both bits are set, raised wins.
  const Ring rings[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT},
                         {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
  RECT s = d->toSurfaceRect(r.left, r.top, r.right, r.bottom);
  int drawn = 0;
  for (int i = 0; i < 2; ++i) {
    const Ring& ring = rings[i];
    bool raised = edge & ring.raised, sunken = edge & ring.sunken;
    if (!raised && !sunken) continue;
    int tl = raised ? ring.raisedTL : ring.sunkenTL, br = raised ? ring.raisedBR : ring.sunkenBR;
    uint32_t ctl, cbr;
    if (flags & BF_MONO) {
      ctl = cbr = sysPixel(d, i == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
      ctl = cbr = sysPixel(d, i == 0 ? COLOR_3DSHADOW : COLOR_3DFACE);
    } else {
      ctl = sysPixel(d, tl);
      cbr = sysPixel(d, br);
    }
    if (flags & BF_TOP) hline(d, s.left, s.right, s.top, ctl);
    if (flags & BF_LEFT) vline(d, s.left, s.top, s.bottom, ctl);
    // Drawn after the top and left, so the bottom-right colour takes the two corners they share.
    if (flags & BF_BOTTOM) hline(d, s.left, s.right, s.bottom - 1, cbr);
    if (flags & BF_RIGHT) vline(d, s.right - 1, s.top, s.bottom, cbr);
    // Only sides that were drawn move inwards, so the next ring and the middle still reach the
    // edge on the others.
    if (flags & BF_LEFT) s.left++;
    if (flags & BF_TOP) s.top++;
    if (flags & BF_RIGHT) s.right--;
    if (flags & BF_BOTTOM) s.bottom--;
    ++drawn;
  }
  if ((flags & BF_MIDDLE) && !qoplat::rectEmpty(s))
    fillSurfaceRect(d, s, BrushPaint::solidColor(sysPixel(d, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE)), R2_COPYPEN);
  // The caller's rectangle shrinks by one per ring drawn: EDGE_RAISED with BF_RECT turns 0, 0,
  // 100, 50 into 2, 2, 98, 48.
  if (flags & BF_ADJUST) {
    if (flags & BF_LEFT) rect->left += drawn;
    if (flags & BF_TOP) rect->top += drawn;
    if (flags & BF_RIGHT) rect->right -= drawn;
    if (flags & BF_BOTTOM) rect->bottom -= drawn;
  }
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DcObj* d = dcOf(dc);
  if (!d) return FALSE;
  // There is no source bitmap here, so an operation that needs one cannot be carried out.
  if (ropUsesSource(rop)) return FALSE;
  if (isPrinter(d)) {
    printTransfer(d, d->toSurfaceRect(x, y, x + width, y + height), nullptr, RECT{}, rop, nullptr);
    return TRUE;
  }
  DrawScope scope(d);
  if (!scope.ok()) return TRUE;
  patBltSurface(d, d->toSurfaceRect(x, y, x + width, y + height), rop);
  return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  DcObj* d = dcOf(dc);
  Region* r = regionOf(region);
  brush = brushArgument(brush);
  if (!d || !r || !brushOf(brush)) return FALSE;
  if (isPrinter(d)) {
    for (int i = 0; i < r->count(); ++i) {
      RECT rr = r->rect(i);
      printFill(d, d->toSurfaceRect(rr.left, rr.top, rr.right, rr.bottom), brush);
    }
    return TRUE;
  }
  DrawScope scope(d);
  if (!scope.ok()) return TRUE;
  BrushPaint paint(d, brush);
  for (int i = 0; i < r->count(); ++i) {
    RECT rr = r->rect(i);
    fillSurfaceRect(d, d->toSurfaceRect(rr.left, rr.top, rr.right, rr.bottom), paint, R2_COPYPEN);
  }
  return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN region) {
  DcObj* d = dcOf(dc);
  // A bad region is turned away by FillRgn; only the DC needs checking here, to read its selected
  // brush.
  return d && FillRgn(dc, region, d->st.brush);
}

BOOL InvertRgn(HDC dc, HRGN region) {
  Region* r = regionOf(region);
  if (!r) return FALSE;
  for (int i = 0; i < r->count(); ++i) {
    RECT rr = r->rect(i);
    InvertRect(dc, &rr);
  }
  return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  Region* r = regionOf(region);
  if (!r) return FALSE;
  // Keeps the points whose neighbours at the given distance left, right, above and below are also
  // in the region; the rest is the frame. For a box 100 by 50 with width 2 and height 3, the inner
  // part is x 2 to 98 and y 3 to 47.
  Region inner(*r);
  for (int dx : {-width, width}) {
    Region shifted(*r);
    shifted.offset(dx, 0);
    inner.intersect(shifted);
  }
  for (int dy : {-height, height}) {
    Region shifted(*r);
    shifted.offset(0, dy);
    inner.intersect(shifted);
  }
  Region frame(*r);
  frame.subtract(inner);
  // FillRgn takes a handle, so the frame is put into a temporary region object, which is deleted
  // again before returning.
  HRGN tmp = CreateRectRgn(0, 0, 0, 0);
  *regionOf(tmp) = frame;
  BOOL ok = FillRgn(dc, tmp, brush);
  DeleteObject(tmp);
  return ok;
}
}

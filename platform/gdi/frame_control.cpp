// The classic pieces of DrawFrameControl. Marks are built as spans of
// pixels around the middle of the rectangle so they stay crisp at any size;
// a disabled mark is embossed (highlight one pixel down and right, shadow on
// top), as the classic look greys out what cannot be used.
#include "platform/gdi/frame_control.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/system_colors.h"
#include "platform/system/last_error.h"

namespace {

struct Span {
  int x, y, width;
};
using MarkSpans = std::vector<Span>;

int widthOf(const RECT& r) { return r.right - r.left; }
int heightOf(const RECT& r) { return r.bottom - r.top; }

void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

void paintGlyph(HDC dc, const MarkSpans& g, int dx, int dy, HBRUSH brush) {
  for (const Span& s : g) {
    RECT r{s.x + dx, s.y + dy, s.x + dx + s.width, s.y + dy + 1};
    FillRect(dc, &r, brush);
  }
}

// A mark in its colour, or embossed when the piece is inactive.
void paintMark(HDC dc, const MarkSpans& g, UINT state, int color, int offset = 0) {
  if (state & DFCS_INACTIVE) {
    paintGlyph(dc, g, offset + 1, offset + 1, GetSysColorBrush(COLOR_3DHILIGHT));
    paintGlyph(dc, g, offset, offset, GetSysColorBrush(COLOR_3DSHADOW));
  } else {
    paintGlyph(dc, g, offset, offset, GetSysColorBrush(color));
  }
}

// A triangle pointing `direction` (0 up, 1 down, 2 left, 3 right) centred
// at (cx, cy), `rows` deep.
MarkSpans arrow(int cx, int cy, int rows, int direction) {
  MarkSpans g;
  int start = -rows / 2;
  for (int i = 0; i < rows; ++i) {
    int along = start + i;
    switch (direction) {
      case 0: g.push_back(Span{cx - i, cy + along, 2 * i + 1}); break;
      case 1: g.push_back(Span{cx - i, cy - along, 2 * i + 1}); break;
      case 2:
        for (int k = -i; k <= i; ++k) g.push_back(Span{cx + along, cy + k, 1});
        break;
      default:
        for (int k = -i; k <= i; ++k) g.push_back(Span{cx - along, cy + k, 1});
        break;
    }
  }
  return g;
}

// The tick: down for three columns, then up for four, three pixels thick,
// drawn in blocks of `scale` pixels; 7 x 7 blocks around (cx, cy).
MarkSpans tick(int cx, int cy, int scale) {
  static const int tops[7] = {2, 3, 4, 3, 2, 1, 0};
  MarkSpans g;
  int left = cx - (7 * scale) / 2, top = cy - (7 * scale) / 2;
  for (int col = 0; col < 7; ++col)
    for (int row = 0; row < 3 * scale; ++row)
      g.push_back(Span{left + col * scale, top + tops[col] * scale + row, scale});
  return g;
}

// The pixels whose centres lie within `radius` of (cx, cy).
MarkSpans disc(double cx, double cy, double radius) {
  MarkSpans g;
  int top = static_cast<int>(std::floor(cy - radius)), bottom = static_cast<int>(std::ceil(cy + radius));
  int left = static_cast<int>(std::floor(cx - radius)), right = static_cast<int>(std::ceil(cx + radius));
  for (int y = top; y <= bottom; ++y) {
    int runStart = 0, run = 0;
    for (int x = left; x <= right; ++x) {
      if (std::hypot(x - cx, y - cy) > radius) continue;
      if (!run) runStart = x;
      ++run;
    }
    if (run) g.push_back(Span{runStart, y, run});
  }
  return g;
}

// The face of a button: raised, or pushed in; ADJUSTRECT leaves the inside.
void pushFace(HDC dc, RECT* rect, UINT state) {
  RECT r = *rect;
  UINT flags = BF_RECT | BF_ADJUST | ((state & DFCS_MONO) ? BF_MONO : 0) | ((state & DFCS_FLAT) ? BF_FLAT : 0);
  if (state & (DFCS_PUSHED | DFCS_CHECKED)) DrawEdge(dc, &r, EDGE_SUNKEN, flags);
  else DrawEdge(dc, &r, EDGE_RAISED, flags | BF_SOFT);
  if (!(state & DFCS_TRANSPARENT)) {
    if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
      // A button held down by its state shows a face dithered with white.
      static const WORD bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
      HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
      HBRUSH dither = CreatePatternBrush(pattern);
      COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_3DFACE));
      FillRect(dc, &r, dither);
      SetTextColor(dc, oldText);
      SetBkColor(dc, oldBack);
      DeleteObject(dither);
      DeleteObject(pattern);
    } else {
      fill(dc, r, COLOR_3DFACE);
    }
  }
  if (state & DFCS_ADJUSTRECT) *rect = r;
}

RECT centredSquare(const RECT& r) {
  int side = std::min(widthOf(r), heightOf(r));
  int left = r.left + (widthOf(r) - side) / 2, top = r.top + (heightOf(r) - side) / 2;
  return RECT{left, top, left + side, top + side};
}

void checkBox(HDC dc, const RECT& area, UINT state) {
  RECT r = centredSquare(area);
  UINT flags = BF_RECT | BF_ADJUST | ((state & DFCS_MONO) ? BF_MONO : 0) | ((state & DFCS_FLAT) ? BF_FLAT : 0);
  DrawEdge(dc, &r, EDGE_SUNKEN, flags);
  bool faded = (state & (DFCS_PUSHED | DFCS_INACTIVE)) || ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED));
  fill(dc, r, faded ? COLOR_3DFACE : COLOR_WINDOW);
  if (!(state & DFCS_CHECKED)) return;
  int scale = std::max(1, widthOf(r) / 9);
  MarkSpans g = tick(r.left + widthOf(r) / 2, r.top + heightOf(r) / 2, scale);
  bool grey = (state & (DFCS_INACTIVE | DFCS_BUTTON3STATE));
  paintGlyph(dc, g, 0, 0, GetSysColorBrush(grey ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
}

// A round button: two rings (shadow and dark shadow on the upper left,
// highlight and light on the lower right), the well and the dot.
void radio(HDC dc, const RECT& area, UINT state, bool maskOnly) {
  RECT sq = centredSquare(area);
  int side = widthOf(sq);
  if (side <= 0) return;
  double c = (side - 1) / 2.0, outer = side / 2.0;
  bool faded = state & (DFCS_PUSHED | DFCS_INACTIVE);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double d = std::hypot(x - c, y - c);
      if (d > outer) {
        if (maskOnly) SetPixelV(dc, sq.left + x, sq.top + y, RGB(255, 255, 255));
        continue;
      }
      int color;
      bool upperLeft = x + y < side - 1 || (x + y == side - 1 && x < y);
      if (maskOnly) {
        SetPixelV(dc, sq.left + x, sq.top + y, RGB(0, 0, 0));
        continue;
      }
      if (d > outer - 1) color = upperLeft ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
      else if (d > outer - 2) color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
      else color = faded ? COLOR_3DFACE : COLOR_WINDOW;
      SetPixelV(dc, sq.left + x, sq.top + y, GetSysColor(color));
    }
  }
  if (maskOnly || !(state & DFCS_CHECKED)) return;
  MarkSpans g = disc(sq.left + c, sq.top + c, std::max(1.0, side / 6.0));
  paintGlyph(dc, g, 0, 0, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
}

BOOL button(HDC dc, RECT* rect, UINT state) {
  if (state & DFCS_BUTTONPUSH) {
    pushFace(dc, rect, state);
    return TRUE;
  }
  if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
    radio(dc, *rect, state, false);
    return TRUE;
  }
  if (state & DFCS_BUTTONRADIOMASK) {
    radio(dc, *rect, state, true);
    return TRUE;
  }
  checkBox(dc, *rect, state);
  return TRUE;
}

// The grip's ridges run from the corner outwards: two shadow lines, a
// highlight line and a gap, three times.
void sizeGrip(HDC dc, const RECT& rect, UINT state) {
  if (!(state & DFCS_TRANSPARENT)) fill(dc, rect, COLOR_3DFACE);
  int side = std::min({widthOf(rect), heightOf(rect), 13});
  bool right = !(state & DFCS_SCROLLSIZEGRIPRIGHT);
  for (int d = 1; d < side; ++d) {
    int m = d % 4;
    if (m == 0) continue;
    int color = m == 3 ? COLOR_3DHILIGHT : COLOR_3DSHADOW;
    COLORREF rgb = GetSysColor(color);
    for (int k = 0; k < d; ++k) {
      int x = right ? rect.right - d + k : rect.left + d - 1 - k;
      int y = rect.bottom - 1 - k;
      SetPixelV(dc, x, y, rgb);
    }
  }
}

int arrowRows(const RECT& r) { return std::max(2, std::min(widthOf(r), heightOf(r)) / 4); }

BOOL scroll(HDC dc, RECT* rect, UINT state) {
  UINT kind = state & 0xFF;
  if (kind & (DFCS_SCROLLSIZEGRIP | DFCS_SCROLLSIZEGRIPRIGHT)) {
    sizeGrip(dc, *rect, state);
    return TRUE;
  }
  int direction;
  switch (kind) {
    case DFCS_SCROLLUP: direction = 0; break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: direction = 1; break;
    case DFCS_SCROLLLEFT: direction = 2; break;
    case DFCS_SCROLLRIGHT: direction = 3; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  RECT r = *rect;
  bool pushed = state & DFCS_PUSHED;
  if (pushed && !(state & DFCS_FLAT)) {
    // A held arrow goes flat, its mark down and to the right.
    fill(dc, r, COLOR_3DFACE);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
  } else {
    pushFace(dc, &r, state & ~DFCS_ADJUSTRECT);
  }
  int off = pushed ? 1 : 0;
  paintMark(dc, arrow((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2, arrowRows(*rect), direction),
            state, COLOR_BTNTEXT, off);
  return TRUE;
}

MarkSpans captionGlyph(UINT kind, int cx, int cy) {
  MarkSpans g;
  auto line = [&](int x, int y, int w) { g.push_back(Span{x, y, w}); };
  switch (kind) {
    case DFCS_CAPTIONCLOSE:  // a cross two pixels thick
      for (int i = 0; i < 7; ++i) {
        line(cx - 4 + i, cy - 3 + i, 2);
        line(cx + 2 - i, cy - 3 + i, 2);
      }
      break;
    case DFCS_CAPTIONMIN:  // a bar at the bottom
      line(cx - 4, cy + 2, 6);
      line(cx - 4, cy + 3, 6);
      break;
    case DFCS_CAPTIONMAX:  // a window with a thick top
      line(cx - 4, cy - 4, 9);
      line(cx - 4, cy - 3, 9);
      line(cx - 4, cy + 4, 9);
      for (int y = cy - 2; y < cy + 4; ++y) {
        line(cx - 4, y, 1);
        line(cx + 4, y, 1);
      }
      break;
    case DFCS_CAPTIONRESTORE:  // two windows, one behind the other
      for (int w = 0; w < 2; ++w) {
        int x = cx - 4 + 3 * (1 - w), y = cy - 4 + 3 * w;
        line(x, y, 6);
        line(x, y + 1, 6);
        line(x, y + 5, 6);
        for (int k = 2; k < 5; ++k) {
          line(x, y + k, 1);
          line(x + 5, y + k, 1);
        }
      }
      break;
    default: {  // a question mark
      static const char* rows[] = {" xxx ", "x   x", "    x", "   x ", "  x  ", "  x  ", "     ", "  x  "};
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
          if (rows[y][x] == 'x') line(cx - 2 + x, cy - 4 + y, 1);
    }
  }
  return g;
}

BOOL caption(HDC dc, RECT* rect, UINT state) {
  UINT kind = state & 0xFF;
  if (kind > DFCS_CAPTIONHELP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT r = *rect;
  pushFace(dc, &r, state & ~DFCS_ADJUSTRECT);
  int off = (state & DFCS_PUSHED) ? 1 : 0;
  paintMark(dc, captionGlyph(kind, (rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2), state,
            COLOR_BTNTEXT, off);
  return TRUE;
}

// Menu marks are masks: black on white, for the caller to blend.
BOOL menu(HDC dc, RECT* rect, UINT state) {
  UINT kind = state & 0xFF;
  int cx = (rect->left + rect->right) / 2, cy = (rect->top + rect->bottom) / 2;
  MarkSpans g;
  switch (kind) {
    case DFCS_MENUARROW: g = arrow(cx, cy, arrowRows(*rect), 3); break;
    case DFCS_MENUARROWRIGHT: g = arrow(cx, cy, arrowRows(*rect), 2); break;
    case DFCS_MENUCHECK: g = tick(cx, cy, std::max(1, std::min(widthOf(*rect), heightOf(*rect)) / 13)); break;
    case DFCS_MENUBULLET:
      g = disc((rect->left + rect->right - 1) / 2.0, (rect->top + rect->bottom - 1) / 2.0,
               std::max(1.0, std::min(widthOf(*rect), heightOf(*rect)) / 6.0));
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  paintGlyph(dc, g, 0, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return TRUE;
}

}  // namespace

extern "C" {

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  if (!rect || GetObjectType(dc) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (type) {
    case DFC_BUTTON: return button(dc, rect, state);
    case DFC_SCROLL: return scroll(dc, rect, state);
    case DFC_CAPTION: return caption(dc, rect, state);
    case DFC_MENU:
    case DFC_POPUPMENU: return menu(dc, rect, state);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
}

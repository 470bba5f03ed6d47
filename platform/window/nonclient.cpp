// The non-client area: hit testing and painting of frame, caption, menu bar
// and scroll bars in the classic look.
#include "platform/window/nonclient.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/menus.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"

namespace qoplat::win {
namespace {

struct CaptionButtons {
  RECT close{}, max{}, min{}, sysMenu{};
};

CaptionButtons captionButtons(Window* w, const RECT& caption) {
  CaptionButtons b;
  if (rectEmpty(caption) || !(w->style & WS_SYSMENU)) return b;
  int h = caption.bottom - caption.top;
  int bw = h - 2, bh = h - 4;
  b.close = RECT{caption.right - 2 - bw, caption.top + 2, caption.right - 2, caption.top + 2 + bh};
  if (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
    b.max = RECT{b.close.left - 2 - bw, b.close.top, b.close.left - 2, b.close.bottom};
    b.min = RECT{b.max.left - bw, b.close.top, b.max.left, b.close.bottom};
  }
  if (!(w->exStyle & WS_EX_TOOLWINDOW) && !(w->exStyle & WS_EX_DLGMODALFRAME))
    b.sysMenu = RECT{caption.left + 1, caption.top + 1, caption.left + 1 + h - 2, caption.bottom - 1};
  return b;
}

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void fillColor(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

void drawButton(HDC dc, RECT r, int glyph, bool pushed = false) {
  fillColor(dc, r, COLOR_BTNFACE);
  if (pushed) FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));  // flat, its glyph down and right
  else DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  int cx = (r.left + r.right) / 2 + (pushed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pushed ? 1 : 0);
  switch (glyph) {
    case 0:  // close: a cross
      for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, cx - 4 + d, cy - 3, nullptr);
        LineTo(dc, cx + 3 + d, cy + 4);
        MoveToEx(dc, cx + 2 + d, cy - 3, nullptr);
        LineTo(dc, cx - 5 + d, cy + 4);
      }
      break;
    case 1:  // maximise: a box with a thick top
      for (int t = 0; t < 2; ++t) {
        MoveToEx(dc, cx - 4, cy - 4 + t, nullptr);
        LineTo(dc, cx + 5, cy - 4 + t);
      }
      MoveToEx(dc, cx - 4, cy - 4, nullptr);
      LineTo(dc, cx - 4, cy + 4);
      LineTo(dc, cx + 4, cy + 4);
      LineTo(dc, cx + 4, cy - 4);
      break;
    case 2:  // minimise: a bar at the bottom
      for (int t = 0; t < 2; ++t) {
        MoveToEx(dc, cx - 4, cy + 2 + t, nullptr);
        LineTo(dc, cx + 2, cy + 2 + t);
      }
      break;
    case 3:  // arrow up
    case 4:  // arrow down
    case 5:  // arrow left
    case 6:  // arrow right
      for (int i = 0; i < 4; ++i) {
        int len = i;
        if (glyph == 3) { MoveToEx(dc, cx - len, cy - 2 + i, nullptr); LineTo(dc, cx + len + 1, cy - 2 + i); }
        if (glyph == 4) { MoveToEx(dc, cx - len, cy + 1 - i, nullptr); LineTo(dc, cx + len + 1, cy + 1 - i); }
        if (glyph == 5) { MoveToEx(dc, cx - 2 + i, cy - len, nullptr); LineTo(dc, cx - 2 + i, cy + len + 1); }
        if (glyph == 6) { MoveToEx(dc, cx + 1 - i, cy - len, nullptr); LineTo(dc, cx + 1 - i, cy + len + 1); }
      }
      break;
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void drawScrollBar(HDC dc, const ScrollBarState& s, const RECT& r, bool vertical) {
  if (rectEmpty(r)) return;
  BarParts p = barParts(s, r, vertical);
  fillColor(dc, p.track, COLOR_SCROLLBAR);
  // The part of the track being paged through shows dark while held.
  if (!rectEmpty(p.thumb) && (s.pressed == SB_PAGEUP || s.pressed == SB_PAGEDOWN)) {
    RECT paged = p.track;
    if (s.pressed == SB_PAGEUP) (vertical ? paged.bottom : paged.right) = vertical ? p.thumb.top : p.thumb.left;
    else (vertical ? paged.top : paged.left) = vertical ? p.thumb.bottom : p.thumb.right;
    fillColor(dc, paged, COLOR_3DDKSHADOW);
  }
  drawButton(dc, p.first, vertical ? 3 : 5, s.pressed == SB_LINEUP);
  drawButton(dc, p.last, vertical ? 4 : 6, s.pressed == SB_LINEDOWN);
  if (!rectEmpty(p.thumb)) {
    fillColor(dc, p.thumb, COLOR_BTNFACE);
    RECT t = p.thumb;
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
  }
}

}  // namespace

BarParts barParts(const ScrollBarState& s, const RECT& r, bool vertical) {
  BarParts p;
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  int arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), len / 2);
  if (vertical) {
    p.first = RECT{r.left, r.top, r.right, r.top + arrow};
    p.last = RECT{r.left, r.bottom - arrow, r.right, r.bottom};
    p.track = RECT{r.left, r.top + arrow, r.right, r.bottom - arrow};
  } else {
    p.first = RECT{r.left, r.top, r.left + arrow, r.bottom};
    p.last = RECT{r.right - arrow, r.top, r.right, r.bottom};
    p.track = RECT{r.left + arrow, r.top, r.right - arrow, r.bottom};
  }
  int trackLen = len - 2 * arrow;
  long range = static_cast<long>(s.max) - s.min + 1;
  if (s.disabled || range <= 1 || trackLen < 8) return p;
  int thumb = s.page ? static_cast<int>(std::max<long>(trackLen * static_cast<long>(s.page) / range, 8)) : arrow;
  thumb = std::min(thumb, trackLen);
  long span = static_cast<long>(s.max) - s.min - std::max<long>(static_cast<long>(s.page) - 1, 0);
  int pos = s.tracking ? s.trackPos : s.pos;
  int offset = span > 0 ? MulDiv(trackLen - thumb, pos - s.min, static_cast<int>(span)) : 0;
  offset = std::clamp(offset, 0, trackLen - thumb);
  if (vertical)
    p.thumb = RECT{r.left, p.track.top + offset, r.right, p.track.top + offset + thumb};
  else
    p.thumb = RECT{p.track.left + offset, r.top, p.track.left + offset + thumb, r.bottom};
  return p;
}

int thumbValue(const ScrollBarState& s, const BarParts& p, bool vertical, int offset) {
  int trackLen = vertical ? p.track.bottom - p.track.top : p.track.right - p.track.left;
  int thumb = vertical ? p.thumb.bottom - p.thumb.top : p.thumb.right - p.thumb.left;
  long span = static_cast<long>(s.max) - s.min - std::max<long>(static_cast<long>(s.page) - 1, 0);
  if (trackLen - thumb <= 0 || span <= 0) return s.min;
  offset = std::clamp(offset, 0, trackLen - thumb);
  return s.min + MulDiv(offset, static_cast<int>(span), trackLen - thumb);
}

RECT scrollBarRect(Window* w, bool vertical) {
  NcLayout l = ncLayout(w);
  return vertical ? l.vscroll : l.hscroll;
}

ScrollBarState& scrollBarState(Window* w, bool vertical) { return vertical ? w->vbar : w->hbar; }

void paintScrollBar(Window* w, bool vertical) {
  RECT r = scrollBarRect(w, vertical);
  if (rectEmpty(r)) return;
  HDC dc = GetWindowDC(w->self);
  if (!dc) return;
  drawScrollBar(dc, scrollBarState(w, vertical), r, vertical);
  ReleaseDC(w->self, dc);
}

LRESULT ncHitTest(Window* w, POINT screen) {
  POINT o = windowOriginOnScreen(w);
  POINT p{screen.x - o.x, screen.y - o.y};
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return HTNOWHERE;
  if (inside(w->client, p)) return HTCLIENT;
  NcLayout l = ncLayout(w);
  if (l.frame > 0 && (p.x < l.frame || p.y < l.frame || p.x >= width - l.frame || p.y >= height - l.frame)) {
    if (!l.thickFrame) return HTBORDER;
    int corner = GetSystemMetrics(SM_CYCAPTION) + l.frame;
    bool left = p.x < corner, right = p.x >= width - corner, top = p.y < corner, bottom = p.y >= height - corner;
    if (p.y < l.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= height - l.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < l.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (inside(l.caption, p)) {
    CaptionButtons b = captionButtons(w, l.caption);
    if (inside(b.close, p)) return HTCLOSE;
    if (inside(b.max, p)) return HTMAXBUTTON;
    if (inside(b.min, p)) return HTMINBUTTON;
    if (inside(b.sysMenu, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (inside(l.menuBar, p)) return HTMENU;
  if (inside(l.vscroll, p)) return HTVSCROLL;
  if (inside(l.hscroll, p)) return HTHSCROLL;
  return HTBORDER;
}

void ncPaint(Window* w) {
  HWND hwnd = w->self;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  NcLayout l = ncLayout(w);
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  RECT r{0, 0, width, height};
  bool edged = (w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & (WS_THICKFRAME | WS_DLGFRAME));
  if (edged) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    int rest = l.frame - 2;
    for (int i = 0; i < rest; ++i) {
      FrameRect(dc, &r, GetSysColorBrush((w->style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_BTNFACE));
      InflateRect(&r, -1, -1);
    }
  } else if ((w->exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  } else if (l.frame > 0) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  if (!rectEmpty(l.caption)) {
    bool active = state().active == topLevelOf(w)->self;
    fillColor(dc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT line{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1};
    fillColor(dc, line, COLOR_BTNFACE);
    CaptionButtons b = captionButtons(w, l.caption);
    if (!rectEmpty(b.close)) drawButton(dc, b.close, 0);
    if (!rectEmpty(b.max)) drawButton(dc, b.max, 1);
    if (!rectEmpty(b.min)) drawButton(dc, b.min, 2);
    RECT text = l.caption;
    text.left += rectEmpty(b.sysMenu) ? 2 : b.sysMenu.right + 2;
    text.right = (!rectEmpty(b.min) ? b.min.left : !rectEmpty(b.close) ? b.close.left : text.right) - 2;
    HGDIOBJ oldFont = SelectObject(dc, qoplat::gdi::captionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, w->text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
  }
  if (!rectEmpty(l.menuBar)) drawMenuBar(hwnd, dc, HMENU(static_cast<uint32_t>(w->id)), l.menuBar);
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    RECT e = l.client;
    if (!rectEmpty(l.vscroll)) e.right = l.vscroll.right;
    if (!rectEmpty(l.hscroll)) e.bottom = l.hscroll.bottom;
    InflateRect(&e, 2, 2);
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
  drawScrollBar(dc, w->vbar, l.vscroll, true);
  drawScrollBar(dc, w->hbar, l.hscroll, false);
  if (!rectEmpty(l.vscroll) && !rectEmpty(l.hscroll))
    fillColor(dc, RECT{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom}, COLOR_BTNFACE);
  ReleaseDC(hwnd, dc);
}

void sendFramePaint(Window* w) {
  w->frameNeeded = false;
  NcLayout l = ncLayout(w);
  RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (l.client.left == 0 && l.client.top == 0 && l.client.right == whole.right && l.client.bottom == whole.bottom)
    return;  // no non-client area to paint
  SendMessageA(w->self, WM_NCPAINT, 1, 0);
}

// Which part of a scroll bar a point is on, as the SB_ code a click sends.
int scrollBarPart(Window* w, bool vertical, POINT screen) {
  if (scrollBarState(w, vertical).disabled) return -1;  // a disabled bar takes no clicks
  NcLayout l = ncLayout(w);
  POINT o = windowOriginOnScreen(w);
  POINT p{screen.x - o.x, screen.y - o.y};
  BarParts parts = barParts(vertical ? w->vbar : w->hbar, vertical ? l.vscroll : l.hscroll, vertical);
  if (inside(parts.first, p)) return SB_LINEUP;
  if (inside(parts.last, p)) return SB_LINEDOWN;
  if (inside(parts.thumb, p)) return SB_THUMBPOSITION;
  if (rectEmpty(parts.thumb)) return -1;
  bool before = vertical ? p.y < parts.thumb.top : p.x < parts.thumb.left;
  return before ? SB_PAGEUP : SB_PAGEDOWN;
}

}  // namespace qoplat::win

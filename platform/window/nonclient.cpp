// The non-client area: hit testing and painting of frame, caption, menu bar
// and scroll bars in the classic look.
// Exercised by tests/platform/window_lifecycle_test.cpp.
// Exercised by tests/platform/frame_control_test.cpp.
#include "platform/window/nonclient.h"

#include <algorithm>

#include "platform/gdi/frame_control.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/icons.h"
#include "platform/window/menus.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"

namespace qoplat::win {
namespace {

// In window coordinates. A button the window lacks keeps its zero rectangle, which PtInRect never
// hits and captionButton doesn't draw.
struct CaptionButtons {
  RECT close{}, max{}, min{}, sysMenu{};
};

// Painting and hit testing both take their rectangles from here, so a click lands on what was
// drawn. For a caption {3,3,197,21}, 18 high, close is {179,5,195,19}, max {161,5,177,19}, min
// {145,5,161,19} and sysMenu {4,4,20,20}.
CaptionButtons captionButtons(Window* w, const RECT& caption) {
  CaptionButtons b;
  if (rectEmpty(caption) || !(w->style & WS_SYSMENU)) return b;
  int h = caption.bottom - caption.top;
  int bw = h - 2, bh = h - 4;
  b.close = RECT{caption.right - 2 - bw, caption.top + 2, caption.right - 2, caption.top + 2 + bh};
  // Either style bit makes room for both buttons.
  if (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
    b.max = RECT{b.close.left - 2 - bw, b.close.top, b.close.left - 2, b.close.bottom};
    b.min = RECT{b.max.left - bw, b.close.top, b.max.left, b.close.bottom};
  }
  if (!(w->exStyle & WS_EX_TOOLWINDOW) && !(w->exStyle & WS_EX_DLGMODALFRAME))
    b.sysMenu = RECT{caption.left + 1, caption.top + 1, caption.left + 1 + h - 2, caption.bottom - 1};
  return b;
}


void fillColor(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

void captionButton(HDC dc, RECT r, UINT kind) {
  if (!rectEmpty(r)) DrawFrameControl(dc, &r, DFC_CAPTION, kind);
}

}  // namespace

RECT scrollBarRect(Window* w, bool vertical) {
  NcLayout l = ncLayout(w);
  return vertical ? l.vscroll : l.hscroll;
}

// A reference into the Window itself: changes made through it last, and it must not outlive the
// window.
ScrollBarState& scrollBarState(Window* w, bool vertical) { return vertical ? w->vbar : w->hbar; }

// Redraws one bar outside WM_NCPAINT, on its own window DC; without such a bar the rectangle is
// empty and nothing is drawn.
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
  // The right and bottom edges are exclusive: a window 200 wide owns x from 0 to 199.
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return HTNOWHERE;
  if (PtInRect(&w->client, p)) return HTCLIENT;
  NcLayout l = ncLayout(w);
  if (l.frame > 0 && (p.x < l.frame || p.y < l.frame || p.x >= width - l.frame || p.y >= height - l.frame)) {
    if (!l.thickFrame) return HTBORDER;
    // Corners reach along the edges by a caption's height plus the frame, making the diagonal
    // grips easier to catch than the thin frame alone. With a corner of 23 and a frame of 4,
    // (10,2) answers HTTOPLEFT and (100,2) HTTOP.
    int corner = GetSystemMetrics(SM_CYCAPTION) + l.frame;
    bool left = p.x < corner, right = p.x >= width - corner, top = p.y < corner, bottom = p.y >= height - corner;
    if (p.y < l.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= height - l.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < l.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (PtInRect(&l.caption, p)) {
    CaptionButtons b = captionButtons(w, l.caption);
    if (PtInRect(&b.close, p)) return HTCLOSE;
    if (PtInRect(&b.max, p)) return HTMAXBUTTON;
    if (PtInRect(&b.min, p)) return HTMINBUTTON;
    if (PtInRect(&b.sysMenu, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (PtInRect(&l.menuBar, p)) return HTMENU;
  if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
  // What is left belongs to no part, such as the square between two scroll bars.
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
    // The raised edge took two pixels and BF_ADJUST shrank r past them; one-pixel rings fill the
    // remainder, so a frame of 4 gets two.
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
    // Taken from the top-level window, so a child's caption follows the activation of the window
    // it lies in.
    bool active = topLevelOf(w)->frameActive;
    fillColor(dc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT line{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1};
    fillColor(dc, line, COLOR_BTNFACE);
    CaptionButtons b = captionButtons(w, l.caption);
    captionButton(dc, b.close, DFCS_CAPTIONCLOSE);
    // A maximised window offers to be restored: two windows, one behind the other.
    captionButton(dc, b.max, (w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
    captionButton(dc, b.min, DFCS_CAPTIONMIN);
    // The window's icon stands where its system menu opens.
    HICON icon = w->cls ? (w->cls->iconSmall ? w->cls->iconSmall : w->cls->icon) : HICON();
    // The class's small icon is preferred to its large one; a window without a class or a system
    // menu box shows none.
    if (icon && !rectEmpty(b.sysMenu)) {
      int side = std::min(b.sysMenu.right - b.sysMenu.left, b.sysMenu.bottom - b.sysMenu.top);
      DrawIconEx(dc, b.sysMenu.left, b.sysMenu.top + (b.sysMenu.bottom - b.sysMenu.top - side) / 2, icon, side, side, 0,
                 HBRUSH(), 0);
    }
    RECT text = l.caption;
    text.left += rectEmpty(b.sysMenu) ? 2 : b.sysMenu.right + 2;
    // The title stops two pixels short of the leftmost button present, or of the caption's end
    // when there is none.
    text.right = (!rectEmpty(b.min) ? b.min.left : !rectEmpty(b.close) ? b.close.left : text.right) - 2;
    // The old font goes back before the DC is released, so the caption font is not left selected
    // in it.
    HGDIOBJ oldFont = SelectObject(dc, qoplat::gdi::captionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, w->text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
  }
  // For a window with a menu bar, id holds the menu handle.
  if (!rectEmpty(l.menuBar)) drawMenuBar(hwnd, dc, HMENU(static_cast<uint32_t>(w->id)), l.menuBar);
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    // The sunken edge encloses the client area together with its scroll bars, and lies two pixels
    // outside them. With the client ending at 180 and a bar at 180 to 196, its right side is 198.
    RECT e = l.client;
    if (!rectEmpty(l.vscroll)) e.right = l.vscroll.right;
    if (!rectEmpty(l.hscroll)) e.bottom = l.hscroll.bottom;
    InflateRect(&e, 2, 2);
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
  drawScrollBar(dc, w->vbar, l.vscroll, true);
  drawScrollBar(dc, w->hbar, l.hscroll, false);
  // Where both bars meet, the corner square belongs to neither and would otherwise stay unpainted.
  if (!rectEmpty(l.vscroll) && !rectEmpty(l.hscroll))
    fillColor(dc, RECT{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom}, COLOR_BTNFACE);
  ReleaseDC(hwnd, dc);
}

void sendFramePaint(Window* w) {
  // Cleared before sending, so a request raised while WM_NCPAINT is handled survives.
  w->frameNeeded = false;
  NcLayout l = ncLayout(w);
  RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (l.client.left == 0 && l.client.top == 0 && l.client.right == whole.right && l.client.bottom == whole.bottom)
    return;  // no non-client area to paint
  // Sent through the window procedure, so a program can paint its own frame; a wParam of 1 stands
  // for the whole frame instead of a region. The handler may destroy the window, so w is not
  // touched afterwards.
  SendMessageA(w->self, WM_NCPAINT, 1, 0);
}

}  // namespace qoplat::win

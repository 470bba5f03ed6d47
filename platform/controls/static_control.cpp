// The static control: text in the parent's static colours, filled and
// framed rectangles, etched lines, bitmaps and icons. It takes no focus; a
// mnemonic in its text belongs to the control after it (the dialog manager
// reads DLGC_STATIC and the text). With SS_NOTIFY it reports clicks.
// Exercised by tests/platform/static_test.cpp.
#include "platform/controls/static.h"

#include <string>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/system_classes.h"

namespace qoplat::controls {
namespace {

struct StaticState {
  HFONT font;
  ControlImages images;
};

UINT typeOf(DWORD style) { return style & SS_TYPEMASK; }

bool isTextType(UINT type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// DrawText flags for the text kinds.
UINT textFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (typeOf(style)) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (typeOf(style) == SS_SIMPLE) return format;
  if (style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
  if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
  // An ellipsis shortens one line.
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_SINGLELINE | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
  }
  return format;
}

void paintText(HWND control, const StaticState& s, HDC dc, const RECT& client, DWORD style) {
  HBRUSH back = controlColor(control, dc, WM_CTLCOLORSTATIC);
  if (back) FillRect(dc, &client, back);
  if (!IsWindowEnabled(control)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SelectObject(dc, fontOrDefault(s.font));
  std::string text = windowText(control);
  RECT r = client;
  DrawTextA(dc, text.c_str(), -1, &r, textFormat(style));
}

// A bitmap sits at the top-left corner (the control took its size), in the
// middle with SS_CENTERIMAGE (the rest in the colour of its top-left
// pixel), or stretched over the control with SS_REALSIZECONTROL.
void paintBitmap(HWND control, const StaticState& s, HDC dc, const RECT& client, DWORD style) {
  HBRUSH back = controlColor(control, dc, WM_CTLCOLORSTATIC);
  SIZE size = bitmapSize(s.images.bitmap);
  if (!size.cx || !size.cy) {
    if (back) FillRect(dc, &client, back);
    return;
  }
  if (style & SS_REALSIZECONTROL) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.images.bitmap);
    StretchBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, size.cx, size.cy, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return;
  }
  if (style & SS_CENTERIMAGE) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.images.bitmap);
    HBRUSH corner = CreateSolidBrush(GetPixel(mem, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    FillRect(dc, &client, corner);
    DeleteObject(corner);
    drawBitmapAt(dc, s.images.bitmap, (client.right - size.cx) / 2, (client.bottom - size.cy) / 2);
    return;
  }
  if (back) FillRect(dc, &client, back);
  drawBitmapAt(dc, s.images.bitmap, 0, 0);
}

void paintOwnerDrawn(HWND control, HDC dc, const RECT& client) {
  controlColor(control, dc, WM_CTLCOLORSTATIC);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = IsWindowEnabled(control) ? 0 : ODS_DISABLED;
  dis.hwndItem = control;
  dis.hDC = dc;
  dis.rcItem = client;
  if (HWND parent = GetParent(control))
    SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

void paintStatic(HWND control, const StaticState& s, HDC dc) {
  RECT client;
  GetClientRect(control, &client);
  DWORD style = styleOf(control);
  UINT type = typeOf(style);
  switch (type) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND)); return;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND)); return;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); return;
    case SS_OWNERDRAW: paintOwnerDrawn(control, dc, client); return;
    case SS_BITMAP: paintBitmap(control, s, dc, client, style); return;
    case SS_ICON: {
      // The platform has no icon images to draw yet; the face shows.
      HBRUSH back = controlColor(control, dc, WM_CTLCOLORSTATIC);
      if (back) FillRect(dc, &client, back);
      return;
    }
  }
  if (isTextType(type)) paintText(control, s, dc, client, style);
}

// A bitmap given to a plain SS_BITMAP control sizes the control to it.
void fitToBitmap(HWND control, const StaticState& s) {
  DWORD style = styleOf(control);
  if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) return;
  SIZE size = bitmapSize(s.images.bitmap);
  if (!size.cx || !size.cy) return;
  RECT window, client;
  GetWindowRect(control, &window);
  GetClientRect(control, &client);
  int extraX = (window.right - window.left) - client.right, extraY = (window.bottom - window.top) - client.bottom;
  SetWindowPos(control, nullptr, 0, 0, size.cx + extraX, size.cy + extraY,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A static takes the picture of its own kind only.
LRESULT setImage(HWND control, StaticState* s, WPARAM kind, LPARAM image) {
  UINT type = typeOf(styleOf(control));
  if (!(kind == IMAGE_BITMAP && type == SS_BITMAP) && !(kind == IMAGE_ICON && type == SS_ICON)) return 0;
  LRESULT old = s->images.set(kind, image);
  if (kind == IMAGE_BITMAP) fitToBitmap(control, *s);
  InvalidateRect(control, nullptr, TRUE);
  return old;
}

bool notifies(HWND control) { return styleOf(control) & SS_NOTIFY; }

LRESULT staticMessage(HWND control, StaticState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  if (textAndFontMessage(control, s->font, message, wParam, lParam, &answer)) return answer;
  switch (message) {
    case WM_NCCALCSIZE:
      // A sunken static wears the static edge.
      if (styleOf(control) & SS_SUNKEN)
        SetWindowLongPtrA(control, GWL_EXSTYLE, GetWindowLongPtrA(control, GWL_EXSTYLE) | WS_EX_STATICEDGE);
      break;
    case WM_NCHITTEST:
      // Clicks go through a static unless it reports them.
      return notifies(control) ? HTCLIENT : HTTRANSPARENT;
    case WM_ERASEBKGND: return TRUE;  // the paint fills what it owns
    case WM_PAINT:
      return paintMessage(control, [&](HDC dc) {
        SaveDC(dc);
        paintStatic(control, *s, dc);
        RestoreDC(dc, -1);
      });
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE:
      if (notifies(control)) notifyParent(control, wParam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_SYSCOLORCHANGE: InvalidateRect(control, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
      if (notifies(control)) notifyParent(control, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notifies(control)) notifyParent(control, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE: return setImage(control, s, wParam, lParam);
    case STM_GETIMAGE: return s->images.get(wParam);
    case STM_SETICON: return setImage(control, s, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON: return s->images.get(IMAGE_ICON);
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

void registerStaticClass() {
  registerSystemClass("Static", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS,
                      objectWindowProc<StateControl<StaticState, staticMessage>>);
}

}  // namespace qoplat::controls

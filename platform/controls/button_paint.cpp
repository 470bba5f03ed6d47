// Painting a button in the classic 3-D look: push buttons raised (pushed in
// with a flat shadow frame, the default one inside a black frame), check
// boxes and radio buttons with their box beside the text, the etched frame
// of a group box, and the owner's own drawing for BS_OWNERDRAW.
// Exercised by tests/platform/button_test.cpp.
#include <algorithm>
#include <string>

#include "platform/controls/button_state.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/frame_control.h"

namespace qoplat::controls {
namespace {

constexpr int kBoxSize = 13;  // check box and radio button
constexpr int kBoxGap = 4;    // between the box and its text

// DrawText flags of the label: the BS_ alignment (push looks centre by
// default, the others start at the left), one line unless BS_MULTILINE.
UINT labelFormat(DWORD style, bool pushLook) {
  UINT format = 0;
  // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it serves as the mask, and neither bit
  // set means the default. BS_VCENTER works the same way with top and bottom.
  switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= pushLook ? DT_CENTER : DT_LEFT;
  }
  // Vertical alignment is left out here: labelRect sees DT_WORDBREAK and places the text itself.
  if (style & BS_MULTILINE) return format | DT_WORDBREAK;
  switch (style & BS_VCENTER) {
    case BS_TOP: return format | DT_SINGLELINE | DT_TOP;
    case BS_BOTTOM: return format | DT_SINGLELINE | DT_BOTTOM;
  }
  return format | DT_SINGLELINE | DT_VCENTER;
}

// Where the label's text lands in `area`: a multi-line label is placed
// vertically by hand, since DrawText centres single lines only.
RECT labelRect(HDC dc, const std::string& text, RECT area, UINT format, DWORD style) {
  if (!(format & DT_WORDBREAK)) return area;
  RECT calc = area;
  // DT_CALCRECT draws nothing; it keeps the width, wraps the text to it and sets the bottom to the
  // height needed.
  DrawTextA(dc, text.c_str(), -1, &calc, format | DT_CALCRECT);
  int height = calc.bottom - calc.top, room = area.bottom - area.top;
  switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: area.top = area.bottom - height; break;
    // Text 26 high in an area from 0 to 40 starts at 7 and ends at 33.
    default: area.top += (room - height) / 2;
  }
  area.bottom = area.top + height;
  return area;
}

// The text, embossed when the button is disabled.
void drawLabel(HDC dc, const std::string& text, RECT r, UINT format, bool enabled) {
  SetBkMode(dc, TRANSPARENT);
  if (enabled) {
    DrawTextA(dc, text.c_str(), -1, &r, format);
    return;
  }
  // The highlight copy goes one pixel right and down, and the shadow-coloured text is drawn over
  // it. The reverse order would let the highlight cover the text.
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
  RECT shadow = r;
  OffsetRect(&shadow, 1, 1);
  DrawTextA(dc, text.c_str(), -1, &shadow, format);
  SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  DrawTextA(dc, text.c_str(), -1, &r, format);
  SetTextColor(dc, old);
}

// The bitmap of BS_BITMAP, placed in `area` by the label's alignment.
RECT drawBitmap(HDC dc, HBITMAP bitmap, RECT area, UINT format) {
  SIZE size = bitmapSize(bitmap);
  // The bitmap keeps its own size: 32 wide, centred between 0 and 100, it starts at 34. DT_LEFT
  // and DT_TOP are zero and cannot be tested for, so they are what remains when the other flags
  // are absent.
  int x = (format & DT_CENTER) ? (area.left + area.right - size.cx) / 2
          : (format & DT_RIGHT) ? area.right - size.cx : area.left;
  int y = (format & DT_VCENTER) ? (area.top + area.bottom - size.cy) / 2
          : (format & DT_BOTTOM) ? area.bottom - size.cy : area.top;
  drawBitmapAt(dc, bitmap, x, y);
  return RECT{x, y, x + size.cx, y + size.cy};
}

// The label (text or bitmap) in `area`; answers the rectangle it covers,
// where a check box or radio button shows its focus.
RECT drawContent(HWND button, const ButtonState& s, HDC dc, RECT area, UINT format, DWORD style) {
  // With BS_BITMAP set but no bitmap given yet, the text is drawn instead.
  if ((style & BS_BITMAP) && s.images.bitmap) return drawBitmap(dc, s.images.bitmap, area, format);
  std::string text = windowText(button);
  // The empty rectangle tells paintBoxLook to draw no focus frame.
  if (text.empty()) return RECT{};
  RECT r = labelRect(dc, text, area, format, style);
  drawLabel(dc, text, r, format, IsWindowEnabled(button));
  RECT covered = r;
  // Measures the text without its alignment flags, then places that size by hand as the drawing
  // did: 40 wide, centred between 0 and 100, covers 30 to 70.
  DrawTextA(dc, text.c_str(), -1, &covered, (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
  int w = covered.right - covered.left, h = covered.bottom - covered.top;
  covered.left = (format & DT_CENTER) ? (r.left + r.right - w) / 2 : (format & DT_RIGHT) ? r.right - w : r.left;
  covered.top = (format & DT_VCENTER) ? (r.top + r.bottom - h) / 2 : (format & DT_BOTTOM) ? r.bottom - h : r.top;
  covered.right = covered.left + w;
  covered.bottom = covered.top + h;
  return covered;
}

// Works from the outside in: `r` shrinks past each frame drawn, and the content and focus
// rectangles are then taken from what is left.
void paintPushLook(HWND button, const ButtonState& s, HDC dc, const RECT& client, DWORD style) {
  HBRUSH back = controlColor(button, dc, WM_CTLCOLORBTN);
  // Set after controlColor, so the label has the button text colour whatever was in the DC before.
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  bool checkedLook = (style & BS_PUSHLIKE) && s.check != BST_UNCHECKED;
  bool isDefault = buttonType(style) == BS_DEFPUSHBUTTON;
  RECT r = client;
  if (style & BS_FLAT) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, (s.pushed || checkedLook) ? GetSysColorBrush(COLOR_3DLIGHT) : back);
  } else {
    // The default frame takes one pixel on each side, so a 75 by 23 button keeps a 73 by 21 face.
    if (isDefault) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    if (s.pushed) {
      // Held down: a flat face inside one shadow line.
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
      RECT face = r;
      InflateRect(&face, -1, -1);
      FillRect(dc, &face, GetSysColorBrush(COLOR_3DFACE));
    } else {
      RECT face = r;
      DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (checkedLook ? DFCS_CHECKED : 0));
    }
  }
  RECT content = r;
  InflateRect(&content, -2, -2);
  // Moving the label one pixel right and down makes it sink with the face.
  if (s.pushed || checkedLook) OffsetRect(&content, 1, 1);
  // The clip keeps a long label or large bitmap off the edges. It is undone before the focus
  // frame, which is drawn from `r`.
  SaveDC(dc);
  IntersectClipRect(dc, content.left, content.top, content.right, content.bottom);
  drawContent(button, s, dc, content, labelFormat(style, true), style);
  RestoreDC(dc, -1);
  if (s.focused) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void paintBoxLook(HWND button, const ButtonState& s, HDC dc, const RECT& client, DWORD style) {
  HBRUSH back = controlColor(button, dc, WM_CTLCOLORSTATIC);
  // Fills the whole client area, because the button answers WM_ERASEBKGND without painting
  // anything.
  FillRect(dc, &client, back);
  bool boxRight = style & BS_LEFTTEXT;
  int top;
  switch (style & BS_VCENTER) {
    case BS_TOP: top = client.top; break;
    case BS_BOTTOM: top = client.bottom - kBoxSize; break;
    // In a client area 20 high the box runs from 3 to 16.
    default: top = (client.top + client.bottom - kBoxSize) / 2;
  }
  RECT box{boxRight ? client.right - kBoxSize : client.left, top, 0, top + kBoxSize};
  box.right = box.left + kBoxSize;
  UINT type = buttonType(style);
  UINT state = isRadioType(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (s.check == BST_CHECKED) state |= DFCS_CHECKED;
  // The third state needs both flags: the box is drawn as a three-state one and as checked.
  if (s.check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (s.pushed) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(button)) state |= DFCS_INACTIVE;
  if (style & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
  RECT text = client;
  // The text gives up 17 pixels on the box's side: in a width of 100 it gets 17 to 100, or 0 to 83
  // with the box at the right.
  if (boxRight) text.right -= kBoxSize + kBoxGap;
  else text.left += kBoxSize + kBoxGap;
  RECT covered = drawContent(button, s, dc, text, labelFormat(style, false), style);
  if (s.focused && !IsRectEmpty(&covered)) {
    // One pixel of air around the text, cut back to the client area when the text fills it.
    InflateRect(&covered, 1, 1);
    IntersectRect(&covered, &covered, &client);
    DrawFocusRect(dc, &covered);
  }
}

// Draws just the frame and the caption and leaves the inside unfilled, as other controls lie
// there.
void paintGroupBox(HWND button, HDC dc, const RECT& client, DWORD style) {
  HBRUSH back = controlColor(button, dc, WM_CTLCOLORSTATIC);
  std::string text = windowText(button);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  RECT frame = client;
  // Puts the top line at half the caption's height, so with a 16-pixel font it runs at 8, through
  // the middle of the text.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT | ((style & BS_FLAT) ? BF_FLAT | BF_MONO : 0));
  if (text.empty()) return;
  RECT calc{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  // Allows one pixel either side of the text and keeps 8 free at both ends. Text 50 wide gives 52,
  // and a box 60 wide limits the caption to 44.
  int width = std::min<int>(calc.right + 2, client.right - client.left - 16);
  int left;
  switch (style & BS_CENTER) {
    case BS_RIGHT: left = client.right - 8 - width; break;
    case BS_CENTER: left = (client.left + client.right - width) / 2; break;
    default: left = client.left + 8;
  }
  RECT label{left, client.top, left + width, client.top + tm.tmHeight};
  // Wipes the piece of frame behind the caption, so it must follow DrawEdge and precede the text.
  FillRect(dc, &label, back);
  InflateRect(&label, -1, 0);
  drawLabel(dc, text, label, DT_SINGLELINE | DT_LEFT | DT_TOP, IsWindowEnabled(button));
}

// Leaves the drawing to the parent through WM_DRAWITEM; a button without a parent draws nothing.
void paintOwnerDrawn(HWND button, const ButtonState& s, HDC dc, const RECT& client, UINT action) {
  controlColor(button, dc, WM_CTLCOLORBTN);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(button) ? 0 : ODS_DISABLED);
  dis.hwndItem = button;
  dis.hDC = dc;
  dis.rcItem = client;
  HWND parent = GetParent(button);
  // SendMessageA returns after the parent has handled the message, so passing the address of a
  // local structure works. The parent must not keep the pointer.
  if (parent) SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

void paintButton(HWND button, const ButtonState& s, HDC dc, UINT action) {
  RECT client;
  GetClientRect(button, &client);
  DWORD style = styleOf(button);
  UINT type = buttonType(style);
  if (type == BS_OWNERDRAW) {
    paintOwnerDrawn(button, s, dc, client, action);
    return;
  }
  // Font, colours and text mode set by the painters are undone by the RestoreDC below, so the
  // caller gets its DC back as it was. A painter that saves the DC itself must restore it too,
  // since -1 means the latest save.
  SaveDC(dc);
  SelectObject(dc, fontOrDefault(s.font));
  // BS_PUSHLIKE sends check boxes and radio buttons to the push button painter, where being
  // checked shows as a pressed face.
  if (type == BS_GROUPBOX) paintGroupBox(button, dc, client, style);
  else if ((isCheckType(type) || isRadioType(type)) && !(style & BS_PUSHLIKE)) paintBoxLook(button, s, dc, client, style);
  else paintPushLook(button, s, dc, client, style);
  RestoreDC(dc, -1);
}

}  // namespace qoplat::controls

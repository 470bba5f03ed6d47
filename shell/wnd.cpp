/*
 * Keeps a window's handle and look in one object and passes simple operations on to the window
 * system. Calls that act on the window are skipped while the handle is null, so the object can be
 * set up before its window exists. Changing a colour does not repaint. The brush belongs to the
 * object, which frees it when it is replaced and when the object goes away.
 */
#include "shell/wnd.h"

#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"

cWnd::cWnd()
    : hwnd(nullptr),
      ctrlId(0),
      hfont(qoApp()->fontQOL()),
      hbrush(nullptr),
      border(0),
      focusable(1),
      colorFill(GetSysColor(COLOR_BTNFACE)),
      colorText(GetSysColor(COLOR_BTNTEXT)),
      colorBorder(GetSysColor(COLOR_WINDOWFRAME)),
      colorHigh(GetSysColor(COLOR_BTNHIGHLIGHT)),
      colorLight(GetSysColor(COLOR_3DLIGHT)),
      colorShadow(GetSysColor(COLOR_BTNSHADOW)),
      colorDark(GetSysColor(COLOR_3DDKSHADOW)) {}

// hbrush must be null before copyFrom runs, because copyFrom deletes whatever brush it finds
// there.
cWnd::cWnd(const cWnd& other) : hbrush(nullptr) { copyFrom(other); }

cWnd& cWnd::operator=(const cWnd& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

cWnd::~cWnd() {
  if (hbrush) DeleteObject(hbrush);
}

void cWnd::copyFrom(const cWnd& other) {
  hwnd = other.hwnd;
  ctrlId = other.ctrlId;
  hfont = other.hfont;
  border = other.border;
  focusable = other.focusable;
  textValue = other.textValue;
  colorFill = other.colorFill;
  colorText = other.colorText;
  colorBorder = other.colorBorder;
  colorHigh = other.colorHigh;
  colorLight = other.colorLight;
  colorShadow = other.colorShadow;
  colorDark = other.colorDark;
  if (hbrush) DeleteObject(hbrush);
  // Made from the fill colour copied above; a source without a brush leaves this object without
  // one too.
  hbrush = other.hbrush ? CreateSolidBrush(colorFill) : HBRUSH(nullptr);
}

void cWnd::enable() {
  if (hwnd) EnableWindow(hwnd, TRUE);
}

void cWnd::disable() {
  if (hwnd) EnableWindow(hwnd, FALSE);
}

void cWnd::setFocus() {
  // SetFocus with a null handle would leave the keyboard focus nowhere, hence the check.
  if (hwnd) SetFocus(hwnd);
}

cString cWnd::text() const { return textValue; }

void cWnd::setText(const char* newText) { textValue = newText; }

void cWnd::setFont(HFONT newFont) {
  hfont = newFont;
  if (hwnd) SendMessageA(hwnd, WM_SETFONT, static_cast<WPARAM>(newFont.id), TRUE);
}

void cWnd::setFillColor(COLORREF color) {
  if (hbrush) DeleteObject(hbrush);
  colorFill = color;
  hbrush = CreateSolidBrush(color);
}

void cWnd::setTextColor(COLORREF color) { colorText = color; }

void cWnd::deleteRow(int) {}

bool cWnd::rowChangeable(int) const { return true; }

void cWnd::show() {
  if (!hwnd) return;
  ShowWindow(hwnd, SW_SHOWNA);
  UpdateWindow(hwnd);
}

void cWnd::hide() {
  if (hwnd) ShowWindow(hwnd, SW_HIDE);
}

int cWnd::isVisible() const { return hwnd && IsWindowVisible(hwnd) ? 1 : 0; }

int cWnd::isEnabled() const { return hwnd && IsWindowEnabled(hwnd) ? 1 : 0; }

int cWnd::isDisabled() const { return isEnabled() ? 0 : 1; }

void cWnd::move(int x, int y) {
  if (hwnd) SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void cWnd::size(int cx, int cy) {
  if (hwnd) SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

void cWnd::movesize(int x, int y, int cx, int cy) {
  if (hwnd) SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER);
}

// Must agree with drawBorder: style 1 draws a frame one pixel thick, styles 2, 3 and 5 two pixels,
// and other values nothing.
int cWnd::borderWidth() const {
  switch (border) {
    case 1:
      return 1;
    case 2:
    case 3:
    case 5:
      return 2;
    default:
      return 0;
  }
}

void cWnd::repaint() const {
  // InvalidateRect with a null handle would repaint all windows on the screen, so the check
  // matters.
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

// The twins' looks: the check box's sunken 12-pixel box with its tick and
// caption, and the radio button through the shared radio look.
// Exercised by tests/controls/check_box_test.cpp.
#include "controls/check_box.h"

#include "controls/column_text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/drawing.h"
#include "shell/radio_look.h"
#include "shell/text_draw.h"

namespace {

// The strip left of the caption, around the box: a parent that keeps its
// controls out of its own painting leaves nothing there, so a control that
// is not transparent paints it in its fill colour before the box.
void fillBeforeCaption(HDC dc, const RECT& client, COLORREF fill) {
  qoFillRect(dc, client.left, client.top, client.left + 18, client.bottom, fill);
}

}  // namespace

void cCheckbox::paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd, &r);
  HGDIOBJ oldFont = hfont ? SelectObject(dc, hfont) : nullptr;
  RECT area{r.left + 18, r.top, r.right, r.bottom};
  bool transparent = styleBits & kCheckTransparent;
  if (!transparent) {
    fillBeforeCaption(dc, r, colorFill);
    qoFillRect(dc, area.left, area.top, area.right, area.bottom, colorFill);
  }
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  COLORREF inside = GetSysColor(!enabled || pressedState ? COLOR_BTNFACE : COLOR_WINDOW);
  qoFillRect(dc, 2, 2, 11, 11, inside);
  qoLine(dc, 0, 0, 13, 0, colorShadow);
  qoLine(dc, 0, 0, 0, 13, colorShadow);
  qoLine(dc, 1, 1, 12, 1, colorDark);
  qoLine(dc, 1, 1, 1, 12, colorDark);
  qoLine(dc, 0, 12, 13, 12, colorHigh);
  qoLine(dc, 12, 0, 12, 13, colorHigh);
  qoLine(dc, 1, 11, 12, 11, colorLight);
  qoLine(dc, 11, 1, 11, 12, colorLight);
  if (checkedState) drawTickMark(dc, 0, 0, RGB(0, 0, 0));
  if (area.right - area.left > 2) {
    if (GetFocus() == hwnd) {
      DrawFocusRect(dc, &area);
    } else if (!transparent) {
      HBRUSH brush = CreateSolidBrush(colorFill);
      FrameRect(dc, &area, brush);
      DeleteObject(brush);
    }
  }
  RECT text{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const char* caption = textValue;
  if (enabled) {
    SetTextColor(dc, colorText);
    DrawTextA(dc, caption, -1, &text, DT_SINGLELINE);
  } else {
    SetTextColor(dc, colorHigh);
    qoDrawText(dc, caption, text.left + 1, text.top + 1, text.right + 1, text.bottom + 1,
               DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, colorShadow);
    qoDrawText(dc, caption, text.left, text.top, text.right, text.bottom, DT_SINGLELINE | DT_NOPREFIX);
  }
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}

void cRadioButton::paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd, &r);
  const char* caption = textValue;
  if (!(styleBits & kCheckTransparent)) fillBeforeCaption(dc, r, colorFill);
  RADIOSTATE state{checkedState, pressedState, IsWindowEnabled(hwnd) != FALSE, focusedState,
                   (styleBits & kCheckTransparent) ? 1 : 0, caption, hfont, colorFill, colorText, colorBorder,
                   colorHigh, colorLight, colorShadow, colorDark};
  // The look fills only the caption's area: the circle's corners and the
  // gap before the caption are filled here, so nothing older shows there.
  if (!state.transparent) qoFillRect(dc, r.left, r.top, r.right, r.bottom, colorFill);
  qoDrawCheckBox(dc, r.left, r.top, r.right, r.bottom, &state);
}

// Painting the control-like objects without their live control: buttons,
// check boxes, radio buttons, combo boxes and spin buttons. They use fixed
// 3-D colours whatever the object's flags, so a printed page looks the same
// on every desktop.
// Exercised by tests/forms/user_item_test.cpp.
#include <algorithm>

#include "controls/button_face.h"
#include "controls/column_text.h"
#include "controls/updown.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/system_metrics.h"
#include "shell/drawing.h"
#include "shell/library_objects.h"
#include "shell/masked_bitmap.h"
#include "shell/radio_look.h"

namespace {

constexpr COLORREF kFixedHigh = 0xFFFFFF;
constexpr COLORREF kFixedLight = 0xC0C0C0;
constexpr COLORREF kFixedShadow = 0x808080;
constexpr COLORREF kFixedDark = 0x000000;
constexpr int kCheckBoxSide = 12;
constexpr int kCheckTextIndent = 18;
constexpr int kComboButtonWidth = 15;

void faceColours(const cUserItem& item, COLORREF out[7]) {
  out[0] = item.fillColor;
  out[1] = item.textColor;
  out[2] = item.borderColor;
  out[3] = kFixedHigh;
  out[4] = kFixedLight;
  out[5] = kFixedShadow;
  out[6] = kFixedDark;
}

constexpr UINT kOneLine = DT_SINGLELINE | DT_NOPREFIX;

}  // namespace

void cUserItem::drawButton(HDC dc, const RECT& r, int focus) {
  HBITMAP bitmap = picture.isEmpty() ? nullptr : picture.createBitmap();
  COLORREF colours[7];
  faceColours(*this, colours);
  // Framed in 3-D for any border style, as the live button is.
  drawButtonFace(dc, &r, caption, bitmap, picture.palette(), fontHandle, borderStyle ? k3DBorder : 0, isEnabled(),
                 colours);
  if (bitmap)
    DeleteObject(bitmap);
  if (focus && !isBorderVisible())
    DrawFocusRect(dc, &r);
}

void cUserItem::drawChoice(HDC dc, const RECT& r, int checked) {
  if (kind == ITEM_CHECKBOX)
    drawCheckBox(dc, r, 0, checked);
  else if (kind == ITEM_RADIO)
    drawRadioButton(dc, r, 0, checked);
}

void cUserItem::drawCheckBox(HDC dc, const RECT& r, int focus, int checked) {
  RECT textArea{r.left + kCheckTextIndent, r.top, r.right, r.bottom};
  if (!hasFlag(ITEMF_TRANSPARENT))
    qoFillRect(dc, textArea.left, textArea.top, textArea.right, textArea.bottom, fillColor);
  else if (focus)
    DrawFocusRect(dc, &r);
  // The square: a window-coloured inside in a sunken two-unit frame, with
  // the tick of a checked box.
  const int l = r.left;
  const int t = r.top;
  const int e = kCheckBoxSide;
  qoFillRect(dc, l, t, l + e, t + e, GetSysColor(COLOR_WINDOW));
  qoLine(dc, l, t, l + e + 1, t, kFixedShadow);
  qoLine(dc, l, t, l, t + e + 1, kFixedShadow);
  qoLine(dc, l + 1, t + 1, l + e, t + 1, kFixedDark);
  qoLine(dc, l + 1, t + 1, l + 1, t + e, kFixedDark);
  qoLine(dc, l, t + e, l + e + 1, t + e, kFixedHigh);
  qoLine(dc, l + e, t, l + e, t + e + 1, kFixedHigh);
  qoLine(dc, l + 1, t + e - 1, l + e, t + e - 1, kFixedLight);
  qoLine(dc, l + e - 1, t + 1, l + e - 1, t + e, kFixedLight);
  if (checked)
    drawTickMark(dc, l, t, kFixedDark);
  if (caption.isBlank())
    return;
  textArea = RECT{textArea.left + 1, textArea.top + 1, textArea.right - 1, textArea.bottom - 1};
  if (isEnabled()) {
    paintText(dc, caption, textArea, textColor, kOneLine, fontHandle);
    return;
  }
  // Disabled: embossed, a highlight one unit down and right under the shadow.
  const RECT shifted{textArea.left + 1, textArea.top + 1, textArea.right + 1, textArea.bottom + 1};
  paintText(dc, caption, shifted, kFixedHigh, kOneLine, fontHandle);
  paintText(dc, caption, textArea, kFixedShadow, kOneLine, fontHandle);
}

void cUserItem::drawRadioButton(HDC dc, const RECT& r, int focus, int checked) {
  const int transparent = hasFlag(ITEMF_TRANSPARENT);
  if (transparent && focus)
    DrawFocusRect(dc, &r);
  RADIOSTATE state{};
  state.checked = checked;
  state.pressed = 0;
  state.enabled = 1;
  state.focused = 0;
  state.transparent = transparent;
  state.caption = caption;
  state.font = fontHandle;
  state.fill = fillColor;
  state.text = textColor;
  state.border = borderColor;
  state.high = kFixedHigh;
  state.light = kFixedLight;
  state.shadow = kFixedShadow;
  state.dark = kFixedDark;
  qoDrawCheckBox(dc, r.left, r.top, r.right, r.bottom, &state);
}

void cUserItem::drawComboBox(HDC dc, const RECT& r, const char* text) {
  qoFillRect(dc, r.left, r.top, r.right, r.bottom, fillColor);
  // A combo box is always sunken, whatever style the designer chose.
  DrawOutLine(dc, r, BORDER_SUNKEN);
  // The button sits inside the sunken frame the box always has.
  constexpr int kSunkenWidth = 2;
  const RECT inside{r.left + kSunkenWidth, r.top + kSunkenWidth, r.right - kSunkenWidth, r.bottom - kSunkenWidth};
  const RECT button{std::max<int>(inside.left, inside.right - kComboButtonWidth), inside.top, inside.right,
                    inside.bottom};
  qoFillRect(dc, button.left, button.top, button.right, button.bottom, kFixedLight);
  const cLibraryObjects& shared = qolObjects();
  if (shared.downMasked && shared.downMask) {
    BITMAP size{};
    GetObjectA(shared.downMasked, sizeof size, &size);
    qoShowBitmapTransParent(dc, shared.downMasked, shared.downMask, nullptr, 0, size.bmWidth, size.bmHeight, &button,
                            100, 1);
  }
  // The raised frame of the button: light and dark outside, highlight and
  // shadow one unit in.
  qoLine(dc, button.left, button.top, button.right, button.top, kFixedLight);
  qoLine(dc, button.left, button.top, button.left, button.bottom, kFixedLight);
  qoLine(dc, button.left, button.bottom, button.right + 1, button.bottom, kFixedDark);
  qoLine(dc, button.right, button.top, button.right, button.bottom + 1, kFixedDark);
  qoLine(dc, button.left + 1, button.top + 1, button.right - 1, button.top + 1, kFixedHigh);
  qoLine(dc, button.left + 1, button.top + 1, button.left + 1, button.bottom - 1, kFixedHigh);
  qoLine(dc, button.left + 1, button.bottom - 1, button.right, button.bottom - 1, kFixedShadow);
  qoLine(dc, button.right - 1, button.top + 1, button.right - 1, button.bottom, kFixedShadow);
  if (!text || !*text)
    return;
  const RECT textBox{r.left + 2, r.top, r.right - 16, r.bottom};
  paintText(dc, text, textBox, textColor, kOneLine | DT_VCENTER, fontHandle);
}

void cUserItem::drawUpDown(HDC dc, const RECT& r) {
  COLORREF colours[7];
  faceColours(*this, colours);
  const bool across = hasFlag(ITEMF_STYLE1);
  const int style = across ? kUpdownHorizontal : 0;
  if (hasFlag(ITEMF_STYLE2)) {
    drawUpdownButton(dc, r.left, r.top, r.right, r.bottom, style, 0, 0, colours);
    return;
  }
  if (hasFlag(ITEMF_STYLE3)) {
    drawUpdownButton(dc, r.left, r.top, r.right, r.bottom, style, 1, 0, colours);
    return;
  }
  if (across) {
    const int middle = r.left + (r.right - r.left) / 2;
    // As the live control lays them out: the left arrow on the left half.
    drawUpdownButton(dc, r.left, r.top, middle, r.bottom, style, 1, 0, colours);
    drawUpdownButton(dc, middle, r.top, r.right, r.bottom, style, 0, 0, colours);
  } else {
    const int middle = r.top + (r.bottom - r.top) / 2;
    drawUpdownButton(dc, r.left, r.top, r.right, middle, style, 0, 0, colours);
    drawUpdownButton(dc, r.left, middle, r.right, r.bottom, style, 1, 0, colours);
  }
}

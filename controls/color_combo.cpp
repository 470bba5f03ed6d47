// Exercised by tests/controls/column_combo_test.cpp.
#include "controls/color_combo.h"

#include <cstdio>

#include "core/messages.h"
#include "platform/controls/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "shell/text_draw.h"

namespace {

// Fills a system combo box with sixteen colours and an "other" entry, and paints its items. A list
// position is also the index into both tables here, so their order and the order of insertion must
// stay the same; position kNamedColorCount is "other". color and setCurSel translate between
// position and colour, while qoGetColorName searches the same tables without needing a window. The
// combo is owner-drawn, so its parent has to pass the measure and draw requests on to measureItem
// and drawItem.
constexpr COLORREF kNamedColors[kNamedColorCount] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Runs parallel to kNamedColors, whose values hold blue in the high byte: 0x800000 is blue 128, so
// index 1 is navy.
const char* const kColorNames[kNamedColorCount] = {
    kMsgColorBlack, kMsgColorNavy,  kMsgColorGreen, kMsgColorTeal,  kMsgColorMaroon, kMsgColorPurple,
    kMsgColorOlive, kMsgColorSilver, kMsgColorGrey, kMsgColorBlue,  kMsgColorLime,   kMsgColorAqua,
    kMsgColorRed,   kMsgColorFuchsia, kMsgColorYellow, kMsgColorWhite};

void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

// An index outside 0 to 15 gives 0, the same value as black; the "other" position 16 is outside
// too.
COLORREF namedColor(int index) { return index >= 0 && index < kNamedColorCount ? kNamedColors[index] : 0; }

// The line height is taken before the window exists, because a fixed owner-drawn combo asks its
// parent for the item height while it is being created.
cColorCombo::cColorCombo(HWND parent, uint16_t id) : lineHeight(qoGetTextCy(qoApp()->fontQOL())) {
  // There is no CBS_SORT: sorting by name would break the match between list positions and table
  // indexes.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  hwnd = CreateWindowExA(0, "combobox", "", style, 0, 0, 0, 0, parent, HMENU(static_cast<uint32_t>(id)), nullptr,
                         nullptr);
  if (!hwnd) return;
  for (int i = 0; i < kNamedColorCount; ++i) {
    LRESULT at = SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kColorNames[i]));
    SendMessageA(hwnd, CB_SETITEMDATA, WPARAM(at), LPARAM(kNamedColors[i]));
  }
  LRESULT at = SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kMsgColorOther));
  SendMessageA(hwnd, CB_SETITEMDATA, WPARAM(at), LPARAM(kOtherColor));
}

cColorCombo::~cColorCombo() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

// CB_ERR is -1 and stays -1 through the 16-bit cast, so no selection reads as -1.
int cColorCombo::curSel() const {
  return hwnd ? static_cast<int16_t>(SendMessageA(hwnd, CB_GETCURSEL, 0, 0)) : -1;
}

COLORREF cColorCombo::color() const {
  int at = curSel();
  if (at < 0) return 0xFFFFFF;
  return at < kNamedColorCount ? kNamedColors[at] : kOtherColor;
}

// The loop ends at the first match. Without one, -1 goes to CB_SETCURSEL, which clears the
// selection; kOtherColor is not in the table, so it clears it as well.
void cColorCombo::setCurSel(COLORREF colour) {
  int found = -1;
  for (int i = 0; i < kNamedColorCount && found < 0; ++i)
    if (kNamedColors[i] == colour) found = i;
  if (hwnd) SendMessageA(hwnd, CB_SETCURSEL, WPARAM(found), 0);
}

void cColorCombo::setItemHeight(int which, int height) {
  if (hwnd) SendMessageA(hwnd, CB_SETITEMHEIGHT, WPARAM(which), LPARAM(height));
}

void cColorCombo::showDropDown() {
  if (hwnd) SendMessageA(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
}

void cColorCombo::hideDropDown() {
  if (hwnd) SendMessageA(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
}

int cColorCombo::measureItem(MEASUREITEMSTRUCT* measure) const {
  if (measure) measure->itemHeight = static_cast<UINT>(lineHeight);
  return 1;
}

int cColorCombo::drawItem(const DRAWITEMSTRUCT* draw) const {
  if (!draw) return 1;
  HDC dc = draw->hDC;
  RECT r = draw->rcItem;
  // An item number of all ones means there is no item to draw, as in an empty selection field; as
  // an int it is negative, and only the focus frame is drawn.
  int index = static_cast<int>(draw->itemID);
  if (index < 0) {
    DrawFocusRect(dc, &r);
    return 1;
  }
  bool focused = (draw->itemState & (ODS_FOCUS | ODS_SELECTED)) != 0;
  int height = r.bottom - r.top;
  int side = height - 2;
  // The swatch is a square one pixel inside the row: a row 18 high gives a side of 16, from 1 to
  // 17.
  RECT swatch{r.left + 1, r.top + 1, r.left + 1 + side, r.top + 1 + side};
  if (index < kNamedColorCount) {
    fillSolid(dc, swatch, kNamedColors[index]);
  } else {
    // "Other" shows red, green and blue bands. With a side of 16 each band is 5 wide, and the last
    // runs on to the right edge to take up the remaining pixel.
    int band = side / 3;
    const COLORREF bands[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
      RECT b{swatch.left + i * band, swatch.top, i == 2 ? swatch.right : swatch.left + (i + 1) * band, swatch.bottom};
      fillSolid(dc, b, bands[i]);
    }
  }
  // The null brush keeps Rectangle from painting over the swatch; only the black outline is drawn.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  RECT rest{r.left + height, r.top, r.right, r.bottom};
  fillSolid(dc, rest, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (focused) DrawFocusRect(dc, &rest);
  HGDIOBJ oldFont = SelectObject(dc, qoApp()->fontQOL());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT textArea{rest.left + 1, rest.top + 1, rest.right - 1, rest.bottom - 1};
  const char* name = index < kNamedColorCount ? kColorNames[index] : kMsgColorOther;
  DrawTextA(dc, name, -1, &textArea, DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  return 1;
}

void qoGetColorName(COLORREF colour, cString& name) {
  for (int i = 0; i < kNamedColorCount; ++i) {
    if (kNamedColors[i] == colour) {
      name = kColorNames[i];
      return;
    }
  }
  char text[48];
  // Red is the lowest byte: 0x123456 gives "[86,52,18]".
  snprintf(text, sizeof text, "[%u,%u,%u]", unsigned(colour & 0xFF), unsigned((colour >> 8) & 0xFF),
           unsigned((colour >> 16) & 0xFF));
  name = text;
}

// Painting a combo box: the sunken frame, the button, and for a drop-down
// list the field showing the chosen item (highlighted with a focus
// rectangle while the combo has the focus), drawn by the combo or by the
// owner through WM_DRAWITEM.
// Exercised by tests/platform/combobox_test.cpp.
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/frame_control.h"

namespace qoplat::controls {

// Draws the combo from the outside in: background, sunken frame, button, then the chosen item. The
// parent picks the colours first, through controlColor(), and they are read back from the DC for
// the text. Styles with an edit stop after the button, because the edit paints its own text. For a
// drop-down list the item comes either from the owner, through WM_DRAWITEM, or from text fetched
// from the list.
void ComboBox::paint(HDC dc) {
  RECT c{};
  GetClientRect(hwnd, &c);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH brush = controlColor(hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  if (!ComboBox::of(hwnd)) return;
  COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
  RECT frame{0, 0, c.right, closedHeight()};
  FillRect(dc, &frame, brush);
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  if (dropsDown()) {
    RECT button = buttonRect();
    // The button looks pressed only while the list that the press opened is still showing;
    // buttonHeld alone is not enough.
    DrawFrameControl(dc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (buttonHeld && dropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                         (enabled ? 0 : DFCS_INACTIVE));
  }
  if (kind() != CBS_DROPDOWNLIST) return;

  RECT field = fieldRect();
  RECT item{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
  int index = shown();
  if (ownerDraw()) {
    UINT state = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    // The owner may change the DC's font, colours or clipping at will; RestoreDC undoes all of it
    // together with the clip set here.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, item.left, item.top, item.right, item.bottom);
    // With nothing chosen, index -1 becomes the item number 0xFFFFFFFF and the item data is 0, so
    // the owner is still asked to draw the empty field.
    DRAWITEMSTRUCT d{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                     state, hwnd, dc, item,
                     index >= 0 ? static_cast<ULONG_PTR>(toList(LB_GETITEMDATA, static_cast<WPARAM>(index))) : 0};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    RestoreDC(dc, saved);
    return;
  }
  if (focused) {
    FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, enabled ? text : GetSysColor(COLOR_GRAYTEXT));
  }
  SetBkColor(dc, back);
  if (index >= 0) {
    // LB_GETTEXT also writes a terminating zero, hence the extra byte. A negative length, the
    // list's error answer, counts as 0.
    std::string s(static_cast<size_t>(std::max<LRESULT>(toList(LB_GETTEXTLEN, static_cast<WPARAM>(index)), 0)) + 1, '\0');
    LRESULT n = toList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    HGDIOBJ old = SelectObject(dc, fontOrDefault(font));
    // Keeps the highlight or field colour already filled in visible behind the letters.
    SetBkMode(dc, TRANSPARENT);
    int height = fontMetrics(hwnd, font).tmHeight;
    // Centred vertically: an item 17 high with a font 13 high starts (17 - 13) / 2 = 2 pixels
    // down.
    TextOutA(dc, item.left + 2, item.top + (item.bottom - item.top - height) / 2, s.c_str(), static_cast<int>(std::max<LRESULT>(n, 0)));
    SelectObject(dc, old);
  }
  if (focused) DrawFocusRect(dc, &item);
}

}  // namespace qoplat::controls

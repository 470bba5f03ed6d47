// Exercised by tests/shell/dialog_runners_test.cpp.
#include "shell/checked_list_box.h"

#include "core/cstring.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/owner_draw.h"
#include "platform/window/system_metrics.h"
#include "services/app_info.h"
#include "shell/control_wrappers.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"
#include "shell/text_draw.h"

namespace {

void drawTick(HDC dc, const RECT& item, bool selected) {
  // An unselected item gets its tick in the window colour, which wipes out an earlier one; the
  // fill in DlgProc starts right of this column.
  COLORREF color = selected ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOW);
  cDrawPen pen(dc, PS_SOLID, color);
  // Three strokes, each one pixel lower, make the tick three pixels thick.
  for (int i = 0; i < 3; ++i) {
    MoveToEx(dc, item.left + 3, item.top + 5 + i, nullptr);
    LineTo(dc, item.left + 5, item.top + 7 + i);
    LineTo(dc, item.left + 10, item.top + 2 + i);
  }
}

}  // namespace

long cCheckedListBox::DlgProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!measure || measure->CtlType != ODT_LISTBOX) return 0;
    measure->itemHeight = static_cast<UINT>(qoGetTextCy(qoApp()->fontQOL()));
    // The tick column is as wide as the item is high. Measuring has to precede drawing: with a
    // width of 0 the text area would start at the item's left edge and cover the tick.
    checkColumn = static_cast<int32_t>(measure->itemHeight);
    return 1;
  }
  if (message != WM_DRAWITEM) return 0;
  auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (!draw || draw->CtlType != ODT_LISTBOX) return 0;
  HDC dc = draw->hDC;
  RECT item = draw->rcItem;
  bool focused = draw->itemState & ODS_FOCUS;
  // An item number of -1 means an empty list, where just the focus is shown.
  if (static_cast<int>(draw->itemID) == -1) {
    DrawFocusRect(dc, &item);
    return 1;
  }
  // Selection and focus are independent here: selection decides the tick, focus the highlight
  // colours.
  drawTick(dc, item, draw->itemState & ODS_SELECTED);
  RECT area{item.left + checkColumn, item.top, item.right, item.bottom};
  qoFillRect(dc, area.left, area.top, area.right, area.bottom,
             GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // Comes after the fill, which would otherwise paint over the focus frame.
  if (focused) DrawFocusRect(dc, &area);
  // The whole text, however long: read into a buffer of its own size.
  cString text;
  LbGetString(draw->hwndItem, static_cast<short>(draw->itemID), text);
  // Transparent mode keeps the text from painting its own background over the fill. The old mode
  // and colour go back at the end because the context belongs to the caller.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  qoDrawText(dc, text, area.left + 1, area.top + 1, area.right - 1, area.bottom - 1, DT_SINGLELINE);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  return 1;
}

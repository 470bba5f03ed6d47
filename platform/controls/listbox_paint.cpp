// Painting a list box: the background from the owner's WM_CTLCOLORLISTBOX,
// then each visible item, drawn by the list (highlight, text with tab stops,
// focus rectangle on the caret item) or by the owner through WM_DRAWITEM.
// Exercised by tests/platform/listbox_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"

namespace qoplat::controls {
namespace {

struct Colors {
  COLORREF text;
  COLORREF back;
  bool enabled;
};

// WM_DRAWITEM for one item (or for none, index -1: the focus on an empty
// list), clipped to its rectangle, with the colours the owner chose.
bool ownerDrawItem(ListBox& list, HDC dc, int index, RECT r, UINT action, UINT state, const Colors& colors) {
  int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  SetTextColor(dc, colors.text);
  SetBkColor(dc, colors.back);
  DRAWITEMSTRUCT d{list.controlType(), list.controlId(), static_cast<UINT>(index), action, state,
                   list.itemWindow(), dc, r, list.valid(index) ? list.items[index].data : 0};
  HWND self = list.hwnd;
  SendMessageA(list.ownerWindow(), WM_DRAWITEM, list.controlId(), reinterpret_cast<LPARAM>(&d));
  if (!ListBox::of(self)) return false;
  RestoreDC(dc, saved);
  return true;
}

void drawText(ListBox& list, HDC dc, int index, const RECT& r, bool selected, const Colors& colors) {
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, colors.enabled ? colors.text : GetSysColor(COLOR_GRAYTEXT));
  }
  const std::string& text = list.items[index].text;
  // The line sits in the middle of an item taller than the font, a row
  // nearer the bottom when the rows left over are odd (the face's cell
  // keeps its own room below the letters).
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int x = r.left + 2, y = r.top + std::max<int>((r.bottom - r.top - tm.tmHeight + 1) / 2, 0);
  int length = static_cast<int>(text.size());
  if (list.style & LBS_USETABSTOPS)
    TabbedTextOutA(dc, x, y, text.c_str(), length, static_cast<int>(list.tabStops.size()),
                   list.tabStops.empty() ? nullptr : list.tabStops.data(), x);
  else
    TextOutA(dc, x, y, text.c_str(), length);
}

}  // namespace

void ListBox::paint(HDC dc, const RECT& clip) {
  HBRUSH brush = combo ? HBRUSH(static_cast<uint32_t>(SendMessageA(combo, WM_CTLCOLORLISTBOX, dcParam(dc), handleParam(hwnd))))
                       : controlColor(hwnd, dc, WM_CTLCOLORLISTBOX);
  if (!ListBox::of(hwnd)) return;
  FillRect(dc, &clip, brush);
  Colors colors{GetTextColor(dc), GetBkColor(dc), IsWindowEnabled(combo ? combo : hwnd) != FALSE};
  HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font));
  SetBkMode(dc, TRANSPARENT);
  UINT disabled = colors.enabled ? 0 : ODS_DISABLED;
  // A dropped combo list shows where the mouse is by its highlight alone.
  bool showFocus = focused && !combo;
  int height = clientHeight();
  if (count() == 0 && showFocus) {
    RECT r = RECT{0, 0, clientWidth(), itemHeight};
    if (ownerDraw()) {
      if (!ownerDrawItem(*this, dc, -1, r, ODA_FOCUS, ODS_FOCUS | disabled, colors)) return;
    } else {
      DrawFocusRect(dc, &r);
    }
  }
  int caretAt = caretItem();
  for (int i = top; i < count(); ++i) {
    RECT r = itemRect(i);
    if (r.top >= height || r.top >= clip.bottom) break;
    if (r.bottom <= clip.top) continue;
    bool selected = isSelected(i), hasFocus = showFocus && i == caretAt;
    if (ownerDraw()) {
      UINT state = (selected ? ODS_SELECTED : 0) | (hasFocus ? ODS_FOCUS : 0) | disabled;
      if (!ownerDrawItem(*this, dc, i, r, ODA_DRAWENTIRE, state, colors)) return;
      continue;
    }
    drawText(*this, dc, i, r, selected, colors);
    if (hasFocus) DrawFocusRect(dc, &r);
  }
  SelectObject(dc, oldFont);
}

}  // namespace qoplat::controls

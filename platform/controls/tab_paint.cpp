// Painting a tab control in the classic look: the page as a raised frame,
// each tab with a light left and top edge, rounded corners and a shadowed
// right side, the selected tab two pixels higher and wider and open into
// its page; buttons as push faces, the selected one sunk. The tab with the
// focus shows a dotted rectangle while the control has the focus.
// Exercised by tests/platform/tab_control_test.cpp.
#include "platform/controls/control_common.h"
#include "platform/controls/tab_state.h"

namespace qoplat::controls {
namespace {

void line(HDC dc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(color));
}

// The edges of a tab over the page: left and top light, right shadowed, the
// two upper corners cut by a pixel.
void tabEdges(HDC dc, const RECT& r) {
  line(dc, r.left, r.top + 2, r.left + 1, r.bottom, COLOR_3DHILIGHT);
  line(dc, r.left + 1, r.top + 1, r.left + 2, r.top + 2, COLOR_3DHILIGHT);
  line(dc, r.left + 2, r.top, r.right - 2, r.top + 1, COLOR_3DHILIGHT);
  line(dc, r.right - 2, r.top + 1, r.right - 1, r.top + 2, COLOR_3DDKSHADOW);
  line(dc, r.right - 1, r.top + 2, r.right, r.bottom, COLOR_3DDKSHADOW);
  line(dc, r.right - 2, r.top + 2, r.right - 1, r.bottom, COLOR_3DSHADOW);
}

}  // namespace

void TabControl::paintPage(HDC dc, const RECT& client) {
  RECT page{client.left, pageTop(), client.right, client.bottom};
  DrawEdge(dc, &page, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void TabControl::paintTab(HDC dc, int index) {
  const TabItem& item = items_[index];
  RECT r = shownRect(index);
  bool chosen = index == selected_;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT label = r;
  if (buttons()) {
    RECT face = r;
    DrawEdge(dc, &face, chosen ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    if (chosen) OffsetRect(&label, 1, 1);
  } else {
    tabEdges(dc, r);
    if (!chosen) {  // an unselected tab stands on the page's top edge
      label.bottom -= 1;
    } else {
      label.top += 1;
    }
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &label,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if (index == focused_ && GetFocus() == hwnd_) {
    RECT focus = label;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void TabControl::paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (!buttons()) paintPage(dc, client);
  HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font_));
  // Far rows first, the selected tab last: nearer tabs overlap farther ones.
  for (int row = rows_ - 1; row >= 0; --row)
    for (int i = 0; i < count(); ++i)
      if (items_[i].row == row && i != selected_) paintTab(dc, i);
  if (valid(selected_)) paintTab(dc, selected_);
  SelectObject(dc, oldFont);
}

}  // namespace qoplat::controls

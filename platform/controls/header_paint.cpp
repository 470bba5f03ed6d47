// Painting a header in the classic look: each item a raised face with its
// title (an owner-drawn item is drawn by the parent on that face), a pressed
// button item sunk with its title moved down and right by a pixel, and the
// room after the last item an empty face.
// Exercised by tests/platform/header_test.cpp.
#include "platform/controls/control_common.h"
#include "platform/controls/header_control.h"
#include "platform/window/owner_draw.h"

namespace qoplat::controls {
namespace {

// Space between an item's edge and its title.
constexpr int kTitleMargin = 6;

UINT alignment(int format) {
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
  }
  return DT_LEFT;
}

}  // namespace

void HeaderControl::paintItem(HDC dc, int index, const RECT& rect) {
  const HeaderItem& item = items_[index];
  bool pushed = mouse_ == Mouse::Pressing && active_ == index && down_;
  RECT face = rect;
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  if (pushed)
    FrameRect(dc, &face, GetSysColorBrush(COLOR_3DSHADOW));
  else
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_SOFT);
  if (item.format & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_HEADER;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = pushed ? ODS_SELECTED : 0;
    draw.hwndItem = hwnd_;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = static_cast<ULONG_PTR>(item.data);
    SendMessageA(GetParent(hwnd_), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  if (item.text.empty()) return;
  RECT text{rect.left + kTitleMargin, rect.top + 1, rect.right - kTitleMargin, rect.bottom - 1};
  if (pushed) OffsetRect(&text, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignment(item.format));
}

void HeaderControl::paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font_));
  int left = 0;
  for (int index : order_) {
    RECT rect{left, 0, left + items_[index].width, client.bottom};
    left = rect.right;
    if (rect.right > rect.left && RectVisible(dc, &rect)) {
      int saved = SaveDC(dc);
      IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
      paintItem(dc, index, rect);
      RestoreDC(dc, saved);
    }
  }
  if (left < client.right) {
    RECT rest{left, 0, client.right, client.bottom};
    FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  SelectObject(dc, oldFont);
  if (lineX_ >= 0) invertTrackLine(dc);  // the drag's line stays over fresh paint
}

void HeaderControl::redrawItem(int index) {
  if (!valid(index)) return;
  RECT rect = itemRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  UpdateWindow(hwnd_);
}

}  // namespace qoplat::controls

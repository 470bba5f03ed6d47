// The mouse on a header: a button item goes down under a press and clicks
// when released over it; a divider is dragged with the mouse captured,
// showing an inverted line (or, with HDS_FULLDRAG, the item itself) until
// the release sizes the item; a double click on a divider or an item tells
// the parent.
// Exercised by tests/platform/header_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/header_control.h"

namespace qoplat::controls {

void HeaderControl::buttonDown(POINT pt, bool doubleClick) {
  UINT flags = 0;
  int index = hitTest(pt, &flags);
  if (index < 0) return;
  bool onDivider = flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN);
  if (doubleClick) {
    notify(onDivider ? HDN_DIVIDERDBLCLICK : HDN_ITEMDBLCLICK, index);
    if (onDivider) return;
  }
  if (onDivider) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = items_[index].width;
    if (notify(HDN_BEGINTRACK, index, &item)) return;  // the parent keeps the width
    mouse_ = Mouse::Tracking;
    active_ = index;
    trackWidth_ = items_[index].width;
    grab_ = pt.x - itemRect(index).right;
    SetCapture(hwnd_);
    SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
    moveTrackLine(trackLineX());
    return;
  }
  if (!(styleOf(hwnd_) & HDS_BUTTONS)) return;
  mouse_ = Mouse::Pressing;
  active_ = index;
  down_ = true;
  SetCapture(hwnd_);
  redrawItem(index);
}

void HeaderControl::mouseMove(POINT pt) {
  if (mouse_ == Mouse::Pressing) {
    RECT r = itemRect(active_);
    bool over = PtInRect(&r, pt);
    if (over != down_) {
      down_ = over;
      redrawItem(active_);
    }
    return;
  }
  if (mouse_ != Mouse::Tracking) return;
  SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
  int width = std::max(0, pt.x - grab_ - itemRect(active_).left);
  if (width == trackWidth_) return;
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  if (notify(HDN_TRACK, active_, &item)) {  // the parent ends the drag here
    endTracking(true);
    return;
  }
  trackWidth_ = width;
  if (styleOf(hwnd_) & HDS_FULLDRAG) {
    changeWidth(active_, width);
    UpdateWindow(hwnd_);
  } else {
    moveTrackLine(trackLineX());
  }
}

void HeaderControl::buttonUp(POINT pt) {
  if (mouse_ == Mouse::Tracking) {
    endTracking(true);
    return;
  }
  if (mouse_ != Mouse::Pressing) return;
  int index = active_;
  bool clicked = down_;
  RECT r = itemRect(index);
  clicked = clicked && PtInRect(&r, pt);
  mouse_ = Mouse::Idle;
  active_ = -1;
  down_ = false;
  redrawItem(index);
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (clicked) notify(HDN_ITEMCLICK, index);
}

// The end of a divider drag: the line goes, the capture is let go, the
// parent hears HDN_ENDTRACK with the width and, when `keep`, the item takes
// it (HDN_ITEMCHANGING / HDN_ITEMCHANGED).
void HeaderControl::endTracking(bool keep) {
  int index = active_;
  int width = trackWidth_;
  moveTrackLine(-1);
  mouse_ = Mouse::Idle;
  active_ = -1;
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (!keep || !valid(index)) return;
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  notify(HDN_ENDTRACK, index, &item);
  if (items_[index].width != width) changeWidth(index, width);
}

// Moves the inverted line that stands for the dragged divider to `x` (-1
// takes it away): inverting its old place again restores what was there.
// Without HDS_FULLDRAG only this line moves while the mouse is held, so the
// items repaint once, at the release.
void HeaderControl::moveTrackLine(int x) {
  if (styleOf(hwnd_) & HDS_FULLDRAG) return;
  HDC dc = GetDC(hwnd_);
  if (!dc) return;
  if (lineX_ >= 0) invertTrackLine(dc);
  lineX_ = x;
  if (lineX_ >= 0) invertTrackLine(dc);
  ReleaseDC(hwnd_, dc);
}

void HeaderControl::invertTrackLine(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  PatBlt(dc, lineX_, 0, 2, client.bottom, DSTINVERT);
}

int HeaderControl::trackLineX() const { return itemRect(active_).left + trackWidth_ - 1; }

bool HeaderControl::setCursor() {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  UINT flags = 0;
  hitTest(pt, &flags);
  if (!(flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) return false;
  SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
  return true;
}

}  // namespace qoplat::controls

// The header's items: inserted, deleted, read and changed by HDM_ messages,
// shown left to right in their display order; where each one stands and
// what a point hits.
// Exercised by tests/platform/header_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/header_control.h"

namespace qoplat::controls {
namespace {

// Half the width of the zone around a divider that grabs it.
constexpr int kDividerGrab = 4;

}  // namespace

// The height asked for in a layout: the font's height plus 6, so a 13 pixel font gives 19. A
// hidden header takes no room.
int HeaderControl::height() const {
  if (styleOf(hwnd_) & HDS_HIDDEN) return 0;
  return fontMetrics(hwnd_, font_).tmHeight + 6;
}

// Adds up the widths in display order until it meets the item. With widths {50, 30} and order_ {1,
// 0}, item 0 spans 30 to 80. An index not in order_ gives an empty rectangle.
RECT HeaderControl::itemRect(int index) const {
  RECT client;
  GetClientRect(hwnd_, &client);
  int left = 0;
  for (int i : order_) {
    if (i == index) return RECT{left, 0, left + items_[i].width, client.bottom};
    left += items_[i].width;
  }
  return RECT{};
}

// Answers the item index, not its display position, or -1; flags is written on every path and must
// not be null.
int HeaderControl::hitTest(POINT pt, UINT* flags) const {
  RECT client;
  GetClientRect(hwnd_, &client);
  UINT outside = 0;
  if (pt.x < client.left) outside |= HHT_TOLEFT;
  if (pt.x >= client.right) outside |= HHT_TORIGHT;
  if (pt.y < client.top) outside |= HHT_ABOVE;
  if (pt.y >= client.bottom) outside |= HHT_BELOW;
  if (outside) {
    *flags = outside;
    return -1;
  }
  // A divider first: it grabs a few pixels either side of an item's right
  // edge. Left of the edge it sizes the item it ends; right of it, when
  // items of no width follow, it opens the last of them.
  int right = 0;
  // With shown widths 100, 0, 60, x = 98 lies left of the edge at 100 and sizes the first item,
  // while x = 102 gives HHT_ONDIVOPEN and the second. Where two zones overlap, the earlier divider
  // in display order wins.
  for (size_t p = 0; p < order_.size(); ++p) {
    int index = order_[p];
    right += items_[index].width;
    if (pt.x < right - kDividerGrab || pt.x >= right + kDividerGrab) continue;
    if (pt.x >= right) {
      size_t last = p;
      while (last + 1 < order_.size() && items_[order_[last + 1]].width == 0) ++last;
      if (last != p) {
        *flags = HHT_ONDIVOPEN;
        return order_[last];
      }
    }
    *flags = HHT_ONDIVIDER;
    return index;
  }
  int left = 0;
  for (int index : order_) {
    // The right end is exclusive, so neighbours never both claim a pixel and an item of no width
    // cannot match.
    if (pt.x >= left && pt.x < left + items_[index].width) {
      *flags = HHT_ONHEADER;
      return index;
    }
    left += items_[index].width;
  }
  *flags = HHT_NOWHERE;
  return -1;
}

// Copies only the fields the mask names; a null text keeps the old title and a negative width
// becomes 0. HDI_ORDER is left to the callers, since it concerns order_ and not the item.
void HeaderControl::apply(HeaderItem& target, const HDITEMA& from) {
  if (from.mask & HDI_WIDTH) target.width = std::max(from.cxy, 0);
  if ((from.mask & HDI_TEXT) && from.pszText) target.text = from.pszText;
  if (from.mask & HDI_FORMAT) target.format = from.fmt;
  if (from.mask & HDI_LPARAM) target.data = from.lParam;
  if (from.mask & HDI_BITMAP) target.bitmap = from.hbm;
  if (from.mask & HDI_IMAGE) target.image = from.iImage;
}

void HeaderControl::fill(int index, HDITEMA& out) const {
  const HeaderItem& item = items_[index];
  if (out.mask & HDI_WIDTH) out.cxy = item.width;
  if (out.mask & HDI_TEXT) copyTextOut(item.text, out.pszText, out.cchTextMax);
  if (out.mask & HDI_FORMAT) out.fmt = item.format;
  if (out.mask & HDI_LPARAM) out.lParam = item.data;
  if (out.mask & HDI_BITMAP) out.hbm = item.bitmap;
  if (out.mask & HDI_IMAGE) out.iImage = item.image;
  if (out.mask & HDI_ORDER)
    out.iOrder = static_cast<int>(std::find(order_.begin(), order_.end(), index) - order_.begin());
}

// An index past the end appends, and the answer is the index really used. Without HDI_ORDER the
// item is shown at the position equal to its index.
LRESULT HeaderControl::insertItem(int index, const HDITEMA* item) {
  if (!item || index < 0) return -1;
  index = std::min(index, count());
  HeaderItem made;
  apply(made, *item);
  int position = (item->mask & HDI_ORDER) ? item->iOrder : index;
  position = std::clamp(position, 0, count());
  items_.insert(items_.begin() + index, std::move(made));
  // Items from index on have moved up by one, so their entries follow before the new one goes in;
  // otherwise it would be raised too. Inserting index 1 at position 1 turns {2, 0, 1} into {3, 0,
  // 2}, then {3, 1, 0, 2}.
  for (int& i : order_)
    if (i >= index) ++i;
  order_.insert(order_.begin() + position, index);
  InvalidateRect(hwnd_, nullptr, TRUE);
  return index;
}

LRESULT HeaderControl::deleteItem(int index) {
  if (!valid(index)) return FALSE;
  items_.erase(items_.begin() + index);
  // The entry must go before the others are lowered, or the next item would take the same number.
  // Deleting item 0 turns {2, 0, 1} into {2, 1}, then {1, 0}.
  order_.erase(std::find(order_.begin(), order_.end(), index));
  for (int& i : order_)
    if (i > index) --i;
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

LRESULT HeaderControl::getItem(int index, HDITEMA* item) const {
  if (!item || !valid(index)) return FALSE;
  fill(index, *item);
  return TRUE;
}

LRESULT HeaderControl::setItem(int index, const HDITEMA* item) {
  if (!item || !valid(index)) return FALSE;
  // The parent gets a copy to look at; fields it alters there are not applied, since apply reads
  // the caller's record.
  HDITEMA asked = *item;
  if (notify(HDN_ITEMCHANGING, index, &asked)) return FALSE;
  apply(items_[index], *item);
  // A position out of range is ignored while the other fields still change. The last position
  // stays valid after the erase: moving item 0 to position 2 turns {0, 1, 2} into {1, 2}, then {1,
  // 2, 0}.
  if ((item->mask & HDI_ORDER) && item->iOrder >= 0 && item->iOrder < count()) {
    order_.erase(std::find(order_.begin(), order_.end(), index));
    order_.insert(order_.begin() + item->iOrder, index);
  }
  notify(HDN_ITEMCHANGED, index, &asked);
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

// Moves no window itself; the caller applies the position. For a room of 0, 0, 200, 100 and a
// height of 19 it asks for 200 by 19 at the top and leaves the room starting at 19.
LRESULT HeaderControl::layout(HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  RECT& room = *layout->prc;
  int h = height();
  *layout->pwpos = WINDOWPOS{hwnd_, HWND(), room.left, room.top, room.right - room.left, h, 0};
  room.top += h;
  return TRUE;
}

LRESULT HeaderControl::getOrder(int size, int* out) const {
  if (!out || size != count()) return FALSE;
  std::copy(order_.begin(), order_.end(), out);
  return TRUE;
}

LRESULT HeaderControl::setOrder(int size, const int* order) {
  if (!order || size != count()) return FALSE;
  std::vector<int> wanted(order, order + size);
  // A sorted copy must read 0, 1, 2 and so on: {2, 0, 1} passes, {0, 0, 2} fails at i = 1. The
  // other methods rely on order_ naming each item once, as erasing the result of find does.
  std::vector<int> sorted = wanted;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < size; ++i)
    if (sorted[i] != i) return FALSE;  // not every item exactly once
  order_ = std::move(wanted);
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

LRESULT HeaderControl::notify(UINT code, int index, HDITEMA* item, int button) {
  NMHEADERA record{};
  record.iItem = index;
  record.iButton = button;
  record.pitem = item;
  return sendNotify(hwnd_, code, record.hdr);
}

// Answers false, with the width untouched, when the parent returns nonzero. The new width is
// stored before HDN_ITEMCHANGED, so a parent that reads the item back then sees it.
bool HeaderControl::changeWidth(int index, int width) {
  HDITEMA change{};
  change.mask = HDI_WIDTH;
  change.cxy = width;
  if (notify(HDN_ITEMCHANGING, index, &change)) return false;
  items_[index].width = std::max(width, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
  notify(HDN_ITEMCHANGED, index, &change);
  return true;
}

}  // namespace qoplat::controls

// The tab control's items: inserted, deleted, read and changed by TCM_
// messages; the selection and the focus follow the items they stand on.
// Exercised by tests/platform/tab_control_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/tab_state.h"

namespace qoplat::controls {
namespace {

// An index that follows its item when the item at `at` is inserted (+1) or
// deleted (-1); the deleted item's own index becomes -1.
int follow(int index, int at, int change) {
  if (index < 0) return index;
  if (change < 0 && index == at) return -1;
  return index >= at + (change < 0 ? 1 : 0) ? index + change : index;
}

}  // namespace

LRESULT TabControl::insertItem(int index, const TCITEMA* item) {
  if (!item || index < 0) return -1;
  index = std::min(index, count());
  TabItem made;
  if ((item->mask & TCIF_TEXT) && item->pszText) made.text = item->pszText;
  if (item->mask & TCIF_PARAM) made.data = item->lParam;
  if (item->mask & TCIF_IMAGE) made.image = item->iImage;
  if (item->mask & TCIF_STATE) made.state = item->dwState & item->dwStateMask;
  items_.insert(items_.begin() + index, std::move(made));
  selected_ = follow(selected_, index, +1);
  focused_ = follow(focused_, index, +1);
  if (count() == 1) selected_ = focused_ = 0;  // the first tab is the chosen one
  layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return index;
}

LRESULT TabControl::deleteItem(int index) {
  if (!valid(index)) return FALSE;
  items_.erase(items_.begin() + index);
  selected_ = follow(selected_, index, -1);
  focused_ = follow(focused_, index, -1);
  layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

void TabControl::deleteAll() {
  items_.clear();
  selected_ = focused_ = -1;
  rows_ = 1;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT TabControl::getItem(int index, TCITEMA* item) const {
  if (!item || !valid(index)) return FALSE;
  const TabItem& tab = items_[index];
  if (item->mask & TCIF_TEXT) copyTextOut(tab.text, item->pszText, item->cchTextMax);
  if (item->mask & TCIF_PARAM) item->lParam = tab.data;
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
  return TRUE;
}

LRESULT TabControl::setItem(int index, const TCITEMA* item) {
  if (!item || !valid(index)) return FALSE;
  TabItem& tab = items_[index];
  if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
  if (item->mask & TCIF_PARAM) tab.data = item->lParam;
  if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
  if (item->mask & TCIF_STATE) tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
  layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

}  // namespace qoplat::controls

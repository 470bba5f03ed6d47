// A running form's place in its frame: the scroll origin with the frame's
// scroll bars, and the items anchored to the edges of an enlarged window.
// Exercised by tests/forms/form_view_test.cpp.
#include <algorithm>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/event.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action_params.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"

namespace {

// Every view flag that keeps the record controls off the frame.
constexpr int32_t kRecordControlsHidden = 0x27;
constexpr int kScrollLine = 32;

RECT clientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

}  // namespace

void cFormView::onSize(int width, int height) {
  if (formStyle() == FORMSTYLE_GRID) {
    cUserItem* grid = gridItem();
    if (grid && grid->window)
      MoveWindow(grid->window, 0, 0, width, height, FALSE);
    return;
  }
  if (!root)
    return;
  if (root->rect.bottom < height + scrollY)
    scrollToY(root->rect.bottom - height);
  if (root->rect.right < width + scrollX)
    scrollToX(root->rect.right - width);
  updateScrollBars();
  applyAnchors();
}

void cFormView::updateScrollBars() {
  // A modal form's frame has no window and no scroll bars.
  if (!frame || !frame->wnd() || !root || !hwnd)
    return;
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!(flags & FRAME_NO_VSCROLL)) {
    if (scrollY > 0 || client.bottom < root->rect.bottom) {
      if (frame->showControl(FRAME_VSCROLL)) {
        frame->setScrollRange(FRAME_VSCROLL, 0, root->rect.bottom, FALSE);
        frame->setScrollPos(FRAME_VSCROLL, scrollY, FALSE);
        frame->setScrollPage(FRAME_VSCROLL, client.bottom, TRUE);
      }
    } else {
      frame->hideControl(FRAME_VSCROLL);
    }
    frame->resize();
    // Showing or hiding the vertical bar has just resized the view: the
    // horizontal bar is judged by the width the view has now.
    GetClientRect(hwnd, &client);
  }
  if (flags & FRAME_NO_HSCROLL)
    return;
  const bool room = scrollX > 0 || client.right < root->rect.right;
  const bool needed = (flags & kRecordControlsHidden) != kRecordControlsHidden || room;
  if (needed) {
    if (frame->showControl(FRAME_HSCROLL)) {
      frame->setScrollRange(FRAME_HSCROLL, 0, root->rect.right, FALSE);
      frame->setScrollPos(FRAME_HSCROLL, scrollX, FALSE);
      frame->setScrollPage(FRAME_HSCROLL, client.right, TRUE);
      // Shown beside the record controls with nothing to scroll, the bar
      // looks as unusable as it is.
      if (room)
        frame->enableScrollBar(FRAME_HSCROLL);
      else
        frame->disableScrollBar(FRAME_HSCROLL);
    }
  } else {
    frame->hideControl(FRAME_HSCROLL);
  }
  frame->resize();
}

void cFormView::scrollToY(int y) {
  if (!root)
    return;
  const RECT client = clientOf(hwnd);
  y = std::max(0, std::min<int>(y, root->rect.bottom - client.bottom));
  if (y == scrollY)
    return;
  ScrollWindowEx(hwnd, 0, scrollY - y, nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  scrollY = y;
  UpdateWindow(hwnd);
  updateScrollBars();
}

void cFormView::scrollToX(int x) {
  if (!root)
    return;
  const RECT client = clientOf(hwnd);
  x = std::max(0, std::min<int>(x, root->rect.right - client.right));
  if (x == scrollX)
    return;
  ScrollWindowEx(hwnd, scrollX - x, 0, nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  scrollX = x;
  UpdateWindow(hwnd);
  if (frame && frame->wnd())
    frame->setScrollPos(FRAME_HSCROLL, scrollX, TRUE);
}

void cFormView::scrollByY(int delta) { scrollToY(scrollY + delta); }

void cFormView::scrollByX(int delta) { scrollToX(scrollX + delta); }

void cFormView::onVScroll(int request, int thumb) {
  const RECT client = clientOf(hwnd);
  switch (request) {
    case SB_LINEUP: scrollByY(-kScrollLine); break;
    case SB_LINEDOWN: scrollByY(kScrollLine); break;
    case SB_PAGEUP: scrollByY(-client.bottom / 2); break;
    case SB_PAGEDOWN: scrollByY(client.bottom / 2); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollToY(thumb); break;
    default: break;
  }
}

// The wheel: a form larger than its window scrolls a line a notch; one
// that fits moves through its records, as the paging keys do.
void cFormView::onWheel(int delta, bool horizontal) {
  if (!root || !delta)
    return;
  const RECT client = clientOf(hwnd);
  if (horizontal) {
    if (scrollX > 0 || client.right < root->rect.right)
      onHScroll(delta > 0 ? SB_LINERIGHT : SB_LINELEFT);
    return;
  }
  if (scrollY > 0 || client.bottom < root->rect.bottom) {
    onVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return;
  }
  if (table && !(flags & VIEW_NO_KEY_MOVES)) {
    moveRecord(curRno() + (delta > 0 ? -1 : 1), 0);
    scrollFocusIntoView();
  }
}

void cFormView::onHScroll(int request, int thumb) {
  const RECT client = clientOf(hwnd);
  switch (request) {
    case SB_LINELEFT: scrollByX(-kScrollLine); break;
    case SB_LINERIGHT: scrollByX(kScrollLine); break;
    case SB_PAGELEFT: scrollByX(-client.right / 2); break;
    case SB_PAGERIGHT: scrollByX(client.right / 2); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollToX(thumb); break;
    default: break;
  }
}

void cFormView::scrollFocusIntoView() {
  if (!focused)
    return;
  const RECT client = clientOf(hwnd);
  const RECT& r = focused->rect;
  if (r.bottom > scrollY + client.bottom)
    scrollToY(std::min<int>(r.bottom - client.bottom, r.top));
  else if (r.top < scrollY)
    scrollToY(r.top - 5);
  if (r.right > scrollX + client.right)
    scrollToX(std::min<int>(r.right - client.right, r.left));
  else if (r.left < scrollX)
    scrollToX(r.left - 5);
}

void cFormView::applyAnchors() {
  if (!layoutReady || !root)
    return;
  const RECT client = clientOf(hwnd);
  const int right = std::max<int>(root->rect.right, scrollX + client.right);
  const int bottom = std::max<int>(root->rect.bottom, scrollY + client.bottom);
  for (int i = 0; i < root->childCount(); ++i) {
    cUserItem* item = root->child(i);
    const RECT& design = item->saved.rect;
    RECT r = item->rect;
    bool moved = false;
    if (item->hasFlag(ITEMF_ANCHOR_LEFT)) {
      r.left = right - (root->rect.right - design.left);
      moved = true;
    }
    if (item->hasFlag(ITEMF_ANCHOR_RIGHT))
      r.right = right - (root->rect.right - design.right);
    if (item->hasFlag(ITEMF_ANCHOR_TOP)) {
      r.top = bottom - (root->rect.bottom - design.top);
      moved = true;
    }
    if (item->hasFlag(ITEMF_ANCHOR_BOTTOM))
      r.bottom = bottom - (root->rect.bottom - design.bottom);
    if (r.left == item->rect.left && r.top == item->rect.top && r.right == item->rect.right &&
        r.bottom == item->rect.bottom)
      continue;
    placeItem(item, r);
    if (moved)
      fireEvent(item, EVENT_MOVED);
  }
}

void cFormView::placeItem(cUserItem* item, const RECT& r) {
  if (item->window) {
    item->rect = r;
    const int extra = item->kind == ITEM_COMBOBOX ? 300 : 0;
    MoveWindow(item->window, r.left - scrollX, r.top - scrollY, r.right - r.left + 1, r.bottom - r.top + 1 + extra,
               TRUE);
  } else if (item->hasFlag(ITEMF_HIDDEN)) {
    item->rect = r;
  } else {
    invalidateItem(item);
    item->rect = r;
    invalidateItem(item);
  }
}

void cFormView::moveSplitter(cUserItem* bar, int position) {
  if (!bar || !root || !bar->propertyText[0].hasContent())
    return;
  const cActionParams names(bar->propertyText[0], ";");
  // A horizontal bar moves down or up, a vertical one right or left; the
  // objects on its near side stretch to it, those beyond it follow it.
  const bool across = bar->hasFlag(ITEMF_STYLE1);
  const int shift = position - (across ? bar->rect.top : bar->rect.left);
  const int line = across ? (bar->rect.top + bar->rect.bottom) / 2 : (bar->rect.left + bar->rect.right) / 2;
  RECT r = bar->rect;
  OffsetRect(&r, across ? 0 : shift, across ? shift : 0);
  placeItem(bar, r);
  fireEvent(bar, EVENT_MOVED);
  std::vector<cUserItem*> moved;
  for (int n = 0; n < names.count(); ++n) {
    cUserItem* item = names.filled(n) ? root->findChild(names.text(n)) : nullptr;
    if (!item || item == bar || std::find(moved.begin(), moved.end(), item) != moved.end())
      continue;
    moved.push_back(item);
    r = item->rect;
    const int centre = across ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
    const bool before = centre < line;
    if (before)
      (across ? r.bottom : r.right) += shift;
    else
      (across ? r.top : r.left) += shift;
    placeItem(item, r);
    if (!before)
      fireEvent(item, EVENT_MOVED);
  }
}

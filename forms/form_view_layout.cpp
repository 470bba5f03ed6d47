// A running form's place in its frame: the scroll origin with the frame's
// scroll bars, and the items anchored to the edges of an enlarged window.
// Exercised by tests/forms/form_view_test.cpp.
#include <algorithm>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/event.h"
#include "forms/form_header.h"
#include "forms/form_surface.h"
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
// A line step in pixels, shared by both scroll directions and by one wheel notch.
constexpr int kScrollLine = 32;

// The rectangle is zeroed first, so a failed GetClientRect gives an empty area. A client area
// starts at 0,0, so right and bottom serve as its width and height.
RECT clientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

}  // namespace

// A pure grid form just stretches its grid over the view. Any other form first pulls the scroll
// origin back, then sets the bars, then moves anchored items; this order matters because
// applyAnchors works from the scroll origin and the client size the earlier steps leave.
void cFormSurface::onSize(int width, int height) {
  if (view_.formStyle() == FORMSTYLE_GRID) {
    cUserItem* grid = view_.input.gridItem();
    if (grid && grid->window)
      MoveWindow(grid->window, 0, 0, width, height, FALSE);
    return;
  }
  if (!view_.root)
    return;
  // An enlarged window must not show space below the form while its top is scrolled away. With a
  // form bottom of 600, scrollY 200 and height 500, 600 < 700 and the origin goes back to 100. If
  // the form is shorter than the window the argument is negative and scrollToY makes it 0.
  if (view_.root->rect.bottom < height + view_.scrollY)
    scrollToY(view_.root->rect.bottom - height);
  if (view_.root->rect.right < width + view_.scrollX)
    scrollToX(view_.root->rect.right - width);
  updateScrollBars();
  applyAnchors();
}

void cFormSurface::updateScrollBars() {
  // A modal form's frame has no window and no scroll bars.
  if (!view_.frame || !view_.frame->wnd() || !view_.root || !view_.hwnd)
    return;
  RECT client{};
  GetClientRect(view_.hwnd, &client);
  if (!(view_.flags & FRAME_NO_VSCROLL)) {
    // A displaced origin alone keeps the bar, even if the rest of the form would fit, so that the
    // user can still scroll back.
    if (view_.scrollY > 0 || client.bottom < view_.root->rect.bottom) {
      if (view_.frame->showControl(FRAME_VSCROLL)) {
        // Range, position and page are all in form pixels, so a thumb position can be used by
        // onVScroll as a scrollY without conversion.
        view_.frame->setScrollRange(FRAME_VSCROLL, 0, view_.root->rect.bottom, FALSE);
        view_.frame->setScrollPos(FRAME_VSCROLL, view_.scrollY, FALSE);
        view_.frame->setScrollPage(FRAME_VSCROLL, client.bottom, TRUE);
      }
    } else {
      view_.frame->hideControl(FRAME_VSCROLL);
    }
    view_.frame->resize();
    // Showing or hiding the vertical bar has just resized the view: the
    // horizontal bar is judged by the width the view has now.
    GetClientRect(view_.hwnd, &client);
  }
  if (view_.flags & FRAME_NO_HSCROLL)
    return;
  const bool room = view_.scrollX > 0 || client.right < view_.root->rect.right;
  // The horizontal bar goes away only when all bits of kRecordControlsHidden are set and nothing
  // is left to scroll. Flags of 0x25 leave one bit clear, so the bar stays, disabled if the form
  // fits.
  const bool needed = (view_.flags & kRecordControlsHidden) != kRecordControlsHidden || room;
  if (needed) {
    if (view_.frame->showControl(FRAME_HSCROLL)) {
      view_.frame->setScrollRange(FRAME_HSCROLL, 0, view_.root->rect.right, FALSE);
      view_.frame->setScrollPos(FRAME_HSCROLL, view_.scrollX, FALSE);
      view_.frame->setScrollPage(FRAME_HSCROLL, client.right, TRUE);
      // Shown beside the record controls with nothing to scroll, the bar
      // looks as unusable as it is.
      if (room)
        view_.frame->enableScrollBar(FRAME_HSCROLL);
      else
        view_.frame->disableScrollBar(FRAME_HSCROLL);
    }
  } else {
    view_.frame->hideControl(FRAME_HSCROLL);
  }
  view_.frame->resize();
}

// The limit is applied with 0 outermost, so 0 wins when the form is shorter than the window. Form
// bottom 600 and client height 400 turn a request for 250 into 200; form bottom 300 gives -100 and
// so 0. An unchanged origin returns early without touching the bars, which is why onSize updates
// them itself.
void cFormSurface::scrollToY(int y) {
  if (!view_.root)
    return;
  const RECT client = clientOf(view_.hwnd);
  y = std::max(0, std::min<int>(y, view_.root->rect.bottom - client.bottom));
  if (y == view_.scrollY)
    return;
  // The distance is old origin minus new: going from 0 to 32 moves the picture by -32, that is up.
  // It has to be taken before scrollY is overwritten. SW_SCROLLCHILDREN carries the item windows
  // along, which keeps them at the place placeItem computes, rect minus scroll origin.
  ScrollWindowEx(view_.hwnd, 0, view_.scrollY - y, nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  view_.scrollY = y;
  // Paints the uncovered strip at once, after scrollY is stored, so that painting already finds
  // the new origin.
  UpdateWindow(view_.hwnd);
  // Back at origin 0 the bar may no longer be needed, so its presence is judged again and not just
  // its thumb moved.
  updateScrollBars();
}

// Works like scrollToY with the same limits, but afterwards only the thumb is moved; range, page
// and presence of the bar stay as updateScrollBars last set them.
void cFormSurface::scrollToX(int x) {
  if (!view_.root)
    return;
  const RECT client = clientOf(view_.hwnd);
  x = std::max(0, std::min<int>(x, view_.root->rect.right - client.right));
  if (x == view_.scrollX)
    return;
  ScrollWindowEx(view_.hwnd, view_.scrollX - x, 0, nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  view_.scrollX = x;
  UpdateWindow(view_.hwnd);
  if (view_.frame && view_.frame->wnd())
    view_.frame->setScrollPos(FRAME_HSCROLL, view_.scrollX, TRUE);
}

// Overshooting in either direction is harmless, since scrollToY limits the result.
void cFormSurface::scrollByY(int delta) { scrollToY(view_.scrollY + delta); }

void cFormSurface::scrollByX(int delta) { scrollToX(view_.scrollX + delta); }

// The thumb value counts only for the two thumb requests. A page is half the client height, so a
// 400 pixel window moves by 200 and keeps half of what was visible.
void cFormSurface::onVScroll(int request, int thumb) {
  const RECT client = clientOf(view_.hwnd);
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
void cFormSurface::onWheel(int delta, bool horizontal) {
  if (!view_.root || !delta)
    return;
  const RECT client = clientOf(view_.hwnd);
  if (horizontal) {
    // A positive horizontal delta means a tilt to the right, while a positive vertical one means
    // up.
    if (view_.scrollX > 0 || client.right < view_.root->rect.right)
      onHScroll(delta > 0 ? SB_LINERIGHT : SB_LINELEFT);
    return;
  }
  if (view_.scrollY > 0 || client.bottom < view_.root->rect.bottom) {
    onVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return;
  }
  if (view_.table && !(view_.flags & VIEW_NO_KEY_MOVES)) {
    // Only the sign of delta counts: 120 and 240 both go back one record.
    view_.binding.moveRecord(view_.curRno() + (delta > 0 ? -1 : 1), 0);
    scrollFocusIntoView();
  }
}

void cFormSurface::onHScroll(int request, int thumb) {
  const RECT client = clientOf(view_.hwnd);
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

void cFormSurface::scrollFocusIntoView() {
  if (!view_.focused)
    return;
  const RECT client = clientOf(view_.hwnd);
  const RECT& r = view_.focused->rect;
  // Item rectangles are in form coordinates, so the visible part runs from scrollY to scrollY plus
  // the client height. An item from 200 to 700 in a 400 pixel window gets min(300, 200) = 200: one
  // taller than the window shows its top, not its end.
  if (r.bottom > view_.scrollY + client.bottom)
    scrollToY(std::min<int>(r.bottom - client.bottom, r.top));
  else if (r.top < view_.scrollY)
    scrollToY(r.top - 5);
  if (r.right > view_.scrollX + client.right)
    scrollToX(std::min<int>(r.right - client.right, r.left));
  else if (r.left < view_.scrollX)
    scrollToX(r.left - 5);
}

// Each anchor flag ties the named edge of an item to the right or bottom border of the enlarged
// form, so even ITEMF_ANCHOR_LEFT measures from the right. With a form 600 wide, a window of 800
// and a design left of 500, the left edge goes to 800 - (600 - 500) = 700. In a window no larger
// than the form, anchored edges return to their design place.
void cFormSurface::applyAnchors() {
  if (!view_.layoutReady || !view_.root)
    return;
  const RECT client = clientOf(view_.hwnd);
  const int right = std::max<int>(view_.root->rect.right, view_.scrollX + client.right);
  const int bottom = std::max<int>(view_.root->rect.bottom, view_.scrollY + client.bottom);
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    const RECT& design = item->saved.rect;
    // Edges without an anchor keep their present place, while anchored ones are computed from the
    // saved design, so repeated sizing does not add up.
    RECT r = item->rect;
    bool moved = false;
    if (item->hasFlag(ITEMF_ANCHOR_LEFT)) {
      r.left = right - (view_.root->rect.right - design.left);
      moved = true;
    }
    if (item->hasFlag(ITEMF_ANCHOR_RIGHT))
      r.right = right - (view_.root->rect.right - design.right);
    if (item->hasFlag(ITEMF_ANCHOR_TOP)) {
      r.top = bottom - (view_.root->rect.bottom - design.top);
      moved = true;
    }
    if (item->hasFlag(ITEMF_ANCHOR_BOTTOM))
      r.bottom = bottom - (view_.root->rect.bottom - design.bottom);
    // An item whose place stays the same is neither redrawn nor told of a move.
    if (r.left == item->rect.left && r.top == item->rect.top && r.right == item->rect.right &&
        r.bottom == item->rect.bottom)
      continue;
    placeItem(item, r);
    if (moved)
      view_.actionRunner.fireEvent(item, EVENT_MOVED);
  }
}

// Item rectangles include their right and bottom pixels, hence the + 1: left 10 and right 109 make
// a window 100 wide. The scroll origin is subtracted for windows only, as rect stays in form
// coordinates.
void cFormSurface::placeItem(cUserItem* item, const RECT& r) {
  if (item->window) {
    item->rect = r;
    // The height of a combo box window includes its dropped list, so the list needs this extra
    // room.
    const int extra = item->kind == ITEM_COMBOBOX ? 300 : 0;
    MoveWindow(item->window, r.left - view_.scrollX, r.top - view_.scrollY, r.right - r.left + 1, r.bottom - r.top + 1 + extra,
               TRUE);
  } else if (item->hasFlag(ITEMF_HIDDEN)) {
    item->rect = r;
  } else {
    // Invalidated before and after the change, because both the old place and the new one must be
    // drawn again.
    invalidateItem(item);
    item->rect = r;
    invalidateItem(item);
  }
}

// The bar's first property text lists the objects it governs, separated by semicolons; position is
// the bar's new top or left. Without such a list the bar does not move.
void cFormSurface::moveSplitter(cUserItem* bar, int position) {
  if (!bar || !view_.root || !bar->propertyText[0].hasContent())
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
  view_.actionRunner.fireEvent(bar, EVENT_MOVED);
  std::vector<cUserItem*> moved;
  for (int n = 0; n < names.count(); ++n) {
    cUserItem* item = names.filled(n) ? view_.root->findChild(names.text(n)) : nullptr;
    // A name listed twice would be shifted twice, and the bar has already been moved.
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
    // Objects before the bar keep their left and top, so only those beyond it count as moved.
    if (!before)
      view_.actionRunner.fireEvent(item, EVENT_MOVED);
  }
}

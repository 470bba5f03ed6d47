// The grid's list preview: one page of the printed list in the layout
// window inside the grid's own window, the whole page fitted in or at
// actual size with scrolling, the frame's record buttons and boxes turned
// into page moves and the page count, another print format chosen, and
// printing from the preview.
#include <algorithm>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/preview_page.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/list_preview.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

constexpr int kLayoutWindowId = 1;

// The left and top of a client rectangle are 0, so right and bottom can be used as width and
// height.
RECT previewClient(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// GetKeyState sets the high bit of a short while the key is down, which makes the value negative.
bool previewCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// Turns the grid into the preview. Each step can refuse: pending edits must be committed, the
// owner asked and a print format loaded before anything in the grid changes.
LRESULT cListPreview::previewEnter() {
  if (!view_.documents.commitsFirst()) return 0;
  if (!view_.notify(NOTI_QUERYSWITCH, 0)) return 0;
  if (!view_.loadPrintFormat()) {
    if (qoErrorPending()) qoErrorShow(view_.hwnd);
    return 0;
  }
  if (view_.layoutText.length() == 0) ciSave(view_.table, view_.fid, nullptr);
  view_.cellEdit.releaseLookupSource();
  view_.painter.hide_block();
  // The flag is set before the message goes out, so the grid already counts as a preview while
  // previewInit runs. It is taken back if that fails.
  view_.preview = 1;
  if (!SendMessageA(view_.hwnd, DOC_PREVIEWINIT, 0, 0)) {
    view_.preview = 0;
    return 0;
  }
  return 1;
}

// The close message can be refused, because exitPrintview returns 0 when the print settings are
// not saved; the preview then stays as it is. Otherwise the flag is cleared first, and after that
// the record position, entry count and scroll bars of the grid are restored.
LRESULT cListPreview::previewLeave() {
  if (!view_.preview) return 0;
  if (!SendMessageA(view_.hwnd, DOC_PREVIEWCLOSE, 0, 0)) return 0;
  view_.preview = 0;
  view_.documents.docMoveRecord(view_.table->curRno());
  view_.notify(NOTI_ENTRIES, static_cast<int32_t>(view_.entries()));
  view_.moves.show_vscroll();
  view_.moves.refreshHScroll();
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  view_.painter.blockRecord = -1;
  view_.painter.move_block();
  view_.setFocus();
  return 1;
}

// Reached through DOC_PREVIEWINIT from previewEnter, which has loaded the print sheet by then.
// Returning 0 makes previewEnter drop the preview again.
LRESULT cListPreview::previewInit() {
  if (!view_.printSheet) return 0;
  wholePage = 1;
  previewX = previewY = 0;
  layoutDragCode = -1;
  layoutGuides = 1;
  view_.printSheet->viewWindow = view_.hwnd;
  qolSetClassProc("qoLISTPREVIEW", ListLayoutProc);
  // The window is created out of sight at -100, -100 with a dummy size, and placeLayoutWindow then
  // gives it its real place. The view is passed as the creation parameter for ListLayoutProc.
  layoutWindow = CreateWindowExA(0, "qoLISTPREVIEW", "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, -100, -100, 100,
                                 100, view_.hwnd, HMENU(kLayoutWindowId), nullptr, &view_);
  if (!layoutWindow) return 0;
  placeLayoutWindow();
  view_.printSheet->curPage = 0;
  view_.notify(NOTI_RECNO, 0);
  // The preview opens with the whole page fitted in, so there is nothing to scroll and no record
  // to add.
  if (view_.frame && view_.frame->wnd()) {
    view_.frame->hideControl(FRAME_NEW);
    view_.frame->hideControl(FRAME_VSCROLL);
    view_.frame->resize();
    view_.frame->disableScrollBar(FRAME_HSCROLL);
  }
  SetFocus(view_.hwnd);
  // In the preview the frame counts pages instead of records; lastPage is zero-based, so 4 is
  // reported as 5.
  view_.notify(NOTI_ENTRIES, view_.printSheet->lastPage + 1);
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  return 1;
}

// Saving comes first, and a failure returns before any control or window is touched, so the
// preview remains usable.
int cListPreview::exitPrintview() {
  if (!view_.savePrintInfo()) return 0;
  if (view_.frame && view_.frame->wnd()) {
    // The new-record button comes back only to a grid that appends.
    if (!view_.noAppend) view_.frame->showControl(FRAME_NEW);
    view_.frame->showControl(FRAME_VSCROLL);
    view_.frame->resize();
    view_.frame->enableScrollBar(FRAME_HSCROLL);
  }
  qoNotifyCommentFree(view_.hwnd);
  if (layoutWindow) DestroyWindow(layoutWindow);
  // The other methods test this pointer, so clearing it keeps them off the destroyed window.
  layoutWindow = nullptr;
  layoutDragCode = -1;
  return 1;
}

// Fits the paper into the client area, or at actual size moves the whole child window by the
// scroll offsets. At actual size the scroll ranges depend on the client size, so they are set
// again on every call, including each WM_SIZE.
void cListPreview::placeLayoutWindow() {
  if (!layoutWindow || !view_.printSheet) return;
  const RECT client = previewClient(view_.hwnd);
  if (wholePage) {
    const RECT page = fittedPreviewPage(client, view_.printSheet->paperCx, view_.printSheet->paperCy);
    MoveWindow(layoutWindow, page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
    return;
  }
  MoveWindow(layoutWindow, kPreviewInset - previewX, kPreviewInset - previewY, view_.printSheet->paperScreenCx,
             view_.printSheet->paperScreenCy, TRUE);
  if (view_.frame && view_.frame->wnd()) {
    view_.frame->setScrollRange(FRAME_VSCROLL, 0, previewScrollLimit(view_.printSheet->paperScreenCy, client.bottom), TRUE);
    if (view_.frame->control(FRAME_HSCROLL))
      view_.frame->setScrollRange(FRAME_HSCROLL, 0, previewScrollLimit(view_.printSheet->paperScreenCx, client.right), TRUE);
  }
}

// Switches between the fitted page and actual size. Actual size always starts at the top left
// corner, and the scroll bars are reset to match.
void cTableView::zoom() {
  if (!preview || !listPreview.layoutWindow) return;
  listPreview.wholePage = !listPreview.wholePage;
  if (frame && frame->wnd()) {
    if (listPreview.wholePage) {
      frame->hideControl(FRAME_VSCROLL);
      frame->disableScrollBar(FRAME_HSCROLL);
    } else {
      frame->showControl(FRAME_VSCROLL);
      frame->enableScrollBar(FRAME_HSCROLL);
    }
  }
  if (!listPreview.wholePage) {
    listPreview.previewX = listPreview.previewY = 0;
    if (frame && frame->wnd()) {
      frame->setScrollPos(FRAME_VSCROLL, 0, TRUE);
      frame->setScrollPos(FRAME_HSCROLL, 0, TRUE);
    }
  }
  // The frame is laid out before the page is placed, because placeLayoutWindow measures the client
  // area.
  if (frame && frame->wnd()) frame->resize();
  listPreview.placeLayoutWindow();
  InvalidateRect(hwnd, nullptr, TRUE);
  InvalidateRect(listPreview.layoutWindow, nullptr, TRUE);
}

// Callers may pass any position: it is clamped here, and a move to the current position does
// nothing. With the whole page shown the call has no effect.
void cListPreview::previewScrollTo(int bar, int position) {
  if (wholePage || !view_.printSheet || !layoutWindow) return;
  const RECT client = previewClient(view_.hwnd);
  const bool vertical = bar == FRAME_VSCROLL;
  const int limit = vertical ? previewScrollLimit(view_.printSheet->paperScreenCy, client.bottom)
                             : previewScrollLimit(view_.printSheet->paperScreenCx, client.right);
  position = std::clamp(position, 0, limit);
  // A reference, so storing the new position updates previewX or previewY before the window is
  // moved by them.
  int32_t& at = vertical ? previewY : previewX;
  if (position == at) return;
  at = position;
  if (view_.frame && view_.frame->wnd()) view_.frame->setScrollPos(bar, position, TRUE);
  SetWindowPos(layoutWindow, nullptr, kPreviewInset - previewX, kPreviewInset - previewY, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(view_.hwnd, nullptr, TRUE);
}

// Pages are zero-based and out-of-range requests end at the nearest page. With no pages lastPage
// may be -1, and the inner max keeps the upper bound at 0. Asking for the current page sends no
// notice.
void cListPreview::previewMovePage(long page) {
  if (!view_.printSheet) return;
  long target = std::clamp<long>(page, 0, std::max(view_.printSheet->lastPage, 0));
  if (target == view_.printSheet->curPage) return;
  view_.printSheet->curPage = static_cast<int32_t>(target);
  view_.notify(NOTI_RECNO, view_.printSheet->curPage);
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
}

void cListPreview::previewKey(int key) {
  if (!view_.printSheet) return;
  const RECT client = previewClient(view_.hwnd);
  const bool ctrl = previewCtrlDown();
  // A new page is shown from its top left corner. When the whole page is fitted in, the two scroll
  // calls return at once.
  auto toPage = [&](long how) {
    DocMoveRecord(view_.hwnd, how);
    previewScrollTo(FRAME_HSCROLL, 0);
    previewScrollTo(FRAME_VSCROLL, 0);
  };
  // Page Up and Page Down change the page with Ctrl held or with the whole page in view. At actual
  // size they scroll by half the window: 300 for a client height of 600.
  if (key == VK_PRIOR || key == VK_NEXT) {
    if (ctrl) return toPage(key == VK_PRIOR ? -1 : -4);
    if (wholePage) return toPage(key == VK_PRIOR ? -2 : -3);
    previewScrollTo(FRAME_VSCROLL, previewY + (key == VK_PRIOR ? -1 : 1) * static_cast<int>(client.bottom / 2));
    return;
  }
  // The remaining keys only scroll, so they mean nothing while the whole page is in view.
  if (wholePage) return;
  switch (key) {
    case VK_HOME:
      if (ctrl) previewScrollTo(FRAME_VSCROLL, 0);
      else previewScrollTo(FRAME_HSCROLL, 0);
      break;
    case VK_END:
      // The target may lie past the end; previewScrollTo brings it back to the limit.
      if (ctrl) previewScrollTo(FRAME_VSCROLL, view_.printSheet->paperScreenCy + kPreviewInset);
      else previewScrollTo(FRAME_HSCROLL, view_.printSheet->paperScreenCx + kPreviewInset);
      break;
    case VK_LEFT: previewScrollTo(FRAME_HSCROLL, previewX - kPreviewLine); break;
    case VK_RIGHT: previewScrollTo(FRAME_HSCROLL, previewX + kPreviewLine); break;
    case VK_UP: previewScrollTo(FRAME_VSCROLL, previewY - kPreviewLine); break;
    case VK_DOWN: previewScrollTo(FRAME_VSCROLL, previewY + kPreviewLine); break;
    default: break;
  }
}

// After a change of the format: pages worked out again, the layout shown
// anew and the frame told when the page count moved.
void cListPreview::previewChanged(int pagesBefore) {
  if (!view_.printSheet) return;
  view_.printSheet->sizePrintFids();
  placeLayoutWindow();
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
  // pagesBefore is an earlier lastPage, not a count. It must be compared after sizePrintFids has
  // run; going from 4 to 6 reports 7 pages.
  if (view_.printSheet->lastPage != pagesBefore) view_.notify(NOTI_ENTRIES, view_.printSheet->lastPage + 1);
}

// Saves the present format before loading the chosen one, so a failed save keeps the preview on
// the old format. The result is 0 on every path and tells the sender nothing.
LRESULT cListPreview::otherPrintFormat() {
  if (!view_.savePrintInfo()) return 0;
  // Taken before the load, after which the sheet describes the new format.
  int before = view_.printSheet ? view_.printSheet->lastPage : -1;
  if (!view_.loadPrintFormat()) {
    if (qoErrorPending()) qoErrorShow(view_.hwnd);
    return 0;
  }
  // Set again after the load, as previewInit does for the first format.
  view_.printSheet->viewWindow = view_.hwnd;
  view_.printSheet->curPage = 0;
  view_.notify(NOTI_RECNO, 0);
  placeLayoutWindow();
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
  if (view_.printSheet->lastPage != before) view_.notify(NOTI_ENTRIES, view_.printSheet->lastPage + 1);
  return 0;
}

// Answers the grid window's messages for the preview. The document messages keep their usual
// meaning but speak of pages: DOC_CURRNO gives the current page and DOC_MOVERECORD goes to one.
// What is not handled here goes on to qoDefDocProc.
LRESULT cListPreview::ListPreviewProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      placeLayoutWindow();
      InvalidateRect(view_.hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PaintScope painting(view_.hwnd);
      HDC dc = painting.dc();
      paintPreviewShadow(dc, view_.hwnd, layoutWindow);
      return 0;
    }
    // Returning 1 tells Windows that the background has been dealt with.
    case WM_ERASEBKGND: erasePreviewBack(HDC(static_cast<uint32_t>(wParam)), view_.hwnd); return 1;
    case WM_KEYDOWN: previewKey(static_cast<int>(wParam)); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      if (wholePage) return 0;
      const int bar = message == WM_VSCROLL ? FRAME_VSCROLL : FRAME_HSCROLL;
      const RECT client = previewClient(view_.hwnd);
      const int at = bar == FRAME_VSCROLL ? previewY : previewX;
      const int half = (bar == FRAME_VSCROLL ? client.bottom : client.right) / 2;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: previewScrollTo(bar, at - kPreviewLine); break;
        case SB_LINEDOWN: previewScrollTo(bar, at + kPreviewLine); break;
        case SB_PAGEUP: previewScrollTo(bar, at - half); break;
        case SB_PAGEDOWN: previewScrollTo(bar, at + half); break;
        case SB_THUMBPOSITION:
          // The position is read from the frame's bar, not from the message, which has only 16
          // bits for it. Tracking messages are ignored, so the page moves when the thumb is
          // released.
          if (view_.frame && view_.frame->wnd()) previewScrollTo(bar, view_.frame->scrollPos(bar));
          break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    // Keys are handled by the grid window, so a click brings the focus back to it.
    case WM_RBUTTONDOWN: SetFocus(view_.hwnd); return 0;
    case DOC_CURRNO: return view_.printSheet ? view_.printSheet->curPage : 0;
    // Page moves have no record edits to store, as previewEnter had them committed, so the answer
    // is simply yes.
    case DOC_SAVECURREC: return 1;
    case DOC_QUERYCLOSE: return view_.savePrintInfo();
    case DOC_MOVERECORD: previewMovePage(static_cast<long>(lParam)); return 1;
    case DOC_PREVIEWINIT: return previewInit();
    case DOC_PREVIEWCLOSE: return exitPrintview();
    case DOC_LISTLAYOUTCHANGED: return otherPrintFormat();
    default: break;
  }
  return qoDefDocProc(view_.hwnd, message, wParam, lParam);
}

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
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

constexpr int kLayoutWindowId = 1;

RECT previewClient(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

bool previewCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

LRESULT cTableView::previewEnter() {
  if (!commitsFirst()) return 0;
  if (!notify(NOTI_QUERYSWITCH, 0)) return 0;
  if (!loadPrintFormat()) {
    if (qoErrorPending()) qoErrorShow(hwnd);
    return 0;
  }
  if (layoutText.length() == 0) ciSave(table, fid, nullptr);
  releaseLookupSource();
  hide_block();
  preview = 1;
  if (!SendMessageA(hwnd, DOC_PREVIEWINIT, 0, 0)) {
    preview = 0;
    return 0;
  }
  return 1;
}

LRESULT cTableView::previewLeave() {
  if (!preview) return 0;
  if (!SendMessageA(hwnd, DOC_PREVIEWCLOSE, 0, 0)) return 0;
  preview = 0;
  docMoveRecord(table->curRno());
  notify(NOTI_ENTRIES, static_cast<int32_t>(entries()));
  show_vscroll();
  refreshHScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
  blockRecord = -1;
  move_block();
  setFocus();
  return 1;
}

LRESULT cTableView::previewInit() {
  if (!printSheet) return 0;
  wholePage = 1;
  previewX = previewY = 0;
  layoutDragCode = -1;
  layoutGuides = 1;
  printSheet->viewWindow = hwnd;
  qolSetClassProc("qoLISTPREVIEW", ListLayoutProc);
  layoutWindow = CreateWindowExA(0, "qoLISTPREVIEW", "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, -100, -100, 100,
                                 100, hwnd, HMENU(kLayoutWindowId), nullptr, this);
  if (!layoutWindow) return 0;
  placeLayoutWindow();
  printSheet->curPage = 0;
  notify(NOTI_RECNO, 0);
  if (frame && frame->wnd()) {
    frame->hideControl(FRAME_NEW);
    frame->hideControl(FRAME_VSCROLL);
    frame->resize();
    frame->disableScrollBar(FRAME_HSCROLL);
  }
  SetFocus(hwnd);
  notify(NOTI_ENTRIES, printSheet->lastPage + 1);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

int cTableView::exitPrintview() {
  if (!savePrintInfo()) return 0;
  if (frame && frame->wnd()) {
    // The new-record button comes back only to a grid that appends.
    if (!noAppend) frame->showControl(FRAME_NEW);
    frame->showControl(FRAME_VSCROLL);
    frame->resize();
    frame->enableScrollBar(FRAME_HSCROLL);
  }
  qoNotifyCommentFree(hwnd);
  if (layoutWindow) DestroyWindow(layoutWindow);
  layoutWindow = nullptr;
  layoutDragCode = -1;
  return 1;
}

void cTableView::placeLayoutWindow() {
  if (!layoutWindow || !printSheet) return;
  const RECT client = previewClient(hwnd);
  if (wholePage) {
    const RECT page = fittedPreviewPage(client, printSheet->paperCx, printSheet->paperCy);
    MoveWindow(layoutWindow, page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
    return;
  }
  MoveWindow(layoutWindow, kPreviewInset - previewX, kPreviewInset - previewY, printSheet->paperScreenCx,
             printSheet->paperScreenCy, TRUE);
  if (frame && frame->wnd()) {
    frame->setScrollRange(FRAME_VSCROLL, 0, previewScrollLimit(printSheet->paperScreenCy, client.bottom), TRUE);
    if (frame->control(FRAME_HSCROLL))
      frame->setScrollRange(FRAME_HSCROLL, 0, previewScrollLimit(printSheet->paperScreenCx, client.right), TRUE);
  }
}

void cTableView::zoom() {
  if (!preview || !layoutWindow) return;
  wholePage = !wholePage;
  if (frame && frame->wnd()) {
    if (wholePage) {
      frame->hideControl(FRAME_VSCROLL);
      frame->disableScrollBar(FRAME_HSCROLL);
    } else {
      frame->showControl(FRAME_VSCROLL);
      frame->enableScrollBar(FRAME_HSCROLL);
    }
  }
  if (!wholePage) {
    previewX = previewY = 0;
    if (frame && frame->wnd()) {
      frame->setScrollPos(FRAME_VSCROLL, 0, TRUE);
      frame->setScrollPos(FRAME_HSCROLL, 0, TRUE);
    }
  }
  if (frame && frame->wnd()) frame->resize();
  placeLayoutWindow();
  InvalidateRect(hwnd, nullptr, TRUE);
  InvalidateRect(layoutWindow, nullptr, TRUE);
}

void cTableView::previewScrollTo(int bar, int position) {
  if (wholePage || !printSheet || !layoutWindow) return;
  const RECT client = previewClient(hwnd);
  const bool vertical = bar == FRAME_VSCROLL;
  const int limit = vertical ? previewScrollLimit(printSheet->paperScreenCy, client.bottom)
                             : previewScrollLimit(printSheet->paperScreenCx, client.right);
  position = std::clamp(position, 0, limit);
  int32_t& at = vertical ? previewY : previewX;
  if (position == at) return;
  at = position;
  if (frame && frame->wnd()) frame->setScrollPos(bar, position, TRUE);
  SetWindowPos(layoutWindow, nullptr, kPreviewInset - previewX, kPreviewInset - previewY, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void cTableView::previewMovePage(long page) {
  if (!printSheet) return;
  long target = std::clamp<long>(page, 0, std::max(printSheet->lastPage, 0));
  if (target == printSheet->curPage) return;
  printSheet->curPage = static_cast<int32_t>(target);
  notify(NOTI_RECNO, printSheet->curPage);
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
}

void cTableView::previewKey(int key) {
  if (!printSheet) return;
  const RECT client = previewClient(hwnd);
  const bool ctrl = previewCtrlDown();
  auto toPage = [&](long how) {
    DocMoveRecord(hwnd, how);
    previewScrollTo(FRAME_HSCROLL, 0);
    previewScrollTo(FRAME_VSCROLL, 0);
  };
  if (key == VK_PRIOR || key == VK_NEXT) {
    if (ctrl) return toPage(key == VK_PRIOR ? -1 : -4);
    if (wholePage) return toPage(key == VK_PRIOR ? -2 : -3);
    previewScrollTo(FRAME_VSCROLL, previewY + (key == VK_PRIOR ? -1 : 1) * static_cast<int>(client.bottom / 2));
    return;
  }
  if (wholePage) return;
  switch (key) {
    case VK_HOME:
      if (ctrl) previewScrollTo(FRAME_VSCROLL, 0);
      else previewScrollTo(FRAME_HSCROLL, 0);
      break;
    case VK_END:
      if (ctrl) previewScrollTo(FRAME_VSCROLL, printSheet->paperScreenCy + kPreviewInset);
      else previewScrollTo(FRAME_HSCROLL, printSheet->paperScreenCx + kPreviewInset);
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
void cTableView::previewChanged(int pagesBefore) {
  if (!printSheet) return;
  printSheet->sizePrintFids();
  placeLayoutWindow();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
  if (printSheet->lastPage != pagesBefore) notify(NOTI_ENTRIES, printSheet->lastPage + 1);
}

LRESULT cTableView::otherPrintFormat() {
  if (!savePrintInfo()) return 0;
  int before = printSheet ? printSheet->lastPage : -1;
  if (!loadPrintFormat()) {
    if (qoErrorPending()) qoErrorShow(hwnd);
    return 0;
  }
  printSheet->viewWindow = hwnd;
  printSheet->curPage = 0;
  notify(NOTI_RECNO, 0);
  placeLayoutWindow();
  if (layoutWindow) InvalidateRect(layoutWindow, nullptr, TRUE);
  if (printSheet->lastPage != before) notify(NOTI_ENTRIES, printSheet->lastPage + 1);
  return 0;
}

LRESULT cTableView::ListPreviewProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      placeLayoutWindow();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paintPreviewShadow(dc, hwnd, layoutWindow);
      return 0;
    }
    case WM_ERASEBKGND: erasePreviewBack(HDC(static_cast<uint32_t>(wParam)), hwnd); return 1;
    case WM_KEYDOWN: previewKey(static_cast<int>(wParam)); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      if (wholePage) return 0;
      const int bar = message == WM_VSCROLL ? FRAME_VSCROLL : FRAME_HSCROLL;
      const RECT client = previewClient(hwnd);
      const int at = bar == FRAME_VSCROLL ? previewY : previewX;
      const int half = (bar == FRAME_VSCROLL ? client.bottom : client.right) / 2;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: previewScrollTo(bar, at - kPreviewLine); break;
        case SB_LINEDOWN: previewScrollTo(bar, at + kPreviewLine); break;
        case SB_PAGEUP: previewScrollTo(bar, at - half); break;
        case SB_PAGEDOWN: previewScrollTo(bar, at + half); break;
        case SB_THUMBPOSITION:
          if (frame && frame->wnd()) previewScrollTo(bar, frame->scrollPos(bar));
          break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: SetFocus(hwnd); return 0;
    case DOC_CURRNO: return printSheet ? printSheet->curPage : 0;
    case DOC_SAVECURREC: return 1;
    case DOC_QUERYCLOSE: return savePrintInfo();
    case DOC_MOVERECORD: previewMovePage(static_cast<long>(lParam)); return 1;
    case DOC_PREVIEWINIT: return previewInit();
    case DOC_PREVIEWCLOSE: return exitPrintview();
    case DOC_LISTLAYOUTCHANGED: return otherPrintFormat();
    default: break;
  }
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

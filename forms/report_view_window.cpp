// The report view's window: its procedure, the document messages it
// answers, scrolling through a page and from page to page, the keys and
// the whole-page display.
// Exercised by tests/forms/report_view_test.cpp.
#include <algorithm>
#include <cstdlib>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_pages.h"
#include "forms/report_view.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "shell/library_objects.h"
#include "storage/tables/table.h"

namespace {

// DocMoveRecord's targets.
constexpr long kPageFirst = -1;
// The targets are negative, so none can be mistaken for a page number, which counts from 0.
constexpr long kPagePrevious = -2;
constexpr long kPageNext = -3;
constexpr long kPageLast = -4;

RECT clientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// The high bit says the key is down; the low bit is only its toggle state.
bool controlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

// Any x may be passed, as it is clamped here. With a page 800 wide, a gap of 10 and a window of
// 600 the furthest position is 210; a page that fits stays at 0.
void cReportView::scrollToX(int x) {
  if (wholePage || !hwnd) return;
  const RECT client = clientRect(hwnd);
  x = std::max(0, std::min(x, pageWidth + kReportPageGap - client.right));
  if (x == scrollX) return;
  const int move = scrollX - x;
  // The new position must be stored before UpdateWindow, since onPaint reads it to draw the strip
  // laid bare.
  scrollX = x;
  // A move of a window's width or more leaves no old pixels to shift, so everything is repainted.
  if (std::abs(move) < client.right) {
    ScrollWindowEx(hwnd, move, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    UpdateWindow(hwnd);
  } else {
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  if (frame && frame->wnd()) frame->setScrollPos(FRAME_HSCROLL, scrollX, TRUE);
}

// Works as scrollToX does, but tells whether the position changed. onScroll takes false as the
// sign that the page's edge was reached and turns the page.
bool cReportView::scrollToY(int y) {
  if (wholePage || !hwnd) return false;
  const RECT client = clientRect(hwnd);
  y = std::max(0, std::min(y, pageHeight + kReportPageGap - client.bottom));
  if (y == scrollY) return false;
  const int move = scrollY - y;
  scrollY = y;
  if (std::abs(move) < client.bottom) {
    ScrollWindowEx(hwnd, 0, move, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    UpdateWindow(hwnd);
  } else {
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  if (frame && frame->wnd()) frame->setScrollPos(FRAME_VSCROLL, scrollY, TRUE);
  return true;
}

// The bars differ when the page fits: the vertical one is hidden, the horizontal one stays but is
// disabled. A position other than 0 keeps either in use even if the page would now fit.
void cReportView::updateScrollBars() {
  if (!frame || !frame->wnd() || !hwnd || wholePage) return;
  const RECT client = clientRect(hwnd);
  if (!(flags & FRAME_NO_VSCROLL)) {
    if (scrollY != 0 || pageHeight + kReportPageGap >= client.bottom) {
      if (frame->showControl(FRAME_VSCROLL)) {
        frame->setScrollRange(FRAME_VSCROLL, 0, std::max(0, pageHeight + kReportPageGap - client.bottom), FALSE);
        frame->setScrollPos(FRAME_VSCROLL, scrollY, TRUE);
      }
    } else {
      frame->hideControl(FRAME_VSCROLL);
    }
  }
  if (!(flags & FRAME_NO_HSCROLL) && frame->showControl(FRAME_HSCROLL)) {
    if (scrollX != 0 || pageWidth + kReportPageGap >= client.right) {
      frame->setScrollRange(FRAME_HSCROLL, 0, std::max(0, pageWidth + kReportPageGap - client.right), FALSE);
      frame->setScrollPos(FRAME_HSCROLL, scrollX, TRUE);
      frame->enableScrollBar(FRAME_HSCROLL);
    } else {
      frame->setScrollPos(FRAME_HSCROLL, 0, TRUE);
      frame->disableScrollBar(FRAME_HSCROLL);
    }
  }
  // Comes last, when it is settled which bars take up room.
  frame->resize();
}

void cReportView::onSize() {
  if (wholePage) {
    // The fitted page changes its scale with the window, so all of it is stale.
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  updateScrollBars();
}

void cReportView::onScroll(int bar, int request) {
  if (wholePage || !hwnd) return;
  const RECT client = clientRect(hwnd);
  if (bar == SB_HORZ) {
    switch (request) {
      case SB_LINELEFT: scrollToX(scrollX - kReportScrollLine); break;
      case SB_LINERIGHT: scrollToX(scrollX + kReportScrollLine); break;
      // Half a window at a time, so that part of what was in view remains.
      case SB_PAGELEFT: scrollToX(scrollX - client.right / 2); break;
      case SB_PAGERIGHT: scrollToX(scrollX + client.right / 2); break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        // wndProc passes on only the request code, so the thumb's position is read from the
        // frame's bar.
        if (frame && frame->wnd()) scrollToX(frame->scrollPos(FRAME_HSCROLL));
        break;
      default: break;
    }
    return;
  }
  switch (request) {
    case SB_LINEUP: scrollToY(scrollY - kReportScrollLine); break;
    case SB_LINEDOWN: scrollToY(scrollY + kReportScrollLine); break;
    case SB_PAGEUP:
      // At the top the previous page comes, shown from its bottom.
      if (!scrollToY(scrollY - client.bottom / 2) && scrollY == 0 && curPage > 0) {
        // DOC_MOVERECORD puts the scroll position back to the top for a new page, so scrolling to
        // the bottom has to follow the move. The value passed lies beyond the range and is
        // clamped.
        DocMoveRecord(hwnd, kPagePrevious);
        scrollToY(pageHeight + kReportPageGap);
      }
      break;
    case SB_PAGEDOWN:
      // At the bottom the next page comes, from its top left.
      if (!scrollToY(scrollY + client.bottom / 2) && curPage < totalPages() - 1) DocMoveRecord(hwnd, kPageNext);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if (frame && frame->wnd()) scrollToY(frame->scrollPos(FRAME_VSCROLL));
      break;
    default: break;
  }
}

// The paging keys work in both displays; the remaining ones only scroll and so are dropped for the
// whole page.
void cReportView::onKey(int key) {
  const bool ctrl = controlDown();
  switch (key) {
    case VK_ESCAPE:
      // As a table's or a query's grid does: Esc goes back to the document
      // the report was opened over (nothing when it stands alone).
      if (!ctrl) cNoti().send(hwnd, NOTI_CLOSEDOC);
      return;
    case VK_PRIOR:
      if (ctrl) {
        DocMoveRecord(hwnd, kPageFirst);
      } else if (wholePage) {
        // onScroll ignores requests in whole-page display, so the page is turned directly.
        DocMoveRecord(hwnd, kPagePrevious);
      } else {
        onScroll(SB_VERT, SB_PAGEUP);
      }
      return;
    case VK_NEXT:
      if (ctrl) {
        DocMoveRecord(hwnd, kPageLast);
      } else if (wholePage) {
        DocMoveRecord(hwnd, kPageNext);
      } else {
        onScroll(SB_VERT, SB_PAGEDOWN);
      }
      return;
    default: break;
  }
  if (wholePage) return;
  switch (key) {
    case VK_END:
      // Page size plus gap is always past the furthest position, and the clamp turns it into the
      // edge.
      if (ctrl) scrollToY(pageHeight + kReportPageGap);
      else scrollToX(pageWidth + kReportPageGap);
      break;
    case VK_HOME:
      if (ctrl) scrollToY(0);
      else scrollToX(0);
      break;
    case VK_LEFT:
      if (!ctrl) onScroll(SB_HORZ, SB_LINELEFT);
      break;
    case VK_RIGHT:
      if (!ctrl) onScroll(SB_HORZ, SB_LINERIGHT);
      break;
    case VK_UP:
      if (!ctrl) onScroll(SB_VERT, SB_LINEUP);
      break;
    case VK_DOWN:
      if (!ctrl) onScroll(SB_VERT, SB_LINEDOWN);
      break;
    default: break;
  }
}

// The scroll position is left alone, so returning to full size shows the same part of the page.
// The bars are put away here because updateScrollBars does nothing in whole-page display.
void cReportView::zoom() {
  wholePage = !wholePage;
  if (frame && frame->wnd()) {
    if (wholePage) {
      frame->hideControl(FRAME_VSCROLL);
      frame->disableScrollBar(FRAME_HSCROLL);
      frame->resize();
    } else {
      updateScrollBars();
    }
  }
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

// The flag tells an answer of 0 from a message not known here, which wndProc passes to the default
// procedure.
LRESULT cReportView::onDocMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case DOC_WNDCLASS:
    case DOC_VIEWCLASS: return reinterpret_cast<LRESULT>(this);
    case DOC_TABLE: return reinterpret_cast<LRESULT>(table);
    case DOC_CURRNO: return curPage;
    case DOC_NOTIFY: return SendMessageA(GetParent(hwnd), message, wParam, lParam);
    case DOC_RESET:
      scrollX = scrollY = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      updateScrollBars();
      return 0;
    case DOC_SAVECURREC: return 1;
    // While the view is busy the answer is 0. An in-place view has nothing to save here; otherwise
    // the layout goes to the frame's temporary file and the outcome of saving is the answer.
    case DOC_QUERYCLOSE: {
      if (busy || working) return 0;
      if (flags & FRAME_IN_PLACE) return 1;
      if (!layout_ || !frame) return 1;
      cReportLayoutFile file(frame->tempfile());
      return file.save(*layout_);
    }
    case DOC_QUERYAVAIL:
      switch (wParam) {
        case 24:
        case 25:
        case 26:
        case 39:
        case 40:
        case 41: return 1;
        case 37: return readOnly ? 0 : 1;
        default: return 0;
      }
    case DOC_MOVERECORD: {
      // A table in the middle of its work must not be moved, so the request is turned down with 0.
      if (busy || (table && !table->isIdle())) return 0;
      // With 10 pages a request for 99 gives page 9; with none the inner maximum keeps the upper
      // bound at 0. Asking for the page already shown succeeds and keeps the scroll position.
      const int page = static_cast<int>(std::clamp<long>(static_cast<long>(lParam), 0, std::max(0, totalPages() - 1)));
      if (page != curPage) {
        scrollX = scrollY = 0;
        gotoPage(page, 1);
        updateScrollBars();
      }
      return 1;
    }
    case DOC_APPENVCHANGED:
      if (wParam == 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case DOC_CLOSEEVENT: closing = 1; return 0;
    case DOC_SETCOPIES:
      if (wParam == 0) return 0;
      // The field holds 16 bits, so 40000 becomes 32767 instead of wrapping to a negative count.
      copies = static_cast<int16_t>(std::min<WPARAM>(wParam, INT16_MAX));
      return 1;
    case DOC_PRINTMARGINS: return setPrintMargins(reinterpret_cast<const int32_t*>(lParam));
    case DOC_CURBAND: return curBand;
    // Both ends belong to the range: records 5 to 9 count as 5.
    case DOC_BANDRECCOUNT: return pages_ ? pages_->rangeLast() - pages_->rangeFirst() + 1 : 0;
    case DOC_CURPAGE:
      // Counts from 1 at the first data page: with page 4 buffered and data starting at page 2 the
      // answer is 3. Nothing buffered gives 0.
      return pages_ && pages_->bufferedPage() >= 0 ? pages_->bufferedPage() - pages_->firstDataPage() + 1 : 0;
    case DOC_PAGECOUNT: return totalPages();
    case DOC_BANDFIRSTREC: return pages_ ? pages_->rangeFirst() : 0;
    case DOC_BANDLASTREC: return pages_ ? pages_->rangeLast() : 0;
    case DOC_SHOWDEFERREDERROR: showDeferredError(); return 0;
    default: break;
  }
  *handled = false;
  return 0;
}

LRESULT cReportView::wndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: onSize(); return 0;
    case WM_SETFOCUS: qoNotifyActivated(hwnd); return 0;
    case WM_PAINT: onPaint(); return 0;
    // onPaint fills the whole window itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 0;
    case WM_KEYDOWN: onKey(static_cast<int>(wParam)); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) > 999) menuCommand(LOWORD(wParam), 0);
      return 0;
    case WM_HSCROLL: onScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: onScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEMOVE:
      if (HCURSOR zoomCursor = qolObjects().cursors[int(LibraryCursor::Zoom)]) SetCursor(zoomCursor);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click comes as a button-down and then a double-click message, so it zooms twice
      // and ends in the display it began with.
      SetFocus(hwnd);
      zoom();
      return 0;
    default: break;
  }
  bool handled = false;
  LRESULT answer = onDocMessage(message, wParam, lParam, &handled);
  return handled ? answer : qoDefDocProc(hwnd, message, wParam, lParam);
}

// The window owns its view: it receives it through the creation parameter, keeps the pointer in
// its extra bytes and deletes it on WM_DESTROY. The window class must therefore reserve room for a
// pointer there. Before WM_CREATE and after WM_DESTROY the slot is empty and messages get the
// default treatment.
extern "C" LRESULT CALLBACK ReportViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      auto* view = static_cast<cReportView*>(create->lpCreateParams);
      if (view) view->attach(window);
      // The pointer is stored after attach, so messages sent during attach do not reach wndProc
      // yet.
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(view));
      return 0;
    }
    case WM_DESTROY: {
      auto* view = reinterpret_cast<cReportView*>(GetWindowLongPtrA(window, 0));
      // The slot is cleared before the view goes, so later messages such as WM_NCDESTROY cannot
      // reach a deleted object.
      SetWindowLongPtrA(window, 0, 0);
      if (view) {
        qoNotifyCommentFree(window);
        // The menus are read out of the view, so they are freed before it is deleted.
        viewFreeMenus(view->menus);
        delete view;
      }
      return 0;
    }
    case WM_IME_STARTCOMPOSITION:
    // Answering these here keeps the system from opening its composition windows over a view that
    // takes no text.
    case WM_IME_SETCONTEXT: return 0;
    default: break;
  }
  auto* view = reinterpret_cast<cReportView*>(GetWindowLongPtrA(window, 0));
  return view ? view->wndProc(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

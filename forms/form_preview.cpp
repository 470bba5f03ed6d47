// The print preview of a running form: the page window ("qoFORMPREVIEW")
// that shows one sheet with the copies of the form on it, fitted into the
// view or at full size, the view's scrolling, keys and page moves while it
// is shown, and the painting of the sheet.
#include <algorithm>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "forms/form_header.h"
#include "forms/form_preview.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/doc_functions.h"
#include "shell/drawing.h"
#include "shell/gdi_selection.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"
#include "shell/preview_page.h"

namespace {

// Runs a form view while its print preview is shown: previewProc takes the view's messages, and a
// child page window paints one sheet. previewInit has to prepare the print block and create the
// page window first, since layout, scrolling and painting return early without them. The scroll
// offsets live in the view, the current page in the print block, and previewFit chooses between
// the fitted page and the full-size one that scrolls. A click on the page switches between the two
// through cFormView::zoom, which lays the page out again.
constexpr COLORREF kGuideColour = RGB(0xC0, 0xC0, 0xC0);

RECT clientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// GetKeyState sets the high bit while the key is down, which makes its short result negative.
bool controlDown() { return GetKeyState(VK_CONTROL) < 0; }

// The paper's size in screen pixels.
SIZE paperOnScreen(const FormPrintBlock& b) {
  // Multiplying comes before dividing, as 96 / 600 alone would be 0 in whole numbers. A width of
  // 4960 printer pixels at 600 dpi on a 96 dpi screen gives 4960 * 96 / 600 = 793. An unknown
  // printer resolution gives 0, which previewLayout refuses.
  return SIZE{b.printerDpiX ? b.paperWidth * b.screenDpiX / b.printerDpiX : 0,
              b.printerDpiY ? b.paperHeight * b.screenDpiY / b.printerDpiY : 0};
}

// Without a frame or a range the limit is 0, and the clamping in the scroll methods then holds the
// view at its origin.
int scrollMax(cFrame* frame, int bar) {
  int low = 0, high = 0;
  if (!frame || !frame->wnd() || !frame->scrollRange(bar, &low, &high)) return 0;
  return std::max(0, high);
}

}  // namespace

LRESULT cFormPreview::previewInit() {
  if (!preparePrintBlock()) {
    // The view leaves preview mode again when there is no print block to show.
    view_.preview = 0;
    qoErrorShow(view_.hwnd);
    return 0;
  }
  // The class procedure must be in place before the window is created, because it picks up the
  // view pointer in WM_CREATE.
  qolSetClassProc("qoFORMPREVIEW", FormPreviewChildProc);
  const bool framed = view_.frame && view_.frame->wnd();
  if (framed) {
    view_.frame->hideControl(FRAME_NEW);
    view_.frame->resize();
  }
  view_.scrollX = view_.scrollY = 0;
  previewFit = 1;
  // The size of 10 by 10 is only a start; previewLayout sets the real one. The last argument
  // reaches FormPreviewChildProc as lpCreateParams.
  pageWindow = CreateWindowExA(0, "qoFORMPREVIEW", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER,
                               0, 0, 10, 10, view_.hwnd, HMENU(1), nullptr, &view_);
  previewLayout();
  // A fitted page has nothing to scroll, so the vertical bar goes and the horizontal one is
  // disabled.
  if (framed) {
    view_.frame->hideControl(FRAME_VSCROLL);
    view_.frame->resize();
    view_.frame->disableScrollBar(FRAME_HSCROLL);
  }
  // During the preview the page index takes the place of the record number in notifications.
  cNoti page;
  page.value = printBlock->currentPage;
  page.send(view_.hwnd, NOTI_RECNO);
  cNoti().send(view_.hwnd, NOTI_ENTRIES);
  return 1;
}

LRESULT cFormPreview::previewClose() {
  if (view_.frame && view_.frame->wnd()) {
    view_.frame->showControl(FRAME_NEW);
    // The vertical bar comes back only for a view that is allowed to have one.
    if (!(view_.flags & FRAME_NO_VSCROLL)) view_.frame->showControl(FRAME_VSCROLL);
    view_.frame->resize();
    view_.frame->enableScrollBar(FRAME_HSCROLL);
  }
  qoNotifyCommentFree(view_.hwnd);
  if (pageWindow) DestroyWindow(pageWindow);
  // With the pointer cleared, later layout and scroll calls find no page window and do nothing to
  // it.
  pageWindow = nullptr;
  return 1;
}

void cFormPreview::previewLayout() {
  if (!pageWindow || !printBlock) return;
  const RECT client = clientRect(view_.hwnd);
  const SIZE paper = paperOnScreen(*printBlock);
  if (paper.cx <= 0 || paper.cy <= 0) return;
  // At full size the window is as large as the paper and is shifted by the scroll offsets, and the
  // frame's bars get new limits for the present client area. A fitted page ignores the offsets.
  if (!previewFit) {
    MoveWindow(pageWindow, kPreviewInset - view_.scrollX, kPreviewInset - view_.scrollY, paper.cx, paper.cy, TRUE);
    if (view_.frame && view_.frame->wnd()) {
      if (!(view_.flags & FRAME_NO_VSCROLL))
        view_.frame->setScrollRange(FRAME_VSCROLL, 0, previewScrollLimit(paper.cy, client.bottom), TRUE);
      if (view_.frame->control(FRAME_HSCROLL))
        view_.frame->setScrollRange(FRAME_HSCROLL, 0, previewScrollLimit(paper.cx, client.right), TRUE);
    }
    return;
  }
  const RECT fitted = fittedPreviewPage(client, paper.cx, paper.cy);
  MoveWindow(pageWindow, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top, TRUE);
}

void cFormPreview::previewPlacePage() {
  if (!pageWindow) return;
  // Scrolling changes only the position, so size, stacking order and activation are left alone.
  SetWindowPos(pageWindow, nullptr, kPreviewInset - view_.scrollX, kPreviewInset - view_.scrollY, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void cFormPreview::previewScrollToX(int x) {
  if (previewFit) return;
  // Callers may ask for positions out of range. With a limit of 300, a request for 450 becomes 300
  // and one for -20 becomes 0; if that is where the view already stands, nothing is redrawn.
  x = std::max(0, std::min(x, scrollMax(view_.frame, FRAME_HSCROLL)));
  if (x == view_.scrollX) return;
  view_.scrollX = x;
  previewScrolled(FRAME_HSCROLL, x);
}

void cFormPreview::previewScrollToY(int y) {
  if (previewFit) return;
  y = std::max(0, std::min(y, scrollMax(view_.frame, FRAME_VSCROLL)));
  if (y == view_.scrollY) return;
  view_.scrollY = y;
  previewScrolled(FRAME_VSCROLL, y);
}

// The caller must have stored the new offset in the view already, since previewPlacePage reads it
// from there. The view is repainted too, because the shadow it paints belongs to the page's place.
void cFormPreview::previewScrolled(int bar, int position) {
  if (view_.frame && view_.frame->wnd()) view_.frame->setScrollPos(bar, position, TRUE);
  previewPlacePage();
  InvalidateRect(view_.hwnd, nullptr, TRUE);
}

void cFormView::zoom() {
  if (!preview || !previewer.pageWindow) return;
  previewer.previewFit = !previewer.previewFit;
  // The frame is changed and resized before previewLayout runs, because showing or hiding a bar
  // changes the client area that the layout measures.
  if (frame && frame->wnd()) {
    if (previewer.previewFit) {
      frame->hideControl(FRAME_VSCROLL);
      frame->disableScrollBar(FRAME_HSCROLL);
    } else {
      if (!(flags & FRAME_NO_VSCROLL)) frame->showControl(FRAME_VSCROLL);
      frame->enableScrollBar(FRAME_HSCROLL);
    }
    frame->resize();
    InvalidateRect(frame->wnd(), nullptr, TRUE);
  }
  previewer.previewLayout();
  InvalidateRect(hwnd, nullptr, TRUE);
  InvalidateRect(previewer.pageWindow, nullptr, TRUE);
}

void cFormPreview::previewMovePage(long target) {
  if (!printBlock) return;
  // Pages count from 0 to lastPage, so a target beyond either end stops at that end. Staying on
  // the same page sends no notification.
  const long page = std::clamp<long>(target, 0, printBlock->lastPage);
  if (page == printBlock->currentPage) return;
  setPreviewPage(&view_, static_cast<int>(page));
  if (pageWindow) InvalidateRect(pageWindow, nullptr, TRUE);
  cNoti moved;
  moved.value = static_cast<int32_t>(page);
  moved.send(view_.hwnd, NOTI_RECNO);
}

// Serves both the view and the page window, as either may have the focus. Page keys work in both
// modes; the other keys only scroll and so do nothing on a fitted page.
void cFormPreview::previewKey(int key) {
  if (!printBlock) return;
  const RECT client = clientRect(view_.hwnd);
  const bool ctrl = controlDown();
  const SIZE paper = paperOnScreen(*printBlock);
  // A page reached this way starts at its left-top corner; on a fitted page the two scroll calls
  // do nothing.
  auto toPage = [&](long target) {
    DocMoveRecord(view_.hwnd, target);
    previewScrollToX(0);
    previewScrollToY(0);
  };
  if (key == VK_PRIOR || key == VK_NEXT) {
    if (ctrl) return toPage(key == VK_PRIOR ? -1 : -4);
    if (previewFit) return toPage(key == VK_PRIOR ? -2 : -3);
    // At full size the page keys go half a view at a time and change the page only at its edge.
    // With a view 600 high, a limit of 700 and an offset of 500, Page Down asks for 800 and stops
    // at 700; the next one opens the following page at its top.
    if (key == VK_PRIOR) {
      if (view_.scrollY == 0 && printBlock->currentPage > 0) {
        DocMoveRecord(view_.hwnd, -2);
        // Going back lands at the bottom of the earlier page, so that reading upwards continues
        // without a jump.
        previewScrollToY(scrollMax(view_.frame, FRAME_VSCROLL));
      } else {
        previewScrollToY(view_.scrollY - client.bottom / 2);
      }
    } else if (view_.scrollY < scrollMax(view_.frame, FRAME_VSCROLL)) {
      previewScrollToY(view_.scrollY + client.bottom / 2);
    } else if (printBlock->currentPage < printBlock->lastPage) {
      DocMoveRecord(view_.hwnd, -3);
      previewScrollToY(0);
    }
    return;
  }
  if (previewFit) return;
  switch (key) {
    case VK_HOME:
      if (ctrl) previewScrollToY(0);
      else previewScrollToX(0);
      break;
    case VK_END:
      // The target need not be exact, as previewScrollToY cuts it to the scroll limit.
      if (ctrl) previewScrollToY(paper.cy + kPreviewInset);
      else previewScrollToX(paper.cx + kPreviewInset);
      break;
    case VK_LEFT: previewScrollToX(view_.scrollX - kPreviewLine); break;
    case VK_RIGHT: previewScrollToX(view_.scrollX + kPreviewLine); break;
    case VK_UP: previewScrollToY(view_.scrollY - kPreviewLine); break;
    case VK_DOWN: previewScrollToY(view_.scrollY + kPreviewLine); break;
    default: break;
  }
}

// New margins can change how many sheets there are and what is on them, so the preview returns to
// page 0 and tells the listeners about both the entries and the page before laying out again.
void cFormPreview::previewAfterSetup() {
  if (view_.frame) view_.frame->SetModify(1);
  cNoti().send(view_.hwnd, NOTI_ENTRIES);
  setPreviewPage(&view_, 0);
  cNoti page;
  page.value = printBlock ? printBlock->currentPage : 0;
  page.send(view_.hwnd, NOTI_RECNO);
  previewLayout();
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  if (pageWindow) InvalidateRect(pageWindow, nullptr, TRUE);
}

void cFormPreview::paintPreviewPage(HDC dc) {
  if (!printBlock || !view_.form) return;
  const FormPrintBlock& b = *printBlock;
  const SIZE paper = paperOnScreen(b);
  // Margins are in tenths of a millimetre, 254 to the inch: 200 at 96 dpi is 200 * 96 / 254 = 75
  // pixels.
  const int left = view_.form->marginLeft * b.screenDpiX / 254, right = view_.form->marginRight * b.screenDpiX / 254;
  const int top = view_.form->marginTop * b.screenDpiY / 254, bottom = view_.form->marginBottom * b.screenDpiY / 254;
  if (previewFit) {
    const RECT client = clientRect(pageWindow);
    // The drawing below uses full-size paper coordinates in both modes; when fitted, the mapping
    // shrinks them to the window. For an isotropic mapping the window extent must be set before
    // the viewport extent.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, paper.cx, paper.cy, nullptr);
    SetViewportExtEx(dc, client.right, client.bottom, nullptr);
  }
  HFONT appFont = qoApp()->fontDef();
  cSelectedObject font(dc, appFont ? HGDIOBJ(appFont) : HGDIOBJ(nullptr), false);
  // The margins, where the copies of the form may go.
  qoLine(dc, left, 0, left, paper.cy, kGuideColour);
  qoLine(dc, paper.cx - right, 0, paper.cx - right, paper.cy, kGuideColour);
  qoLine(dc, 0, top, paper.cx, top, kGuideColour);
  qoLine(dc, 0, paper.cy - bottom, paper.cx, paper.cy - bottom, kGuideColour);
  // The page's records, as the print loop lays them out.
  const int across = std::max<int>(1, view_.form->recordsAcross), down = std::max<int>(1, view_.form->recordsDown);
  long k = b.pageFirstRecord;
  int y = top;
  // Both loops also stop at the last record. With 2 across, 3 down, a first record of 6 and a last
  // of 9, the rows are 6 and 7, then 8 and 9, and the third row is not begun.
  for (int row = 0; row < down && k <= b.lastRecord; ++row) {
    int x = left;
    for (int column = 0; column < across && k <= b.lastRecord; ++column) {
      // The copy is drawn from the form's own items, so record k must be in them first. A form
      // without a table is drawn with what it holds.
      if (view_.table) {
        view_.binding.showRecord(k, 0);
        view_.binding.saveRecord();
      }
      drawFormCopy(dc, &view_, x, y, nullptr, nullptr, 0);
      ++k;
      x += b.gapX + b.formWidth;
    }
    y += b.gapY + b.formHeight;
  }
}

// Answers for the form view while the preview is up. Record messages are taken to mean pages, and
// what is not handled here goes on to qoDefDocProc.
LRESULT cFormPreview::previewProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DOC_PREVIEWINIT: return previewInit();
    case DOC_PREVIEWCLOSE: return previewClose();
    case DOC_CURRNO: return printBlock ? printBlock->currentPage : 0;
    case DOC_MOVERECORD: previewMovePage(static_cast<long>(lParam)); return 1;
    case DOC_SAVECURREC: return 1;
    case DOC_QUERYCLOSE: return (view_.flags & FRAME_IN_PLACE) ? 1 : view_.saveToTemp();
    case DOC_NOTIFY: return passNotiToParent(view_.hwnd, wParam, reinterpret_cast<cNoti*>(lParam));
    case DOC_PRINTMARGINS: {
      const LRESULT done = setPrintMargins(reinterpret_cast<const int32_t*>(lParam));
      // The preview is rebuilt only when the margins were accepted; the sender gets the answer
      // either way.
      if (done) previewAfterSetup();
      return done;
    }
    case WM_KEYDOWN: previewKey(static_cast<int>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: SetFocus(view_.hwnd); return 0;
    case WM_MOUSEMOVE:
      if (GetCursor() != qolObjects().cursors[int(LibraryCursor::Arrow)])
        SetCursor(qolObjects().cursors[int(LibraryCursor::Arrow)]);
      return 0;
    case WM_SIZE:
      // The fitted size and the scroll limits both depend on the client area, so each resize needs
      // a new layout.
      previewLayout();
      InvalidateRect(view_.hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND: erasePreviewBack(HDC(static_cast<uint32_t>(wParam)), view_.hwnd); return 1;
    case WM_PAINT: {
      PaintScope painting(view_.hwnd);
      HDC dc = painting.dc();
      paintPreviewShadow(dc, view_.hwnd, pageWindow);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      if (previewFit) return 0;
      const bool vertical = message == WM_VSCROLL;
      const RECT client = clientRect(view_.hwnd);
      const int at = vertical ? view_.scrollY : view_.scrollX;
      const int half = (vertical ? client.bottom : client.right) / 2;
      int to = at;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: to = at - kPreviewLine; break;
        case SB_LINEDOWN: to = at + kPreviewLine; break;
        case SB_PAGEUP: to = at - half; break;
        case SB_PAGEDOWN: to = at + half; break;
        case SB_THUMBPOSITION:
          // The bars belong to the frame, so the thumb's position is asked from it. Scroll codes
          // not listed here, such as those sent while the thumb is dragged, are ignored.
          if (view_.frame && view_.frame->wnd()) to = view_.frame->scrollPos(vertical ? FRAME_VSCROLL : FRAME_HSCROLL);
          break;
        default: return 0;
      }
      if (vertical) previewScrollToY(to);
      else previewScrollToX(to);
      return 0;
    }
    default: break;
  }
  return qoDefDocProc(view_.hwnd, message, wParam, lParam);
}

extern "C" LRESULT CALLBACK FormPreviewChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // The view pointer is kept in the window's extra bytes at offset 0. Messages that arrive
    // before WM_CREATE find null there and take the default path.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create ? create->lpCreateParams : nullptr));
    return 0;
  }
  auto* view = reinterpret_cast<cFormView*>(GetWindowLongPtrA(window, 0));
  if (!view) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEMOVE: SetCursor(qolObjects().cursors[int(LibraryCursor::Zoom)]); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      const RECT page = clientRect(window);
      // The clicked point is kept as a percentage because zoom() resizes the page window. A click
      // at 300 on a fitted page 400 wide is 75; on paper 800 wide in a view 600 wide, the offset
      // asked for becomes the inset + 600 - 300.
      const int percentX = page.right > 0 ? GET_X_LPARAM(lParam) * 100 / page.right : 0;
      const int percentY = page.bottom > 0 ? GET_Y_LPARAM(lParam) * 100 / page.bottom : 0;
      view->zoom();
      // Only a switch to full size needs the scrolling; after a switch to fitted the whole page is
      // in view.
      if (!view->previewer.previewFitted() && view->previewer.printBlock) {
        // The point clicked comes to the middle of the view.
        const SIZE paper = paperOnScreen(*view->previewer.printBlock);
        const RECT client = clientRect(view->wnd());
        view->previewer.previewScrollToX(kPreviewInset + paper.cx * percentX / 100 - client.right / 2);
        view->previewer.previewScrollToY(kPreviewInset + paper.cy * percentY / 100 - client.bottom / 2);
      }
      return 0;
    }
    case WM_SIZE:
      // The scale of a fitted page follows the window's size, so the whole page has to be painted
      // again, not just the strip uncovered.
      if (view->previewer.previewFitted()) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: view->previewer.previewKey(static_cast<int>(wParam)); return 0;
    case WM_PAINT: {
      PaintScope painting(window);
      HDC dc = painting.dc();
      view->previewer.paintPreviewPage(dc);
      return 0;
    }
    case WM_IME_STARTCOMPOSITION:
    // The page takes no text, so these input method messages end here and do not reach the default
    // handling.
    case WM_IME_SETCONTEXT: return 0;
    default: break;
  }
  return qoDefDocProc(window, message, wParam, lParam);
}

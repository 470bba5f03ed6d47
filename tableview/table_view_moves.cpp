// Moving around the grid: the current record and column by keys and mouse,
// vertical scrolling by rows and pages, horizontal scrolling by shown
// columns, and the notifications that go with each move.
// Exercised by tests/tableview/table_view_test.cpp.
#include <algorithm>

#include "controls/frame.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"

// Record moves.

int cTableView::setCurrentRno(long r) {
  long old = table->curRno();
  notify(NOTI_LEAVERECORD, static_cast<int32_t>(old));
  if (!saveCurRec()) return 0;
  long n = entries();
  if (r < 0 || r > n || (r == n && !appendable())) return 0;
  if (old >= n) invalidateFromCurrentRow();
  table->setCurRno(r);
  repaintRecordSelector(old);
  readCurRecord();
  repaintRecordSelector(r);
  notify(NOTI_RECNO, static_cast<int32_t>(r));
  if (r >= n) invalidateFromCurrentRow();
  if (frame) frame->setRecNo(r);
  return 1;
}

int cTableView::move_CurFid(int k) {
  if (k == curFid) return 1;
  if (!updateValue() || !fid->isVisible(k)) return 0;
  curFid = static_cast<uint16_t>(k);
  notify(NOTI_FLDFOCUS, fid->fldNo(k));
  goto_Cursor();
  showComment();
  return 1;
}

int cTableView::findFidShowNew(int k) const {
  if (fid->isVisible(k)) return k;
  int next = 0;
  if (ciFidNextShow(fid, k, &next)) return next;
  return fid->prevShow(k);
}

void cTableView::goto_Cursor() {
  long current = table->curRno();
  int height = clientHeight();
  int scrolled = 0;
  if (current < topRno) {
    scrolled = set_TopRno(current);
  } else if (rowTop(current) + fid->rowCy > height) {
    scrolled = set_TopRno(std::max(0L, current - (height - fid->rowCy - fid->headerCy) / fid->rowCy));
  }
  bringColumnIntoView();
  // The paint of a scroll by one row placed the mark on the current cell
  // and left nothing waiting: placing it again would draw it twice.
  bool placed = scrolled && blockRecord == current && blockColumn == curFid && editor && editor->ready() &&
                !GetUpdateRect(hwnd, nullptr, FALSE);
  if (!placed) move_block();
}

void cTableView::moveUp(int* atEdge) {
  if (table->curRno() > 0) {
    offCurrentRno(-1);
    goto_Cursor();
  } else {
    *atEdge = 1;
  }
}

void cTableView::moveDown(int* atEdge) {
  long last = appendable() ? entries() : entries() - 1;
  if (table->curRno() < last) {
    if (offCurrentRno(1)) goto_Cursor();
  } else {
    *atEdge = 1;
  }
}

void cTableView::moveTop() {
  if (table->curRno() <= 0) return;
  setCurrentRno(0);
  goto_Cursor();
}

void cTableView::moveBottom() {
  if (table->curRno() < entries() - 1 && setCurrentRno(entries() - 1)) goto_Cursor();
}

int cTableView::pageStep() const {
  int height = clientHeight();
  int h = fid->rowCy;
  if (height + 1 < h) return 0;
  int a = height + 1 - h;
  return a / h - (a % h ? 1 : 0);
}

void cTableView::pageUp() {
  long current = table->curRno();
  if (current <= 0) return;
  if (topRno == 0) {
    setCurrentRno(0);
  } else {
    int p = pageStep();
    set_TopRno(std::max(0L, topRno - p));
    setCurrentRno(std::max(0L, current - p));
  }
  goto_Cursor();
}

void cTableView::pageDown() {
  long last = entries() - 1;
  if (topRno >= last) return;
  int p = pageStep();
  long current = table->curRno();
  if (topRno + p > last || current + p > last) {
    setCurrentRno(last);
  } else {
    set_TopRno(topRno + p);
    setCurrentRno(current + p);
  }
  goto_Cursor();
}

// Column moves.

void cTableView::toHome() { move_CurFid(ciFidFirstShow(fid)); }
void cTableView::toEnd() { move_CurFid(ciFidLastShow(fid)); }

void cTableView::toLeft() {
  int previous = fid->prevShow(curFid);
  if (previous >= 0) move_CurFid(previous);
}

void cTableView::toRight() {
  int next = 0;
  if (ciFidNextShow(fid, curFid, &next)) move_CurFid(next);
}

void cTableView::toPrev() {
  if (curFid > ciFidFirstShow(fid)) {
    toLeft();
  } else if (table->curRno() > 0 && updateValue()) {
    offCurrentRno(-1);
    toEnd();
    goto_Cursor();
  }
}

void cTableView::toNext() {
  if (curFid < ciFidLastShow(fid)) {
    toRight();
    return;
  }
  if (!saveCurRec()) return;
  long last = appendable() ? entries() : entries() - 1;
  if (table->curRno() < last) {
    offCurrentRno(1);
    toHome();
    goto_Cursor();
  }
}

// Vertical scrolling.

int cTableView::set_TopRno(long t) {
  long last = appendable() ? entries() : entries() - 1;
  if (t < 0 || t > last || t == topRno) return 0;
  if (t == topRno + 1 || t == topRno - 1) {
    // What waits to be painted moves with the rows; the one paint after
    // the scroll draws it with the row that comes into sight. The
    // workspace beside the fields is the same on every row: it stays.
    RECT data{0, fid->headerCy, std::min(columnsRight() + 1, clientWidth()), clientHeight()};
    hide_block();
    ScrollWindow(hwnd, 0, t > topRno ? -fid->rowCy : fid->rowCy, &data, &data);
    topRno = t;
    UpdateWindow(hwnd);
  } else {
    topRno = t;
    invalidateRows();
  }
  show_vscroll();
  return 1;
}

void cTableView::setrange_vscroll(int redraw) {
  if (!frame || !frame->control(FRAME_VSCROLL)) return;
  long last = appendable() ? entries() : entries() - 1;
  frame->setScrollRange(FRAME_VSCROLL, 0, static_cast<int>(std::max(0L, last)), 0);
  frame->setScrollPage(FRAME_VSCROLL, (clientHeight() - fid->headerCy) / fid->rowCy, redraw);
}

void cTableView::show_vscroll() {
  if (!frame || !fid) return;
  bool hide = topRno == 0 && (entries() + 1) * fid->rowCy + fid->headerCy < clientHeight();
  if (hide) {
    if (frame->control(FRAME_VSCROLL)) {
      frame->hideControl(FRAME_VSCROLL);
      frame->resize();
    }
    vscrollShown = 0;
    return;
  }
  bool had = frame->control(FRAME_VSCROLL) != nullptr;
  if (!frame->showControl(FRAME_VSCROLL)) return;
  setrange_vscroll(0);
  frame->setScrollPos(FRAME_VSCROLL, static_cast<int>(topRno), 1);
  if (!had) frame->resize();
  vscrollShown = 1;
}

void cTableView::scrollPageUp() {
  if (topRno == 0) return;
  int a = clientHeight() - 17;
  if (a < fid->rowCy) {
    set_TopRno(topRno - 1);
    return;
  }
  int n = (a - fid->rowCy + fid->rowCy - 1) / fid->rowCy;
  set_TopRno(std::max(0L, topRno - n));
}

void cTableView::scrollPageDown() {
  int a = clientHeight() - 17;
  if (a < fid->rowCy) {
    if (topRno + 1 <= entries()) set_TopRno(topRno + 1);
    return;
  }
  int n = (a - fid->rowCy + fid->rowCy - 1) / fid->rowCy;
  if (topRno + n > entries() - 1)
    set_TopRno(entries());
  else
    set_TopRno(topRno + n);
}

void cTableView::wm_vscroll(int code, int position) {
  if (!saveCurRec() || !vscrollShown) return;
  switch (code) {
    case SB_LINEUP:
      if (topRno > 0) set_TopRno(topRno - 1);
      break;
    case SB_LINEDOWN:
      if (topRno < entries()) set_TopRno(topRno + 1);
      break;
    case SB_PAGEUP: scrollPageUp(); break;
    case SB_PAGEDOWN: scrollPageDown(); break;
    case SB_THUMBPOSITION:
      set_TopRno(std::max(0L, std::min<long>(position, entries() - 1)));
      show_vscroll();
      break;
    default: break;
  }
  move_block();
}

// Horizontal scrolling: positions are indices among the shown columns.

void cTableView::refreshHScroll() {
  if (!frame || !frame->control(FRAME_HSCROLL)) return;
  int last = ciFidLastShow(fid);
  if (last < 0) return;
  frame->setScrollRange(FRAME_HSCROLL, 0, std::max(0, fid->showCount() - 1), 0);
  int right = kSelectorCx + fid->x(last) + fid->cx(last);
  int width = clientWidth();
  if (right > width) {
    frame->enableScrollBar(FRAME_HSCROLL);
  } else if (fid->left() == ciFidFirstShow(fid) && right < width) {
    frame->disableScrollBar(FRAME_HSCROLL);
    return;
  } else {
    frame->enableScrollBar(FRAME_HSCROLL);
  }
  frame->setScrollPos(FRAME_HSCROLL, getFidShowIndex(fid, fid->left()), 1);
}

void cTableView::pageLeft() {
  int previous = fid->prevShow(fid->left());
  if (previous < 0) return;
  int w = clientWidth() - kSelectorCx;
  if (fid->cx(previous) > w) {
    fid->setLeft(previous);
    return;
  }
  for (int k = ciFidFirstShow(fid); k >= 0 && k < fid->count(); ++k)
    if (fid->isVisible(k) && kSelectorCx + fid->x(k) >= kSelectorCx - w) {
      fid->setLeft(k);
      return;
    }
}

void cTableView::pageRight() {
  int next = 0;
  if (!ciFidNextShow(fid, fid->left(), &next)) return;
  int w = clientWidth() - kSelectorCx;
  int edge = kSelectorCx + fid->x(fid->left()) + std::max(fid->cx(fid->left()), w);
  if (fid->cx(next) > w) {
    fid->setLeft(next);
    return;
  }
  for (int k = ciFidLastShow(fid); k >= 0; --k)
    if (fid->isVisible(k) && kSelectorCx + fid->x(k) <= edge) {
      fid->setLeft(k);
      return;
    }
}

void cTableView::wm_hscroll(int code, int position) {
  if (!saveCurRec()) return;
  int before = fid->left();
  switch (code) {
    case SB_LINELEFT: offFidLeft(fid, -1); break;
    case SB_LINERIGHT: offFidLeft(fid, 1); break;
    case SB_PAGELEFT: pageLeft(); break;
    case SB_PAGERIGHT: pageRight(); break;
    case SB_THUMBPOSITION:
      for (int k = 0; k < fid->count(); ++k)
        if (getFidShowIndex(fid, k) == position) {
          fid->setLeft(k);
          break;
        }
      break;
    default: break;
  }
  if (fid->left() != before) {
    blockRecord = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    refreshHScroll();
  }
  move_block();
}

void cTableView::bringColumnIntoView() {
  int before = fid->left();
  if (curFid < fid->left()) {
    fid->setLeft(curFid);
  } else {
    int width = clientWidth();
    while (kSelectorCx + fid->x(curFid) + fid->cx(curFid) >= width + 1 && curFid > fid->left()) {
      int left = fid->left();
      if (offFidLeft(fid, 1) == left) break;
    }
  }
  if (fid->left() != before) {
    blockRecord = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    refreshHScroll();
  }
}

// Moving around the grid: the current record and column by keys and mouse,
// vertical scrolling by rows and pages, horizontal scrolling by shown
// columns, and the notifications that go with each move.
// Exercised by tests/tableview/grid_keys_test.cpp.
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
#include "tableview/grid_moves.h"
#include "tableview/table_view.h"

// Record moves.

int cGridMoves::setCurrentRno(long r) {
  long old = view_.table->curRno();
  // Sent before saving, while the old record is still current, so listeners hear it even if the
  // move is then refused.
  view_.notify(NOTI_LEAVERECORD, static_cast<int32_t>(old));
  if (!view_.saveCurRec()) return 0;
  // Counted after the save, in case that changed the number. With n 10, records 0 to 9 can be
  // reached, and 10 only if the grid can append.
  long n = view_.entries();
  if (r < 0 || r > n || (r == n && !view_.appendable())) return 0;
  // Leaving or entering the append row repaints from the current row down. The call works from the
  // current record, so on leaving it comes before setCurRno and on entering after it.
  if (old >= n) view_.painter.invalidateFromCurrentRow();
  view_.table->setCurRno(r);
  view_.painter.repaintRecordSelector(old);
  view_.readCurRecord();
  view_.painter.repaintRecordSelector(r);
  view_.notify(NOTI_RECNO, static_cast<int32_t>(r));
  if (r >= n) view_.painter.invalidateFromCurrentRow();
  if (view_.frame) view_.frame->setRecNo(r);
  return 1;
}

int cGridMoves::move_CurFid(int k) {
  if (k == view_.curFid) return 1;
  // The edited value belongs to the old column, so it is stored before curFid changes; a refused
  // value keeps the column.
  if (!view_.cellEdit.updateValue() || !view_.fid->isVisible(k)) return 0;
  view_.curFid = static_cast<uint16_t>(k);
  view_.notify(NOTI_FLDFOCUS, view_.fid->fldNo(k));
  goto_Cursor();
  view_.showComment();
  return 1;
}

int cGridMoves::findFidShowNew(int k) const {
  if (view_.fid->isVisible(k)) return k;
  int next = 0;
  if (ciFidNextShow(view_.fid, k, &next)) return next;
  return view_.fid->prevShow(k);
}

void cGridMoves::goto_Cursor() {
  long current = view_.table->curRno();
  int height = view_.painter.clientHeight();
  int scrolled = 0;
  if (current < view_.topRno) {
    scrolled = set_TopRno(current);
  } else if (view_.painter.rowTop(current) + view_.fid->rowCy > height) {
    // Scrolls just far enough to make the current record the last full row. With height 220 and
    // header and rows of 20, 9 rows fit above it, so record 30 puts 21 at the top.
    scrolled = set_TopRno(std::max(0L, current - (height - view_.fid->rowCy - view_.fid->headerCy) / view_.fid->rowCy));
  }
  bringColumnIntoView();
  // The paint of a scroll by one row placed the mark on the current cell
  // and left nothing waiting: placing it again would draw it twice.
  const cEdit* editor = view_.cellEdit.cellEditor();
  bool placed = scrolled && view_.painter.blockRecord == current && view_.painter.blockColumn == view_.curFid &&
                editor && editor->ready() && !GetUpdateRect(view_.hwnd, nullptr, FALSE);
  if (!placed) view_.painter.move_block();
}

void cGridMoves::moveUp(int* atEdge) {
  if (view_.table->curRno() > 0) {
    view_.offCurrentRno(-1);
    goto_Cursor();
  } else {
    *atEdge = 1;
  }
}

void cGridMoves::moveDown(int* atEdge) {
  long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
  if (view_.table->curRno() < last) {
    if (view_.offCurrentRno(1)) goto_Cursor();
  } else {
    *atEdge = 1;
  }
}

void cGridMoves::moveTop() {
  if (view_.table->curRno() <= 0) return;
  setCurrentRno(0);
  goto_Cursor();
}

void cGridMoves::moveBottom() {
  if (view_.table->curRno() < view_.entries() - 1 && setCurrentRno(view_.entries() - 1)) goto_Cursor();
}

int cGridMoves::pageStep() const {
  int height = view_.painter.clientHeight();
  int h = view_.fid->rowCy;
  if (height + 1 < h) return 0;
  // With height 200 and rows of 20, a is 181: nine whole rows, less one for the remainder, so a
  // page is 8 records and some rows stay in view.
  int a = height + 1 - h;
  return a / h - (a % h ? 1 : 0);
}

void cGridMoves::pageUp() {
  long current = view_.table->curRno();
  if (current <= 0) return;
  if (view_.topRno == 0) {
    setCurrentRno(0);
  } else {
    int p = pageStep();
    // Unless held at 0, the window and the record move by the same step, so the mark keeps its
    // place on screen.
    set_TopRno(std::max(0L, view_.topRno - p));
    setCurrentRno(std::max(0L, current - p));
  }
  goto_Cursor();
}

void cGridMoves::pageDown() {
  long last = view_.entries() - 1;
  if (view_.topRno >= last) return;
  int p = pageStep();
  long current = view_.table->curRno();
  // If either would pass the last record, only the record is moved and goto_Cursor scrolls as
  // needed. With last 99 and a page of 8, record 95 goes to 99.
  if (view_.topRno + p > last || current + p > last) {
    setCurrentRno(last);
  } else {
    set_TopRno(view_.topRno + p);
    setCurrentRno(current + p);
  }
  goto_Cursor();
}

// Column moves.

void cGridMoves::toHome() { move_CurFid(ciFidFirstShow(view_.fid)); }
void cGridMoves::toEnd() { move_CurFid(ciFidLastShow(view_.fid)); }

void cGridMoves::toLeft() {
  int previous = view_.fid->prevShow(view_.curFid);
  if (previous >= 0) move_CurFid(previous);
}

void cGridMoves::toRight() {
  int next = 0;
  if (ciFidNextShow(view_.fid, view_.curFid, &next)) move_CurFid(next);
}

void cGridMoves::toPrev() {
  if (view_.curFid > ciFidFirstShow(view_.fid)) {
    toLeft();
  } else if (view_.table->curRno() > 0 && view_.cellEdit.updateValue()) {
    view_.offCurrentRno(-1);
    toEnd();
    // toEnd does nothing when the grid has a single shown column, so the mark is placed here for
    // the new record.
    goto_Cursor();
  }
}

void cGridMoves::toNext() {
  if (view_.curFid < ciFidLastShow(view_.fid)) {
    toRight();
    return;
  }
  // The record is saved on leaving its last column, even if there is no row after it to move to.
  if (!view_.saveCurRec()) return;
  long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
  if (view_.table->curRno() < last) {
    view_.offCurrentRno(1);
    toHome();
    goto_Cursor();
  }
}

// Vertical scrolling.

int cGridMoves::set_TopRno(long t) {
  long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
  if (t < 0 || t > last || t == view_.topRno) return 0;
  if (t == view_.topRno + 1 || t == view_.topRno - 1) {
    // What waits to be painted moves with the rows; the one paint after
    // the scroll draws it with the row that comes into sight. The
    // workspace beside the fields is the same on every row: it stays.
    RECT data{0, view_.fid->headerCy, std::min(view_.painter.columnsRight() + 1, view_.painter.clientWidth()),
              view_.painter.clientHeight()};
    // The mark is taken off first, or ScrollWindow would carry its pixels along. topRno changes
    // before UpdateWindow because the paint works out the rows from it.
    view_.painter.hide_block();
    ScrollWindow(view_.hwnd, 0, t > view_.topRno ? -view_.fid->rowCy : view_.fid->rowCy, &data, &data);
    view_.topRno = t;
    UpdateWindow(view_.hwnd);
  } else {
    view_.topRno = t;
    view_.painter.invalidateRows();
  }
  show_vscroll();
  return 1;
}

void cGridMoves::setrange_vscroll(int redraw) {
  if (!view_.frame || !view_.frame->control(FRAME_VSCROLL)) return;
  long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
  view_.frame->setScrollRange(FRAME_VSCROLL, 0, static_cast<int>(std::max(0L, last)), 0);
  view_.frame->setScrollPage(FRAME_VSCROLL, (view_.painter.clientHeight() - view_.fid->headerCy) / view_.fid->rowCy, redraw);
}

void cGridMoves::show_vscroll() {
  if (!view_.frame || !view_.fid) return;
  // The bar goes only if the grid is at the top and the rows plus one spare fit. With header and
  // rows of 20 and a height of 220, 8 records need 200 and hide it; 9 need 220 and keep it.
  bool hide = view_.topRno == 0 && (view_.entries() + 1) * view_.fid->rowCy + view_.fid->headerCy < view_.painter.clientHeight();
  if (hide) {
    if (view_.frame->control(FRAME_VSCROLL)) {
      view_.frame->hideControl(FRAME_VSCROLL);
      view_.frame->resize();
    }
    view_.vscrollShown = 0;
    return;
  }
  bool had = view_.frame->control(FRAME_VSCROLL) != nullptr;
  if (!view_.frame->showControl(FRAME_VSCROLL)) return;
  setrange_vscroll(0);
  view_.frame->setScrollPos(FRAME_VSCROLL, static_cast<int>(view_.topRno), 1);
  // The frame is laid out again only when the bar has come or gone. WM_SIZE leads back to this
  // method, so resizing every time could set off one resize after another.
  if (!had) view_.frame->resize();
  view_.vscrollShown = 1;
}

void cGridMoves::scrollPageUp() {
  if (view_.topRno == 0) return;
  int a = view_.painter.clientHeight() - 17;
  if (a < view_.fid->rowCy) {
    set_TopRno(view_.topRno - 1);
    return;
  }
  int n = (a - view_.fid->rowCy + view_.fid->rowCy - 1) / view_.fid->rowCy;
  set_TopRno(std::max(0L, view_.topRno - n));
}

void cGridMoves::scrollPageDown() {
  int a = view_.painter.clientHeight() - 17;
  if (a < view_.fid->rowCy) {
    if (view_.topRno + 1 <= view_.entries()) set_TopRno(view_.topRno + 1);
    return;
  }
  int n = (a - view_.fid->rowCy + view_.fid->rowCy - 1) / view_.fid->rowCy;
  if (view_.topRno + n > view_.entries() - 1)
    set_TopRno(view_.entries());
  else
    set_TopRno(view_.topRno + n);
}

void cGridMoves::wm_vscroll(int code, int position) {
  // Without a visible bar nothing scrolls, so the mouse wheel has no effect either while all rows
  // fit.
  if (!view_.saveCurRec() || !view_.vscrollShown) return;
  switch (code) {
    case SB_LINEUP:
      if (view_.topRno > 0) set_TopRno(view_.topRno - 1);
      break;
    case SB_LINEDOWN:
      if (view_.topRno < view_.entries()) set_TopRno(view_.topRno + 1);
      break;
    case SB_PAGEUP: scrollPageUp(); break;
    case SB_PAGEDOWN: scrollPageDown(); break;
    case SB_THUMBPOSITION:
      set_TopRno(std::max(0L, std::min<long>(position, view_.entries() - 1)));
      // set_TopRno refreshes the bar only if the top row changed; this puts the thumb back when it
      // did not.
      show_vscroll();
      break;
    default: break;
  }
  view_.painter.move_block();
}

// Horizontal scrolling: positions are indices among the shown columns.

void cGridMoves::refreshHScroll() {
  if (!view_.frame || !view_.frame->control(FRAME_HSCROLL)) return;
  int last = ciFidLastShow(view_.fid);
  if (last < 0) return;
  view_.frame->setScrollRange(FRAME_HSCROLL, 0, std::max(0, view_.fid->showCount() - 1), 0);
  int right = view_.kSelectorCx + view_.fid->x(last) + view_.fid->cx(last);
  int width = view_.painter.clientWidth();
  if (right > width) {
    view_.frame->enableScrollBar(FRAME_HSCROLL);
  } else if (view_.fid->left() == ciFidFirstShow(view_.fid) && right < width) {
    view_.frame->disableScrollBar(FRAME_HSCROLL);
    return;
  } else {
    view_.frame->enableScrollBar(FRAME_HSCROLL);
  }
  view_.frame->setScrollPos(FRAME_HSCROLL, getFidShowIndex(view_.fid, view_.fid->left()), 1);
}

void cGridMoves::pageLeft() {
  int previous = view_.fid->prevShow(view_.fid->left());
  if (previous < 0) return;
  int w = view_.painter.clientWidth() - view_.kSelectorCx;
  if (view_.fid->cx(previous) > w) {
    view_.fid->setLeft(previous);
    return;
  }
  // x is negative left of the first column in view. The leftmost shown column no more than a page
  // back becomes the new one: with w 300, columns of 100 and column 5 at the left, that is column
  // 2.
  for (int k = ciFidFirstShow(view_.fid); k >= 0 && k < view_.fid->count(); ++k)
    if (view_.fid->isVisible(k) && view_.kSelectorCx + view_.fid->x(k) >= view_.kSelectorCx - w) {
      view_.fid->setLeft(k);
      return;
    }
}

void cGridMoves::pageRight() {
  int next = 0;
  if (!ciFidNextShow(view_.fid, view_.fid->left(), &next)) return;
  int w = view_.painter.clientWidth() - view_.kSelectorCx;
  // The last shown column that starts by this edge becomes the left one. With w 300 and columns of
  // 100 that is three further on. A left column wider than the window moves the edge out to its
  // end, so the page still advances.
  int edge = view_.kSelectorCx + view_.fid->x(view_.fid->left()) + std::max(view_.fid->cx(view_.fid->left()), w);
  if (view_.fid->cx(next) > w) {
    view_.fid->setLeft(next);
    return;
  }
  for (int k = ciFidLastShow(view_.fid); k >= 0; --k)
    if (view_.fid->isVisible(k) && view_.kSelectorCx + view_.fid->x(k) <= edge) {
      view_.fid->setLeft(k);
      return;
    }
}

void cGridMoves::wm_hscroll(int code, int position) {
  if (!view_.saveCurRec()) return;
  int before = view_.fid->left();
  switch (code) {
    case SB_LINELEFT: offFidLeft(view_.fid, -1); break;
    case SB_LINERIGHT: offFidLeft(view_.fid, 1); break;
    case SB_PAGELEFT: pageLeft(); break;
    case SB_PAGERIGHT: pageRight(); break;
    case SB_THUMBPOSITION:
      for (int k = 0; k < view_.fid->count(); ++k)
        if (getFidShowIndex(view_.fid, k) == position) {
          view_.fid->setLeft(k);
          break;
        }
      break;
    default: break;
  }
  if (view_.fid->left() != before) {
    view_.painter.blockRecord = -1;
    InvalidateRect(view_.hwnd, nullptr, TRUE);
    refreshHScroll();
  }
  view_.painter.move_block();
}

void cGridMoves::bringColumnIntoView() {
  int before = view_.fid->left();
  if (view_.curFid < view_.fid->left()) {
    view_.fid->setLeft(view_.curFid);
  } else {
    int width = view_.painter.clientWidth();
    // Steps one column at a time until the current one fits. It stops when that column is itself
    // the first, as one wider than the window cannot fit, and when offFidLeft makes no headway,
    // which would otherwise loop for ever.
    while (view_.kSelectorCx + view_.fid->x(view_.curFid) + view_.fid->cx(view_.curFid) >= width + 1 && view_.curFid > view_.fid->left()) {
      int left = view_.fid->left();
      if (offFidLeft(view_.fid, 1) == left) break;
    }
  }
  if (view_.fid->left() != before) {
    view_.painter.blockRecord = -1;
    InvalidateRect(view_.hwnd, nullptr, TRUE);
    // Painted at once, so that goto_Cursor can then place the mark on finished cells.
    UpdateWindow(view_.hwnd);
    refreshHScroll();
  }
}

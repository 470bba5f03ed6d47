// The grid's mouse: a click makes a cell current and places the caret in
// it; in the header it selects columns or starts sizing one; in the
// selector strip it marks rows or starts sizing the rows; dragged selected
// columns are dropped where the button comes up. Drags past the edges
// scroll on timers.
// Exercised by tests/tableview/grid_columns_test.cpp.
#include <algorithm>

#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "platform/gdi/gdi.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_mouse.h"
#include "tableview/table_view.h"

namespace {

// Set in the view's flags, this turns off column and row sizing and also the selecting of columns
// by the header.
constexpr int kMouseFixedColumns = 0x0800;
// startTimer relies on the order of these numbers: the ids up to kSelectDownTimer scroll rows
// every 50 ms, and those from kColumnsLeftTimer scroll columns every 80 ms and take a first step
// at once.
constexpr int kSelectUpTimer = 1;
constexpr int kSelectDownTimer = 2;
constexpr int kColumnsLeftTimer = 3;
constexpr int kColumnsRightTimer = 4;
constexpr int kPushSlack = 3;
constexpr int kMinColumnCx = 20;
constexpr int kMaxRowCy = 200;

HCURSOR cursorOf(LibraryCursor which) {
  HCURSOR c = qolObjects().cursors[int(which)];
  return c ? c : LoadCursorA(nullptr, IDC_ARROW);
}

}  // namespace

// Columns are walked from the leftmost one in view until a border lies beyond x. A right border at
// 100 is hit from 98 to 101. Gives -1 when no border is that near.
int cGridMouse::columnBorderAt(int x) const {
  for (int k = view_.fid->left(); k < view_.fid->count(); ++k) {
    if (!view_.fid->isVisible(k)) continue;
    int right = view_.kSelectorCx + view_.fid->x(k) + view_.fid->cx(k);
    if (right - 2 > x) return -1;
    if (x < right + 2) return k;
  }
  return -1;
}

// The top edge of row r is the lower border of r - 1, so the row above is returned. The search
// starts below the first row, which keeps the header's edge out, and runs to entries() so that the
// last record's lower edge counts.
long cGridMouse::rowBorderAt(int y) const {
  for (long r = view_.topRno + 1; r <= view_.entries(); ++r) {
    int top = view_.painter.rowTop(r);
    if (top - 2 > y) return -1;
    if (y < top + 2) return r - 1;
  }
  return -1;
}

bool cGridMouse::isMouseOnPushFld(int x, int y) {
  if (x < view_.kSelectorCx || y < view_.fid->headerCy) return false;
  long r = view_.painter.recordAt(y);
  if (r > view_.entries()) return false;
  int k = view_.painter.columnAt(x);
  if (k < 0 || !view_.fid->hasFlag(k, FID_PUSH)) return false;
  RECT edit{};
  view_.painter.editRect(&edit, k, r);
  // The button is an 11 by 11 pixel square left of the edit area: with edit.left 100 and edit.top
  // 50 it covers x 86 to 96 and y 51 to 61.
  if (x < edit.left - 14 || x > edit.left - 4 || y < edit.top + 1 || y > edit.top + 11) return false;
  const char* buffer = view_.record;
  // The current row is judged by its live buffer, which may hold unsaved input. Another row is
  // read into scratch so that this buffer is not overwritten. A cell with empty text has no
  // button.
  if (r != view_.table->curRno()) {
    view_.getRecord(r, view_.scratch.data());
    buffer = view_.scratch.data();
  }
  cString text = view_.table->values().fldValueStrFormatted(buffer, view_.fid->fldNo(k), 0);
  return text.length() > 0;
}

void cGridMouse::xorLine(int x0, int y0, int x1, int y1) {
  HDC dc = GetDC(view_.hwnd);
  // Drawing with XOR and a white pen inverts what is there, so drawing the same line again
  // restores it. Each line must therefore be drawn in pairs with equal coordinates. The old pen is
  // selected back before DeleteObject, since a pen still selected is not freed.
  int oldRop = SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SetROP2(dc, oldRop);
  ReleaseDC(view_.hwnd, dc);
}

void cGridMouse::startTimer(int id) {
  SetTimer(view_.hwnd, static_cast<UINT_PTR>(id), id <= kSelectDownTimer ? 50 : 80, nullptr);
  if (id >= kColumnsLeftTimer) wm_timer(id);
}

void cGridMouse::stopTimers(int first, int second) {
  KillTimer(view_.hwnd, static_cast<UINT_PTR>(first));
  KillTimer(view_.hwnd, static_cast<UINT_PTR>(second));
}

// Makes the cell under the point current and returns 1. A 0 means the point is on no cell or that
// the edited value or the record could not be saved, so callers cannot tell a miss from a refusal.
int cGridMouse::jump(int x, int y) {
  if (x < view_.kSelectorCx || y < view_.fid->headerCy) return 0;
  long r = view_.painter.recordAt(y);
  long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
  int k = view_.painter.columnAt(x);
  if (r > last || k < 0) return 0;
  view_.selection.freeSelections();
  if (!view_.cellEdit.updateValue()) return 0;
  if (r != view_.table->curRno()) {
    if (!view_.moves.setCurrentRno(r)) return 0;
    // move_CurFid returns early if the column is unchanged, so the mark has to be placed here when
    // only the record has moved.
    view_.moves.goto_Cursor();
  }
  view_.moves.move_CurFid(k);
  return 1;
}

void cGridMouse::onLButtonDown(int x, int y, WPARAM keys) {
  if (view_.cellEdit.editor && GetFocus() != view_.cellEdit.editor->wnd()) view_.setFocus();
  if (jump(x, y)) {
    view_.cellEdit.start_edit(keys, x, y, 0);
    if (isMouseOnPushFld(x, y)) {
      SetCapture(view_.hwnd);
      pushDown = 1;
      pushX = x;
      pushY = y;
    }
    return;
  }
  // jump may have failed because the value was refused, so it is tried again before the click can
  // size or select anything.
  if (!view_.cellEdit.updateValue()) return;
  bool fixed = (view_.flags & kMouseFixedColumns) != 0;
  bool shift = (keys & MK_SHIFT) != 0;
  if (!fixed && x >= view_.kSelectorCx && y < view_.fid->headerCy && columnBorderAt(x) >= 0) {
    SetCapture(view_.hwnd);
    view_.painter.hide_block();
    colSizeDrag = 1;
    sizeFid = columnBorderAt(x);
    sizeX0 = view_.kSelectorCx + view_.fid->x(sizeFid);
    sizeX = sizeX0 + view_.fid->cx(sizeFid);
    xorLine(sizeX0, 0, sizeX0, view_.painter.clientHeight());
    xorLine(sizeX, 0, sizeX, view_.painter.clientHeight());
    return;
  }
  // Only the lower border of the top row can be dragged. The new height goes into rowCy, which
  // serves for all rows.
  if (!fixed && x < view_.kSelectorCx && y >= view_.fid->headerCy && rowBorderAt(y) == view_.topRno) {
    SetCapture(view_.hwnd);
    view_.painter.hide_block();
    rowSizeDrag = 1;
    sizeRow = view_.topRno;
    sizeY0 = view_.painter.rowTop(sizeRow);
    sizeY = view_.painter.rowTop(sizeRow + 1);
    xorLine(0, sizeY0, view_.painter.clientWidth(), sizeY0);
    xorLine(0, sizeY, view_.painter.clientWidth(), sizeY);
    return;
  }
  if (x >= view_.kSelectorCx) {
    if (y >= view_.fid->headerCy || fixed) return;
    view_.selection.freeRecSelected();
    view_.selection.select_fid(x, shift);
    if (view_.selection.fidSelDrag || view_.selection.fidMoveDrag) SetCapture(view_.hwnd);
    return;
  }
  view_.selection.freeFldSelected();
  if (y < view_.fid->headerCy) {
    view_.selection.checkAllToggle();
    return;
  }
  view_.selection.select_rec(y, shift);
  if (view_.selection.rnoSelDrag) SetCapture(view_.hwnd);
}

void cGridMouse::onMouseMove(int x, int y, WPARAM) {
  // Without capture there is no drag, only a cursor to choose and a notification to send. With it,
  // one of the flags set by onLButtonDown or the selection says which drag goes on.
  if (GetCapture() != view_.hwnd) {
    bool fixed = (view_.flags & kMouseFixedColumns) != 0;
    HCURSOR cursor = cursorOf(LibraryCursor::Arrow);
    if (x >= view_.kSelectorCx && y < view_.fid->headerCy) {
      if (!fixed && columnBorderAt(x) >= 0) cursor = cursorOf(LibraryCursor::VSplit);
    } else if (x >= view_.kSelectorCx) {
      long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
      if (isMouseOnPushFld(x, y))
        cursor = cursorOf(LibraryCursor::Push);
      else if (view_.painter.recordAt(y) <= last && view_.painter.columnAt(x) >= 0)
        cursor = LoadCursorA(nullptr, IDC_IBEAM);
    } else if (!fixed && rowBorderAt(y) == view_.topRno && y >= view_.fid->headerCy) {
      cursor = cursorOf(LibraryCursor::HSplit);
    }
    SetCursor(cursor);
    cNoti noti;
    noti.mouseMove(view_.hwnd, x, y);
    return;
  }
  if (pushDown) {
    // A press at x 100 survives a move to 103 and is given up at 104. The capture stays;
    // onLButtonUp then finds no flag set and only releases it.
    if (std::abs(x - pushX) > kPushSlack || std::abs(y - pushY) > kPushSlack) {
      pushDown = 0;
      SetCursor(cursorOf(LibraryCursor::Arrow));
    }
  } else if (colSizeDrag) {
    xorLine(sizeX, 0, sizeX, view_.painter.clientHeight());
    sizeX = x;
    xorLine(sizeX, 0, sizeX, view_.painter.clientHeight());
  } else if (rowSizeDrag) {
    xorLine(0, sizeY, view_.painter.clientWidth(), sizeY);
    sizeY = y;
    xorLine(0, sizeY, view_.painter.clientWidth(), sizeY);
  } else if (view_.selection.fidSelDrag) {
    if (x < view_.kSelectorCx) {
      startTimer(kColumnsLeftTimer);
    } else if (x > view_.painter.clientWidth()) {
      startTimer(kColumnsRightTimer);
    } else {
      stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
      int k = view_.painter.columnAt(x);
      if (k >= 0) view_.selection.modi_FidSel(k);
    }
  } else if (view_.selection.rnoSelDrag) {
    if (y < view_.fid->headerCy) {
      SetTimer(view_.hwnd, kSelectUpTimer, 50, nullptr);
    } else if (y > view_.painter.clientHeight()) {
      SetTimer(view_.hwnd, kSelectDownTimer, 50, nullptr);
    } else {
      stopTimers(kSelectUpTimer, kSelectDownTimer);
      // std::clamp needs a lower bound no greater than the upper one, so the upper bound is held
      // at 0 when there are no records.
      view_.selection.modi_RecSel(std::clamp(view_.painter.recordAt(y), 0L, std::max(0L, view_.entries() - 1)));
    }
  } else if (view_.selection.fidMoveDrag) {
    SetCursor(cursorOf(LibraryCursor::Move));
    int first = ciFidFirstShow(view_.fid);
    int last = ciFidLastShow(view_.fid);
    if (x < view_.kSelectorCx && first >= 0 && view_.fid->x(first) < 0)
      startTimer(kColumnsLeftTimer);
    else if (x > view_.painter.clientWidth() && last >= 0 && view_.kSelectorCx + view_.fid->x(last) + view_.fid->cx(last) > view_.painter.clientWidth())
      startTimer(kColumnsRightTimer);
    else
      stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
  }
}

void cGridMouse::onLButtonUp(int x, int y) {
  if (GetCapture() != view_.hwnd) return;
  ReleaseCapture();
  if (pushDown) {
    pushDown = 0;
    view_.actionRunner.pushCell();
    return;
  }
  if (colSizeDrag) {
    colSizeDrag = 0;
    xorLine(sizeX0, 0, sizeX0, view_.painter.clientHeight());
    xorLine(sizeX, 0, sizeX, view_.painter.clientHeight());
    // Dragging the guide left of the column's start gives a negative width, for example -15, which
    // becomes 20.
    view_.fid->setCx(sizeFid, std::max(sizeX - sizeX0, kMinColumnCx));
    view_.moves.refreshHScroll();
    if (!view_.saveCurRec()) view_.painter.move_block();
    RECT from{view_.kSelectorCx + view_.fid->x(sizeFid), 0, view_.painter.clientWidth(), view_.painter.clientHeight()};
    InvalidateRect(view_.hwnd, &from, TRUE);
    UpdateWindow(view_.hwnd);
    view_.painter.show_block();
    return;
  }
  if (rowSizeDrag) {
    rowSizeDrag = 0;
    xorLine(0, sizeY0, view_.painter.clientWidth(), sizeY0);
    xorLine(0, sizeY, view_.painter.clientWidth(), sizeY);
    // Rows keep room for a line of text plus 3 pixels: with a text height of 16, a drag to 10
    // gives 19, and one to 300 gives 200.
    int lowest = qoGetTextCy(view_.gridFont()) + 3;
    view_.fid->rowCy = static_cast<int16_t>(std::clamp(sizeY - sizeY0, lowest, kMaxRowCy));
    view_.moves.show_vscroll();
    if (!view_.saveCurRec()) view_.painter.move_block();
    view_.painter.invalidateRows();
    UpdateWindow(view_.hwnd);
    view_.painter.show_block();
    return;
  }
  if (view_.selection.fidSelDrag) {
    stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
    view_.selection.fidSelDrag = 0;
    return;
  }
  if (view_.selection.rnoSelDrag) {
    stopTimers(kSelectUpTimer, kSelectDownTimer);
    view_.selection.rnoSelDrag = 0;
    return;
  }
  if (view_.selection.fidMoveDrag) {
    stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
    view_.selection.fidMoveDrag = 0;
    DROPINFO drop{};
    drop.source = view_.hwnd;
    POINT p{x, y};
    ClientToScreen(view_.hwnd, &p);
    drop.x = p.x;
    drop.y = p.y;
    // The drop goes to whatever window is under the pointer, this grid included, hence the screen
    // coordinates. SendMessageA returns only after the target has handled it, so the DROPINFO may
    // live on the stack.
    HWND target = WindowFromPoint(p);
    if (target) SendMessageA(target, DOC_DROP, DROP_GRID_COLUMNS, reinterpret_cast<LPARAM>(&drop));
  }
}

void cGridMouse::onLButtonDblclk(int x, int y) {
  cNoti noti;
  if (noti.doubleClick(view_.hwnd, x, y)) return;
  const cFld* field = view_.table->getFld(view_.fid->fldNo(view_.curFid));
  if (field && field->type == TYPE_BOOL) {
    if (view_.cellEdit.editExpand()) view_.cellEdit.editor->toggleBool();
    return;
  }
  view_.cellEdit.showPanel();
}

void cGridMouse::onRButtonDown(int x, int y, WPARAM keys) {
  if (jump(x, y)) view_.cellEdit.start_edit(keys, x, y, 1);
}

void cGridMouse::wm_timer(int id) {
  switch (id) {
    case kSelectUpTimer:
      if (view_.topRno > 0) {
        view_.moves.set_TopRno(view_.topRno - 1);
        view_.selection.modi_RecSel_up();
      }
      break;
    case kSelectDownTimer:
      if (view_.topRno < view_.entries()) {
        view_.moves.set_TopRno(view_.topRno + 1);
        view_.selection.modi_RecSel_down();
      }
      break;
    case kColumnsLeftTimer:
      // While columns are being moved the selection stays as it is and the grid only scrolls under
      // it. When a selection is being drawn out, it is extended before the scroll.
      if (!view_.selection.fidMoveDrag) view_.selection.modi_FidSel_left();
      // Sent as a message so that the step takes the same path as the scroll bar: wm_hscroll saves
      // the record, repaints and updates the bar.
      SendMessageA(view_.hwnd, WM_HSCROLL, SB_LINELEFT, 0);
      break;
    case kColumnsRightTimer:
      if (!view_.selection.fidMoveDrag) view_.selection.modi_FidSel_right();
      SendMessageA(view_.hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
      break;
    default: break;
  }
}

// The grid's mouse: a click makes a cell current and places the caret in
// it; in the header it selects columns or starts sizing one; in the
// selector strip it marks rows or starts sizing the rows; dragged selected
// columns are dropped where the button comes up. Drags past the edges
// scroll on timers.
// Exercised by tests/tableview/table_view_test.cpp.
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
#include "tableview/table_view.h"

namespace {

constexpr int kMouseFixedColumns = 0x0800;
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

int cTableView::columnBorderAt(int x) const {
  for (int k = fid->left(); k < fid->count(); ++k) {
    if (!fid->isVisible(k)) continue;
    int right = kSelectorCx + fid->x(k) + fid->cx(k);
    if (right - 2 > x) return -1;
    if (x < right + 2) return k;
  }
  return -1;
}

long cTableView::rowBorderAt(int y) const {
  for (long r = topRno + 1; r <= entries(); ++r) {
    int top = rowTop(r);
    if (top - 2 > y) return -1;
    if (y < top + 2) return r - 1;
  }
  return -1;
}

bool cTableView::isMouseOnPushFld(int x, int y) {
  if (x < kSelectorCx || y < fid->headerCy) return false;
  long r = recordAt(y);
  if (r > entries()) return false;
  int k = columnAt(x);
  if (k < 0 || !fid->hasFlag(k, FID_PUSH)) return false;
  RECT edit{};
  editRect(&edit, k, r);
  if (x < edit.left - 14 || x > edit.left - 4 || y < edit.top + 1 || y > edit.top + 11) return false;
  const char* buffer = record;
  if (r != table->curRno()) {
    getRecord(r, scratch.data());
    buffer = scratch.data();
  }
  cString text = table->values().fldValueStrFormatted(buffer, fid->fldNo(k), 0);
  return text.length() > 0;
}

void cTableView::xorLine(int x0, int y0, int x1, int y1) {
  HDC dc = GetDC(hwnd);
  int oldRop = SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SetROP2(dc, oldRop);
  ReleaseDC(hwnd, dc);
}

void cTableView::startTimer(int id) {
  SetTimer(hwnd, static_cast<UINT_PTR>(id), id <= kSelectDownTimer ? 50 : 80, nullptr);
  if (id >= kColumnsLeftTimer) wm_timer(id);
}

void cTableView::stopTimers(int first, int second) {
  KillTimer(hwnd, static_cast<UINT_PTR>(first));
  KillTimer(hwnd, static_cast<UINT_PTR>(second));
}

int cTableView::jump(int x, int y) {
  if (x < kSelectorCx || y < fid->headerCy) return 0;
  long r = recordAt(y);
  long last = appendable() ? entries() : entries() - 1;
  int k = columnAt(x);
  if (r > last || k < 0) return 0;
  freeSelections();
  if (!updateValue()) return 0;
  if (r != table->curRno()) {
    if (!setCurrentRno(r)) return 0;
    goto_Cursor();
  }
  move_CurFid(k);
  return 1;
}

void cTableView::onLButtonDown(int x, int y, WPARAM keys) {
  if (editor && GetFocus() != editor->wnd()) setFocus();
  if (jump(x, y)) {
    start_edit(keys, x, y, 0);
    if (isMouseOnPushFld(x, y)) {
      SetCapture(hwnd);
      pushDown = 1;
      pushX = x;
      pushY = y;
    }
    return;
  }
  if (!updateValue()) return;
  bool fixed = (flags & kMouseFixedColumns) != 0;
  bool shift = (keys & MK_SHIFT) != 0;
  if (!fixed && x >= kSelectorCx && y < fid->headerCy && columnBorderAt(x) >= 0) {
    SetCapture(hwnd);
    hide_block();
    colSizeDrag = 1;
    sizeFid = columnBorderAt(x);
    sizeX0 = kSelectorCx + fid->x(sizeFid);
    sizeX = sizeX0 + fid->cx(sizeFid);
    xorLine(sizeX0, 0, sizeX0, clientHeight());
    xorLine(sizeX, 0, sizeX, clientHeight());
    return;
  }
  if (!fixed && x < kSelectorCx && y >= fid->headerCy && rowBorderAt(y) == topRno) {
    SetCapture(hwnd);
    hide_block();
    rowSizeDrag = 1;
    sizeRow = topRno;
    sizeY0 = rowTop(sizeRow);
    sizeY = rowTop(sizeRow + 1);
    xorLine(0, sizeY0, clientWidth(), sizeY0);
    xorLine(0, sizeY, clientWidth(), sizeY);
    return;
  }
  if (x >= kSelectorCx) {
    if (y >= fid->headerCy || fixed) return;
    freeRecSelected();
    select_fid(x, shift);
    if (fidSelDrag || fidMoveDrag) SetCapture(hwnd);
    return;
  }
  freeFldSelected();
  if (y < fid->headerCy) {
    checkAllToggle();
    return;
  }
  select_rec(y, shift);
  if (rnoSelDrag) SetCapture(hwnd);
}

void cTableView::onMouseMove(int x, int y, WPARAM) {
  if (GetCapture() != hwnd) {
    bool fixed = (flags & kMouseFixedColumns) != 0;
    HCURSOR cursor = cursorOf(LibraryCursor::Arrow);
    if (x >= kSelectorCx && y < fid->headerCy) {
      if (!fixed && columnBorderAt(x) >= 0) cursor = cursorOf(LibraryCursor::VSplit);
    } else if (x >= kSelectorCx) {
      long last = appendable() ? entries() : entries() - 1;
      if (isMouseOnPushFld(x, y))
        cursor = cursorOf(LibraryCursor::Push);
      else if (recordAt(y) <= last && columnAt(x) >= 0)
        cursor = LoadCursorA(nullptr, IDC_IBEAM);
    } else if (!fixed && rowBorderAt(y) == topRno && y >= fid->headerCy) {
      cursor = cursorOf(LibraryCursor::HSplit);
    }
    SetCursor(cursor);
    cNoti noti;
    noti.mouseMove(hwnd, x, y);
    return;
  }
  if (pushDown) {
    if (std::abs(x - pushX) > kPushSlack || std::abs(y - pushY) > kPushSlack) {
      pushDown = 0;
      SetCursor(cursorOf(LibraryCursor::Arrow));
    }
  } else if (colSizeDrag) {
    xorLine(sizeX, 0, sizeX, clientHeight());
    sizeX = x;
    xorLine(sizeX, 0, sizeX, clientHeight());
  } else if (rowSizeDrag) {
    xorLine(0, sizeY, clientWidth(), sizeY);
    sizeY = y;
    xorLine(0, sizeY, clientWidth(), sizeY);
  } else if (fidSelDrag) {
    if (x < kSelectorCx) {
      startTimer(kColumnsLeftTimer);
    } else if (x > clientWidth()) {
      startTimer(kColumnsRightTimer);
    } else {
      stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
      int k = columnAt(x);
      if (k >= 0) modi_FidSel(k);
    }
  } else if (rnoSelDrag) {
    if (y < fid->headerCy) {
      SetTimer(hwnd, kSelectUpTimer, 50, nullptr);
    } else if (y > clientHeight()) {
      SetTimer(hwnd, kSelectDownTimer, 50, nullptr);
    } else {
      stopTimers(kSelectUpTimer, kSelectDownTimer);
      modi_RecSel(std::clamp(recordAt(y), 0L, std::max(0L, entries() - 1)));
    }
  } else if (fidMoveDrag) {
    SetCursor(cursorOf(LibraryCursor::Move));
    int first = ciFidFirstShow(fid);
    int last = ciFidLastShow(fid);
    if (x < kSelectorCx && first >= 0 && fid->x(first) < 0)
      startTimer(kColumnsLeftTimer);
    else if (x > clientWidth() && last >= 0 && kSelectorCx + fid->x(last) + fid->cx(last) > clientWidth())
      startTimer(kColumnsRightTimer);
    else
      stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
  }
}

void cTableView::onLButtonUp(int x, int y) {
  if (GetCapture() != hwnd) return;
  ReleaseCapture();
  if (pushDown) {
    pushDown = 0;
    pushCell();
    return;
  }
  if (colSizeDrag) {
    colSizeDrag = 0;
    xorLine(sizeX0, 0, sizeX0, clientHeight());
    xorLine(sizeX, 0, sizeX, clientHeight());
    fid->setCx(sizeFid, std::max(sizeX - sizeX0, kMinColumnCx));
    refreshHScroll();
    if (!saveCurRec()) move_block();
    RECT from{kSelectorCx + fid->x(sizeFid), 0, clientWidth(), clientHeight()};
    InvalidateRect(hwnd, &from, TRUE);
    UpdateWindow(hwnd);
    show_block();
    return;
  }
  if (rowSizeDrag) {
    rowSizeDrag = 0;
    xorLine(0, sizeY0, clientWidth(), sizeY0);
    xorLine(0, sizeY, clientWidth(), sizeY);
    int lowest = qoGetTextCy(gridFont()) + 3;
    fid->rowCy = static_cast<int16_t>(std::clamp(sizeY - sizeY0, lowest, kMaxRowCy));
    show_vscroll();
    if (!saveCurRec()) move_block();
    invalidateRows();
    UpdateWindow(hwnd);
    show_block();
    return;
  }
  if (fidSelDrag) {
    stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
    fidSelDrag = 0;
    return;
  }
  if (rnoSelDrag) {
    stopTimers(kSelectUpTimer, kSelectDownTimer);
    rnoSelDrag = 0;
    return;
  }
  if (fidMoveDrag) {
    stopTimers(kColumnsLeftTimer, kColumnsRightTimer);
    fidMoveDrag = 0;
    DROPINFO drop{};
    drop.source = hwnd;
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    drop.x = p.x;
    drop.y = p.y;
    HWND target = WindowFromPoint(p);
    if (target) SendMessageA(target, DOC_DROP, DROP_GRID_COLUMNS, reinterpret_cast<LPARAM>(&drop));
  }
}

void cTableView::onLButtonDblclk(int x, int y) {
  cNoti noti;
  if (noti.doubleClick(hwnd, x, y)) return;
  const cFld* field = table->getFld(fid->fldNo(curFid));
  if (field && field->type == TYPE_BOOL) {
    if (editExpand()) editor->toggleBool();
    return;
  }
  showPanel();
}

void cTableView::onRButtonDown(int x, int y, WPARAM keys) {
  if (jump(x, y)) start_edit(keys, x, y, 1);
}

void cTableView::wm_timer(int id) {
  switch (id) {
    case kSelectUpTimer:
      if (topRno > 0) {
        set_TopRno(topRno - 1);
        modi_RecSel_up();
      }
      break;
    case kSelectDownTimer:
      if (topRno < entries()) {
        set_TopRno(topRno + 1);
        modi_RecSel_down();
      }
      break;
    case kColumnsLeftTimer:
      if (!fidMoveDrag) modi_FidSel_left();
      SendMessageA(hwnd, WM_HSCROLL, SB_LINELEFT, 0);
      break;
    case kColumnsRightTimer:
      if (!fidMoveDrag) modi_FidSel_right();
      SendMessageA(hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
      break;
    default: break;
  }
}

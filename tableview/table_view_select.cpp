// The grid's two selections (a range of columns, a range of records: the
// row marks), shown by inverting their bands; moving the selected columns;
// showing and hiding columns; marking rows; deleting the marked rows.
// Exercised by tests/tableview/table_view_test.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/text_draw.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_pack.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_dialogs.h"
#include "tableview/table_view.h"

namespace {

constexpr int kFixedColumns = 0x0800;

}  // namespace

// Bands.

void cTableView::invertColumns(int a, int b, HDC paintDc) {
  if (a > b) std::swap(a, b);
  if (!fid->isVisible(a)) {
    int next = 0;
    if (!ciFidNextShow(fid, a, &next)) return;
    a = next;
  }
  if (!fid->isVisible(b)) b = fid->prevShow(b);
  if (b < a || b < 0) return;
  int left = std::max(kSelectorCx, kSelectorCx + fid->x(a));
  int right = kSelectorCx + fid->x(b) + fid->cx(b);
  if (left >= clientWidth() || right <= kSelectorCx) return;
  RECT band{left, 0, right, clientHeight()};
  // While painting only the update region is inverted.
  HDC dc = paintDc ? paintDc : GetDC(hwnd);
  InvertRect(dc, &band);
  if (!paintDc) ReleaseDC(hwnd, dc);
}

void cTableView::invertRows(long a, long b, HDC paintDc) {
  if (a > b) std::swap(a, b);
  int top = std::max(static_cast<int>(fid->headerCy), rowTop(a));
  int bottom = std::min(clientHeight(), rowTop(b + 1));
  if (bottom <= top) return;
  RECT band{0, top, clientWidth(), bottom};
  // While painting only the update region is inverted.
  HDC dc = paintDc ? paintDc : GetDC(hwnd);
  InvertRect(dc, &band);
  if (!paintDc) ReleaseDC(hwnd, dc);
}

// Column selection.

void cTableView::modi_FidSel(int k) {
  hide_block();
  if (!fidSel) {
    fidSelA = fidSelB = k;
    fidSel = 1;
    invertColumns(k, k);
    return;
  }
  if (k == fidSelB) return;
  // The old band and the new one inverted: what both cover stays, so only
  // the columns that change state change.
  invertColumns(fidSelA, fidSelB);
  invertColumns(fidSelA, k);
  fidSelB = k;
}

void cTableView::modi_FidSel_left() {
  if (fidSel && fidSelB > ciFidFirstShow(fid)) modi_FidSel(fidSelB - 1);
}

void cTableView::modi_FidSel_right() {
  if (fidSel && fidSelB < ciFidLastShow(fid)) modi_FidSel(fidSelB + 1);
}

void cTableView::freeFldSelected() {
  if (!fidSel) return;
  invertColumns(fldSelFirst(), fldSelLast());
  curFid = static_cast<uint16_t>(findFidShowNew(fidSelB));
  fidSel = 0;
  fidSelA = fidSelB = -1;
  fidSelDrag = 0;
  fidMoveDrag = 0;
  move_block();
}

void cTableView::select_fid(int x, bool shift) {
  if (!saveCurRec()) return;
  int k = columnAt(x);
  if (k < 0) return;
  if (fidSel && shift) {
    modi_FidSel(k);
    return;
  }
  if (fidSel && k >= fldSelFirst() && k <= fldSelLast()) {
    fidMoveDrag = 1;
    return;
  }
  freeFldSelected();
  fidSelDrag = 1;
  modi_FidSel(k);
}

void cTableView::key_fid_select() {
  if (!saveCurRec() || !fid->isValidFid(curFid)) return;
  fidSelDrag = 1;
  modi_FidSel(curFid);
}

// Record selection.

void cTableView::modi_RecSel(long r) {
  hide_block();
  if (!isRecSelected()) {
    rnoSelA = rnoSelB = r;
    invertRows(r, r);
    repaintRecordSelector(table->curRno());
    return;
  }
  if (r == rnoSelB) return;
  invertRows(rnoSelA, rnoSelB);
  invertRows(rnoSelA, r);
  rnoSelB = r;
}

void cTableView::modi_RecSel_up() {
  if (isRecSelected() && rnoSelB > 0) modi_RecSel(rnoSelB - 1);
}

void cTableView::modi_RecSel_down() {
  if (isRecSelected() && rnoSelB < entries() - 1) modi_RecSel(rnoSelB + 1);
}

void cTableView::freeRecSelected() {
  if (!isRecSelected()) return;
  invertRows(recSelFirst(), recSelLast());
  rnoSelDrag = 0;
  long anchor = rnoSelA;
  rnoSelA = rnoSelB = -1;
  // The selectors lose their plain faces: the current one shows again.
  RECT strip{0, fid->headerCy, kSelectorCx, clientHeight()};
  InvalidateRect(hwnd, &strip, FALSE);
  setCurrentRno(anchor);
  move_block();
}

void cTableView::freeSelections() {
  freeRecSelected();
  freeFldSelected();
}

void cTableView::select_rec(int y, bool shift) {
  if (!saveCurRec()) return;
  long r = recordAt(y);
  if (r < 0 || r >= entries()) return;
  if (!isRecSelected() || !shift) {
    freeRecSelected();
    setCurrentRno(r);
    rnoSelDrag = 1;
  }
  modi_RecSel(r);
}

void cTableView::key_rec_select() {
  if (!saveCurRec()) return;
  long r = table->curRno();
  if (r < 0 || r >= entries() || isRecSelected()) return;
  rnoSelDrag = 1;
  modi_RecSel(r);
}

int cTableView::checkRow() {
  if (!saveCurRec()) return 0;
  hide_block();
  freeSelections();
  modi_RecSel(table->curRno());
  readCurRecord();
  invalidateCurrentRow();
  return 1;
}

int cTableView::checkAll() {
  if (!saveCurRec()) return 0;
  SetFocus(hwnd);
  hide_block();
  rnoSelA = 0;
  rnoSelB = entries() - 1;
  readCurRecord();
  invalidateRows();
  return 1;
}

void cTableView::checkAllToggle() {
  if (isRecSelected())
    freeRecSelected();
  else
    checkAll();
}

// Keys while columns are selected: Esc lets go, the others move them.
bool cTableView::onFieldSelectionKey(int key) {
  int lo = fldSelFirst();
  int hi = fldSelLast();
  int last = ciFidLastShow(fid);
  int to = -1;
  switch (key) {
    case VK_ESCAPE: freeFldSelected(); return true;
    case VK_HOME:
      if (lo > 0) to = 0;
      break;
    case VK_END:
      if (hi < last) to = fid->count();
      break;
    case VK_LEFT:
      if (lo > 0) to = fid->prevShow(lo);
      break;
    case VK_RIGHT:
      if (hi < last) {
        int next = 0;
        if (ciFidNextShow(fid, hi, &next)) to = next + 1;
      }
      break;
    default: break;
  }
  if (to >= 0 && moveSelectedColumns(to)) {
    curFid = static_cast<uint16_t>(findFidShowNew(fldSelFirst()));
    bringColumnIntoView();
  }
  return true;
}

int cTableView::moveSelectedColumns(int to) {
  int lo = fldSelFirst();
  int hi = fldSelLast();
  if (!moveFid(fid, lo, hi, to)) return 0;
  // The old band went with the columns: the area is painted anew.
  if (to < lo) {
    fidSelA = to;
    fidSelB = to + hi - lo;
  } else {
    fidSelA = to + lo - hi - 1;
    fidSelB = to - 1;
  }
  blockRecord = -1;
  InvalidateRect(hwnd, nullptr, TRUE);
  refreshHScroll();
  return 1;
}

// Showing and hiding columns.

int cTableView::hide_fids(int first, int last) {
  int shownInRange = 0;
  for (int k = first; k <= last; ++k) shownInRange += fid->isVisible(k);
  if (shownInRange >= fid->showCount()) {
    MbOK(hwnd, kMsgOneColumnMustShow);
    return 0;
  }
  hide_block();
  for (int k = first; k <= last; ++k)
    if (fid->isVisible(k)) fid->Show(k, 0);
  // The band went with the columns: the selection is dropped undrawn.
  fidSel = 0;
  fidSelA = fidSelB = -1;
  curFid = static_cast<uint16_t>(last);
  InvalidateRect(hwnd, nullptr, TRUE);
  move_CurFid(findFidShowNew(last));
  return 1;
}

int cTableView::hideColumns() {
  if (flags & kFixedColumns) return 0;
  if (!saveCurRec()) return 0;
  int done = fidSel ? hide_fids(fldSelFirst(), fldSelLast()) : hide_fids(curFid, curFid);
  if (done) refreshHScroll();
  return done;
}

int cTableView::show_prevfid(int k) {
  if (!saveCurRec()) return 0;
  if (k - 1 < 0 || fid->isVisible(k - 1)) return 0;
  freeSelections();
  hide_block();
  fid->Show(k - 1, 1);
  curFid = static_cast<uint16_t>(k - 1);
  InvalidateRect(hwnd, nullptr, TRUE);
  refreshHScroll();
  goto_Cursor();
  return 1;
}

int cTableView::showColumns() {
  if (!saveCurRec()) return 0;
  if (!DlgShowFlds(hwnd, table, fid)) return 0;
  int field = fid->fldNo(curFid);
  freeSelections();
  table->records().refreshEntries();
  blockRecord = -1;
  InvalidateRect(hwnd, nullptr, TRUE);
  int column = 0;
  if (!ciFidFromFno(fid, field, &column)) column = curFid;
  int target = findFidShowNew(column);
  if (fid->isVisible(fid->left()) == 0) fid->setLeft(std::max(ciFidFirstShow(fid), 0));
  refreshHScroll();
  curFid = static_cast<uint16_t>(target);
  notify(NOTI_FLDFOCUS, fid->fldNo(target));
  goto_Cursor();
  return 1;
}

// Deleting rows.

void cTableView::reportRefused(long refused, int deleteFlag) {
  if (refused <= 0) return;
  std::string text = std::to_string(refused) + (deleteFlag ? kMsgRecordsCannotDelete : kMsgRecordsCannotUndelete);
  MbError(hwnd, text.c_str());
}

long cTableView::deleteRow2(long first, long last, int deleteFlag) {
  if (!canEdit() || !saveCurRec()) return 0;
  long changed = 0;
  if (first == last) {
    int ok = deleteFlag ? table->records().recDelete(first) : table->records().recUndelete(first);
    if (!ok) {
      qoErrorShow(hwnd);
      return 0;
    }
    changed = 1;
  } else {
    DELETEINFO info;
    int ok =
        deleteFlag ? table->records().recDelete(first, last, &info) : table->records().recUndelete(first, last, &info);
    if (!ok) {
      qoErrorShow(hwnd);
      return 0;
    }
    changed = static_cast<long>(info.changed);
    reportRefused(info.refused, deleteFlag);
  }
  readCurRecord();
  return changed;
}

void cTableView::deleteRow(int deleteFlag) {
  if (isWorking() || !saveCurRec()) return;
  freeFldSelected();
  long changed = 0;
  if (isRecSelected()) {
    long first = recSelFirst();
    long last = recSelLast();
    freeRecSelected();
    changed = deleteRow2(first, last, deleteFlag);
    if (changed) invalidateRows();
  } else {
    changed = deleteRow2(table->curRno(), table->curRno(), deleteFlag);
    if (changed) invalidateCurrentRow();
  }
  if (!changed) return;
  move_block();
  notify(deleteFlag ? NOTI_DELETED : NOTI_UNDELETED, static_cast<int32_t>(table->curRno()));
}

// Inserting empty rows before the current one.

void cTableView::insertRow() {
  if (isWorking() || !saveCurRec()) return;
  int count = DlgInsertRow(hwnd);
  if (count <= 0) return;
  freeSelections();
  if (!dbInsertFileRecords(table, table->curRno(), static_cast<uint16_t>(count))) {
    qoErrorShow(hwnd);
    return;
  }
  show_vscroll();
  notify(NOTI_ENTRIES, static_cast<int32_t>(entries()));
  readCurRecord();
  invalidateFromCurrentRow();
  move_block();
}

// Showing only the listed fields, each at its width in average characters
// (times 1.2) or its default width.
int cTableView::ShowFldSet(const int* pairs) {
  if (!pairs) return qoErrorSetMsg(kMsgNoFieldArray);
  if (!saveCurRec()) return 0;
  constexpr int kMostPairs = 100;
  std::vector<int> fields;
  std::vector<int> widths;
  for (int i = 0; i < kMostPairs && pairs[2 * i] >= 0; ++i) {
    fields.push_back(pairs[2 * i]);
    widths.push_back(pairs[2 * i + 1]);
  }
  if (fields.empty()) return qoErrorSetMsg(kMsgNoValidField);
  cFid* chosen = ciCreate(table, fields.data(), nullptr, static_cast<int>(fields.size()), gridFont(), 0);
  if (!chosen) return 0;
  TEXTMETRICA metrics{};
  qoGetTextMetrics(gridFont(), &metrics);
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] > 0) chosen->setCx(static_cast<int>(i), widths[i] * metrics.tmAveCharWidth * 12 / 10);
  freeSelections();
  deleteFid(fid);
  fid = chosen;
  int line = lineHeight();
  fid->headerCy = static_cast<int16_t>(line + 2);
  if (fid->rowCy < line) fid->rowCy = static_cast<int16_t>(line);
  onDocReset(1, 0);
  return 1;
}

void cTableView::fidString(cString& out) const {
  out = "";
  if (fid) fid->toString(table, out);
}

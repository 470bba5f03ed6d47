// The grid's two selections (a range of columns, a range of records: the
// row marks), shown by inverting their bands; moving the selected columns;
// showing and hiding columns; marking rows; deleting the marked rows.
// Exercised by tests/tableview/grid_columns_test.cpp.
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
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_dialogs.h"
#include "tableview/grid_selection.h"
#include "tableview/table_view.h"

namespace {

// Keeps each selection as a fixed anchor and a moving end, and shows it by inverting pixels, so a
// drawn band must be inverted again or painted over before its ends or the column layout change.
// Mouse and key entries first commit the edited record with saveCurRec and stop if that fails,
// then pass the new end to modi_FidSel or modi_RecSel. Letting a selection go undoes its band and
// puts the current column or record back on it. Operations that alter columns or rows drop or
// shift the selection, repaint through the painter and refresh scrolling through moves.
constexpr int kFixedColumns = 0x0800;

}  // namespace

// Bands.

void cGridSelection::invertColumns(int a, int b, HDC paintDc) {
  // Callers pass anchor and end in either order.
  if (a > b) std::swap(a, b);
  if (!view_.fid->isVisible(a)) {
    int next = 0;
    if (!ciFidNextShow(view_.fid, a, &next)) return;
    a = next;
  }
  // Hidden columns at the edges are trimmed. If columns 3 and 4 are both hidden, the start moves
  // on to 5 and the end back to 2, and the next test finds nothing to invert.
  if (!view_.fid->isVisible(b)) b = view_.fid->prevShow(b);
  if (b < a || b < 0) return;
  // A column scrolled partly out to the left has a negative x; the maximum keeps the band off the
  // row selectors.
  int left = std::max(view_.kSelectorCx, view_.kSelectorCx + view_.fid->x(a));
  int right = view_.kSelectorCx + view_.fid->x(b) + view_.fid->cx(b);
  if (left >= view_.painter.clientWidth() || right <= view_.kSelectorCx) return;
  RECT band{left, 0, right, view_.painter.clientHeight()};
  // While painting only the update region is inverted.
  HDC dc = paintDc ? paintDc : GetDC(view_.hwnd);
  InvertRect(dc, &band);
  // Only a device context obtained here is released; the one passed in belongs to the caller.
  if (!paintDc) ReleaseDC(view_.hwnd, dc);
}

void cGridSelection::invertRows(long a, long b, HDC paintDc) {
  if (a > b) std::swap(a, b);
  int top = std::max(static_cast<int>(view_.fid->headerCy), view_.painter.rowTop(a));
  // The band ends where the record after b begins, cut to the client area; the top is likewise
  // held below the header.
  int bottom = std::min(view_.painter.clientHeight(), view_.painter.rowTop(b + 1));
  if (bottom <= top) return;
  RECT band{0, top, view_.painter.clientWidth(), bottom};
  // While painting only the update region is inverted.
  HDC dc = paintDc ? paintDc : GetDC(view_.hwnd);
  InvertRect(dc, &band);
  if (!paintDc) ReleaseDC(view_.hwnd, dc);
}

// Column selection.

void cGridSelection::modi_FidSel(int k) {
  // The cell block is hidden before pixels are inverted, so it does not get mixed into the band.
  view_.painter.hide_block();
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
  // With anchor 2 and end 4, moving to 6 inverts 2 to 4 back and then 2 to 6: columns 2 to 4 end
  // up as they were, and 5 and 6 turn selected.
  invertColumns(fidSelA, k);
  fidSelB = k;
}

void cGridSelection::modi_FidSel_left() {
  if (fidSel && fidSelB > ciFidFirstShow(view_.fid)) modi_FidSel(fidSelB - 1);
}

void cGridSelection::modi_FidSel_right() {
  if (fidSel && fidSelB < ciFidLastShow(view_.fid)) modi_FidSel(fidSelB + 1);
}

void cGridSelection::freeFldSelected() {
  if (!fidSel) return;
  // Inverted while the ends are still set, since the band to undo is found from them.
  invertColumns(fldSelFirst(), fldSelLast());
  // The cursor lands on a shown column found from the moving end, not from the anchor.
  view_.curFid = static_cast<uint16_t>(view_.moves.findFidShowNew(fidSelB));
  fidSel = 0;
  fidSelA = fidSelB = -1;
  fidSelDrag = 0;
  fidMoveDrag = 0;
  view_.painter.move_block();
}

// Three cases: shift extends the selection to the clicked column, a click inside the selection
// begins dragging the columns, and a click elsewhere starts a new selection.
void cGridSelection::select_fid(int x, bool shift) {
  if (!view_.saveCurRec()) return;
  int k = view_.painter.columnAt(x);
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
  // Set after freeFldSelected, which clears the drag flags.
  fidSelDrag = 1;
  modi_FidSel(k);
}

// Starts a selection at the current column or, when one exists, extends it to there.
void cGridSelection::key_fid_select() {
  if (!view_.saveCurRec() || !view_.fid->isValidFid(view_.curFid)) return;
  fidSelDrag = 1;
  modi_FidSel(view_.curFid);
}

// Record selection.

void cGridSelection::modi_RecSel(long r) {
  view_.painter.hide_block();
  if (!isRecSelected()) {
    rnoSelA = rnoSelB = r;
    invertRows(r, r);
    view_.painter.repaintRecordSelector(view_.table->curRno());
    return;
  }
  if (r == rnoSelB) return;
  // The same double inversion as for columns: rows in both the old and the new range are inverted
  // twice and keep their look.
  invertRows(rnoSelA, rnoSelB);
  invertRows(rnoSelA, r);
  rnoSelB = r;
}

void cGridSelection::modi_RecSel_up() {
  if (isRecSelected() && rnoSelB > 0) modi_RecSel(rnoSelB - 1);
}

void cGridSelection::modi_RecSel_down() {
  // Stops at the last stored record, so the empty new row below it is not reached.
  if (isRecSelected() && rnoSelB < view_.entries() - 1) modi_RecSel(rnoSelB + 1);
}

void cGridSelection::freeRecSelected() {
  if (!isRecSelected()) return;
  invertRows(recSelFirst(), recSelLast());
  rnoSelDrag = 0;
  // Kept before the ends are reset, because the anchor becomes the current record again below.
  long anchor = rnoSelA;
  rnoSelA = rnoSelB = -1;
  // The selectors lose their plain faces: the current one shows again.
  RECT strip{0, view_.fid->headerCy, view_.kSelectorCx, view_.painter.clientHeight()};
  InvalidateRect(view_.hwnd, &strip, FALSE);
  view_.moves.setCurrentRno(anchor);
  view_.painter.move_block();
}

void cGridSelection::freeSelections() {
  freeRecSelected();
  freeFldSelected();
}

void cGridSelection::select_rec(int y, bool shift) {
  if (!view_.saveCurRec()) return;
  long r = view_.painter.recordAt(y);
  // A click on the new row, whose number equals entries(), marks nothing.
  if (r < 0 || r >= view_.entries()) return;
  // Without shift, or with nothing marked yet, the clicked record becomes both the current one and
  // the anchor. Otherwise the anchor stays and modi_RecSel moves the end.
  if (!isRecSelected() || !shift) {
    freeRecSelected();
    view_.moves.setCurrentRno(r);
    rnoSelDrag = 1;
  }
  modi_RecSel(r);
}

void cGridSelection::key_rec_select() {
  if (!view_.saveCurRec()) return;
  long r = view_.table->curRno();
  if (r < 0 || r >= view_.entries() || isRecSelected()) return;
  rnoSelDrag = 1;
  modi_RecSel(r);
}

int cGridSelection::checkRow() {
  if (!view_.saveCurRec()) return 0;
  view_.painter.hide_block();
  freeSelections();
  // curRno is read after the selections are freed, since freeing marked rows makes their anchor
  // current.
  modi_RecSel(view_.table->curRno());
  view_.readCurRecord();
  view_.painter.invalidateCurrentRow();
  return 1;
}

int cGridSelection::checkAll() {
  if (!view_.saveCurRec()) return 0;
  SetFocus(view_.hwnd);
  view_.painter.hide_block();
  // The ends are set directly without inverting; the repaint of the rows below shows the marks.
  rnoSelA = 0;
  rnoSelB = view_.entries() - 1;
  view_.readCurRecord();
  view_.painter.invalidateRows();
  return 1;
}

void cGridSelection::checkAllToggle() {
  if (isRecSelected())
    freeRecSelected();
  else
    checkAll();
}

// Keys while columns are selected: Esc lets go, the others move them.
bool cGridSelection::onFieldSelectionKey(int key) {
  int lo = fldSelFirst();
  int hi = fldSelLast();
  int last = ciFidLastShow(view_.fid);
  // A target is the position in front of which the columns go, so count() means behind the last
  // one; -1 means no move.
  int to = -1;
  switch (key) {
    case VK_ESCAPE: freeFldSelected(); return true;
    case VK_HOME:
      if (lo > 0) to = 0;
      break;
    case VK_END:
      if (hi < last) to = view_.fid->count();
      break;
    case VK_LEFT:
      if (lo > 0) to = view_.fid->prevShow(lo);
      break;
    case VK_RIGHT:
      if (hi < last) {
        int next = 0;
        // The selection must pass the next shown column, so the target lies one behind it: with 2
        // to 3 selected and 4 shown next, it is 5.
        if (ciFidNextShow(view_.fid, hi, &next)) to = next + 1;
      }
      break;
    default: break;
  }
  if (to >= 0 && moveSelectedColumns(to)) {
    view_.curFid = static_cast<uint16_t>(view_.moves.findFidShowNew(fldSelFirst()));
    view_.moves.bringColumnIntoView();
  }
  // The key counts as handled even when nothing moved, so it does not act on the grid while
  // columns are selected.
  return true;
}

int cGridSelection::moveSelectedColumns(int to) {
  int lo = fldSelFirst();
  int hi = fldSelLast();
  if (!moveFid(view_.fid, lo, hi, to)) return 0;
  // The old band went with the columns: the area is painted anew.
  if (to < lo) {
    fidSelA = to;
    fidSelB = to + hi - lo;
  } else {
    // Moving right, the block's own columns leave from in front of the target. Columns 2 to 3
    // moved to 5 end at 5 + 2 - 3 - 1 = 3 up to 4.
    fidSelA = to + lo - hi - 1;
    fidSelB = to - 1;
  }
  view_.painter.blockRecord = -1;
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  view_.moves.refreshHScroll();
  return 1;
}

// Showing and hiding columns.

int cGridSelection::hide_fids(int first, int last) {
  int shownInRange = 0;
  for (int k = first; k <= last; ++k) shownInRange += view_.fid->isVisible(k);
  // Refused when the range holds every column still shown; one must remain for the cursor to stand
  // on.
  if (shownInRange >= view_.fid->showCount()) {
    MbOK(view_.hwnd, kMsgOneColumnMustShow);
    return 0;
  }
  view_.painter.hide_block();
  for (int k = first; k <= last; ++k)
    if (view_.fid->isVisible(k)) view_.fid->Show(k, 0);
  // The band went with the columns: the selection is dropped undrawn.
  fidSel = 0;
  fidSelA = fidSelB = -1;
  view_.curFid = static_cast<uint16_t>(last);
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  // The cursor was just set to a hidden column; this takes it to one that is shown.
  view_.moves.move_CurFid(view_.moves.findFidShowNew(last));
  return 1;
}

int cGridSelection::hideColumns() {
  if (view_.flags & kFixedColumns) return 0;
  if (!view_.saveCurRec()) return 0;
  // Acts on the selected columns, or on the current one when none are selected.
  int done = fidSel ? hide_fids(fldSelFirst(), fldSelLast()) : hide_fids(view_.curFid, view_.curFid);
  if (done) view_.moves.refreshHScroll();
  return done;
}

int cGridSelection::show_prevfid(int k) {
  if (!view_.saveCurRec()) return 0;
  // Reveals just the direct left neighbour of k, and does nothing when that one is already shown
  // or k is the first column.
  if (k - 1 < 0 || view_.fid->isVisible(k - 1)) return 0;
  // Freed before the column appears, because undoing the band relies on the old column positions.
  freeSelections();
  view_.painter.hide_block();
  view_.fid->Show(k - 1, 1);
  view_.curFid = static_cast<uint16_t>(k - 1);
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  view_.moves.refreshHScroll();
  view_.moves.goto_Cursor();
  return 1;
}

int cGridSelection::showColumns() {
  if (!view_.saveCurRec()) return 0;
  if (!DlgShowFlds(view_.hwnd, view_.table, view_.fid)) return 0;
  // The field number is noted before freeSelections, which can set curFid to another column, so
  // the cursor can return to the same field wherever it now stands.
  int field = view_.fid->fldNo(view_.curFid);
  freeSelections();
  view_.table->records().refreshEntries();
  view_.painter.blockRecord = -1;
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  int column = 0;
  if (!ciFidFromFno(view_.fid, field, &column)) column = view_.curFid;
  int target = view_.moves.findFidShowNew(column);
  // The leftmost column may just have been hidden; scrolling then starts again at the first shown
  // one.
  if (view_.fid->isVisible(view_.fid->left()) == 0) view_.fid->setLeft(std::max(ciFidFirstShow(view_.fid), 0));
  view_.moves.refreshHScroll();
  view_.curFid = static_cast<uint16_t>(target);
  view_.notify(NOTI_FLDFOCUS, view_.fid->fldNo(target));
  view_.moves.goto_Cursor();
  return 1;
}

// Deleting rows.

void cGridSelection::reportRefused(long refused, int deleteFlag) {
  if (refused <= 0) return;
  std::string text = std::to_string(refused) + (deleteFlag ? kMsgRecordsCannotDelete : kMsgRecordsCannotUndelete);
  MbError(view_.hwnd, text.c_str());
}

// Returns how many records changed. A failure is shown to the user and gives 0; in a range,
// refused records are reported while the others still count.
long cGridSelection::deleteRow2(long first, long last, int deleteFlag) {
  if (!view_.canEdit() || !view_.saveCurRec()) return 0;
  long changed = 0;
  if (first == last) {
    int ok = deleteFlag ? view_.table->records().recDelete(first) : view_.table->records().recUndelete(first);
    if (!ok) {
      qoErrorShow(view_.hwnd);
      return 0;
    }
    changed = 1;
  } else {
    DELETEINFO info;
    int ok = deleteFlag ? view_.table->records().recDelete(first, last, &info) : view_.table->records().recUndelete(first, last, &info);
    if (!ok) {
      qoErrorShow(view_.hwnd);
      return 0;
    }
    changed = static_cast<long>(info.changed);
    reportRefused(info.refused, deleteFlag);
  }
  // The buffer still holds the current record as it was; rowChangeable reads the deleted mark from
  // it, so it is read again.
  view_.readCurRecord();
  return changed;
}

void cTableView::deleteRow(int deleteFlag) {
  if (isWorking() || !saveCurRec()) return;
  selection.freeFldSelected();
  long changed = 0;
  if (selection.isRecSelected()) {
    // The range is copied out first, since freeRecSelected resets both ends.
    long first = selection.recSelFirst();
    long last = selection.recSelLast();
    selection.freeRecSelected();
    changed = selection.deleteRow2(first, last, deleteFlag);
    if (changed) painter.invalidateRows();
  } else {
    changed = selection.deleteRow2(table->curRno(), table->curRno(), deleteFlag);
    if (changed) painter.invalidateCurrentRow();
  }
  // When nothing changed, no notification goes out.
  if (!changed) return;
  painter.move_block();
  notify(deleteFlag ? NOTI_DELETED : NOTI_UNDELETED, static_cast<int32_t>(table->curRno()));
}

bool cTableView::rowChangeable(int deleteFlag) const {
  const bool marked = selection.isRecSelected() != 0;
  const bool existing = table->curRno() < entries();
  if (!canEdit() || !(marked || existing)) return false;
  const bool deleted = existing && (static_cast<unsigned char>(record[0]) & RECFLAG_DELETED);
  // Marked rows qualify whatever their state. A single row must be in the opposite state: deleting
  // needs one that is not deleted, undeleting one that is.
  return marked || (deleteFlag ? !deleted : deleted);
}

// Inserting empty rows before the current one.

void cGridSelection::insertRow() {
  if (view_.isWorking() || !view_.saveCurRec()) return;
  int count = DlgInsertRow(view_.hwnd);
  if (count <= 0) return;
  // Inserting shifts the record numbers behind the current one, so no marks may be kept across it.
  freeSelections();
  if (!dbInsertFileRecords(view_.table, view_.table->curRno(), static_cast<uint16_t>(count))) {
    qoErrorShow(view_.hwnd);
    return;
  }
  view_.moves.show_vscroll();
  view_.notify(NOTI_ENTRIES, static_cast<int32_t>(view_.entries()));
  // The current number now belongs to the first inserted row, so the buffer is filled anew and the
  // rows from there down are repainted.
  view_.readCurRecord();
  view_.painter.invalidateFromCurrentRow();
  view_.painter.move_block();
}

// Showing only the listed fields, each at its width in average characters
// (times 1.2) or its default width.
int cGridSelection::ShowFldSet(const int* pairs) {
  if (!pairs) return qoErrorSetMsg(kMsgNoFieldArray);
  if (!view_.saveCurRec()) return 0;
  constexpr int kMostPairs = 100;
  std::vector<int> fields;
  std::vector<int> widths;
  // The array holds field and width in turn and ends at a negative field number, or after 100
  // pairs. {3, 10, 5, 0, -1} shows field 3 ten characters wide and field 5 at its default width.
  for (int i = 0; i < kMostPairs && pairs[2 * i] >= 0; ++i) {
    fields.push_back(pairs[2 * i]);
    widths.push_back(pairs[2 * i + 1]);
  }
  if (fields.empty()) return qoErrorSetMsg(kMsgNoValidField);
  cFid* chosen = ciCreate(view_.table, fields.data(), nullptr, static_cast<int>(fields.size()), view_.gridFont(), 0);
  // The old columns are still in place here, so a failed creation leaves the grid as it was.
  if (!chosen) return 0;
  TEXTMETRICA metrics{};
  qoGetTextMetrics(view_.gridFont(), &metrics);
  // Multiplying before dividing keeps the integer arithmetic exact enough: 10 characters of 7
  // pixels give 10 * 7 * 12 / 10 = 84. A width of 0 or less keeps the default.
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] > 0) chosen->setCx(static_cast<int>(i), widths[i] * metrics.tmAveCharWidth * 12 / 10);
  // Freed while the old columns exist, because the bands are undone from their positions.
  freeSelections();
  deleteFid(view_.fid);
  view_.fid = chosen;
  int line = view_.lineHeight();
  view_.fid->headerCy = static_cast<int16_t>(line + 2);
  // A row is raised to at least one text line of the grid's font; a taller one stays.
  if (view_.fid->rowCy < line) view_.fid->rowCy = static_cast<int16_t>(line);
  view_.onDocReset(1, 0);
  return 1;
}

void cGridSelection::fidString(cString& out) const {
  out = "";
  if (view_.fid) view_.fid->toString(view_.table, out);
}

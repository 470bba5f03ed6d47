// The grid's window messages and the document messages that frames, forms
// and the main window send it, with the capability query behind the menus.
// Exercised by tests/tableview/table_view_test.cpp.
#include <algorithm>

#include "controls/frame.h"
#include "controls/owner_draw.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "shell/selection_dialogs.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_records.h"
#include "storage/relations/table_relations.h"
#include "storage/sorting/record_search.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"
#include "tableview/column_layout.h"
#include "tableview/designer_module.h"
#include "tableview/grid_documents.h"
#include "tableview/table_view.h"

namespace {

// The messages the grid answers itself while its list preview shows.
bool passesPreview(UINT message) {
  return message == WM_SETFOCUS || (message >= WM_APP && message <= WM_APP + 2) || message == DOC_NOTIFY ||
         message == DOC_QUERYAVAIL || message == DOC_PREVIEWLEAVE;
}

}  // namespace

// Cases that return finish the message here. Those that break, and messages with no case, reach
// the tail: numbers from WM_APP up go to the document handler, the rest to qoDefDocProc. A new
// document message therefore belongs in onDocMessage, not in this switch.
LRESULT cTableView::wndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (preview && !passesPreview(message)) {
    // Closing is put to both. A zero from the preview refuses it at once; otherwise the message
    // runs on through the switch to queryClose, which still has to save the record. Any other
    // message held back here ends with the preview's answer.
    if (message != DOC_QUERYCLOSE) return listPreview.ListPreviewProc(message, wParam, lParam);
    if (!listPreview.ListPreviewProc(message, wParam, lParam)) return 0;
  }
  switch (message) {
    case WM_SIZE:
      moves.show_vscroll();
      moves.refreshHScroll();
      return 0;
    case WM_SETFOCUS: setFocus(); return 0;
    case WM_PAINT: painter.onPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN: moves.onKeyDown(static_cast<int>(wParam)); return 0;
    case WM_KEYUP:
      if (wParam == VK_INSERT && GetKeyState(VK_CONTROL) < 0) selection.insertRow();
      return 0;
    // The GET_X and GET_Y macros keep the sign. During a captured drag the pointer may be left of
    // or above the window, and the mouse code relies on seeing, say, -5 there rather than 65531.
    case WM_LBUTTONDOWN: mouse.onLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_LBUTTONUP: mouse.onLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: mouse.onLButtonDblclk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_RBUTTONDOWN: mouse.onRButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_MOUSEMOVE: mouse.onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_TIMER: mouse.wm_timer(static_cast<int>(wParam)); return 0;
    case WM_CONTEXTMENU: menus.OnContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_COMMAND:
      cellEdit.onCommand(LOWORD(wParam), HWND(lParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      // The high word is a signed distance: a turn towards the user arrives as 65416 and must
      // become -120. Only its sign counts, so a delta of 360 moves one row just as 120 does.
      auto delta = static_cast<int16_t>(HIWORD(wParam));
      if (delta) moves.wm_vscroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_MOUSEHWHEEL: {
      auto delta = static_cast<int16_t>(HIWORD(wParam));
      if (delta) moves.wm_hscroll(delta > 0 ? SB_LINERIGHT : SB_LINELEFT, 0);
      return 0;
    }
    case WM_VSCROLL:
      // The bar belongs to the frame, so the thumb position is asked of the frame instead of being
      // taken from the high word of wParam, which holds only 16 bits. wm_vscroll uses it for
      // SB_THUMBPOSITION alone, and without a frame it is 0.
      moves.wm_vscroll(LOWORD(wParam), frame ? frame->scrollPos(FRAME_VSCROLL) : 0);
      return 0;
    case WM_HSCROLL:
      moves.wm_hscroll(LOWORD(wParam), frame ? frame->scrollPos(FRAME_HSCROLL) : 0);
      return 0;
    case WM_UNDO:
      moves.goto_Cursor();
      // What is typed into the cell goes, as the cell menu's undo does:
      // the command is offered while the editor holds a change.
      if (cellEdit.editor && cellEdit.editor->modified()) cellEdit.editor->undo();
      return 1;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH brush = cellEdit.collapsedEditorColours(HDC(static_cast<uint32_t>(wParam)), HWND(static_cast<uint32_t>(lParam))))
        return static_cast<LRESULT>(uint32_t(brush));
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return forwardOwnerDraw(hwnd, message, wParam, lParam) ? 1 : 0;
    default: break;
  }
  if (message >= WM_APP) return documents.onDocMessage(message, wParam, lParam);
  return qoDefDocProc(hwnd, message, wParam, lParam);
}



// The gate for commands that change, reselect or leave the records. A working view gives 0 without
// trying to save; otherwise the result is that of saving the current record. Callers stop on 0, so
// they do not run over input that could not be saved.
int cGridDocuments::commitsFirst() { return !view_.isWorking() && view_.saveCurRec(); }

LRESULT cGridDocuments::onDocMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DOC_WNDCLASS:
    case DOC_VIEWCLASS: return reinterpret_cast<LRESULT>(&view_);
    case DOC_TABLE:
    case DOC_TABLE2: return reinterpret_cast<LRESULT>(view_.table);
    case DOC_PATH: return reinterpret_cast<LRESULT>(view_.table->path());
    case DOC_CURRNO: return view_.table->curRno();
    case DOC_CURFLD: return view_.fid->fldNo(view_.curFid);
    case DOC_GETFLDVALUE: return view_.table->values().fldValue(view_.record, static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
    case DOC_SETFLDVALUE: return view_.setFldValue(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    case DOC_NOTIFY: return onDocNotify(wParam, reinterpret_cast<cNoti*>(lParam));
    case DOC_RESET: view_.onDocReset(static_cast<int>(wParam), static_cast<long>(lParam)); return 0;
    case DOC_SAVECURREC: return view_.saveCurRec();
    case DOC_QUERYCLOSE: return queryClose();
    case DOC_QUERYAVAIL: return OnDocQueryAvail(wParam);
    case DOC_MOVERECORD: return docMoveRecord(static_cast<long>(lParam));
    case DOC_MOVEFLD: return docMoveFld(static_cast<int>(wParam));
    case DOC_UNDORECORD: view_.onDocUndoRecord(); return 0;
    case DOC_APPENVCHANGED:
      // Only wParam 0 concerns the grid. The header is set to fit the new line height, but rows
      // only grow: with a line of 20 the header becomes 22, rows of 16 become 20 and rows of 30
      // stay, which keeps a taller height set by dragging.
      if (wParam == 0) {
        int line = view_.lineHeight();
        view_.fid->headerCy = static_cast<int16_t>(line + 2);
        if (view_.fid->rowCy < line) view_.fid->rowCy = static_cast<int16_t>(line);
        view_.painter.blockRecord = -1;
        InvalidateRect(view_.hwnd, nullptr, TRUE);
        view_.painter.move_block();
      }
      return 0;
    case DOC_INSERTROW: view_.selection.insertRow(); return 0;
    case DOC_ADDRECORDS:
      // The designer module's dialog adds records; without it nothing.
      if (!commitsFirst()) return 0;
      if (designerAddRecords(view_.hwnd, view_.table)) {
        view_.readCurRecord();
        view_.painter.invalidateFromCurrentRow();
        view_.painter.move_block();
        view_.moves.show_vscroll();
        view_.notify(NOTI_ENTRIES, static_cast<int32_t>(view_.entries()));
      }
      return 0;
    case DOC_CHECKROW: return view_.selection.checkRow();
    case DOC_COPYRECORDS: return view_.copyRecords();
    case DOC_CHECKALL: return view_.selection.checkAll();
    case DOC_UNCHECKALL: view_.selection.freeRecSelected(); return 1;
    case DOC_DELETEALL: return docDeleteAll(static_cast<int>(wParam));
    case DOC_DELETEIF: return docDeleteIf(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
    case DOC_SELECTRANGE:
    case DOC_SELECTGROUP:
    case DOC_SELECTNULL: selectRecords(message); return 0;
    case DOC_SORTFLD: return view_.menus.SortFld(static_cast<int>(wParam));
    case DOC_SORTFIELDS:
      if (!lParam) return view_.menus.docBackup();
      return view_.menus.docSortFields(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    case DOC_SHUFFLE: return view_.shuffle();
    case DOC_SORTRELEASE: return view_.menus.sortRelease();
    case DOC_HIDECOLUMNS: return view_.selection.hideColumns();
    case DOC_SHOWCOLUMNS: return view_.selection.showColumns();
    case DOC_DROP: return docDrop(wParam, reinterpret_cast<const void*>(lParam));
    case DOC_DROPQUERY: {
      const auto* drop = reinterpret_cast<const DROPINFO*>(lParam);
      // Only columns dragged out of this same grid are welcome. docDrop repeats the test, because
      // a drop can arrive without this query: onLButtonUp sends DOC_DROP straight to the window
      // under the pointer.
      return wParam == DROP_GRID_COLUMNS && drop && drop->source == view_.hwnd;
    }
    case DOC_FREETEMP: view_.cellEdit.releaseLookupSource(); return 0;
    case DOC_RUNACTION: return view_.actionRunner.runAction(reinterpret_cast<cAction*>(lParam), 1);
    case DOC_RUNMACRO: return view_.actionRunner.onDocRunMacro(reinterpret_cast<cMacro*>(lParam));
    case DOC_SELECTQUICK: view_.menus.SelectQuick(reinterpret_cast<const cFindRequest*>(lParam)); return 0;
    case DOC_FIND: return docFind(reinterpret_cast<cFindRequest*>(lParam));
    case DOC_WINDOW: return LRESULT(view_.hwnd);
    case DOC_PREVIEWENTER: return view_.listPreview.previewEnter();
    case DOC_PREVIEWLEAVE: return view_.listPreview.previewLeave();
    case DOC_DRAWIMAGE:
      view_.painter.draw_image(HDC(static_cast<uint32_t>(wParam)), reinterpret_cast<const RECT*>(lParam));
      return 0;
    default: return qoDefDocProc(view_.hwnd, message, wParam, lParam);
  }
}

LRESULT cGridDocuments::onDocNotify(WPARAM code, cNoti* noti) {
  // With the focus in the cell editor the keys go to it, and it reports them here. fromEditor also
  // implies that noti is not null, which is what lets both key branches read noti->key. Key
  // notices from other windows are answered 0 and not passed up.
  bool fromEditor = noti && view_.cellEdit.editor && noti->hwndFrom == view_.cellEdit.editor->wnd();
  if (code == NOTI_KEYDOWN) {
    if (fromEditor) view_.moves.onKeyDown(noti->key);
    return 0;
  }
  if (code == NOTI_KEYUP) {
    if (fromEditor && noti->key == VK_INSERT && GetKeyState(VK_CONTROL) < 0) view_.selection.insertRow();
    return 0;
  }
  if (code == NOTI_DBLCLK) {
    view_.mouse.onLButtonDblclk(-1, -1);
    return 1;
  }
  return passNotiToParent(view_.hwnd, code, noti);
}

// The records of a range, of a grouping or with an empty field become a
// selection level; the grid starts again from its first record.
void cGridDocuments::selectRecords(UINT message) {
  if (!commitsFirst()) return;
  int done = 0;
  if (message == DOC_SELECTRANGE) {
    // The dialog counts from 1 and the table from 0, so a range of 1 to 10 becomes records 0 to 9.
    // Cancelling either dialog returns before the selection is touched.
    int bounds[2] = {1, static_cast<int>(view_.entries())};
    int range[2] = {0, 0};
    if (!DlgGetRange(view_.hwnd, bounds, range)) return;
    long count = 0;
    done = view_.table->selection().recSelectRange(range[0] - 1, range[1] - 1, &count);
  } else if (message == DOC_SELECTGROUP) {
    cString groupBy;
    if (!DlgGroupFlds(view_.hwnd, view_.table, groupBy)) return;
    done = view_.table->selection().recSelectGroup(groupBy);
  } else {
    done = view_.table->selection().recSelectNull();
  }
  if (!done) {
    qoErrorShow(view_.hwnd);
    return;
  }
  // Row numbers now count within the new selection, so marks made under the old numbering are
  // dropped before the reset. The count is sent after the reset, and NOTI_SELECTED with 0 tells
  // listeners that no row is marked any more.
  view_.selection.freeSelections();
  view_.onDocReset(0, 0);
  view_.notify(NOTI_ENTRIES, static_cast<int32_t>(view_.entries()));
  view_.notify(NOTI_SELECTED, 0);
}

LRESULT cGridDocuments::docMoveFld(int field) {
  int column = 0;
  // The field number is turned into a column index first. A field that has no column here, or a
  // hidden one, gives 0 before the row marks are cleared, so a failed request leaves them alone.
  if (!ciFidFromFno(view_.fid, field, &column) || !view_.fid->isVisible(column)) return 0;
  view_.selection.freeRecSelected();
  return view_.moves.move_CurFid(column);
}

LRESULT cGridDocuments::docDeleteAll(int deleteFlag) {
  if (!commitsFirst()) return 0;
  view_.selection.freeRecSelected();
  long n = view_.entries();
  if (n <= 0) return 0;
  // The range includes both ends: 5 records give rows 0 to 4. A deleteFlag of 0 undeletes instead.
  // The method answers 0 on every path; a change is announced by the notification and not by the
  // result.
  if (view_.selection.deleteRow2(0, n - 1, deleteFlag) > 0) {
    view_.painter.move_block();
    view_.painter.invalidateRows();
    view_.notify(deleteFlag ? NOTI_DELETED : NOTI_UNDELETED, static_cast<int32_t>(view_.table->curRno()));
  }
  return 0;
}

// Returns the number of records changed. A 0 may also mean an unsaved record, a missing right, an
// empty condition or a failed run; of these the missing right and the failed run are reported to
// the user here.
LRESULT cGridDocuments::docDeleteIf(int deleteFlag, const char* condition) {
  if (!commitsFirst()) return 0;
  if (!(view_.rights & RIGHT_MODIFY)) {
    MbError(view_.hwnd, kMsgFormUpdateNotAllowed);
    return 0;
  }
  view_.selection.freeSelections();
  if (!condition || !*condition) return 0;
  DELETEINFO info;
  int ok = deleteFlag ? view_.table->records().recDeleteIf(condition, nullptr, &info) : view_.table->records().recUndeleteIf(condition, nullptr, &info);
  if (!ok) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  view_.selection.reportRefused(info.refused, deleteFlag);
  view_.readCurRecord();
  view_.painter.invalidateRows();
  view_.painter.move_block();
  view_.notify(deleteFlag ? NOTI_DELETED : NOTI_UNDELETED, static_cast<int32_t>(view_.table->curRno()));
  return static_cast<LRESULT>(info.changed);
}

LRESULT cGridDocuments::docDrop(WPARAM kind, const void* data) {
  const auto* drop = static_cast<const DROPINFO*>(data);
  if (kind != DROP_GRID_COLUMNS || !drop || drop->source != view_.hwnd || !view_.selection.fidSel) return 0;
  POINT p{drop->x, drop->y};
  // The sender gives screen coordinates, as the target may be another window. A point on no column
  // yields a negative index, taken here as the place after the last column.
  ScreenToClient(view_.hwnd, &p);
  int to = view_.painter.columnAt(p.x);
  if (to < 0) to = view_.fid->count();
  int lo = view_.selection.fldSelFirst();
  int hi = view_.selection.fldSelLast();
  // A target inside the selection or just behind it would leave the order as it is. With columns 2
  // to 4 selected, targets 2 to 5 are skipped, while 1 and 6 move the block.
  if (to < lo || to > hi + 1) view_.selection.moveSelectedColumns(to);
  return 0;
}

LRESULT cGridDocuments::queryClose() {
  if (!commitsFirst()) return 0;
  // A query's result goes with the grid: a layout kept in its dictionary
  // would be written only to be deleted.
  if (view_.layoutText.length() == 0 && view_.kind != VIEW_QUERY) ciSave(view_.table, view_.fid, nullptr);
  view_.cellEdit.releaseLookupSource();
  return 1;
}

LRESULT cGridDocuments::docMoveRecord(long target) {
  long n = view_.entries();
  if (!view_.saveCurRec()) return 0;
  view_.selection.freeSelections();
  // The target is held between 0 and n, where n is the row for appending: with 10 records -3
  // becomes 0 and 15 becomes 10. If the grid cannot append, setCurrentRno turns 10 down and the
  // record stays, though the answer is still 1.
  long r = std::max(0L, std::min(target, n));
  view_.moves.setCurrentRno(r);
  view_.moves.goto_Cursor();
  return 1;
}

LRESULT cGridDocuments::docFind(cFindRequest* find) {
  if (!find || !commitsFirst()) return 0;
  // A search from the dialog gets both its record and its column from find_allfld. The other kind
  // searches one field, starting from the current record: the current column's field when
  // find->word is set, else the named one.
  if (find->flags & FIND_FROM_DIALOG) {
    long found = -1;
    int column = 0;
    if (!view_.find_allfld(find, &found, &column)) return 0;
    view_.moves.move_CurFid(column);
    docMoveRecord(found);
    return 1;
  }
  int field = find->word ? view_.fid->fldNo(view_.curFid) : view_.table->fldNo(find->field);
  long found = -1;
  if (!dbFindRecord(view_.table, view_.table->curRno(), field, find->text, find->flags, &found)) return 0;
  int column = 0;
  if (ciFidFromFno(view_.fid, field, &column) && view_.fid->isVisible(column)) view_.moves.move_CurFid(column);
  docMoveRecord(found);
  return 1;
}

// The answer depends on the code: mostly yes or no, but code 12 gives the number of entries, which
// serves as yes unless the grid is empty. Codes not listed give 0. Several answers also need the
// table to be idle, so they must be asked again rather than kept.
LRESULT cGridDocuments::OnDocQueryAvail(WPARAM code) {
  bool idle = view_.table->isIdle() != 0;
  switch (code) {
    case 4: return view_.cellEdit.editor && view_.cellEdit.editor->modified();
    case 9:
    case 32:
    case 33:
    case 34:
    case 37:
    case 38:
    case 40:
    case 41: return 1;
    case 10: return idle && view_.appendable();
    case 11: return (static_cast<unsigned char>(view_.record[0]) & 0x20) != 0;
    case 12: return view_.entries();
    case 13:
    case 14:
    case 20:
    case 21: return idle && view_.updatable();
    case 16:
    case 17:
    case 18:
    case 19:
    case 24:
    case 26: return idle;
    case 22: return view_.table->order().selected() && idle;
    case 25: return view_.preview;
    case 23: return !view_.table->isReadOnly() && idle && (view_.rights & 0x100);
    case 42: return tableRelations().parentCount(view_.table) > 0;
    case 43: return tableRelations().childCount(view_.table) > 0;
    default: return 0;
  }
}

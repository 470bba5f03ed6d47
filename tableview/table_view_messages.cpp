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
#include "tableview/table_view.h"

namespace {

// The messages the grid answers itself while its list preview shows.
bool passesPreview(UINT message) {
  return message == WM_SETFOCUS || (message >= WM_APP && message <= WM_APP + 2) || message == DOC_NOTIFY ||
         message == DOC_QUERYAVAIL || message == DOC_PREVIEWLEAVE;
}

}  // namespace

LRESULT cTableView::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (preview && !passesPreview(message)) {
    if (message != DOC_QUERYCLOSE) return listPreview.ListPreviewProc(message, wParam, lParam);
    if (!listPreview.ListPreviewProc(message, wParam, lParam)) return 0;
  }
  switch (message) {
    case WM_SIZE:
      show_vscroll();
      refreshHScroll();
      return 0;
    case WM_SETFOCUS: setFocus(); return 0;
    case WM_PAINT: onPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN: onKeyDown(static_cast<int>(wParam)); return 0;
    case WM_KEYUP:
      if (wParam == VK_INSERT && GetKeyState(VK_CONTROL) < 0) insertRow();
      return 0;
    case WM_LBUTTONDOWN: onLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_LBUTTONUP: onLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: onLButtonDblclk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_RBUTTONDOWN: onRButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_TIMER: wm_timer(static_cast<int>(wParam)); return 0;
    case WM_CONTEXTMENU: OnContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HWND(lParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      auto delta = static_cast<int16_t>(HIWORD(wParam));
      if (delta) wm_vscroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_MOUSEHWHEEL: {
      auto delta = static_cast<int16_t>(HIWORD(wParam));
      if (delta) wm_hscroll(delta > 0 ? SB_LINERIGHT : SB_LINELEFT, 0);
      return 0;
    }
    case WM_VSCROLL:
      wm_vscroll(LOWORD(wParam), frame ? frame->scrollPos(FRAME_VSCROLL) : 0);
      return 0;
    case WM_HSCROLL:
      wm_hscroll(LOWORD(wParam), frame ? frame->scrollPos(FRAME_HSCROLL) : 0);
      return 0;
    case WM_UNDO:
      goto_Cursor();
      // What is typed into the cell goes, as the cell menu's undo does:
      // the command is offered while the editor holds a change.
      if (editor && editor->modified()) editor->undo();
      return 1;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH brush = collapsedEditorColours(HDC(static_cast<uint32_t>(wParam)), HWND(static_cast<uint32_t>(lParam))))
        return static_cast<LRESULT>(uint32_t(brush));
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return forwardOwnerDraw(hwnd, message, wParam, lParam) ? 1 : 0;
    default: break;
  }
  if (message >= WM_APP) return onDocMessage(message, wParam, lParam);
  return qoDefDocProc(hwnd, message, wParam, lParam);
}



int cTableView::commitsFirst() { return !isWorking() && saveCurRec(); }

LRESULT cTableView::onDocMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DOC_WNDCLASS:
    case DOC_VIEWCLASS: return reinterpret_cast<LRESULT>(this);
    case DOC_TABLE:
    case DOC_TABLE2: return reinterpret_cast<LRESULT>(table);
    case DOC_PATH: return reinterpret_cast<LRESULT>(table->path());
    case DOC_CURRNO: return table->curRno();
    case DOC_CURFLD: return fid->fldNo(curFid);
    case DOC_GETFLDVALUE:
      return table->values().fldValue(record, static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
    case DOC_SETFLDVALUE: return setFldValue(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    case DOC_NOTIFY: return onDocNotify(wParam, reinterpret_cast<cNoti*>(lParam));
    case DOC_RESET: onDocReset(static_cast<int>(wParam), static_cast<long>(lParam)); return 0;
    case DOC_SAVECURREC: return saveCurRec();
    case DOC_QUERYCLOSE: return queryClose();
    case DOC_QUERYAVAIL: return OnDocQueryAvail(wParam);
    case DOC_MOVERECORD: return docMoveRecord(static_cast<long>(lParam));
    case DOC_MOVEFLD: return docMoveFld(static_cast<int>(wParam));
    case DOC_UNDORECORD: onDocUndoRecord(); return 0;
    case DOC_APPENVCHANGED:
      if (wParam == 0) {
        int line = lineHeight();
        fid->headerCy = static_cast<int16_t>(line + 2);
        if (fid->rowCy < line) fid->rowCy = static_cast<int16_t>(line);
        blockRecord = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        move_block();
      }
      return 0;
    case DOC_INSERTROW: insertRow(); return 0;
    case DOC_ADDRECORDS:
      // The designer module's dialog adds records; without it nothing.
      if (!commitsFirst()) return 0;
      if (designerAddRecords(hwnd, table)) {
        readCurRecord();
        invalidateFromCurrentRow();
        move_block();
        show_vscroll();
        notify(NOTI_ENTRIES, static_cast<int32_t>(entries()));
      }
      return 0;
    case DOC_CHECKROW: return checkRow();
    case DOC_COPYRECORDS: return copyRecords();
    case DOC_CHECKALL: return checkAll();
    case DOC_UNCHECKALL: freeRecSelected(); return 1;
    case DOC_DELETEALL: return docDeleteAll(static_cast<int>(wParam));
    case DOC_DELETEIF: return docDeleteIf(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
    case DOC_SELECTRANGE:
    case DOC_SELECTGROUP:
    case DOC_SELECTNULL: selectRecords(message); return 0;
    case DOC_SORTFLD: return SortFld(static_cast<int>(wParam));
    case DOC_SORTFIELDS:
      if (!lParam) return docBackup();
      return docSortFields(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
    case DOC_SHUFFLE: return shuffle();
    case DOC_SORTRELEASE: return sortRelease();
    case DOC_HIDECOLUMNS: return hideColumns();
    case DOC_SHOWCOLUMNS: return showColumns();
    case DOC_DROP: return docDrop(wParam, reinterpret_cast<const void*>(lParam));
    case DOC_DROPQUERY: {
      const auto* drop = reinterpret_cast<const DROPINFO*>(lParam);
      return wParam == DROP_GRID_COLUMNS && drop && drop->source == hwnd;
    }
    case DOC_FREETEMP: releaseLookupSource(); return 0;
    case DOC_RUNACTION: return runAction(reinterpret_cast<cAction*>(lParam), 1);
    case DOC_RUNMACRO: return onDocRunMacro(reinterpret_cast<cMacro*>(lParam));
    case DOC_SELECTQUICK: SelectQuick(reinterpret_cast<const cFindRequest*>(lParam)); return 0;
    case DOC_FIND: return docFind(reinterpret_cast<cFindRequest*>(lParam));
    case DOC_WINDOW: return LRESULT(hwnd);
    case DOC_PREVIEWENTER: return listPreview.previewEnter();
    case DOC_PREVIEWLEAVE: return listPreview.previewLeave();
    case DOC_DRAWIMAGE:
      draw_image(HDC(static_cast<uint32_t>(wParam)), reinterpret_cast<const RECT*>(lParam));
      return 0;
    default: return qoDefDocProc(hwnd, message, wParam, lParam);
  }
}

LRESULT cTableView::onDocNotify(WPARAM code, cNoti* noti) {
  bool fromEditor = noti && editor && noti->hwndFrom == editor->wnd();
  if (code == NOTI_KEYDOWN) {
    if (fromEditor) onKeyDown(noti->key);
    return 0;
  }
  if (code == NOTI_KEYUP) {
    if (fromEditor && noti->key == VK_INSERT && GetKeyState(VK_CONTROL) < 0) insertRow();
    return 0;
  }
  if (code == NOTI_DBLCLK) {
    onLButtonDblclk(-1, -1);
    return 1;
  }
  return passNotiToParent(hwnd, code, noti);
}

// The records of a range, of a grouping or with an empty field become a
// selection level; the grid starts again from its first record.
void cTableView::selectRecords(UINT message) {
  if (!commitsFirst()) return;
  int done = 0;
  if (message == DOC_SELECTRANGE) {
    int bounds[2] = {1, static_cast<int>(entries())};
    int range[2] = {0, 0};
    if (!DlgGetRange(hwnd, bounds, range)) return;
    long count = 0;
    done = table->selection().recSelectRange(range[0] - 1, range[1] - 1, &count);
  } else if (message == DOC_SELECTGROUP) {
    cString groupBy;
    if (!DlgGroupFlds(hwnd, table, groupBy)) return;
    done = table->selection().recSelectGroup(groupBy);
  } else {
    done = table->selection().recSelectNull();
  }
  if (!done) {
    qoErrorShow(hwnd);
    return;
  }
  freeSelections();
  onDocReset(0, 0);
  notify(NOTI_ENTRIES, static_cast<int32_t>(entries()));
  notify(NOTI_SELECTED, 0);
}

LRESULT cTableView::docMoveFld(int field) {
  int column = 0;
  if (!ciFidFromFno(fid, field, &column) || !fid->isVisible(column)) return 0;
  freeRecSelected();
  return move_CurFid(column);
}

LRESULT cTableView::docDeleteAll(int deleteFlag) {
  if (!commitsFirst()) return 0;
  freeRecSelected();
  long n = entries();
  if (n <= 0) return 0;
  if (deleteRow2(0, n - 1, deleteFlag) > 0) {
    move_block();
    invalidateRows();
    notify(deleteFlag ? NOTI_DELETED : NOTI_UNDELETED, static_cast<int32_t>(table->curRno()));
  }
  return 0;
}

LRESULT cTableView::docDeleteIf(int deleteFlag, const char* condition) {
  if (!commitsFirst()) return 0;
  if (!(rights & RIGHT_MODIFY)) {
    MbError(hwnd, kMsgFormUpdateNotAllowed);
    return 0;
  }
  freeSelections();
  if (!condition || !*condition) return 0;
  DELETEINFO info;
  int ok = deleteFlag ? table->records().recDeleteIf(condition, nullptr, &info)
                      : table->records().recUndeleteIf(condition, nullptr, &info);
  if (!ok) {
    qoErrorShow(hwnd);
    return 0;
  }
  reportRefused(info.refused, deleteFlag);
  readCurRecord();
  invalidateRows();
  move_block();
  notify(deleteFlag ? NOTI_DELETED : NOTI_UNDELETED, static_cast<int32_t>(table->curRno()));
  return static_cast<LRESULT>(info.changed);
}

LRESULT cTableView::docDrop(WPARAM kind, const void* data) {
  const auto* drop = static_cast<const DROPINFO*>(data);
  if (kind != DROP_GRID_COLUMNS || !drop || drop->source != hwnd || !fidSel) return 0;
  POINT p{drop->x, drop->y};
  ScreenToClient(hwnd, &p);
  int to = columnAt(p.x);
  if (to < 0) to = fid->count();
  int lo = fldSelFirst();
  int hi = fldSelLast();
  if (to < lo || to > hi + 1) moveSelectedColumns(to);
  return 0;
}

LRESULT cTableView::queryClose() {
  if (!commitsFirst()) return 0;
  // A query's result goes with the grid: a layout kept in its dictionary
  // would be written only to be deleted.
  if (layoutText.length() == 0 && kind != VIEW_QUERY) ciSave(table, fid, nullptr);
  releaseLookupSource();
  return 1;
}

LRESULT cTableView::docMoveRecord(long target) {
  long n = entries();
  if (!saveCurRec()) return 0;
  freeSelections();
  long r = std::max(0L, std::min(target, n));
  setCurrentRno(r);
  goto_Cursor();
  return 1;
}

LRESULT cTableView::docFind(cFindRequest* find) {
  if (!find || !commitsFirst()) return 0;
  if (find->flags & FIND_FROM_DIALOG) {
    long found = -1;
    int column = 0;
    if (!find_allfld(find, &found, &column)) return 0;
    move_CurFid(column);
    docMoveRecord(found);
    return 1;
  }
  int field = find->word ? fid->fldNo(curFid) : table->fldNo(find->field);
  long found = -1;
  if (!dbFindRecord(table, table->curRno(), field, find->text, find->flags, &found)) return 0;
  int column = 0;
  if (ciFidFromFno(fid, field, &column) && fid->isVisible(column)) move_CurFid(column);
  docMoveRecord(found);
  return 1;
}

LRESULT cTableView::OnDocQueryAvail(WPARAM code) {
  bool idle = table->isIdle() != 0;
  switch (code) {
    case 4: return editor && editor->modified();
    case 9:
    case 32:
    case 33:
    case 34:
    case 37:
    case 38:
    case 40:
    case 41: return 1;
    case 10: return idle && appendable();
    case 11: return (static_cast<unsigned char>(record[0]) & 0x20) != 0;
    case 12: return entries();
    case 13:
    case 14:
    case 20:
    case 21: return idle && updatable();
    case 16:
    case 17:
    case 18:
    case 19:
    case 24:
    case 26: return idle;
    case 22:
      return table->order().selected() && idle;
    case 25: return preview;
    case 23: return !table->isReadOnly() && idle && (rights & 0x100);
    case 42: return tableRelations().parentCount(table) > 0;
    case 43: return tableRelations().childCount(table) > 0;
    default: return 0;
  }
}

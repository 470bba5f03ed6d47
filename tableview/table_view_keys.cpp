// The grid's keys: they reach it from its own window or, while the cell
// editor has the focus, as the editor's key notifications. Deleting rows,
// the selections by keyboard, the column keys, clipboard keys and the
// plain moves; what neither table takes goes to the form that embeds the
// grid.
// Exercised by tests/tableview/table_view_test.cpp.
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"

namespace {

constexpr int kGridEmbedded = 0x4000;
constexpr int kGridFixedColumns = 0x0800;

bool keyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void cTableView::sendToMaster(int key) {
  if (!parentFormWnd) return;
  cNoti noti;
  noti.hwndFrom = hwnd;
  noti.key = key;
  noti.value = key;
  SendMessageA(parentFormWnd, DOC_NOTIFY, NOTI_KEYDOWN, reinterpret_cast<LPARAM>(&noti));
}

bool cTableView::onCtrlKey(int key) {
  bool parked = editor && editor->ready();
  switch (key) {
    case VK_RETURN:
      goto_Cursor();
      showPanel();
      return true;
    case VK_PRIOR:
    case VK_NEXT: return true;
    case VK_END:
      moveBottom();
      goto_Cursor();
      return true;
    case VK_HOME:
      moveTop();
      goto_Cursor();
      return true;
    case VK_LEFT:
      if (!(flags & kGridFixedColumns)) show_prevfid(curFid);
      return true;
    case VK_RIGHT: {
      if (flags & kGridFixedColumns) return true;
      freeSelections();
      int next = 0;
      if (ciFidNextShow(fid, curFid, &next)) SendMessageA(hwnd, DOC_HIDECOLUMNS, 0, 0);
      return true;
    }
    case 'C':
      if (parked) copyToClipboard();
      return true;
    case 'V':
      if (parked && editExpand()) {
        editCur(1);
        editor->selectAll();
        editor->clear();
        editor->pasteFromClipboard();
      }
      return true;
    case 'X':
      if (parked && editExpand()) {
        editCur(1);
        editor->selectAll();
        editor->cutToClipboard();
      }
      return true;
    default: return false;
  }
}

bool cTableView::onPlainKey(int key) {
  int atEdge = 0;
  bool shift = keyHeld(VK_SHIFT);
  bool fixed = (flags & kGridFixedColumns) != 0;
  switch (key) {
    case VK_TAB: {
      // At the first cell (Shift+Tab) or the last one (Tab) the key goes on
      // to the form, which moves the focus to its previous or next object.
      long last = appendable() ? entries() : entries() - 1;
      bool atEdge = shift ? table->curRno() <= 0 && curFid <= ciFidFirstShow(fid)
                          : table->curRno() >= last && curFid >= ciFidLastShow(fid);
      if (atEdge && parentFormWnd && updateValue()) {
        sendToMaster(VK_TAB);
      } else if (shift) {
        toPrev();
      } else {
        toNext();
      }
      return true;
    }
    case VK_RETURN: toNext(); return true;
    case VK_ESCAPE:
      goto_Cursor();
      show_block();
      return true;
    case VK_PRIOR:
      pageUp();
      goto_Cursor();
      return true;
    case VK_NEXT:
      pageDown();
      goto_Cursor();
      return true;
    case VK_END: toEnd(); return true;
    case VK_HOME: toHome(); return true;
    case VK_LEFT:
    case VK_RIGHT: {
      bool left = key == VK_LEFT;
      if (!shift || fixed) {
        if (left)
          toPrev();
        else
          toNext();
        return true;
      }
      freeRecSelected();
      if (!fidSel) {
        key_fid_select();
        return true;
      }
      int end = left ? fid->prevShow(fidSelB) : -1;
      if (!left && !ciFidNextShow(fid, fidSelB, &end)) return true;
      if (end < 0) return true;
      modi_FidSel(end);
      if (left && end < fid->left()) SendMessageA(hwnd, WM_HSCROLL, SB_LINELEFT, 0);
      if (!left && kSelectorCx + fid->x(end) + fid->cx(end) >= clientWidth())
        SendMessageA(hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
      return true;
    }
    case VK_UP:
    case VK_DOWN: {
      bool up = key == VK_UP;
      if (shift) {
        freeFldSelected();
        if (!isRecSelected()) {
          key_rec_select();
          return true;
        }
        if ((up && rnoSelB == 0) || (!up && rnoSelB == entries() - 1)) return true;
        long end = rnoSelB + (up ? -1 : 1);
        modi_RecSel(end);
        if (up && rowTop(end) < fid->headerCy) SendMessageA(hwnd, WM_VSCROLL, SB_LINEUP, 0);
        if (!up && rowTop(end) + fid->rowCy > clientHeight()) SendMessageA(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
        return true;
      }
      if (up)
        moveUp(&atEdge);
      else
        moveDown(&atEdge);
      if (atEdge) sendToMaster(key);
      return true;
    }
    case VK_INSERT:
      goto_Cursor();
      if (editExpand()) editCur(1);
      return true;
    case VK_DELETE: clearCell(); return true;
    case VK_F5: ditto(); return true;
    default: return false;
  }
}

void cTableView::onKeyDown(int key) {
  bool shift = keyHeld(VK_SHIFT);
  bool control = keyHeld(VK_CONTROL);
  // Delete on rows marked in the selectors deletes them as Ctrl+Delete
  // does: no cell of theirs is cleared.
  if ((control && key == VK_DELETE) || key == VK_F7 || (key == VK_DELETE && !shift && isRecSelected())) {
    deleteRow(shift ? 0 : 1);
    return;
  }
  // Esc on a grid that is a document of its own (a table or a query's
  // result), with no rows or columns to let go of and nothing being typed,
  // closes it: the window goes back to the document it was opened over.
  if (key == VK_ESCAPE && !shift && !control && !(flags & kGridEmbedded) && !isRecSelected() && !fidSel &&
      recStatus() != REC_WRITING) {
    onPlainKey(key);
    notify(NOTI_CLOSEDOC, 0);
    return;
  }
  if (isRecSelected() && !shift && key != VK_SHIFT) freeRecSelected();
  if (fidSel && !shift) {
    onFieldSelectionKey(key);
    return;
  }
  bool handled = false;
  if (control) {
    handled = onCtrlKey(key);
  } else if (keyHeld(VK_MENU)) {
    // Alt+Down drops the lookup list of a lookup cell; every other Alt key
    // is taken without effect.
    if (key == VK_DOWN) popSource();
    handled = true;
  } else {
    handled = onPlainKey(key);
  }
  if (!handled && (flags & kGridEmbedded)) {
    cNoti noti;
    noti.key = key;
    noti.value = key;
    noti.send(hwnd, NOTI_KEYEVENT);
  }
}

// The grid's keys: they reach it from its own window or, while the cell
// editor has the focus, as the editor's key notifications. Deleting rows,
// the selections by keyboard, the column keys, clipboard keys and the
// plain moves; what neither table takes goes to the form that embeds the
// grid.
// Exercised by tests/tableview/grid_keys_test.cpp.
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_moves.h"
#include "tableview/table_view.h"

namespace {

constexpr int kGridEmbedded = 0x4000;
constexpr int kGridFixedColumns = 0x0800;

bool keyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void cGridMoves::sendToMaster(int key) {
  if (!view_.parentFormWnd) return;
  cNoti noti;
  noti.hwndFrom = view_.hwnd;
  noti.key = key;
  noti.value = key;
  SendMessageA(view_.parentFormWnd, DOC_NOTIFY, NOTI_KEYDOWN, reinterpret_cast<LPARAM>(&noti));
}

bool cGridMoves::onCtrlKey(int key) {
  bool parked = view_.cellEdit.editor && view_.cellEdit.editor->ready();
  switch (key) {
    case VK_RETURN:
      goto_Cursor();
      view_.cellEdit.showPanel();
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
      if (!(view_.flags & kGridFixedColumns)) view_.selection.show_prevfid(view_.curFid);
      return true;
    case VK_RIGHT: {
      if (view_.flags & kGridFixedColumns) return true;
      view_.selection.freeSelections();
      int next = 0;
      if (ciFidNextShow(view_.fid, view_.curFid, &next)) SendMessageA(view_.hwnd, DOC_HIDECOLUMNS, 0, 0);
      return true;
    }
    case 'C':
      if (parked) view_.cellEdit.copyToClipboard();
      return true;
    case 'V':
      if (parked && view_.cellEdit.editExpand()) {
        view_.cellEdit.editCur(1);
        view_.cellEdit.editor->selectAll();
        view_.cellEdit.editor->clear();
        view_.cellEdit.editor->pasteFromClipboard();
      }
      return true;
    case 'X':
      if (parked && view_.cellEdit.editExpand()) {
        view_.cellEdit.editCur(1);
        view_.cellEdit.editor->selectAll();
        view_.cellEdit.editor->cutToClipboard();
      }
      return true;
    default: return false;
  }
}

bool cGridMoves::onPlainKey(int key) {
  int atEdge = 0;
  bool shift = keyHeld(VK_SHIFT);
  bool fixed = (view_.flags & kGridFixedColumns) != 0;
  switch (key) {
    case VK_TAB: {
      // At the first cell (Shift+Tab) or the last one (Tab) the key goes on
      // to the form, which moves the focus to its previous or next object.
      long last = view_.appendable() ? view_.entries() : view_.entries() - 1;
      bool atEdge = shift ? view_.table->curRno() <= 0 && view_.curFid <= ciFidFirstShow(view_.fid)
                          : view_.table->curRno() >= last && view_.curFid >= ciFidLastShow(view_.fid);
      if (atEdge && view_.parentFormWnd && view_.cellEdit.updateValue()) {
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
      // The cursor is drawn on the current cell with its editor collapsed,
      // once: goto_Cursor has done so unless it could not.
      if (!view_.painter.markOnCurrentCell() || !view_.cellEdit.restsEmpty()) view_.painter.show_block();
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
      view_.selection.freeRecSelected();
      if (!view_.selection.fidSel) {
        view_.selection.key_fid_select();
        return true;
      }
      int end = left ? view_.fid->prevShow(view_.selection.fidSelB) : -1;
      if (!left && !ciFidNextShow(view_.fid, view_.selection.fidSelB, &end)) return true;
      if (end < 0) return true;
      view_.selection.modi_FidSel(end);
      if (left && end < view_.fid->left()) SendMessageA(view_.hwnd, WM_HSCROLL, SB_LINELEFT, 0);
      if (!left && view_.kSelectorCx + view_.fid->x(end) + view_.fid->cx(end) >= view_.painter.clientWidth())
        SendMessageA(view_.hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
      return true;
    }
    case VK_UP:
    case VK_DOWN: {
      bool up = key == VK_UP;
      if (shift) {
        view_.selection.freeFldSelected();
        if (!view_.selection.isRecSelected()) {
          view_.selection.key_rec_select();
          return true;
        }
        if ((up && view_.selection.rnoSelB == 0) || (!up && view_.selection.rnoSelB == view_.entries() - 1)) return true;
        long end = view_.selection.rnoSelB + (up ? -1 : 1);
        view_.selection.modi_RecSel(end);
        if (up && view_.painter.rowTop(end) < view_.fid->headerCy) SendMessageA(view_.hwnd, WM_VSCROLL, SB_LINEUP, 0);
        if (!up && view_.painter.rowTop(end) + view_.fid->rowCy > view_.painter.clientHeight()) SendMessageA(view_.hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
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
      if (view_.cellEdit.editExpand()) view_.cellEdit.editCur(1);
      return true;
    case VK_DELETE: view_.cellEdit.clearCell(); return true;
    case VK_F5: view_.cellEdit.ditto(); return true;
    default: return false;
  }
}

void cGridMoves::onKeyDown(int key) {
  bool shift = keyHeld(VK_SHIFT);
  bool control = keyHeld(VK_CONTROL);
  // Delete on rows marked in the selectors deletes them as Ctrl+Delete
  // does: no cell of theirs is cleared.
  if ((control && key == VK_DELETE) || key == VK_F7 || (key == VK_DELETE && !shift && view_.selection.isRecSelected())) {
    view_.deleteRow(shift ? 0 : 1);
    return;
  }
  // Esc on a grid that is a document of its own (a table or a query's
  // result), with no rows or columns to let go of and nothing being typed,
  // closes it: the window goes back to the document it was opened over.
  if (key == VK_ESCAPE && !shift && !control && !(view_.flags & kGridEmbedded) && !view_.selection.isRecSelected() && !view_.selection.fidSel &&
      view_.recStatus() != REC_WRITING) {
    onPlainKey(key);
    view_.notify(NOTI_CLOSEDOC, 0);
    return;
  }
  if (view_.selection.isRecSelected() && !shift && key != VK_SHIFT) view_.selection.freeRecSelected();
  if (view_.selection.fidSel && !shift) {
    view_.selection.onFieldSelectionKey(key);
    return;
  }
  bool handled = false;
  if (control) {
    handled = onCtrlKey(key);
  } else if (keyHeld(VK_MENU)) {
    // Alt+Down drops the lookup list of a lookup cell; every other Alt key
    // is taken without effect.
    if (key == VK_DOWN) view_.cellEdit.popSource();
    handled = true;
  } else {
    handled = onPlainKey(key);
  }
  if (!handled && (view_.flags & kGridEmbedded)) {
    cNoti noti;
    noti.key = key;
    noti.value = key;
    noti.send(view_.hwnd, NOTI_KEYEVENT);
  }
}

// cFormView::wndProc: which handler each window and document message of a
// running form reaches, and the document messages answered right here.
// Exercised by tests/forms/form_view_test.cpp.
#include <cstdint>
#include <string>

#include "controls/frame.h"
#include "controls/rich_text_library.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_header.h"
#include "forms/form_preview.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

// The messages a view in preview still answers itself.
bool answeredInPreview(UINT message) {
  // DOC_PREVIEWLEAVE has to be listed: whatever is not goes to previewProc and would not reach
  // previewLeave through onDocMessage.
  switch (message) {
    case WM_SETFOCUS:
    case DOC_WNDCLASS:
    case DOC_VIEWCLASS:
    case DOC_TABLE:
    case DOC_PATH:
    case DOC_QUERYAVAIL:
    case DOC_PREVIEWLEAVE: return true;
    default: return false;
  }
}

}  // namespace

// A message passes up to three stages: the previewer takes nearly all of them during preview, the
// switch takes the window messages, and what is left goes to onDocMessage from WM_APP upwards or
// to the default procedure below it.
LRESULT cFormView::wndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (preview && !answeredInPreview(message))
    return previewer.previewProc(message, wParam, lParam);
  switch (message) {
    case WM_SIZE: surface.onSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: setFocus(); return 0;
    case WM_PAINT: surface.onPaint(); return 0;
    case WM_CLOSE:
      // Posted, not sent, so this call is finished before the dialog ends. Returning 0 without the
      // default handling keeps WM_CLOSE from destroying the window.
      if (modal)
        PostMessageA(hwnd, FORM_ENDDIALOG, 0, 0);
      return 0;
    case WM_ERASEBKGND: return surface.onEraseBkgnd(HDC(wParam));
    case WM_KEYDOWN: focusOrder.onKey(static_cast<int>(wParam)); return 0;
    case WM_COMMAND: input.onCommand(LOWORD(wParam), HIWORD(wParam), HWND(lParam)); return 0;
    // The timer's id is the address of its item, so a timer must be stopped before its item is
    // deleted.
    case WM_TIMER: actionRunner.fireEvent(reinterpret_cast<cUserItem*>(wParam), EVENT_TIMER); return 0;
    case WM_LBUTTONDOWN: input.onLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: input.onLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    // The coordinates are signed: a captured mouse left of the view gives negative values, which
    // LOWORD would turn into large positive ones.
    case WM_MOUSEMOVE: input.onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: input.onLButtonDblClk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    // Unlike the button messages, this one carries screen coordinates, and -1, -1 when the menu
    // was asked for from the keyboard.
    case WM_CONTEXTMENU: input.onContextMenu(HWND(static_cast<uint32_t>(wParam)), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case TER_NOTIFY_EDIT_END: itemControls.onPopupEditEnd(HWND(static_cast<uint32_t>(wParam))); return 0;
    case TER_NOTIFY_TEXT_CHANGED: itemControls.onPopupTextChanged(HWND(static_cast<uint32_t>(wParam))); return 0;
    case WM_CUT: input.onCut(); return 0;
    case WM_COPY: input.onCopy(); return 0;
    case WM_PASTE: input.onPaste(); return 0;
    case WM_CLEAR: input.onClear(); return 0;
    case WM_UNDO: input.onUndo(); return 0;
    case WM_PALETTECHANGED: surface.onPaletteChanged(HWND(static_cast<uint32_t>(wParam))); return 0;
    case WM_RBUTTONDOWN: return 0;
    case WM_VSCROLL: surface.onVScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_HSCROLL: surface.onHScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
    // The cast keeps the sign of the wheel distance: one notch towards the user arrives as 0xFF88
    // and must become -120, not 65416.
    case WM_MOUSEHWHEEL: surface.onWheel(static_cast<int16_t>(HIWORD(wParam)), message == WM_MOUSEHWHEEL); return 0;
    case WM_CTLCOLOREDIT: return input.onCtlColorEdit(HDC(wParam), HWND(lParam));
    case WM_CTLCOLORLISTBOX: return input.onCtlColorListBox(HDC(wParam), HWND(lParam));
    case WM_MEASUREITEM: input.onMeasureItem(static_cast<int>(wParam), reinterpret_cast<void*>(lParam)); return TRUE;
    case WM_DRAWITEM: input.onDrawItem(static_cast<int>(wParam), reinterpret_cast<void*>(lParam)); return TRUE;
    default: break;
  }
  if (message >= WM_APP)
    return onDocMessage(message, wParam, lParam);
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

// The record must enter the writing state before its buffer is changed, so a refused setRecStatus
// leaves the value alone. A failed store is shown to the user here, and the caller gets 0 in both
// cases.
LRESULT cFormView::setFieldValue(int fieldNo, const void* value) {
  if (!table || !setRecStatus(REC_WRITING))
    return 0;
  int changed = 0;
  if (!table->values().fldSetValue(curRno(), record, fieldNo, value, &changed)) {
    qoErrorShow(hwnd);
    return 0;
  }
  if (changed)
    binding.refreshAll();
  else
    binding.refreshFieldItem(input.itemFromField(fieldNo));
  return 1;
}

long cFormView::entries() const {
  // In preview the entries are pages, and lastPage counts from 0: a last page of 4 means 5
  // entries.
  if (preview && previewer.printBlock) return previewer.printBlock->lastPage + 1;
  return cFR::entries();
}

// The record, the embedded documents and the receiver of NOTI_QUERYSWITCH can each refuse, and up
// to there nothing of the running form has been taken down.
LRESULT cFormPreview::previewEnter() {
  if (!view_.binding.saveRecord() || !view_.embeddedMayClose()) return 0;
  if (!cNoti().send(view_.hwnd, NOTI_QUERYSWITCH)) return 0;
  // Set before DOC_PREVIEWINIT is sent, because wndProc hands that message to previewProc only
  // while preview is on. A failed start takes it back.
  view_.preview = 1;
  if (!SendMessageA(view_.hwnd, DOC_PREVIEWINIT, 0, 0)) {
    view_.preview = 0;
    return 0;
  }
  // Controls and lookup table go only after the preview has started, so a failed start leaves the
  // form usable.
  view_.actionRunner.freeLookupTable();
  view_.itemControls.destroyControlsForSheets();
  // The control that had the focus is gone: the page keys go to the view.
  view_.setFocus();
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  return 1;
}

// DOC_PREVIEWCLOSE is sent while preview is still set, as otherwise it would not reach
// previewProc. An answer of 0 keeps the preview open.
LRESULT cFormPreview::previewLeave() {
  if (!view_.preview || !SendMessageA(view_.hwnd, DOC_PREVIEWCLOSE, 0, 0)) return 0;
  view_.preview = 0;
  // The controls kept for the sheets are made anew with the others.
  view_.itemControls.destroyControls();
  view_.initView(0, nullptr);
  // The frame showed pages until now, so record number and count are announced anew. This comes
  // after preview is cleared, when entries() counts records again.
  cNoti recno;
  recno.value = static_cast<int32_t>(view_.curRno());
  recno.send(view_.hwnd, NOTI_RECNO);
  cNoti().send(view_.hwnd, NOTI_ENTRIES);
  view_.surface.updateScrollBars();
  InvalidateRect(view_.hwnd, nullptr, TRUE);
  return 1;
}

// Runs a procedure (how 1) or a macro (how 2) inside a table object of this form. Any other how,
// an object of another kind or one without a window gives 0.
LRESULT cFormView::objectCall(WPARAM how, void* request) {
  auto* call = static_cast<cObjectCall*>(request);
  if (!call || (how != 1 && how != 2))
    return 0;
  cUserItem* item = input.findObject(call->item);
  if (!item || !item->window ||
      (item->kind != ITEM_SUBTABLE && item->kind != ITEM_BASETABLE && item->kind != ITEM_CHILDTABLE))
    return 0;
  std::string param = call->text ? call->text : "";
  // The flag is passed on inverted: text "Total" with flag 0 becomes "Total;1", with any other
  // flag "Total;0".
  if (how == 1)
    param += call->flag == 0 ? ";1" : ";0";
  cAction action(how == 1 ? "Proc" : "Macro", param.c_str());
  // The action lives on this stack frame; SendMessageA returns only after it has been handled, so
  // its address stays valid. Posting it would not do.
  SendMessageA(item->window, DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action));
  if (item->kind == ITEM_CHILDTABLE)
    binding.linkChildTable(item, 0);
  return 1;
}

// Answers the document messages wndProc passes on. In both grid styles the grid holds the records
// on show, so resets, moves and quick selection are handed to it; the other messages are answered
// from the form's own record and table.
LRESULT cFormView::onDocMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const uint16_t style = formStyle();
  const bool gridForm = style == FORMSTYLE_GRID || style == FORMSTYLE_GRID_WITH_FIELDS;
  switch (message) {
    case DOC_WNDCLASS:
    case DOC_VIEWCLASS: return reinterpret_cast<LRESULT>(this);
    case DOC_TABLE: return reinterpret_cast<LRESULT>(table);
    case DOC_PATH: return table ? reinterpret_cast<LRESULT>(table->path()) : 0;
    case DOC_CURRNO: return curRno();
    case DOC_CURFLD: return focused && focused->kind == ITEM_FIELD ? focused->fieldNo : -1;
    case DOC_GETFLDVALUE:
      // The field number is the low 16 bits of wParam, read as signed, so 0xFFFF arrives as -1.
      return table && lParam
                 ? table->values().fldValue(record, static_cast<int16_t>(wParam), reinterpret_cast<void*>(lParam))
                 : 0;
    case DOC_SETFLDVALUE: return setFieldValue(static_cast<int16_t>(wParam), reinterpret_cast<const void*>(lParam));
    case DOC_NOTIFY: return input.onDocNotify(wParam, reinterpret_cast<cNoti*>(lParam));
    case DOC_RESET:
      if (gridForm)
        return input.sendToGrid(message, wParam, lParam);
      binding.onDocReset(static_cast<int>(wParam), static_cast<long>(lParam));
      return 0;
    case DOC_SAVECURREC: {
      // A pure grid is asked to save before the form's own record. In a grid with fields the order
      // is reversed: the record is stored first, so that the reset grid can read the new values.
      // The answer is that of the form's own save.
      if (style == FORMSTYLE_GRID)
        input.sendToGrid(message, 0, 0);
      const int saved = binding.saveRecord();
      if (style == FORMSTYLE_GRID_WITH_FIELDS)
        input.sendToGrid(DOC_RESET, 14, 0);
      return saved;
    }
    case DOC_QUERYCLOSE: return onQueryClose();
    case DOC_PREVIEWENTER: return isWorking() ? 0 : previewer.previewEnter();
    case DOC_PREVIEWLEAVE: return previewer.previewLeave();
    case DOC_PRINTMARGINS: return previewer.setPrintMargins(reinterpret_cast<const int32_t*>(lParam));
    case DOC_QUERYAVAIL: return onDocQueryAvail(LOWORD(wParam));
    case DOC_MOVERECORD:
      if (gridForm)
        return input.sendToGrid(message, wParam, lParam);
      binding.moveRecord(static_cast<long>(lParam), 0);
      return 1;
    case DOC_MOVEFLD: return focusOrder.focusItem(input.itemFromField(static_cast<int>(wParam)), 1, FOCUS_ASKED_TEXT);
    case DOC_FOCUSNEXT:
      setFocus();
      focusOrder.focusNext();
      return 0;
    case DOC_FOCUSPREV:
      setFocus();
      focusOrder.focusPrev();
      return 0;
    case DOC_SELECTALL: input.onSelectAll(); return 0;
    case DOC_UNDORECORD: binding.undoRecord(); return 0;
    case DOC_FREETEMP:
      itemControls.freeChildTables();
      actionRunner.freeLookupTable();
      return 0;
    case DOC_RUNACTION: {
      cEvent event;
      return actionRunner.run_action(reinterpret_cast<cAction*>(lParam), &event, 1, 0);
    }
    case DOC_RUNMACRO: {
      // A busy form refuses a macro silently with 0, whereas a null macro or failed steps also
      // show the error.
      if (isWorking())
        return 0;
      cEvent event;
      auto* macro = reinterpret_cast<cMacro*>(lParam);
      const int done = macro ? actionRunner.runMacroSteps(*macro, &event) : 0;
      if (!done)
        qoErrorShow(hwnd);
      return done;
    }
    case DOC_EVENT: {
      auto* event = reinterpret_cast<cEvent*>(lParam);
      if (!event)
        return 0;
      cUserItem* item = input.itemFromWindow(HWND(wParam));
      // An event from a window that belongs to no item is fired on the background.
      actionRunner.fireItemEvent(item ? item : root, static_cast<uint16_t>(event->event()), event);
      return 0;
    }
    case DOC_SELECTQUICK:
      if (gridForm)
        input.sendToGrid(message, wParam, lParam);
      return 0;
    case DOC_SELECTRANGE:
    case DOC_SELECTGROUP:
    case DOC_SELECTNULL: return binding.selectRecords(message);
    case DOC_COPYRECORDS:
      // Saving first puts entered values into the copy, and a refused save cancels it.
      if (!isWorking() && binding.saveRecord())
        binding.copyCurRecordToFile();
      return 0;
    case DOC_FIND: return binding.findInForm(reinterpret_cast<void*>(lParam));
    case DOC_WINDOW:
      // A focused grid with a window answers for itself, so commands aimed at the current window
      // reach the grid rather than the form around it.
      return static_cast<LRESULT>(
          (focused && focusOrder.isGridKind(focused->kind) && focused->window ? focused->window : hwnd).id);
    case DOC_TABLE2:
      // Passed down to the focused grid, which may in turn pass it on; DOC_TABLE always names the
      // form's own table.
      if (focused && focusOrder.isGridKind(focused->kind) && focused->window)
        return SendMessageA(focused->window, DOC_TABLE2, 0, 0);
      return reinterpret_cast<LRESULT>(table);
    case DOC_CLOSEEVENT: actionRunner.fireEvent(root, EVENT_CLOSE); return 0;
    case DOC_PRINTSETTING: return 0;
    case DOC_OBJECTCALL: return objectCall(wParam, reinterpret_cast<void*>(lParam));
    // Width in the low word, height in the high one: 600 by 400 gives 0x01900258.
    case DOC_PREFSIZE: return root ? MAKELONG(root->rect.right, root->rect.bottom) : 0;
    case DOC_FORMVALUE: return reinterpret_cast<LRESULT>(focused);
    case DOC_QUERYCOUNT:
    case DOC_QUERYTOTAL: return entries();
    // Record numbers count from 0, positions from 1.
    case DOC_QUERYPOSITION: return curRno() + 1;
    case FORM_SHOWERROR: onShowError(); return 0;
    case FORM_FOCUSITEM: focusOrder.focusItem(reinterpret_cast<cUserItem*>(lParam), 1, FOCUS_ASKED_TEXT); return 0;
    case FORM_REFUSALSAID: refusalSaid = 0; return 0;
    default: break;
  }
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

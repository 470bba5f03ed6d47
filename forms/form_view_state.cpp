// A running form's answers about itself (what it can do now, whether it
// may close) and its end.
// Exercised by tests/forms/form_view_test.cpp.
#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/word_view.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "core/notification.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/controls/edit.h"
#include "platform/ui/clipboard.h"
#include "platform/window/window.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

void cFormView::keepReadOnly() {
  rights &= static_cast<uint16_t>(~(RIGHT_MODIFY | RIGHT_ADD));
  noModify = 1;
  noAppend = 1;
}

void cFormView::markModified() {
  // A form read without some of its objects is never saved: nothing
  // changed in it may ask for a save.
  if (damagedObjects)
    return;
  objects.warnDoubleOpen();
  dataChanged = 1;
  if (frame)
    frame->AddModify(1);
}

LRESULT cFormView::onDocQueryAvail(int code) {
  const bool busy = table && !table->isIdle();
  const uint16_t style = formStyle();
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      // A focused grid answers for its own cell editor.
      if (focused && focusOrder.isGridKind(focused->kind))
        return focused->window ? SendMessageA(focused->window, DOC_QUERYAVAIL, static_cast<WPARAM>(code), 0) : 0;
      return focused ? editQueryAvail(focused, code) : 0;
    case 9:
    case 32:
    case 33: return 1;
    case 11:
      if (!focused)
        return 0;
      if (focused && focusOrder.isGridKind(focused->kind))
        return focused->window ? SendMessageA(focused->window, DOC_QUERYAVAIL, 11, 0) : 0;
      return table && record.flagHas(RECFLAG_CHANGED);
    case 15:
    case 19: return table && !busy;
    case 17:
      if (focused && focusOrder.isGridKind(focused->kind))
        return 1;
      return table && (style == FORMSTYLE_GRID || style == FORMSTYLE_GRID_WITH_FIELDS) && !busy;
    case 20:
    case 21: return (table && busy) || !(rights & RIGHT_MODIFY) ? 0 : 1;
    case 22:
      return table && table->order().selected() && !busy;
    case 24:
    case 26: return !table || !busy;
    case 25: return preview != 0;
    case 37: return !readOnlyMedium && !damagedObjects;
    case 39:
    case 40:
    case 41: return table != nullptr;
    default: return 0;
  }
}

int cFormView::editQueryAvail(cUserItem* item, int code) {
  if (item && item->wndType() == ITEMWND_IMAGE)
    return itemControls.pictureQueryAvail(item, code);
  if (item && item->wndType() == ITEMWND_WORD)
    return static_cast<cWord*>(item->control())->onDocQueryAvail(code);
  if (!item || item->wndType() != ITEMWND_EDIT)
    return 0;
  HWND edit = item->window;
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selected = end > start;
  switch (code) {
    case 0: return selected && canEditCurrent();
    case 1: return selected;
    case 2: return canEditCurrent() && IsClipboardFormatAvailable(CF_TEXT);
    case 3: return selected && canEditCurrent();
    // A field's undo takes back what is pending for it: typed into its
    // edit, or put into the record and not yet written.
    case 4:
      return SendMessageA(edit, EM_CANUNDO, 0, 0) != 0 || SendMessageA(edit, EM_GETMODIFY, 0, 0) != 0 ||
             (item->kind == ITEM_FIELD && input.fieldDiffersFromStored(item));
    case 5: return GetWindowTextLengthA(edit) > 0;
    default: return 0;
  }
}

int cFormView::embeddedMayClose() {
  if (!root)
    return 1;
  for (int i = 0; i < root->childCount(); ++i) {
    cUserItem* item = root->child(i);
    if (((item && focusOrder.isGridKind(item->kind)) || item->kind == ITEM_FORM) && item->window &&
        !SendMessageA(item->window, DOC_QUERYCLOSE, 0, 0))
      return 0;
  }
  return 1;
}

int cFormView::saveToTemp() {
  // The copy of a damaged form stays as it was read, so that saving it
  // gives back the file's own damage instead of a form without objects.
  if (damagedObjects)
    return 1;
  if ((!frame || !frame->GetModify()) && !dataChanged)
    return 1;
  if (modal || (flags & FRAME_IN_PLACE) || !frame || !root)
    return 1;
  for (int i = 0; i < root->childCount(); ++i) root->child(i)->orgChange();
  const int saved = cFormFile(frame->tempfile()).save(*form);
  for (int i = 0; i < root->childCount(); ++i) root->child(i)->orgChange();
  return saved;
}

LRESULT cFormView::onQueryClose() {
  // An action that pumps messages (a message box, a dialog, a long run)
  // may see the user close the form: the view must outlive the action.
  if (working || actionsRunning > 0)
    return 0;
  return binding.saveRecord() && embeddedMayClose() && saveToTemp() ? 1 : 0;
}

void cFormView::onDestroy() {
  for (int i = objects.timers.count() - 1; i >= 0; --i) {
    KillTimer(hwnd, static_cast<UINT_PTR>(reinterpret_cast<uintptr_t>(objects.timers.data(i))));
    objects.timers.remove(i);
  }
  actionRunner.fireEvent(root, EVENT_CLOSE);
  itemControls.destroyControls();
  qoNotifyCommentFree(hwnd);
  actionRunner.freeLookupTable();
  viewFreeMenus(menus);
  if (ownsTable) {
    delete table;
    table = nullptr;
    ownsTable = 0;
  }
}

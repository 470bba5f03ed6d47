// The edit commands of a running form on its focused item (copy, cut,
// paste, delete, select all and undo, from the clipboard messages and the
// item menu), the item menu a right click opens, and running the document
// a document-name field names.
// Exercised by tests/forms/form_view_test.cpp.
#include <cstring>
#include <vector>

#include "controls/image_window.h"
#include "controls/typed_edit.h"
#include "controls/word_view.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/shell_open.h"
#include "core/value_type.h"
#include "forms/form_binding_items.h"
#include "forms/form_input.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/controls/edit.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "shell/file_dialogs.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

// What an item's menu offers, as bits.
enum : int {
  // The bits combine, so one item can offer several groups: an enabled document-name field gets 8
  // | 1 = 9, a disabled one only 8.
  kMenuEdit = 1,
  kMenuPicture = 2,
  kMenuRichText = 4,
  kMenuDocumentName = 8,
};

// A text field of display format 1 holds a document's name.
constexpr uint16_t kDocumentNameFormat = 1;

bool enabledItem(const cUserItem* item) { return !item->hasFlag(ITEMF_DISABLED); }

// Gives a null handle for no item as well as for an item of another window type, so callers can
// pass view_.focused unchecked and test only the result.
HWND editWindow(cUserItem* item) { return item && item->wndType() == ITEMWND_EDIT ? item->window : HWND(); }

bool showsPictureWindow(const cUserItem* item) { return item && item->wndType() == ITEMWND_IMAGE; }

// The window type must be tested before the cast, because control() gives no type of its own; a
// null item or another type gives null.
cWord* wordControl(cUserItem* item) {
  return item && item->wndType() == ITEMWND_WORD ? static_cast<cWord*>(item->control()) : nullptr;
}

// The entries an item's menu may have: edit commands, picture, rich text,
// document name.
int itemMenuKinds(const cUserItem* item, const cTable* table) {
  // Being disabled takes away only the edit commands. A disabled picture, rich text or
  // document-name field keeps its own kind, so its content can still be viewed or opened.
  const bool enabled = enabledItem(item);
  if (item->kind != ITEM_FIELD)
    return item->kind == ITEM_VAR && enabled ? kMenuEdit : 0;
  // fldType() is asked only with a table and a field number of 0 or more; otherwise 0 stands in
  // for the type.
  const uint16_t type = table && item->fieldNo >= 0 ? table->fldType(item->fieldNo) : 0;
  switch (type) {
    case TYPE_STR:
      if (item->displayFormat == kDocumentNameFormat) return enabled ? kMenuDocumentName | kMenuEdit : kMenuDocumentName;
      return enabled ? kMenuEdit : 0;
    case TYPE_TEXT: return enabled ? kMenuRichText | kMenuEdit : kMenuRichText;
    case TYPE_IMAGE: return kMenuPicture;
    default: return enabled ? kMenuEdit : 0;
  }
}

}  // namespace

// The picture, Word and edit cases exclude each other by window type. With no focused item all
// three tests fail and nothing happens, which also holds for cut, paste and clear.
void cFormInput::onCopy() {
  if (showsPictureWindow(view_.focused)) view_.itemControls.copyImage(view_.focused);
  else if (cWord* word = wordControl(view_.focused)) word->onCopy();
  else if (HWND edit = editWindow(view_.focused)) SendMessageA(edit, WM_COPY, 0, 0);
}

void cFormInput::onCut() {
  if (showsPictureWindow(view_.focused)) {
    // The picture is cleared only after the copy reports success, because otherwise a failed copy
    // would lose it.
    if (view_.itemControls.copyImage(view_.focused)) view_.itemControls.clearImage(view_.focused);
  } else if (cWord* word = wordControl(view_.focused)) {
    word->onCut();
  } else if (HWND edit = editWindow(view_.focused)) {
    SendMessageA(edit, WM_CUT, 0, 0);
  }
}

void cFormInput::onPaste() {
  // The second argument of loadImage() is 0 for the clipboard; the load and link commands pass 1
  // for a file.
  if (showsPictureWindow(view_.focused)) view_.itemControls.loadImage(view_.focused, 0, 0);
  else if (cWord* word = wordControl(view_.focused)) word->onPaste();
  else if (HWND edit = editWindow(view_.focused)) SendMessageA(edit, WM_PASTE, 0, 0);
}

// For a picture this empties the whole item, while WM_CLEAR in an edit deletes just the selected
// text.
void cFormInput::onClear() {
  if (showsPictureWindow(view_.focused)) view_.itemControls.clearImage(view_.focused);
  else if (cWord* word = wordControl(view_.focused)) word->onClear();
  else if (HWND edit = editWindow(view_.focused)) SendMessageA(edit, WM_CLEAR, 0, 0);
}

// Reads the current record from the table again, takes this one field out of it and writes it into
// the form's record buffer. The return value says whether that worked; *changed is cleared first,
// so it is valid after an early return too.
int cFormInput::restoreStoredValue(cUserItem* item, int* changed) {
  *changed = 0;
  const long current = view_.curRno();
  // Record numbers count from 0, so a number equal to entries() has nothing stored behind it. With
  // 3 entries, 0 to 2 go on and 3 returns 0.
  if (!view_.table || item->fieldNo < 0 || current >= view_.entries())
    return 0;
  // The stored record is read into a buffer of its own, so the edits in view_.record are not
  // overwritten by the read. The value buffer is sized by the whole record, not by the field.
  std::vector<char> stored(static_cast<size_t>(view_.table->recSize()) + 1);
  std::vector<char> value(static_cast<size_t>(view_.table->recSize()) + 1);
  if (!view_.table->records().recRead(stored.data(), current) || !view_.table->values().fldValue(stored.data(), item->fieldNo, value.data()))
    return 0;
  return view_.table->values().fldSetValue(current, view_.record, item->fieldNo, value.data(), changed);
}

// Compares the field's text form in the stored record with that in the form's buffer. An answer of
// 0 means equal, but also that there was nothing to compare or that the read failed.
int cFormInput::fieldDiffersFromStored(cUserItem* item) {
  const long current = view_.curRno();
  // A record without RECFLAG_CHANGED cannot differ, so the stored record is not read for it.
  if (!view_.table || item->fieldNo < 0 || current >= view_.recordCount() || !view_.record.flagHas(RECFLAG_CHANGED))
    return 0;
  std::vector<char> stored(static_cast<size_t>(view_.table->recSize()) + 1);
  if (!view_.table->records().recRead(stored.data(), current))
    return 0;
  cString before = view_.table->values().fldValueStr(stored.data(), item->fieldNo);
  cString now = view_.table->values().fldValueStr(view_.record, item->fieldNo);
  // An empty value is compared as "", so strcmp does not depend on what pointer an empty cString
  // converts to.
  return std::strcmp(before.length() ? static_cast<const char*>(before) : "",
                     now.length() ? static_cast<const char*>(now) : "") != 0;
}

// Undo in a field's edit goes back to the value stored in the file, not to
// the text before the last keystroke; other edits undo their own typing.
void cFormInput::onUndo() {
  // A grid does its own undo in its window. The return also covers a grid without a window, which
  // must not reach the edit code below.
  if (view_.focused && view_.focusOrder.isGridKind(view_.focused->kind)) {
    if (view_.focused->window)
      SendMessageA(view_.focused->window, WM_UNDO, 0, 0);
    return;
  }
  if (cWord* word = wordControl(view_.focused)) {
    word->onUndo();
    return;
  }
  HWND edit = editWindow(view_.focused);
  if (!edit)
    return;
  // An item that is not a table field has no stored value, so its edit control undoes its own
  // typing.
  if (view_.focused->kind != ITEM_FIELD) {
    SendMessageA(edit, WM_UNDO, 0, 0);
    return;
  }
  int changed = 0;
  if (!restoreStoredValue(view_.focused, &changed)) {
    // Nothing stored to go back to (the new-record row): what was typed
    // goes, the value the field shows comes back.
    if (cEdit* typed = itemEdit(view_.focused))
      putEditText(typed, view_.focused->valueText);
    return;
  }
  // If the record buffer changed, other items may depend on it and all are refreshed. If it
  // already held the stored value, only this item's window can show something else, so it alone is
  // refreshed.
  if (changed)
    view_.binding.refreshAll();
  else
    view_.binding.refreshFieldItem(view_.focused);
  view_.surface.scrollFocusIntoView();
}

// A click on the form's own window is looked up by position among the windowless items, and bare
// form counts as the root item. A click from a control is looked up by its window; if no item owns
// that window, nothing opens.
void cFormInput::onContextMenu(HWND window, int screenX, int screenY) {
  cUserItem* item = nullptr;
  if (window == view_.hwnd) {
    POINT at{screenX, screenY};
    ScreenToClient(view_.hwnd, &at);
    item = itemFromPoint(at.x, at.y, 0);
    if (!item)
      item = view_.root;
  } else {
    item = itemFromWindow(window);
  }
  if (!item)
    return;
  // An item with its own right-click event gets that event in place of the menu.
  if (item->hasEvent(EVENT_RCLICK)) {
    view_.actionRunner.fireEvent(item, EVENT_RCLICK);
    return;
  }
  itemMenu(item, screenX, screenY);
}

// Builds the menu from the item's kinds, then adds the record entries whenever the form has a
// table. The chosen command comes back later through onCommand() to onItemMenuCommand().
void cFormInput::itemMenu(cUserItem* item, int screenX, int screenY) {
  const int kinds = itemMenuKinds(item, view_.table);
  if (!kinds && !view_.table)
    return;
  HMENU menu = CreatePopupMenu();
  int entries = 0;
  // Greyed entries count as well, so entries tells whether the menu has anything before the next
  // separator and whether it is worth showing.
  auto add = [&](int id, const char* text, bool available) {
    AppendMenuA(menu, MF_STRING | (available ? 0 : MF_GRAYED), static_cast<UINT_PTR>(id), text);
    ++entries;
  };
  const bool enabled = enabledItem(item);
  if (kinds & kMenuPicture) {
    // The control may be cast to cImageWnd only after showsPictureWindow() has confirmed the
    // window type. Full screen and delete are offered only when there is a picture to act on.
    const bool shown = showsPictureWindow(item) && !static_cast<cImageWnd*>(item->control())->image().isEmpty();
    if (shown) {
      add(FORMCMD_FULL_PICTURE, kMsgItemMenuFullScreen, true);
      view_.pressed = item;
    }
    if (enabled) {
      add(FORMCMD_LOAD_FILE, kMsgImagePasteTitle, true);
      add(FORMCMD_LINK_FILE, kMsgImageLinkTitle, true);
      if (shown) add(FORMCMD_DELETE, kMsgItemMenuDelete, true);
    }
  }
  if (kinds & kMenuRichText) {
    add(FORMCMD_FULL_TEXT, kMsgItemMenuFullScreen, true);
    view_.pressed = item;
    if (enabled) {
      add(FORMCMD_LOAD_FILE, kMsgImagePasteTitle, true);
      add(FORMCMD_LINK_FILE, kMsgImageLinkTitle, true);
    }
  }
  if (kinds & kMenuDocumentName) {
    // The answer is a set of verb bits, and each verb is offered only if its bit is set for this
    // document name.
    const int verbs = qoShellGetFlag(item->valueText);
    if (verbs & QO_SHELL_PLAY) add(FORMCMD_PLAY, kMsgItemMenuPlay, true);
    if (verbs & QO_SHELL_OPEN) add(FORMCMD_OPEN, kMsgItemMenuOpen, true);
    if (verbs & QO_SHELL_PRINT) add(FORMCMD_PRINT, kMsgToolPrint, true);
    if ((kinds & kMenuEdit) && enabled) add(FORMCMD_FIND_NAME, kMsgItemMenuFindName, true);
  }
  if (wordControl(item)) {
    if (entries) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(FORMCMD_EDITOR, kMsgItemMenuEditor, true);
  }
  if ((kinds & kMenuEdit) && enabled) {
    if (entries) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The last argument picks the command to ask about: 0 cut, 1 copy, 2 paste, 3 delete, 4 undo,
    // 5 select all. This is not the order of the entries.
    add(FORMCMD_UNDO, kMsgItemMenuUndo, view_.editQueryAvail(item, 4));
    add(FORMCMD_COPY, kMsgItemMenuCopy, view_.editQueryAvail(item, 1));
    add(FORMCMD_CUT, kMsgItemMenuCut, view_.editQueryAvail(item, 0));
    add(FORMCMD_PASTE, kMsgItemMenuPaste, view_.editQueryAvail(item, 2));
    add(FORMCMD_DELETE, kMsgItemMenuDelete, view_.editQueryAvail(item, 3));
    add(FORMCMD_SELECT_ALL, kMsgItemMenuSelectAll, view_.editQueryAvail(item, 5));
  }
  if (view_.table) {
    // The record the form shows, deleted or brought back.
    if (entries)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(FORMCMD_DELETE_RECORD, kMsgRecordMenuDelete, view_.formRecordChangeable(1));
    add(FORMCMD_UNDELETE_RECORD, kMsgRecordMenuUndelete, view_.formRecordChangeable(0));
  }
  if (entries) {
    // TrackPopupMenu without TPM_RETURNCMD posts the choice as a WM_COMMAND, which is handled
    // after this method has returned. The item is therefore kept in a member.
    menuItem = item;
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenX, screenY, 0, view_.hwnd, nullptr);
  }
  // A popup menu that belongs to no window is not freed by the system, so it is destroyed here
  // whether it was shown or not.
  DestroyMenu(menu);
}

// Commits the focused item first, so that valueText holds what was just typed. Returns 1 only if
// the document was started; a refused commit returns 0 without a message from here, even with
// showErrors set.
int cFormInput::shellItem(cUserItem* item, int verb, int showErrors) {
  if (!item || !view_.binding.commitFocused(0))
    return 0;
  cString path = view_.docRelativePath(item->valueText);
  if (qoShellExec(path, nullptr, verb))
    return 1;
  if (showErrors)
    qoErrorShow(view_.hwnd);
  return 0;
}

// "서류명 찾기..": a document chosen in the open dialog becomes the field's
// text when the record may be edited.
void cFormInput::chooseDocumentName(cUserItem* item) {
  char file[MAX_PATH] = {};
  // The record is taken for editing only after a file was chosen, so cancelling the dialog leaves
  // its state alone.
  if (!DlgOpenFile(view_.hwnd, kMsgItemMenuFindNameTitle, file, sizeof file, nullptr, extAll(), 0) || !item || !item->control() || !view_.setRecStatus(REC_WRITING))
    return;
  auto* edit = editOf(item->window);
  if (!edit)
    return;
  edit->setText(file);
  // The text was set by code and not typed, so the edit is marked modified explicitly to make the
  // name count as a change.
  edit->setModify(1);
}

// Commands 11 to 25 of the item menu.
void cFormInput::onItemMenuCommand(int id) {
  switch (id) {
    case FORMCMD_UNDO:
      // The menu's undo calls the edit's own undo(), unlike onUndo(), which puts a field back to
      // its stored value.
      if (cWord* word = wordControl(view_.focused)) word->onUndo();
      else if (editWindow(view_.focused)) static_cast<cEdit*>(view_.focused->control())->undo();
      break;
    case FORMCMD_COPY: onCopy(); break;
    case FORMCMD_CUT: onCut(); break;
    case FORMCMD_PASTE: onPaste(); break;
    case FORMCMD_DELETE: onClear(); break;
    case FORMCMD_SELECT_ALL: onSelectAll(); break;
    // The document commands and the popup editor act on the item the menu was opened for, which
    // need not have the focus.
    case FORMCMD_PLAY: shellItem(menuItem, QO_SHELL_PLAY, 1); break;
    case FORMCMD_OPEN: shellItem(menuItem, QO_SHELL_OPEN, 1); break;
    case FORMCMD_PRINT: shellItem(menuItem, QO_SHELL_PRINT, 1); break;
    case FORMCMD_FIND_NAME: chooseDocumentName(menuItem); break;
    case FORMCMD_EDITOR: view_.itemControls.openPopupEditor(menuItem); break;
    case FORMCMD_LOAD_FILE:
    case FORMCMD_LINK_FILE:
      if (showsPictureWindow(view_.focused)) view_.itemControls.loadImage(view_.focused, 1, id == FORMCMD_LINK_FILE);
      else if (wordControl(view_.focused)) view_.itemControls.loadWordFile(view_.focused, id == FORMCMD_LINK_FILE);
      break;
    case FORMCMD_FULL_PICTURE: view_.itemControls.showFullPicture(); break;
    case FORMCMD_FULL_TEXT: view_.itemControls.showFullText(); break;
    case FORMCMD_DELETE_RECORD:
    case FORMCMD_UNDELETE_RECORD: view_.binding.deleteFormRecord(id == FORMCMD_DELETE_RECORD ? 1 : 0); break;
    default: break;
  }
}

// Returns 1 only when the point lies on a document-name field, whether or not the document could
// be started. Items with windows are included in the lookup, because such a field may have an edit
// control.
LRESULT cFormInput::onLButtonDblClk(int x, int y) {
  if (!view_.table || !view_.binding.commitFocused(0))
    return 0;
  cUserItem* item = itemFromPoint(x, y, 1);
  if (!item || item->kind != ITEM_FIELD || item->fieldNo < 0 || view_.table->fldType(item->fieldNo) != TYPE_STR ||
      item->displayFormat != kDocumentNameFormat)
    return 0;
  // Play is tried silently and open is the fallback. Only the second attempt shows an error, so
  // the user sees one message at most.
  if (!shellItem(item, QO_SHELL_PLAY, 0))
    shellItem(item, QO_SHELL_OPEN, 1);
  return 1;
}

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
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/controls/edit.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "shell/file_dialogs.h"
#include "storage/records/record_field_flags.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

// What an item's menu offers, as bits.
enum : int {
  kMenuEdit = 1,
  kMenuPicture = 2,
  kMenuRichText = 4,
  kMenuDocumentName = 8,
};

// A text field of display format 1 holds a document's name.
constexpr uint16_t kDocumentNameFormat = 1;

bool enabledItem(const cUserItem* item) { return !item->hasFlag(ITEMF_DISABLED); }

HWND editWindow(cUserItem* item) { return item && item->wndType() == ITEMWND_EDIT ? item->window : HWND(); }

bool showsPictureWindow(const cUserItem* item) { return item && item->wndType() == ITEMWND_IMAGE; }

cWord* wordControl(cUserItem* item) {
  return item && item->wndType() == ITEMWND_WORD ? static_cast<cWord*>(item->control()) : nullptr;
}

// The entries an item's menu may have: edit commands, picture, rich text,
// document name.
int itemMenuKinds(const cUserItem* item, const cTable* table) {
  const bool enabled = enabledItem(item);
  if (item->kind != ITEM_FIELD)
    return item->kind == ITEM_VAR && enabled ? kMenuEdit : 0;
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

void cFormView::onCopy() {
  if (showsPictureWindow(focused)) copyImage(focused);
  else if (cWord* word = wordControl(focused)) word->onCopy();
  else if (HWND edit = editWindow(focused)) SendMessageA(edit, WM_COPY, 0, 0);
}

void cFormView::onCut() {
  if (showsPictureWindow(focused)) {
    if (copyImage(focused)) clearImage(focused);
  } else if (cWord* word = wordControl(focused)) {
    word->onCut();
  } else if (HWND edit = editWindow(focused)) {
    SendMessageA(edit, WM_CUT, 0, 0);
  }
}

void cFormView::onPaste() {
  if (showsPictureWindow(focused)) loadImage(focused, 0, 0);
  else if (cWord* word = wordControl(focused)) word->onPaste();
  else if (HWND edit = editWindow(focused)) SendMessageA(edit, WM_PASTE, 0, 0);
}

void cFormView::onClear() {
  if (showsPictureWindow(focused)) clearImage(focused);
  else if (cWord* word = wordControl(focused)) word->onClear();
  else if (HWND edit = editWindow(focused)) SendMessageA(edit, WM_CLEAR, 0, 0);
}

int cFormView::restoreStoredValue(cUserItem* item, int* changed) {
  *changed = 0;
  const long current = curRno();
  if (!table || item->fieldNo < 0 || current >= entries())
    return 0;
  std::vector<char> stored(static_cast<size_t>(table->recSize()) + 1);
  std::vector<char> value(static_cast<size_t>(table->recSize()) + 1);
  if (!table->records().recRead(stored.data(), current) ||
      !table->values().fldValue(stored.data(), item->fieldNo, value.data()))
    return 0;
  return table->values().fldSetValue(current, record, item->fieldNo, value.data(), changed);
}

int cFormView::fieldDiffersFromStored(cUserItem* item) {
  const long current = curRno();
  if (!table || item->fieldNo < 0 || current >= recordCount() || !record.flagHas(RECFLAG_CHANGED))
    return 0;
  std::vector<char> stored(static_cast<size_t>(table->recSize()) + 1);
  if (!table->records().recRead(stored.data(), current)) return 0;
  cString before = table->values().fldValueStr(stored.data(), item->fieldNo);
  cString now = table->values().fldValueStr(record, item->fieldNo);
  return std::strcmp(before.length() ? static_cast<const char*>(before) : "",
                     now.length() ? static_cast<const char*>(now) : "") != 0;
}

// Undo in a field's edit goes back to the value stored in the file, not to
// the text before the last keystroke; other edits undo their own typing.
void cFormView::onUndo() {
  if (focused && isGridKind(focused->kind)) {
    if (focused->window)
      SendMessageA(focused->window, WM_UNDO, 0, 0);
    return;
  }
  if (cWord* word = wordControl(focused)) {
    word->onUndo();
    return;
  }
  HWND edit = editWindow(focused);
  if (!edit)
    return;
  if (focused->kind != ITEM_FIELD) {
    SendMessageA(edit, WM_UNDO, 0, 0);
    return;
  }
  int changed = 0;
  if (!restoreStoredValue(focused, &changed)) {
    // Nothing stored to go back to (the new-record row): what was typed
    // goes, the value the field shows comes back.
    if (cEdit* typed = itemEdit(focused))
      putEditText(typed, focused->valueText);
    return;
  }
  if (changed)
    refreshAll();
  else
    refreshFieldItem(focused);
  scrollFocusIntoView();
}

void cFormView::onContextMenu(HWND window, int screenX, int screenY) {
  cUserItem* item = nullptr;
  if (window == hwnd) {
    POINT at{screenX, screenY};
    ScreenToClient(hwnd, &at);
    item = itemFromPoint(at.x, at.y, 0);
    if (!item)
      item = root;
  } else {
    item = itemFromWindow(window);
  }
  if (!item)
    return;
  if (item->hasEvent(EVENT_RCLICK)) {
    fireEvent(item, EVENT_RCLICK);
    return;
  }
  itemMenu(item, screenX, screenY);
}

void cFormView::itemMenu(cUserItem* item, int screenX, int screenY) {
  const int kinds = itemMenuKinds(item, table);
  if (!kinds && !table)
    return;
  HMENU menu = CreatePopupMenu();
  int entries = 0;
  auto add = [&](int id, const char* text, bool available) {
    AppendMenuA(menu, MF_STRING | (available ? 0 : MF_GRAYED), static_cast<UINT_PTR>(id), text);
    ++entries;
  };
  const bool enabled = enabledItem(item);
  if (kinds & kMenuPicture) {
    const bool shown = showsPictureWindow(item) && !static_cast<cImageWnd*>(item->control())->image().isEmpty();
    if (shown) {
      add(FORMCMD_FULL_PICTURE, kMsgItemMenuFullScreen, true);
      pressed = item;
    }
    if (enabled) {
      add(FORMCMD_LOAD_FILE, kMsgImagePasteTitle, true);
      add(FORMCMD_LINK_FILE, kMsgImageLinkTitle, true);
      if (shown) add(FORMCMD_DELETE, kMsgItemMenuDelete, true);
    }
  }
  if (kinds & kMenuRichText) {
    add(FORMCMD_FULL_TEXT, kMsgItemMenuFullScreen, true);
    pressed = item;
    if (enabled) {
      add(FORMCMD_LOAD_FILE, kMsgImagePasteTitle, true);
      add(FORMCMD_LINK_FILE, kMsgImageLinkTitle, true);
    }
  }
  if (kinds & kMenuDocumentName) {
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
    add(FORMCMD_UNDO, kMsgItemMenuUndo, editQueryAvail(item, 4));
    add(FORMCMD_COPY, kMsgItemMenuCopy, editQueryAvail(item, 1));
    add(FORMCMD_CUT, kMsgItemMenuCut, editQueryAvail(item, 0));
    add(FORMCMD_PASTE, kMsgItemMenuPaste, editQueryAvail(item, 2));
    add(FORMCMD_DELETE, kMsgItemMenuDelete, editQueryAvail(item, 3));
    add(FORMCMD_SELECT_ALL, kMsgItemMenuSelectAll, editQueryAvail(item, 5));
  }
  if (table) {
    // The record the form shows, deleted or brought back.
    const bool stored = curRno() < recordCount();
    const bool deleted = stored && record.flagHas(RECFLAG_DELETED);
    const bool changeable = stored && canModify() && table->isIdle();
    if (entries)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(FORMCMD_DELETE_RECORD, kMsgRecordMenuDelete, changeable && !deleted);
    add(FORMCMD_UNDELETE_RECORD, kMsgRecordMenuUndelete, changeable && deleted);
  }
  if (entries) {
    menuItem = item;
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenX, screenY, 0, hwnd, nullptr);
  }
  DestroyMenu(menu);
}

int cFormView::shellItem(cUserItem* item, int verb, int showErrors) {
  if (!item || !commitFocused(0))
    return 0;
  cString path = docRelativePath(item->valueText);
  if (qoShellExec(path, nullptr, verb))
    return 1;
  if (showErrors)
    qoErrorShow(hwnd);
  return 0;
}

// "서류명 찾기..": a document chosen in the open dialog becomes the field's
// text when the record may be edited.
void cFormView::chooseDocumentName(cUserItem* item) {
  char file[MAX_PATH] = {};
  if (!DlgOpenFile(hwnd, kMsgItemMenuFindNameTitle, file, sizeof file, nullptr, extAll(), 0) || !item || !item->control() || !setRecStatus(REC_WRITING))
    return;
  auto* edit = editOf(item->window);
  if (!edit)
    return;
  edit->setText(file);
  edit->setModify(1);
}

// Commands 11 to 25 of the item menu.
void cFormView::onItemMenuCommand(int id) {
  switch (id) {
    case FORMCMD_UNDO:
      if (cWord* word = wordControl(focused)) word->onUndo();
      else if (editWindow(focused)) static_cast<cEdit*>(focused->control())->undo();
      break;
    case FORMCMD_COPY: onCopy(); break;
    case FORMCMD_CUT: onCut(); break;
    case FORMCMD_PASTE: onPaste(); break;
    case FORMCMD_DELETE: onClear(); break;
    case FORMCMD_SELECT_ALL: onSelectAll(); break;
    case FORMCMD_PLAY: shellItem(menuItem, QO_SHELL_PLAY, 1); break;
    case FORMCMD_OPEN: shellItem(menuItem, QO_SHELL_OPEN, 1); break;
    case FORMCMD_PRINT: shellItem(menuItem, QO_SHELL_PRINT, 1); break;
    case FORMCMD_FIND_NAME: chooseDocumentName(menuItem); break;
    case FORMCMD_EDITOR: openPopupEditor(menuItem); break;
    case FORMCMD_LOAD_FILE:
    case FORMCMD_LINK_FILE:
      if (showsPictureWindow(focused)) loadImage(focused, 1, id == FORMCMD_LINK_FILE);
      else if (wordControl(focused)) loadWordFile(focused, id == FORMCMD_LINK_FILE);
      break;
    case FORMCMD_FULL_PICTURE: showFullPicture(); break;
    case FORMCMD_FULL_TEXT: showFullText(); break;
    case FORMCMD_DELETE_RECORD:
    case FORMCMD_UNDELETE_RECORD: deleteFormRecord(id == FORMCMD_DELETE_RECORD ? 1 : 0); break;
    default: break;
  }
}

LRESULT cFormView::onLButtonDblClk(int x, int y) {
  if (!table || !commitFocused(0))
    return 0;
  cUserItem* item = itemFromPoint(x, y, 1);
  if (!item || item->kind != ITEM_FIELD || item->fieldNo < 0 || table->fldType(item->fieldNo) != TYPE_STR ||
      item->displayFormat != kDocumentNameFormat)
    return 0;
  if (!shellItem(item, QO_SHELL_PLAY, 0))
    shellItem(item, QO_SHELL_OPEN, 1);
  return 1;
}

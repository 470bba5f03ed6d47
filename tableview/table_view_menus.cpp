// The grid's popup menus (the header menu of a column, the cell menu of
// the current cell) and their commands: column order, showing and hiding,
// sorting, shuffling, quick selection, the shell verbs of a file-name cell
// and the editor's own edit commands.
// Exercised by tests/tableview/grid_menus_test.cpp.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/shell_open.h"
#include "core/value_type.h"
#include "platform/ui/clipboard.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "shell/file_dialogs.h"
#include "storage/sorting/record_search.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_selection.h"
#include "storage/sorting/table_sort.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "tableview/column_layout.h"
#include "tableview/grid_menus.h"
#include "tableview/table_view.h"

namespace {

// The two flag bits are tested in view_.flags: this one keeps the column order, show and hide
// items out of the header menu, and kMenuEmbedded keeps the panel item out of the menu of a
// picture or text cell.
constexpr int kMenuFixedColumns = 0x0800;
constexpr int kMenuEmbedded = 0x4000;
// The kinds are bits and may be combined: a file-name cell is 8 | 1 = 9 and gets the shell verbs
// as well as the edit commands, while a picture (2) or text (4) cell gets neither these nor quick
// selection and sorting.
constexpr int kKindEdit = 1;
constexpr int kKindImage = 2;
constexpr int kKindText = 4;
constexpr int kKindFileName = 8;

// These numbers are both the ids of the menu items and the cases of onMenuCommand. A new item
// needs its case there, since an unknown id falls through to the default and does nothing.
enum GridCommand : int {
  CMD_COLUMN_ORDER = 10,
  CMD_SHOW_COLUMNS = 11,
  CMD_HIDE_COLUMNS = 12,
  CMD_SORT_UP = 13,
  CMD_SORT_DOWN = 14,
  CMD_SHUFFLE = 15,
  CMD_STORED_ORDER = 16,
  CMD_QUICK_SELECT = 17,
  CMD_UNSELECT = 18,
  CMD_PANEL = 19,
  CMD_PLAY = 20,
  CMD_OPEN = 21,
  CMD_PRINT = 22,
  CMD_FIND_NAME = 23,
  CMD_UNDO_RECORD = 24,
  CMD_UNDO = 25,
  CMD_COPY = 26,
  CMD_CUT = 27,
  CMD_PASTE = 28,
  CMD_DELETE = 29,
  CMD_SELECT_ALL = 30,
  CMD_DELETE_RECORD = 31,
  CMD_UNDELETE_RECORD = 32,
};

// An unavailable command stays in the menu, grayed, so the items keep their places; a grayed item
// cannot be chosen and sends no command.
void addItem(HMENU menu, int id, const char* text, bool available) {
  AppendMenuA(menu, MF_STRING | (available ? 0 : MF_GRAYED), static_cast<UINT_PTR>(id), text);
}

// Called before a group of items, so that a menu whose earlier groups were left out does not open
// with a line at its top.
void addSeparatorIfAny(HMENU menu) {
  if (GetMenuItemCount(menu) > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
}

// Lowers bytes below 0x80 and leaves the others as they are, so letters outside ASCII keep their
// case and multibyte characters are not broken. "ABC" becomes "abc".
std::string lowered(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The caller takes over the returned menu: it hangs it in a popup menu, and destroying that one
// destroys this one with it.
HMENU sortSubmenu(bool storedOrderAvailable) {
  HMENU sub = CreatePopupMenu();
  addItem(sub, CMD_SORT_UP, kMsgGridMenuSortUp, true);
  addItem(sub, CMD_SORT_DOWN, kMsgGridMenuSortDown, true);
  addItem(sub, CMD_SHUFFLE, kMsgGridMenuShuffle, true);
  addItem(sub, CMD_STORED_ORDER, kMsgGridMenuStoredOrder, storedOrderAvailable);
  return sub;
}

}  // namespace

// Delete and undelete of the marked rows, or of the current record: each
// offered when it would change something.
void cGridMenus::addRecordItems(HMENU menu) {
  addSeparatorIfAny(menu);
  // The argument is the one onMenuCommand later gives deleteRow, 1 to delete and 0 to undelete, so
  // the two must stay in step.
  addItem(menu, CMD_DELETE_RECORD, kMsgRecordMenuDelete, view_.rowChangeable(1));
  addItem(menu, CMD_UNDELETE_RECORD, kMsgRecordMenuUndelete, view_.rowChangeable(0));
}

// The point picks the menu in client coordinates: the selector strip on the left first, then the
// header, then the cells. The screen coordinates are kept beside it because TrackPopupMenu wants
// those. Over the selectors, the corner above the first row has no menu.
void cGridMenus::OnContextMenu(int screenX, int screenY) {
  POINT p{screenX, screenY};
  ScreenToClient(view_.hwnd, &p);
  if (p.x < view_.kSelectorCx) {
    // The record selectors: what can be done to whole records.
    if (p.y < view_.fid->headerCy) return;
    HMENU menu = CreatePopupMenu();
    addRecordItems(menu);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenX, screenY, 0, view_.hwnd, nullptr);
    DestroyMenu(menu);
    return;
  }
  if (p.y < view_.fid->headerCy) {
    // A negative column means that the point is beside the columns, where the header has no menu.
    int column = view_.painter.columnAt(p.x);
    if (column >= 0) popHeaderMenu(screenX, screenY, column);
    return;
  }
  // From here on the point no longer counts: the menu is built for the current column and the
  // current record.
  const cFld* field = view_.table->getFld(view_.fid->fldNo(view_.curFid));
  // Plain editing is the default, also for a missing field. Text and picture fields replace it; a
  // string field of format 1 adds the file-name bit to it.
  int kind = kKindEdit;
  if (field && field->type == TYPE_TEXT)
    kind = kKindText;
  else if (field && field->type == TYPE_IMAGE)
    kind = kKindImage;
  else if (field && field->type == TYPE_STR && field->format == 1)
    kind = kKindFileName | kKindEdit;
  pop_fldmenu(screenX, screenY, kind);
}

void cGridMenus::popHeaderMenu(int screenX, int screenY, int column) {
  // The clicked column need not be the current one. It is remembered here because the chosen
  // command reaches onMenuCommand with nothing but its id.
  menuFid = static_cast<int16_t>(column);
  HMENU menu = CreatePopupMenu();
  if (!(view_.flags & kMenuFixedColumns)) {
    addItem(menu, CMD_COLUMN_ORDER, kMsgGridMenuColumnOrder, true);
    addItem(menu, CMD_SHOW_COLUMNS, kMsgGridMenuShowColumns, true);
    addItem(menu, CMD_HIDE_COLUMNS, kMsgGridMenuHideColumns, true);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  }
  // The stored order can be asked for when the table's order reports nothing selected and the grid
  // has no parent form; otherwise the item is grayed.
  bool storedOrder = !view_.table->order().selected() && !view_.parentFormWnd;
  AppendMenuA(menu, MF_POPUP | MF_STRING, static_cast<UINT_PTR>(static_cast<uint32_t>(sortSubmenu(storedOrder))), kMsgTaskSort);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenX, screenY, 0, view_.hwnd, nullptr);
  // This frees the sort submenu too. The choice travels as a command message to the grid's window
  // and does not need the menu any more.
  DestroyMenu(menu);
}

void cGridMenus::pop_fldmenu(int screenX, int screenY, int kind) {
  menuFid = static_cast<int16_t>(view_.curFid);
  // A picture or text cell with nothing in it has no menu.
  if ((kind & (kKindImage | kKindText)) && view_.cellEdit.cellValue(view_.record, view_.curFid).empty()) return;
  HMENU menu = CreatePopupMenu();
  // Cut, paste and delete depend on this; copy does not, so text can still be copied from a locked
  // cell.
  bool editable = view_.canEdit() && !view_.cellEdit.fieldLocked(view_.curFid);
  if (kind & kKindFileName) {
    std::string value = view_.cellEdit.cellValue(view_.record, view_.curFid);
    // The flags say which of play, open and print the shell can do with this value. Finding a name
    // is offered whatever they say, so an empty cell can be filled that way.
    int verbs = qoShellGetFlag(value.c_str());
    if (verbs & QO_SHELL_PLAY) addItem(menu, CMD_PLAY, kMsgGridMenuPlay, true);
    if (verbs & QO_SHELL_OPEN) addItem(menu, CMD_OPEN, kMsgItemMenuOpen, true);
    if (verbs & QO_SHELL_PRINT) addItem(menu, CMD_PRINT, kMsgToolPrint, true);
    addItem(menu, CMD_FIND_NAME, kMsgItemMenuFindName, true);
  }
  // Text and picture cells are left out here, just as SelectQuick turns those field types away.
  if (!(kind & (kKindImage | kKindText))) {
    addSeparatorIfAny(menu);
    addItem(menu, CMD_QUICK_SELECT, kMsgGridMenuQuickSelect, true);
    addItem(menu, CMD_UNSELECT, kMsgGridMenuUnselect, true);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    bool storedOrder = !view_.table->order().selected() && !view_.parentFormWnd;
    AppendMenuA(menu, MF_POPUP | MF_STRING, static_cast<UINT_PTR>(static_cast<uint32_t>(sortSubmenu(storedOrder))), kMsgTaskSort);
  }
  if ((kind & (kKindImage | kKindText)) && !(view_.flags & kMenuEmbedded)) {
    addSeparatorIfAny(menu);
    addItem(menu, CMD_PANEL, kMsgGridMenuPanel, true);
  }
  if (kind & kKindEdit) {
    addSeparatorIfAny(menu);
    // Without an editor the range stays empty, and copy, cut and delete are grayed.
    EditRange range{0, 0};
    if (view_.cellEdit.editor) view_.cellEdit.editor->selectedRange(range);
    bool selected = range.start != range.end;
    // Undoing the record is offered while bit 0x20 is set in the first byte of the record buffer.
    addItem(menu, CMD_UNDO_RECORD, kMsgGridMenuUndoRecord, (static_cast<unsigned char>(view_.record[0]) & 0x20) != 0);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    bool canUndo = view_.cellEdit.editor && view_.cellEdit.editor->modified();
    addItem(menu, CMD_UNDO, kMsgItemMenuUndo, canUndo);
    addItem(menu, CMD_COPY, kMsgItemMenuCopy, selected);
    addItem(menu, CMD_CUT, kMsgItemMenuCut, selected && editable);
    addItem(menu, CMD_PASTE, kMsgItemMenuPaste, editable && IsClipboardFormatAvailable(CF_TEXT));
    addItem(menu, CMD_DELETE, kMsgItemMenuDelete, selected && editable);
    addItem(menu, CMD_SELECT_ALL, kMsgItemMenuSelectAll, view_.cellEdit.editor && view_.cellEdit.editor->length() > 0);
  }
  addRecordItems(menu);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenX, screenY, 0, view_.hwnd, nullptr);
  DestroyMenu(menu);
}

void cGridMenus::onMenuCommand(int id) {
  HWND edit = view_.cellEdit.editor ? view_.cellEdit.editor->wnd() : nullptr;
  switch (id) {
    case CMD_COLUMN_ORDER:
      view_.selection.freeSelections();
      // If the record cannot be saved the column order stays as it was, but the selections are
      // already gone.
      if (!view_.saveCurRec()) return;
      resetFidOrder(view_.fid);
      view_.painter.blockRecord = -1;
      InvalidateRect(view_.hwnd, nullptr, TRUE);
      view_.moves.refreshHScroll();
      view_.painter.move_block();
      return;
    case CMD_SHOW_COLUMNS: view_.selection.showColumns(); return;
    case CMD_HIDE_COLUMNS:
      // The message carries no column, so the clicked one is made the current column before it is
      // sent.
      view_.curFid = static_cast<uint16_t>(menuFid);
      SendMessageA(view_.hwnd, DOC_HIDECOLUMNS, 0, 0);
      return;
    case CMD_SORT_UP:
    case CMD_SORT_DOWN:
      // SortFld sorts by the current column, hence the clicked one becomes current first.
      view_.curFid = static_cast<uint16_t>(menuFid);
      SortFld(id == CMD_SORT_DOWN);
      return;
    // Posted rather than sent: the shuffle, like the release of the sort below, runs from the
    // message queue after this command has returned.
    case CMD_SHUFFLE: PostMessageA(view_.hwnd, DOC_SHUFFLE, 0, 0); return;
    case CMD_STORED_ORDER: PostMessageA(view_.hwnd, DOC_SORTRELEASE, 0, 0); return;
    case CMD_QUICK_SELECT: quickSelect(); return;
    case CMD_UNSELECT: view_.unselect(0); return;
    case CMD_PANEL: view_.cellEdit.showPanel(); return;
    case CMD_PLAY: execShell(QO_SHELL_PLAY, 1); return;
    case CMD_OPEN: execShell(QO_SHELL_OPEN, 1); return;
    case CMD_PRINT: execShell(QO_SHELL_PRINT, 1); return;
    case CMD_FIND_NAME: {
      char file[MAX_PATH] = {};
      // The order matters: a cancelled dialog ends here before the record is put into the writing
      // state, and the name is set only once the editor has been expanded.
      if (!DlgOpenFile(view_.hwnd, kMsgItemMenuFindNameTitle, file, sizeof file, nullptr, extAll(), 0) || !view_.setRecStatus(REC_WRITING) || !view_.cellEdit.editExpand()) return;
      view_.cellEdit.editSet(file, 1);
      return;
    }
    case CMD_UNDO_RECORD: view_.onDocUndoRecord(); return;
    case CMD_UNDO:
      if (view_.cellEdit.editor) view_.cellEdit.editor->undo();
      return;
    case CMD_COPY:
      if (view_.cellEdit.editor) view_.cellEdit.editor->copyToClipboard();
      return;
    case CMD_CUT:
      if (view_.cellEdit.editor && view_.cellEdit.editExpand()) view_.cellEdit.editor->cutToClipboard();
      return;
    case CMD_PASTE:
      // The record must accept the writing state before the editor is expanded and the text goes
      // in; a refusal leaves the cell alone.
      if (view_.cellEdit.editor && view_.setRecStatus(REC_WRITING) && view_.cellEdit.editExpand()) view_.cellEdit.editor->pasteFromClipboard();
      return;
    case CMD_DELETE:
      if (view_.cellEdit.editor && view_.cellEdit.editExpand()) view_.cellEdit.editor->clear();
      return;
    case CMD_SELECT_ALL:
      if (edit) view_.cellEdit.editor->selectAll();
      return;
    case CMD_DELETE_RECORD:
    case CMD_UNDELETE_RECORD: view_.deleteRow(id == CMD_DELETE_RECORD ? 1 : 0); return;
    default: return;
  }
}

// Selects by the marked part of the editor's text if there is one, otherwise by the whole value of
// the current cell; the two cases pass a different mode to recSelectQuick.
void cGridMenus::quickSelect() {
  if (!view_.saveCurRec()) return;
  int field = view_.fid->fldNo(view_.curFid);
  std::string text;
  int mode = 12;
  EditRange range{0, 0};
  // An editor that reports ready() is not asked for its range, so the range stays 0 to 0 and the
  // whole cell value is used.
  if (view_.cellEdit.editor && !view_.cellEdit.editor->ready()) view_.cellEdit.editor->selectedRange(range);
  if (range.start != range.end) {
    cString shown = view_.cellEdit.editor->text();
    std::string whole = shown.length() > 0 ? static_cast<const char*>(shown) : "";
    // The end is exclusive: in "Hamburg" a range from 2 to 5 gives the three characters "mbu".
    text = whole.substr(static_cast<size_t>(range.start), static_cast<size_t>(range.end - range.start));
    mode = 0;
  } else {
    text = view_.cellEdit.cellValue(view_.record, view_.curFid);
  }
  if (!view_.table->selection().recSelectQuick(lowered(text).c_str(), field, mode)) {
    qoErrorShow(view_.hwnd);
    return;
  }
  // The grid is reset to the new set of records before others are told of the selection.
  view_.onDocReset(0, 0);
  view_.notify(NOTI_SELECTED, 0);
}

// The quick selection the quick-select dialog asks for: the records whose
// named field matches the text become a selection level.
void cGridMenus::SelectQuick(const cFindRequest* find) {
  if (!find || view_.isWorking() || !view_.saveCurRec()) return;
  int field = view_.table->fldNo(find->field.length() > 0 ? static_cast<const char*>(find->field) : "");
  // An unknown or invalid field, like the types refused below, ends the request without a message.
  if (field < 0 || !view_.table->fldIsValid(field)) return;
  uint16_t type = view_.table->fldType(field);
  if (type == TYPE_TEXT || type == TYPE_IMAGE || type == TYPE_OLE) return;
  std::string text = find->text.length() > 0 ? static_cast<const char*>(find->text) : "";
  // Flag 0x10 keeps the text as typed; without it the text is lowered, as quickSelect does in both
  // its cases. The same flags go on to recSelectQuick as its mode.
  if (!(find->flags & 0x10)) text = lowered(text);
  if (!view_.table->selection().recSelectQuick(text.c_str(), field, find->flags)) {
    qoErrorShow(view_.hwnd);
    return;
  }
  view_.onDocReset(0, 0);
  view_.notify(NOTI_SELECTED, 0);
}

int cGridMenus::execShell(uint16_t verb, int showError) {
  // What is still in the cell's editor is taken over first, because the value is read from the
  // record below.
  if (!view_.cellEdit.updateValue()) return 0;
  std::string value = view_.cellEdit.cellValue(view_.record, view_.curFid);
  std::string full = value;
  // A value with "://" or "@" in it is handed to the shell unchanged. Anything else is taken as a
  // file name and completed with the folder of the table.
  if (value.find("://") == std::string::npos && value.find('@') == std::string::npos) {
    std::string folder = view_.table->path();
    size_t slash = folder.find_last_of("\\/");
    // The slash is kept: "C:\data\list.tbl" has its last one at index 7, and the first 8
    // characters give "C:\data\". A path without a slash gives an empty folder.
    folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
    char out[MAX_PATH] = {};
    qoMakeFullName(out, value.c_str(), folder.c_str(), nullptr);
    full = out;
  }
  int done = qoShellExec(full.c_str(), nullptr, verb);
  if (!done && showError) qoErrorShow(view_.hwnd);
  return done;
}

// Sorts and shuffles: the same frame around the table's operation.
int cGridMenus::afterSort(int ok) {
  // A failed operation shows its error and leaves the grid without a reset; the callers return the
  // 0 as their own result.
  if (!ok) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  view_.onDocReset(0, 0);
  return 1;
}

int cGridMenus::SortFld(int descending) {
  // The current record is saved before the order changes, and a failure stops the sort while the
  // selections are still in place.
  if (view_.isWorking() || !view_.saveCurRec()) return 0;
  view_.selection.freeSelections();
  return afterSort(view_.table->selection().sortFld(view_.fid->fldNo(view_.curFid), descending));
}

// Sorts by the listed fields: the file itself (backed up first when the
// table asks for it) or the grid's order.
LRESULT cGridMenus::docSortFields(int physical, const void* list) {
  // The caller must pass a DOCSORTLIST, as the untyped pointer cannot be checked beyond null.
  const auto* sortList = static_cast<const DOCSORTLIST*>(list);
  if (!sortList || !view_.documents.commitsFirst()) return 0;
  // Both this check and the backup concern sorting the file itself; sorting the grid's order
  // passes them by, so it also works on a read-only table.
  if (physical && view_.table->isReadOnly()) {
    qoErrorSetMsg(kMsgTableReadOnly);
    qoErrorShow(view_.hwnd);
    return 0;
  }
  // The backup comes before the file is touched, and if it fails the file is not sorted.
  if (physical && !view_.table->backup(BACKUP_SORT, 1)) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  cSorti keys;
  // The orders are optional: without that array each field gets 1.
  for (int i = 0; i < sortList->count; ++i)
    keys.append(sortList->fields[i], sortList->orders ? sortList->orders[i] : 1);
  // The selections are dropped only here, so a sort refused above leaves them standing.
  view_.selection.freeSelections();
  return afterSort(physical ? view_.table->selection().sortFile(keys) : view_.table->selection().sort(keys));
}

LRESULT cGridMenus::docBackup() {
  // Unlike a physical sort, a backup of a read-only table is declined without a message.
  if (view_.table->isReadOnly()) return 0;
  if (view_.table->backup(1)) return 1;
  qoErrorShow(view_.hwnd);
  return 0;
}

// A method of the view, not of its menus, but it ends in the same afterSort and so reports errors
// and resets the grid as the sorts do.
int cTableView::shuffle() {
  if (isWorking() || !saveCurRec()) return 0;
  selection.freeSelections();
  return menus.afterSort(table->selection().shuffle());
}

int cGridMenus::sortRelease() {
  if (view_.isWorking() || !view_.saveCurRec()) return 0;
  view_.selection.freeSelections();
  return afterSort(dbSortRelease(view_.table));
}

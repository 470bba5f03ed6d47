// Editing a cell in place: one typed edit serves every cell. Parked on the
// current cell it is two pixels wide and only takes the keys (the grid
// draws the cell inverted); the first character typed opens it over the
// cell. Its text reaches the record buffer when the cursor leaves the cell
// and the record is written when the cursor leaves the record.
// Exercised by tests/tableview/grid_editing_test.cpp.
#include <cstring>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "core/shell_open.h"
#include "core/value_type.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "shell/text_draw.h"
#include "shell/window_placement.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_editor.h"
#include "tableview/table_view.h"

namespace {

// The editor has two states, told apart by its ready flag: show_edit parks it with the flag set,
// and editExpand opens it over the current cell and clears the flag. Typed characters arrive as
// EN_UPDATE in onCommand, which first has the record put into writing status and only then opens
// the editor. updateValue parses the text into the record buffer, but only when the modified mark
// is set, so a method that fills the editor decides through that mark whether its text will be
// stored.
constexpr uint16_t kEditorId = 1;
constexpr int kEmbeddedGrid = 0x4000;
constexpr int kPanelText = 7;
constexpr int kPanelImage = 8;

bool isNumericField(uint16_t type) {
  return type == TYPE_SHORT || type == TYPE_INT || type == TYPE_DOUBLE || type == TYPE_BIGINT;
}

// Fields of these types are not edited as text in the cell: editExpand drops what was typed,
// updateValue and ditto leave them alone, and clearCell empties them directly in the record.
bool isBlobField(uint16_t type) { return type == TYPE_TEXT || type == TYPE_IMAGE || type == TYPE_OLE; }

// The characters a number, date or time cell may start with.
bool firstCharFits(uint16_t type, char c) {
  bool digit = c >= '0' && c <= '9';
  switch (type) {
    case TYPE_INT:
    case TYPE_BIGINT: return digit || c == ',' || c == '-' || c == '?';
    case TYPE_DOUBLE: return digit || c == ',' || c == '-' || c == '.' || c == '?';
    case TYPE_DATE:
    case TYPE_TIME: return digit || c == ' ' || c == '.' || c == '/' || c == ':';
    // Other types take any first character here. Only the first one is tested, so "-x" passes for
    // an integer and is left to the parsing in updateValue.
    default: return true;
  }
}

int textLimitOf(const cFld* field) {
  switch (field->type) {
    case TYPE_INT: return 13;
    case TYPE_DOUBLE: return 30;
    case TYPE_DATE: return 10;
    case TYPE_TIME: return 8;
    case TYPE_BIGINT: return 20;
    case TYPE_STR: return field->width;
    // 0 means no limit of the grid's own: editSet then leaves its text uncut.
    default: return 0;
  }
}

}  // namespace

// Takes a grid column, not a field number. The pointer reaches into the local cString, so the
// characters are copied into the returned string before that goes; a null text becomes an empty
// one.
std::string cGridEditor::cellValue(const char* buffer, int column) const {
  cString text = view_.table->values().fldValueStrFormatted(buffer, view_.fid->fldNo(column), 0);
  const char* p = text;
  return p ? p : "";
}

bool cGridEditor::fieldLocked(int column) const {
  const cFld* field = view_.table->getFld(view_.fid->fldNo(column));
  return field && (field->flags & 1);
}

// Alignment is a creation style, so changing it means a new window, and text, focus and settings
// of the old one are lost. The multiline style is needed even for one line, because EM_SETRECT
// works only on multiline edits. If the window can't be made, editor is non-null without a window,
// which is why other methods test wnd() too.
void cGridEditor::makeEditor(bool rightAligned) {
  delete editor;
  editor = nullptr;
  uint32_t style = EDIT_MULTILINE | EDIT_AUTOVSCROLL | (rightAligned ? uint32_t(EDIT_RIGHT) : 0u);
  editor = new cEdit(view_.hwnd, kEditorId, 0, style);
  editorRight = rightAligned;
  if (!editor->wnd()) return;
  editor->setFont(view_.gridFont());
  editor->setReady(1);
  editor->setNotifyKey(VK_RETURN);
  editor->setNotifyKey(VK_TAB);
}

// The editor's text set by the grid, not by the user: no writing status.
void cGridEditor::setEditorText(const char* text) {
  // A counter rather than a flag, so that nested calls stay quiet until the outermost one is done.
  // onCommand ignores EN_UPDATE while it is above 0.
  ++editorQuiet;
  SetWindowTextA(editor->wnd(), text ? text : "");
  --editorQuiet;
}

// An editor already empty, with nothing to undo, is left as it is: setting
// its text would lay it out and paint it again for nothing.
void cGridEditor::emptyEditor() {
  if (editor->length() > 0 || SendMessageA(editor->wnd(), EM_CANUNDO, 0, 0)) setEditorText("");
}

// Uses the same test as emptyEditor: text the user deleted can still be undone, so zero length
// alone does not count as empty.
bool cGridEditor::restsEmpty() const {
  return editor && editor->wnd() && editor->ready() && editor->length() == 0 &&
         !SendMessageA(editor->wnd(), EM_CANUNDO, 0, 0);
}

void cGridEditor::show_edit(int offset, int k, const RECT& rect) {
  if (!editor) return;
  const cFld* field = view_.table->getFld(view_.fid->fldNo(k));
  if (!field) return;
  bool numeric = isNumericField(field->type);
  // Asked before makeEditor destroys the old window, since the focus goes with it and has to be
  // given to the new one.
  bool hadFocus = GetFocus() == editor->wnd();
  if (numeric != editorRight || !editor->wnd()) {
    makeEditor(numeric);
    if (hadFocus && editor->wnd()) SetFocus(editor->wnd());
  }
  if (!numeric) {
    uint16_t type = field->type == TYPE_TIMESTAMP ? uint16_t(TYPE_STR) : field->type;
    if (editor->dataType() != type) editor->setDataType(type);
    editor->setDataFormat(field->format);
  }
  // A font handed again makes the editor lay its text out anew.
  if (editor->font() != view_.gridFont()) editor->setFont(view_.gridFont());
  int width = rect.right - rect.left;
  int height = std::max(static_cast<int>(rect.bottom - rect.top), 16);
  HideCaret(editor->wnd());
  // The strip ends at offset within the cell: with rect.left 40 and offset 60 it covers x = 98 and
  // 99.
  qoMoveChildAway(editor->wnd(), rect.left + offset - 2, rect.top, 2, rect.bottom - rect.top);
  ShowCaret(editor->wnd());
  editor->setNotifyKey(0);
  editor->setNotifyKey(VK_RETURN);
  editor->setNotifyKey(VK_TAB);
  bool readOnly = !view_.canEdit() || (field->flags & 1);
  editor->setReadOnly(readOnly);
  editor->setReadOnlyEx(readOnly);
  // The text is laid out as wide as the cell although the window shows two pixels of it. For a
  // width of 60 a number gets -58 to 2, so its right edge meets the window's, and other text gets
  // 0 to 60. Below 8 the layout stays 8 wide: -6 to 2, or 0 to 8.
  RECT format = numeric ? RECT{width < 8 ? -6 : 2 - width, 0, 2, height} : RECT{0, 0, width < 8 ? 8 : width, height};
  SendMessageA(editor->wnd(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  editor->setTextLimit(textLimitOf(field));
  if (view_.canEdit()) {
    emptyEditor();
    editor->setModify(0);
  }
  editor->setReady(1);
  placePopupButton(k, rect);
}

void cGridEditor::hide_edit() {
  parkPopupButton();
  if (!editor || !editor->wnd()) return;
  HideCaret(editor->wnd());
  // Parked first, the editor empties out of sight; the cell it leaves is
  // painted with whatever else waits, once.
  qoMoveChildAway(editor->wnd(), -100, -100, 40, 40);
  emptyEditor();
  editor->setReadOnly(1);
  editor->setReadOnlyEx(1);
  editor->setReady(1);
  // Hiding the caret is cumulative, so each HideCaret needs its ShowCaret.
  ShowCaret(editor->wnd());
}

// Colours the parked strip to match the cell: white on black, or black on light grey when it can't
// be edited. Null means the control is another one or the editor is open, and nothing was set. The
// brushes are stock objects and must not be deleted.
HBRUSH cGridEditor::collapsedEditorColours(HDC dc, HWND control) {
  if (!editor || control != editor->wnd() || !editor->ready()) return nullptr;
  const cFld* field = view_.table->getFld(view_.fid->fldNo(view_.curFid));
  bool readOnly = !view_.canEdit() || (field && (field->flags & 1));
  SetTextColor(dc, readOnly ? RGB(0, 0, 0) : RGB(255, 255, 255));
  SetBkColor(dc, readOnly ? RGB(192, 192, 192) : RGB(0, 0, 0));
  return HBRUSH(GetStockObject(readOnly ? LTGRAY_BRUSH : BLACK_BRUSH));
}

// Returns 1 when the editor is open, also if it was open already, and 0 when it stays parked. The
// typed character is already in the editor by now, so refusing it means wiping it: an "a" in a
// date cell is removed and the cell stays closed.
int cGridEditor::editExpand() {
  if (!editor || !editor->wnd() || !view_.canEdit()) return 0;
  if (!editor->ready()) return 1;
  const cFld* field = view_.table->getFld(view_.fid->fldNo(view_.curFid));
  if (!field) return 0;
  cString shown = editor->text();
  std::string typed = shown.length() > 0 ? static_cast<const char*>(shown) : "";
  if (isBlobField(field->type)) {
    setEditorText("");
    editor->setModify(0);
    return 0;
  }
  if (!typed.empty() && !firstCharFits(field->type, typed[0])) {
    setEditorText("");
    editor->setModify(0);
    return 0;
  }
  if (field->type == TYPE_BOOL) {
    // The typed character gives way to the value in the record, "*" for a nonzero byte. The
    // cleared mark keeps updateValue from storing it.
    setEditorText(view_.record[field->offset] ? "*" : "");
    editor->setModify(0);
  }
  if (editor->font() != view_.gridFont()) editor->setFont(view_.gridFont());
  // Cleared before the move, so that painting the enlarged window no longer gets the collapsed
  // colours.
  editor->setReady(0);
  RECT rect{};
  view_.painter.editRect(&rect, view_.curFid, view_.table->curRno());
  HideCaret(editor->wnd());
  MoveWindow(editor->wnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  RECT format{0, 0, rect.right - rect.left, std::max(static_cast<int>(rect.bottom - rect.top), 16)};
  SendMessageA(editor->wnd(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  ShowCaret(editor->wnd());
  return 1;
}

void cGridEditor::editCur(int caretToEnd) {
  if (!editor) return;
  setEditorText(cellValue(view_.record, view_.curFid).c_str());
  editor->setModify(0);
  if (caretToEnd) editor->setPos(editor->length());
}

void cGridEditor::editSet(const char* text, int modified) {
  if (!editor || !view_.canEdit()) return;
  std::string value = text ? text : "";
  int limit = editor->textLimit();
  if (limit > 0 && static_cast<int>(value.size()) > limit) value.resize(static_cast<size_t>(limit));
  setEditorText(value.c_str());
  editor->setModify(modified);
}

// Returns 0 only when the text could not be stored, after showing the error. The modified mark
// then stays set, so the next call tries again; having nothing to store counts as success.
int cGridEditor::updateValue() {
  if (!editor || !editor->modified() || !view_.canEdit()) return 1;
  int field = view_.fid->fldNo(view_.curFid);
  const cFld* fld = view_.table->getFld(field);
  if (!fld || isBlobField(fld->type)) return 1;
  int wholeRecord = 0;
  cString shown = editor->text();
  std::string text = shown.length() > 0 ? static_cast<const char*>(shown) : "";
  if (!dbSetFldValueFromStr(view_.table, text.c_str(), view_.table->curRno(), view_.record, field, &wholeRecord)) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  editor->setModify(0);
  view_.notify(NOTI_FLDCHANGED, field);
  // Storing one field can touch others in the record; then the whole row is repainted instead of
  // the one cell.
  if (wholeRecord) {
    view_.painter.invalidateCurrentRow();
  } else {
    RECT cell{};
    view_.painter.cellRect(&cell, view_.curFid, view_.table->curRno());
    InvalidateRect(view_.hwnd, &cell, TRUE);
  }
  return 1;
}

void cGridEditor::start_edit(WPARAM keys, int x, int y, int right) {
  if (!view_.canEdit() || !editor) return;
  RECT rect{};
  view_.painter.editRect(&rect, view_.curFid, view_.table->curRno());
  POINT p{x, y};
  if (!PtInRect(&rect, p) || !editExpand()) return;
  // The text must be in place before the click is replayed below, as the edit finds the caret
  // position from it.
  editCur(0);
  ClientToScreen(view_.hwnd, &p);
  ScreenToClient(editor->wnd(), &p);
  LPARAM at = MAKELPARAM(p.x, p.y);
  if (right) {
    // A left click first puts the caret under the pointer, then the right button goes down there.
    SendMessageA(editor->wnd(), WM_LBUTTONDOWN, 0, at);
    SendMessageA(editor->wnd(), WM_LBUTTONUP, 0, at);
    SendMessageA(editor->wnd(), WM_RBUTTONDOWN, keys, at);
  } else {
    SendMessageA(editor->wnd(), WM_LBUTTONDOWN, keys, at);
    SendMessageA(editor->wnd(), WM_LBUTTONUP, keys, at);
  }
}

// Delete on a cell: blobs and yes/no values are emptied in the record,
// other values get an empty editor text to be parsed like typed text.
void cGridEditor::clearCell() {
  view_.moves.goto_Cursor();
  if (!view_.canEdit() || fieldLocked(view_.curFid) || !view_.setRecStatus(REC_WRITING)) return;
  int field = view_.fid->fldNo(view_.curFid);
  const cFld* fld = view_.table->getFld(field);
  if (!fld) return;
  if (fld->type == TYPE_BOOL || isBlobField(fld->type)) {
    if (!dbEmptyFldValue(view_.table, view_.record, field)) {
      qoErrorShow(view_.hwnd);
      return;
    }
    view_.notify(NOTI_FLDCHANGED, field);
    view_.painter.invalidateCurrentRow();
    return;
  }
  if (!editExpand()) return;
  // Marked as modified, or updateValue would pass over the empty text and the old value would
  // stay.
  editSet("", 1);
}

// Repeats the value of the record above: in record 5 it reads record 4. Record numbers start at 0,
// so the first has nothing to repeat. The neighbour is read into scratch, leaving the current
// record's buffer alone, and its text goes in marked as modified, to be parsed like typing.
void cGridEditor::ditto() {
  long current = view_.table->curRno();
  int field = view_.fid->fldNo(view_.curFid);
  const cFld* fld = view_.table->getFld(field);
  if (current <= 0 || !fld || isBlobField(fld->type) || (fld->flags & 1)) return;
  view_.getRecord(current - 1, view_.scratch.data());
  std::string value = cellValue(view_.scratch.data(), view_.curFid);
  view_.moves.goto_Cursor();
  if (!view_.setRecStatus(REC_WRITING) || !editExpand()) return;
  editSet(value.c_str(), 1);
  editor->setPos(editor->length());
}

int cGridEditor::copyToClipboard() {
  std::string text = cellValue(view_.record, view_.curFid);
  if (text.empty()) return 0;
  // CF_TEXT needs movable global memory and the closing zero, hence the extra byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return 0;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(view_.hwnd)) {
    GlobalFree(block);
    return 0;
  }
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the block; it is freed here only on failure.
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
  return 1;
}

void cGridEditor::showPanel() {
  if (!updateValue()) return;
  const cFld* field = view_.table->getFld(view_.fid->fldNo(view_.curFid));
  if (!field) return;
  int panel = 0;
  if (field->type == TYPE_TEXT) {
    panel = kPanelText;
  } else if (field->type == TYPE_IMAGE) {
    panel = kPanelImage;
  } else if (field->type == TYPE_STR && field->format == 1) {
    // The second call is made only if the first returns 0. This path opens no panel and does not
    // save the record.
    if (!view_.menus.execShell(2, 0)) view_.menus.execShell(1, 1);
    return;
  } else {
    return;
  }
  // The record is saved before a panel is asked for, and a failed save stops here. An embedded
  // grid saves too, but shows no panel.
  if (!view_.saveCurRec() || (view_.flags & kEmbeddedGrid)) return;
  cNoti noti;
  noti.showPanel(view_.hwnd, panel, nullptr);
}

void cGridEditor::onCommand(int id, HWND, int code) {
  if (id == kEditorId) {
    switch (code) {
      case EN_SETFOCUS: qoNotifyActivated(view_.hwnd); return;
      case EN_KILLFOCUS: {
        RECT cell{};
        view_.painter.cellRect(&cell, view_.curFid, view_.table->curRno());
        InvalidateRect(view_.hwnd, &cell, FALSE);
        return;
      }
      case EN_UPDATE:
        // Text set by the grid itself must not put the record into writing status.
        if (editorQuiet || !editor) return;
        if (view_.setRecStatus(REC_WRITING)) {
          editExpand();
        } else if (view_.status == REC_IDLE) {
          // Another user holds the record: the message has been shown once;
          // what was typed goes and the record counts as occupied until the
          // cursor leaves it, so further keys are refused without a word.
          view_.status = REC_OCCUPIED;
          view_.painter.repaintRecordSelector(view_.table->curRno());
          view_.painter.move_block();
        }
        return;
      default: return;
    }
  }
  if (id == 2 && code == BN_CLICKED) {
    popSource();
    return;
  }
  // Cancelling is passed on as well, with false, so that the lookup ends either way.
  if (id == 3 && (code == CBN_SELENDOK || code == CBN_SELENDCANCEL)) {
    lookupEnded(code == CBN_SELENDOK);
    return;
  }
  if (id >= 10 && id <= 32) view_.menus.onMenuCommand(id);
}

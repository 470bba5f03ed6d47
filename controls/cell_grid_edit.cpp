// The grid's current cell: the mark and the editor placed on it, editing
// in place and committing to the owner, the moves of the keyboard and the
// mouse, the lists opened in cells, rows inserted, deleted and dittoed,
// the clipboard commands and the cell menu.
// Exercised by tests/controls/cell_grid_test.cpp.
#include <algorithm>
#include <string>

#include "controls/button.h"
#include "controls/cell_grid.h"
#include "controls/color_combo.h"
#include "controls/column_combo.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/ui/clipboard.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "shell/drawing.h"
#include "shell/library_objects.h"
#include "shell/window_placement.h"

namespace {

// Moves the current cell, edits it in place and hands the result to the owner. Keys and clicks
// lead to setCurCol and setCurRow2, which commit through CloseEdit before they move; gotoCursor or
// move_block must follow to scroll and to put the mark and editor on the new cell. An editor with
// ready 1 waits in navigation mode, and with ready 0 it is open over the cell. blockCol and
// blockRow remember where the mark was drawn, so it can be erased after curCol and curRow have
// changed. A non-zero quietEditor marks text set by the grid itself, which must not open the
// editor.
constexpr uint16_t kColorListId = 3;
constexpr uint16_t kDropListId = 4;

void setCellEditorText(cEdit* editor, const char* text) {
  SetWindowTextA(editor->wnd(), text ? text : "");
}

// The high bit means the key is down; the low bit is the toggle state and is masked out.
bool keyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

int cCell::isEditing() const { return curEdit && !curEdit->ready(); }

// The append row counts as reachable: 5 entries give 5 with it and 4 without. An empty grid
// without it gives -1, which callers must expect.
int cCell::lastReachableRow() const {
  int count = entries();
  return (styleBits & CELL_NOAPPEND) ? count - 1 : count;
}

// The text area of a cell. For a cell from 20 to 69 and rows of 16, it is 24 to 65, or 24 to 53 in
// an openable column, which leaves room for the button.
void cCell::editRect(RECT* out, int column, int row) const {
  get_cellrect(out, column, row);
  out->left += 4;
  const FLDATTR* attr = get_fldattr(column);
  if (attr && (attr->flags & FLDATTR_OPENABLE)) out->right -= rowCy;
  else out->right -= 4;
}

void cCell::move_block() {
  // While rows are selected the mark stays as it is, so code that ends a selection has to clear it
  // before calling this.
  if (!hwnd || isSelected()) return;
  hide_block();
  show_block();
}

// The editor leaves the cell: parked out of sight in navigation mode, it
// keeps the focus and hands Enter, Tab and Space to the grid.
void cCell::parkEditor() {
  if (!curEdit) return;
  RECT placed;
  GetWindowRect(curEdit->wnd(), &placed);
  qoMoveChildAway(curEdit->wnd(), -1000, -1000, placed.right - placed.left, placed.bottom - placed.top);
  curEdit->setReady(1);
  curEdit->setNotifyKey(0);
  curEdit->setNotifyKey(VK_RETURN);
  curEdit->setNotifyKey(VK_TAB);
  // Space is registered for the parked editor but not in show_block: on a cell that cannot be
  // typed in it opens the cell, elsewhere it is text.
  curEdit->setNotifyKey(VK_SPACE);
}

void cCell::hide_block() {
  parkEditor();
  int column = blockCol, row = blockRow;
  // The position is copied and reset before the repaint, so the grid holds no marked cell while
  // the old one is drawn.
  blockCol = blockRow = -1;
  if (row < 0 || column < 0 || column >= static_cast<int>(columns.size()) || !hwnd) return;
  // Rows wholly under the header or below the client area need no repaint.
  if (getY(row) + rowCy - 1 < headerCy || getY(row) >= clientHeight()) return;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, hfont);
  paintCell(dc, column, row);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

void cCell::show_block() {
  if (curRow < 0 || curCol < 0 || curCol >= static_cast<int>(columns.size()) || !curEdit) return;
  blockCol = curCol;
  blockRow = curRow;
  // Runs before the test for editing, since a cell that cannot be typed in may still open through
  // its button.
  move_button();
  RECT r;
  editRect(&r, curCol, curRow);
  if (r.bottom < headerCy || r.left < 0) return;
  bool visible = r.top < clientHeight();
  bool editable = canOpen(curCol, curRow) && canEdit(curCol, curRow);
  int offset = 0;
  if (visible) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, hfont);
    // paintCell answers the horizontal offset at which the editor is then placed.
    offset = paintCell(dc, curCol, curRow);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  if (!editable) {
    parkEditor();
    return;
  }
  const FLDATTR& attr = columns[curCol];
  cEdit* chosen = (attr.flags & FLDATTR_CENTER) ? centreEdit : (attr.flags & FLDATTR_RIGHT) ? rightEdit : leftEdit;
  // Read before the other editors are hidden, so that the focus can follow to the chosen one.
  bool hadFocus = GetFocus() == curEdit->wnd();
  for (cEdit* other : {leftEdit, rightEdit, centreEdit})
    if (other != chosen) {
      other->setReady(1);
      ShowWindow(other->wnd(), SW_HIDE);
    }
  curEdit = chosen;
  bool right = chosen == rightEdit;
  HideCaret(chosen->wnd());
  // The waiting editor is a strip 2 pixels wide, room for the caret, so the painted text stays
  // visible around it. edit_expand gives it full size once typing starts.
  qoMoveChildAway(chosen->wnd(), r.left + offset - (right ? 1 : 2), r.top + 1, 2, r.bottom - r.top - 2);
  ShowWindow(chosen->wnd(), SW_SHOW);
  if (hadFocus) SetFocus(chosen->wnd());
  int width = std::max(static_cast<int>(r.right - r.left), 8);
  int height = std::max(static_cast<int>(r.bottom - r.top), 16);
  // For right alignment the formatting area reaches out to the left, so that its right end falls
  // inside the strip: a width of 45 gives -43 to 2.
  RECT format = right ? RECT{2 - width, 0, 2, height} : RECT{0, 0, width, height};
  SendMessageA(chosen->wnd(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  ShowCaret(chosen->wnd());
  chosen->setReady(0);
  chosen->setNotifyKey(0);
  chosen->setNotifyKey(VK_RETURN);
  chosen->setNotifyKey(VK_TAB);
  chosen->setTextLimit(attr.textLimit);
  ++quietEditor;
  // The editor waits empty, so the first typed character starts a new value instead of adding to
  // the old one. Insert loads the old text through edit_cur.
  setCellEditorText(chosen, "");
  --quietEditor;
  // With the modified flag off, CloseEdit finds nothing to commit if the user just moves on.
  chosen->setModify(0);
  chosen->setReady(1);
}

// Colour and list cells get the down arrow. For other kinds the owner chooses: 1 the arrow, 2 the
// dots, anything else no button.
void cCell::move_button() {
  if (!button) return;
  bool shown = false;
  const FLDATTR* attr = get_fldattr(curCol);
  if (attr && (attr->flags & FLDATTR_OPENABLE) && curRow >= 0 && canOpen(curCol, curRow)) {
    const cLibraryObjects& objects = qolObjects();
    LRESULT type = notify(CELLN_CELLTYPE, curCol, curRow);
    HBITMAP picture = nullptr;
    if (type == CELLKIND_COLOR || type == CELLKIND_LIST) {
      picture = objects.bitmaps[int(LibraryBitmap::Down)];
    } else {
      LRESULT which = notify(CELLN_BUTTON, curCol, curRow);
      if (which == 1) picture = objects.bitmaps[int(LibraryBitmap::Down)];
      else if (which == 2) picture = objects.bitmaps[int(LibraryBitmap::DotDot)];
    }
    if (picture) {
      RECT cell;
      get_cellrect(&cell, curCol, curRow);
      button->setBitmap(picture, nullptr);
      // For a cell ending at 69 and rows of 16, the button covers 54 to 69, right beside the area
      // editRect leaves.
      MoveWindow(button->wnd(), cell.right + 1 - rowCy, cell.top, rowCy, rowCy - 1, TRUE);
      shown = cell.top >= headerCy && cell.top < clientHeight();
    }
  }
  ShowWindow(button->wnd(), shown ? SW_SHOW : SW_HIDE);
}

// Answers 1 when the editor is open, also if it was open before; 0 means the cell refuses editing.
// The text is left untouched, so callers load or clear it afterwards.
int cCell::edit_expand() {
  if (styleBits & CELL_READONLY) return 0;
  if (!canOpen(curCol, curRow) || !canEdit(curCol, curRow)) return 0;
  if (!curEdit->ready()) return 1;
  RECT r;
  editRect(&r, curCol, curRow);
  // Set before the window is moved and formatted, so an EN_UPDATE during these steps does not
  // enter here again.
  curEdit->setReady(0);
  bool right = curEdit == rightEdit;
  int width = r.right - r.left, height = r.bottom - r.top - 1;
  HideCaret(curEdit->wnd());
  MoveWindow(curEdit->wnd(), right ? r.left + 2 : r.left - 1, r.top + 1, width, height, TRUE);
  // An ordinary area from 0 replaces the shifted one show_block gave the right-aligned editor.
  RECT format{0, 0, std::max(width, 8), std::max(height, 16)};
  SendMessageA(curEdit->wnd(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  ShowCaret(curEdit->wnd());
  return 1;
}

// Loads the owner's text into the open editor. The append row has no content to ask for and starts
// empty; a cell of a kind other than text leaves the editor as it is.
void cCell::edit_cur() {
  ++quietEditor;
  if (curRow < entries()) {
    const cCellDispInfo& info = GetDispInfo(curCol, curRow);
    if (info.kind == CELLKIND_TEXT) {
      setCellEditorText(curEdit, info.text);
      // Loading is not a change: leaving without typing sends nothing to the owner.
      curEdit->setModify(0);
    }
  } else {
    setCellEditorText(curEdit, "");
  }
  --quietEditor;
}

void cCell::edit_new() {
  ++quietEditor;
  setCellEditorText(curEdit, "");
  --quietEditor;
  // Marked as modified although empty, so leaving the cell commits an empty text; this is how
  // Delete clears a cell.
  curEdit->setModify(1);
}

// Answers 1 when the cell may be left: nothing was changed, the cell takes no edits, or the owner
// accepted. 0 means the owner refused the value, and callers then stay where they are.
int cCell::CloseEdit() {
  if (!curEdit) return 1;
  bool editing = !curEdit->ready();
  if (!curEdit->modified()) {
    if (editing) move_block();
    return 1;
  }
  // Cleared before the owner is told, so a CloseEdit reached again during the notification does
  // not commit twice.
  curEdit->setModify(0);
  if (!canOpen(curCol, curRow) || !canEdit(curCol, curRow)) return 1;
  // Copied out before move_block, which empties the editor. Trailing spaces are cut: "ab  "
  // becomes "ab", and a text of spaces becomes empty.
  cString typed = curEdit->text();
  std::string text = typed.length() > 0 ? static_cast<const char*>(typed) : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (editing) move_block();
  int before = entries();
  CELLVALUE value{curCol, curRow, CELLKIND_TEXT, text.c_str(), 0};
  LRESULT accepted = notify(CELLN_CHANGED, curCol, curRow, &value);
  if (accepted) {
    // Typing in the append row can add a row, say 5 entries becoming 6; then the rows below and
    // the scroll bar change too, not just this row.
    if (entries() != before) {
      if (isSelected()) selClear();
      repaintDown(curRow);
      show_vscroll();
    } else {
      RepaintRow(curRow);
    }
  }
  return accepted ? 1 : 0;
}

// Moves the row without scrolling or drawing; the caller follows with gotoCursor or move_block. A
// non-zero answer to CELLN_ROWCHANGING vetoes the move before anything is committed.
int cCell::setCurRow2(int row) {
  if (row == curRow) return 1;
  if (notify(CELLN_ROWCHANGING, curCol, curRow)) return 0;
  if (!CloseEdit()) return 0;
  // Checked after the commit, because the commit may add a row. With 5 entries and the cursor on
  // append row 5, row 6 is reachable once the typed value has made a sixth entry.
  if (row < 0 || row > lastReachableRow()) return 0;
  curRow = row;
  notify(CELLN_ROWCHANGED, curCol, curRow);
  return 1;
}

// A refused commit keeps the column, as it keeps the row.
int cCell::setCurCol(int column) {
  // The column is not checked here; callers pass one inside the grid and move the mark afterwards.
  if (!CloseEdit()) return 0;
  curCol = column;
  return 1;
}

int cCell::SetCurRow(int row) {
  int done = setCurRow2(row);
  // Runs after a refusal as well, so the current cell is brought into view and marked again.
  gotoCursor();
  return done;
}

void cCell::moveLeft() {
  for (int k = curCol - 1; k >= 0; --k)
    if (canOpen(k, curRow)) {
      setCurCol(k);
      return;
    }
  // At the left end it wraps to the last openable column of the row above; on row 0 it stops.
  // canOpen is asked about the new row, since curRow has changed by then.
  if (curRow == 0 || !setCurRow2(curRow - 1)) return;
  int n = static_cast<int>(columns.size());
  int column = n - 1;
  for (int k = n - 1; k >= 0; --k)
    if (canOpen(k, curRow)) {
      column = k;
      break;
    }
  // With no openable column the last one is taken, and 0 when there are no columns at all.
  setCurCol(std::max(column, 0));
}

void cCell::moveRight() {
  int n = static_cast<int>(columns.size());
  for (int k = curCol + 1; k < n; ++k)
    if (canOpen(k, curRow)) {
      setCurCol(k);
      return;
    }
  if (!setCurRow2(curRow + 1)) {
    // The commit may have been refused, or there is no row below: the
    // value typed stays offered where it is.
    return;
  }
  int column = 0;
  for (int k = 0; k < n; ++k)
    if (canOpen(k, curRow)) {
      column = k;
      break;
    }
  setCurCol(column);
}

void cCell::moveEnd() {
  for (int k = static_cast<int>(columns.size()) - 1; k >= 0; --k)
    if (canOpen(k, curRow)) {
      setCurCol(k);
      return;
    }
}

void cCell::moveRows(int delta) {
  // The upper bound is raised to 0 for an empty grid, whose last reachable row may be -1; clamp
  // needs its bounds in order. From row 3, a move of -10 ends at 0.
  int target = std::clamp(curRow + delta, 0, std::max(lastReachableRow(), 0));
  setCurRow2(target);
}

// Rows moved by a page key. A space of 100 with rows of 16 holds 6 and a remainder, which gives 5;
// exactly 96 gives 6. At least 1, so the keys work in a tiny window.
int cCell::pageRows() const {
  int space = clientHeight() - headerCy;
  int rows = space / rowCy;
  if (space % rowCy) --rows;
  return std::max(rows, 1);
}

// Raises newTop until the current row fits whole. With a height of 100, a header of 18 and rows of
// 16, five rows fit, so row 7 seen from top 0 needs top 3. The search stops at the row itself, so
// it ends even when the window is lower than one row.
void cCell::gotoCursor() {
  if (!hwnd) return;
  int newTop = top;
  if (curRow < newTop) newTop = curRow;
  int bottom = clientHeight();
  while (newTop < curRow && (curRow - newTop) * rowCy + headerCy + rowCy - 1 > bottom) ++newTop;
  if (newTop != top) {
    // The mark is erased while top is still the old one, as its position is computed from top.
    hide_block();
    setTopRow(newTop);
  }
  move_block();
}

void cCell::OpenSelect() {
  if (styleBits & CELL_READONLY) return;
  const FLDATTR* attr = get_fldattr(curCol);
  if (!attr || !(attr->flags & FLDATTR_OPENABLE) || !canOpen(curCol, curRow)) return;
  // A pending edit is committed first; if the owner refuses it, the cell does not open.
  if (!CloseEdit()) return;
  LRESULT type = notify(CELLN_CELLTYPE, curCol, curRow);
  RECT cell;
  get_cellrect(&cell, curCol, curRow);
  HCURSOR arrow = qolObjects().cursors[int(LibraryCursor::Arrow)];
  if (type == CELLKIND_COLOR) {
    // Created on first use and kept for later cells; the destructor deletes it.
    if (!colors) {
      colors = new cColorCombo(hwnd, kColorListId);
      colors->setItemHeight(0, rowCy - 6);
    }
    const cCellDispInfo& info = GetDispInfo(curCol, curRow);
    colors->setCurSel(info.colour);
    // The height of a combo box includes its dropped list, hence 200 for a cell one row high.
    MoveWindow(colors->wnd(), cell.left, cell.top, cell.right - cell.left + 1, 200, TRUE);
    ShowWindow(colors->wnd(), SW_SHOW);
    colors->showDropDown();
    SetFocus(colors->wnd());
    SetCursor(arrow);
  } else if (type == CELLKIND_LIST) {
    if (!dropDown) {
      dropDown = new cCombo(hwnd, kDropListId, kComboSingleColumn);
      dropDown->setFont(hfont);
      dropDown->setItemHeight(0, rowCy - 6);
    }
    // The owner gets the list object itself at each opening, so the entries can suit the cell.
    notify(CELLN_FILLCOMBO, curCol, curRow, dropDown);
    MoveWindow(dropDown->wnd(), cell.left, cell.top, cell.right - cell.left + 1, 200, TRUE);
    ShowWindow(dropDown->wnd(), SW_SHOW);
    dropDown->showDropDown();
    SetFocus(dropDown->wnd());
    SetCursor(arrow);
  } else {
    // For other kinds the owner opens something of its own and gets the cell's rectangle converted
    // to screen coordinates to place it by.
    cNoti noti;
    noti.hwndFrom = hwnd;
    noti.col = noti.x = curCol;
    noti.row = noti.y = curRow;
    RECT screen{cell.left, cell.top, cell.right, cell.bottom};
    CliRectToScrRect(hwnd, &screen);
    noti.rect = screen;
    noti.send(hwnd, CELLN_OPENCELL);
  }
}

// A list opened in a cell ended: the focus comes back to the editor and a
// confirmed choice goes to the owner.
void cCell::listChosen(int id, int code) {
  bool confirmed = code == CBN_SELENDOK;
  HWND list = id == kColorListId ? colors->wnd() : dropDown->wnd();
  ShowWindow(list, SW_HIDE);
  SetFocus(curEdit->wnd());
  if (!confirmed) return;
  int before = entries();
  LRESULT accepted = 0;
  if (id == kColorListId) {
    if (colors->curSel() < 0) return;
    CELLVALUE value{curCol, curRow, CELLKIND_COLOR, nullptr, colors->color()};
    accepted = notify(CELLN_CHANGED, curCol, curRow, &value);
  } else {
    int chosen = dropDown->curSel();
    if (chosen < 0) return;
    // Held in a local, because the record points into it while the owner reads it.
    cString text = dropDown->textOf(chosen);
    CELLVALUE value{curCol, curRow, CELLKIND_LIST, text.length() > 0 ? static_cast<const char*>(text) : "", 0};
    accepted = notify(CELLN_CHANGED, curCol, curRow, &value);
  }
  if (!accepted) return;
  if (entries() != before) {
    repaintDown(curRow);
    show_vscroll();
  } else {
    RepaintRow(curRow);
  }
  // The accepted value may change which button or editor the cell needs, so both are placed anew.
  move_block();
}

void cCell::onCommand(int id, int code) {
  if (id == 1) {
    switch (code) {
      case EN_UPDATE:
        // Typing opens the editor: the first character raises EN_UPDATE while it waits in
        // navigation mode. Text set by the grid is kept out by quietEditor, and an open editor by
        // ready.
        if (!quietEditor && curEdit && curEdit->ready()) edit_expand();
        return;
      case EN_SETFOCUS:
        qoNotifyActivated(hwnd);
        if (!isSelected() && blockRow >= 0) RepaintCell(blockCol, blockRow);
        return;
      case EN_KILLFOCUS:
        if (!isSelected() && blockRow >= 0) RepaintCell(blockCol, blockRow);
        return;
      default: return;
    }
  }
  if (id == 2 && code == BN_CLICKED) {
    // The click may have taken the focus to the button; it goes back to the editor before the cell
    // opens.
    SetFocus(curEdit->wnd());
    OpenSelect();
    return;
  }
  if ((id == kColorListId && colors) || (id == kDropListId && dropDown)) {
    if (code == CBN_SELENDOK || code == CBN_SELENDCANCEL) listChosen(id, code);
    return;
  }
  if (id >= CELLCMD_INSERTROW) menuCommand(id);
}

void cCell::insertRow() {
  if (styleBits & CELL_NOINSERT) return;
  if (isSelected()) selClear();
  // A pending edit is committed first, so it goes to the row it was typed in before the insertion
  // shifts rows.
  CloseEdit();
  show_vscroll();
  move_block();
  if (notify(CELLN_INSERTROW, curCol, curRow)) {
    repaintDown(curRow);
    EntryChanged();
    move_block();
  }
}

void cCell::deleteRow(int) {
  if (styleBits & CELL_NODELETE) return;
  int first = curRow, last = curRow;
  if (isSelected()) {
    first = std::min(selAnchor, selEnd);
    last = std::max(selAnchor, selEnd);
    invertRow(first, last);
    // Cleared before gotoCursor, since move_block does nothing while a selection exists.
    selAnchor = selEnd = -1;
  }
  // The append row cannot be deleted. With 5 entries, a selection of 3 to 5 shrinks to 3 to 4, and
  // the append row alone leaves an empty range, which ends here.
  last = std::min(last, entries() - 1);
  first = std::max(first, 0);
  if (last < first) {
    move_block();
    return;
  }
  // The last row goes in the high 16 bits and the first in the low 16: rows 3 to 4 give
  // 0x00040003.
  int32_t span = static_cast<int32_t>((static_cast<uint32_t>(last) << 16) | (static_cast<uint32_t>(first) & 0xFFFF));
  if (notify(CELLN_DELETEROWS, curCol, curRow, nullptr, span)) {
    // Set directly instead of through setCurRow2, as the row that would be asked about and
    // committed has been deleted.
    curRow = first;
    repaintDown(first);
  }
  // If what is left fits with a row to spare, the view returns to the top: 4 rows shown, rows of
  // 16 and a header of 18 need 98, which fits in 100.
  if ((rowsShown() + 1) * rowCy + headerCy <= clientHeight() && top != 0) setTopRow(0);
  show_vscroll();
  gotoCursor();
}

// The owner does the copying and answers non-zero when it did. The new content is then opened for
// editing with the caret at its end, or just repainted where editing is refused.
void cCell::ditto() {
  if (styleBits & CELL_READONLY) return;
  if (!notify(CELLN_DITTO, curCol, curRow)) return;
  if (edit_expand()) {
    edit_cur();
    curEdit->setPos(curEdit->length());
  } else {
    RepaintCell(curCol, curRow);
  }
}

void cCell::onKeyDown(int key) {
  // With rows selected, Delete removes them; another key ends the selection and then acts as
  // usual.
  if (isSelected()) {
    if (key == VK_DELETE) {
      deleteRow(0);
      return;
    }
    selClear();
  }
  if (keyHeld(VK_CONTROL)) {
    switch (key) {
      case VK_HOME: setCurRow2(0); break;
      // Goes to the last real entry, not to the append row: 5 entries give row 4.
      case VK_END: setCurRow2(std::max(entries() - 1, 0)); break;
      case VK_INSERT: SendMessageA(hwnd, DOC_INSERTROW, 0, 0); break;
      case VK_DELETE: deleteRow(0); break;
      default: break;
    }
    gotoCursor();
    return;
  }
  switch (key) {
    case VK_DOWN:
      if (keyHeld(VK_MENU)) {
        OpenSelect();
        return;
      }
      moveRows(1);
      break;
    case VK_UP: moveRows(-1); break;
    case VK_PRIOR: moveRows(-pageRows()); break;
    case VK_NEXT: moveRows(pageRows()); break;
    case VK_HOME: setCurCol(0); break;
    case VK_END: moveEnd(); break;
    case VK_LEFT: moveLeft(); break;
    case VK_TAB:
      if (keyHeld(VK_SHIFT)) moveLeft();
      else moveRight();
      break;
    case VK_RIGHT:
    case VK_RETURN: moveRight(); break;
    case VK_SPACE: OpenSelect(); return;
    case VK_INSERT:
      // Brings the cell into view and puts the editor on it before it is opened. Insert then edits
      // the present text, while Delete starts from an empty one.
      gotoCursor();
      if (edit_expand()) edit_cur();
      return;
    case VK_DELETE:
      gotoCursor();
      if (edit_expand()) edit_new();
      return;
    case VK_ESCAPE:
      // Dropping the modified flag discards what was typed; gotoCursor then sets the editor back
      // to navigation mode.
      curEdit->setModify(0);
      gotoCursor();
      return;
    case VK_F5: ditto(); return;
    case VK_F7: deleteRow(0); return;
    default: return;
  }
  gotoCursor();
}

LRESULT cCell::editCommand(UINT message) {
  if (message == WM_CLEAR && isSelected()) {
    deleteRow(0);
    return 1;
  }
  // From navigation mode the whole cell text is loaded and selected, so Copy takes all of it and
  // Paste replaces it. 0 means the cell cannot be edited.
  if (curEdit->ready()) {
    if (!edit_expand()) return 0;
    edit_cur();
    curEdit->selectAll();
  }
  switch (message) {
    case WM_CUT: curEdit->cutToClipboard(); break;
    case WM_COPY: curEdit->copyToClipboard(); break;
    case WM_PASTE: curEdit->pasteFromClipboard(); break;
    case WM_CLEAR: curEdit->clear(); break;
    case WM_UNDO: curEdit->undo(); break;
    default: break;
  }
  return 1;
}

void cCell::jump(int x, int y, bool left) {
  // With top 5, a header of 18 and rows of 16, y 50 is row 7. A y inside the header counts as the
  // top row.
  int row = top + (y < headerCy ? 0 : (y - headerCy) / rowCy);
  if (row > lastReachableRow()) return;
  int column = -1;
  for (int k = 0; k < static_cast<int>(columns.size()); ++k)
    if (x >= colX[k] && x < colX[k + 1]) {
      column = k;
      break;
    }
  // A point in the marker column or right of the last column belongs to no cell.
  if (column < 0) return;
  HWND focus = GetFocus();
  bool hadFocus = focus == hwnd || (curEdit && focus == curEdit->wnd());
  // A click on a cell that takes no typing opens it, provided it was current and the grid had the
  // focus; otherwise the click just selects it.
  if (left && column == curCol && row == curRow && !canEdit(column, row) && hadFocus) {
    OpenSelect();
    return;
  }
  if (column != curCol || row != curRow) {
    if (column != curCol) setCurCol(column);
    if (row != curRow && !setCurRow2(row)) {
      move_block();
      return;
    }
    move_block();
  }
  if (!left) return;
  RECT r;
  editRect(&r, curCol, curRow);
  POINT p{x, y};
  if (!PtInRect(&r, p) || !edit_expand()) return;
  edit_cur();
  // The click is replayed in the editor's own coordinates, so the caret lands under the mouse. The
  // button-up follows at once to end the selection that the button-down starts.
  ClientToScreen(hwnd, &p);
  ScreenToClient(curEdit->wnd(), &p);
  LPARAM at = MAKELPARAM(p.x, p.y);
  SendMessageA(curEdit->wnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(curEdit->wnd(), WM_LBUTTONUP, 0, at);
}

// The cell menu's own items; answers how many it added.
int cCell::cellMenuItems(HMENU menu) {
  int added = 0;
  bool appendRow = curRow >= entries();
  // The append row has no entry behind it, so inserting and deleting are greyed there.
  UINT rowState = appendRow ? MF_GRAYED : 0;
  if (!(styleBits & CELL_NOINSERT)) AppendMenuA(menu, MF_STRING | rowState, CELLCMD_INSERTROW, kMsgCellInsertRow), ++added;
  if (!(styleBits & CELL_NODELETE)) AppendMenuA(menu, MF_STRING | rowState, CELLCMD_DELETEROWS, kMsgCellDeleteRow), ++added;
  if (!canOpen(curCol, curRow) || !canEdit(curCol, curRow)) return added;
  if (GetMenuItemCount(menu) > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  UINT paste = IsClipboardFormatAvailable(CF_TEXT) ? 0 : MF_GRAYED;
  // In navigation mode the items act on the whole cell and are greyed when it is empty; in an open
  // editor they depend on its selection and undo state. Separators are not counted.
  if (curEdit->ready()) {
    const cCellDispInfo& info = GetDispInfo(curCol, curRow);
    if (info.kind != CELLKIND_TEXT) return added;
    UINT empty = info.text.length() == 0 ? MF_GRAYED : 0;
    AppendMenuA(menu, MF_STRING | empty, CELLCMD_COPY, kMsgItemMenuCopy);
    AppendMenuA(menu, MF_STRING | empty, CELLCMD_CUT, kMsgItemMenuCut);
    AppendMenuA(menu, MF_STRING | paste, CELLCMD_PASTE, kMsgItemMenuPaste);
    AppendMenuA(menu, MF_STRING | empty, CELLCMD_CLEAR, kMsgItemMenuDelete);
    return added + 4;
  }
  UINT undo = SendMessageA(curEdit->wnd(), EM_CANUNDO, 0, 0) ? 0 : MF_GRAYED;
  UINT noSelection = curEdit->isSelected() ? 0 : MF_GRAYED;
  AppendMenuA(menu, MF_STRING | undo, CELLCMD_UNDO, kMsgItemMenuUndo);
  AppendMenuA(menu, MF_STRING | noSelection, CELLCMD_COPY, kMsgItemMenuCopy);
  AppendMenuA(menu, MF_STRING | noSelection, CELLCMD_CUT, kMsgItemMenuCut);
  AppendMenuA(menu, MF_STRING | paste, CELLCMD_PASTE, kMsgItemMenuPaste);
  AppendMenuA(menu, MF_STRING | noSelection, CELLCMD_CLEAR, kMsgItemMenuDelete);
  AppendMenuA(menu, MF_STRING | (curEdit->length() == 0 ? MF_GRAYED : 0), CELLCMD_SELECTALL, kMsgItemMenuSelectAll);
  return added + 6;
}

void cCell::cellMenu(POINT screen) {
  HMENU menu = CreatePopupMenu();
  // The owner adds its own items first, and a positive answer asks for a separator after them.
  LRESULT owned = notify(CELLN_POPUPMENU, curCol, curRow, nullptr, static_cast<int32_t>(LRESULT(menu)));
  if (owned > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  cellMenuItems(menu);
  if (GetMenuItemCount(menu) > 0) {
    // TPM_RETURNCMD gives the chosen id as the result instead of posting WM_COMMAND; 0 means the
    // menu was dismissed.
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, hwnd, nullptr));
    if (chosen) menuCommand(static_cast<int>(chosen));
  }
  DestroyMenu(menu);
}

void cCell::menuCommand(int id) {
  switch (id) {
    case CELLCMD_INSERTROW: insertRow(); return;
    case CELLCMD_DELETEROWS: deleteRow(0); return;
    case CELLCMD_UNDO: editCommand(WM_UNDO); return;
    case CELLCMD_COPY: editCommand(WM_COPY); return;
    case CELLCMD_CUT: editCommand(WM_CUT); return;
    case CELLCMD_PASTE: editCommand(WM_PASTE); return;
    case CELLCMD_CLEAR:
      if (isSelected()) deleteRow(0);
      else editCommand(WM_CLEAR);
      return;
    case CELLCMD_SELECTALL: curEdit->selectAll(); return;
    default:
      // Ids of 100 and above are the owner's own items and go back to it in the value field; 98
      // and 99 are ignored.
      if (id >= CELLCMD_OWNER) notify(CELLN_MENUCOMMAND, curCol, curRow, nullptr, id);
      return;
  }
}

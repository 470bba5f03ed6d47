// The grid's life, its columns and its talk with the owner: creation with
// its header, editors and button, the column records, the row count and
// cell contents asked of the owner, and the window procedure.
#include "controls/cell_grid.h"

#include <algorithm>

#include "controls/button.h"
#include "controls/color_combo.h"
#include "controls/column_combo.h"
#include "controls/owner_draw.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/header.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"

namespace {

// Builds the grid's window with its header, three editors and button, keeps the column geometry,
// and routes messages to the rest of the class. WM_CREATE stores the object in window slot 0 and
// runs create; later messages go from windowProc through handle to the methods that do the work.
// Row count and cell contents are asked of the owner through notify when needed, so an answer may
// differ from one call to the next. Painting and hit positions rest on colX, top, rowCy and
// headerCy, so SetFldAttr recomputes the column edges before it resets the view.
constexpr char kCellClass[] = "qoOBJTABLE";
constexpr uint16_t kCellEditorId = 1;
constexpr uint16_t kCellButtonId = 2;

// The editors share one control id, so onCommand treats their notifications alike. Ready 1 is
// navigation mode: the editor may sit on a cell but holds no open edit.
cEdit* makeCellEditor(HWND parent, uint32_t flags, HFONT font, bool refuseIme) {
  auto* editor = new cEdit(parent, kCellEditorId, 0, flags);
  editor->setFont(font);
  editor->setReady(1);
  if (refuseIme) editor->setIme(0);
  return editor;
}

}  // namespace

// Marks the window as the owner: WM_DESTROY then deletes this object, and the destructor leaves
// the window alone.
cCell::cCell() { windowOwnsObject = 1; }

void useCellGridClass() { qolSetClassProc(kCellClass, cCell::windowProc); }

// The class procedure is set before CreateWindowExA because WM_CREATE arrives inside that call;
// `this` travels as the create parameter and comes back in windowProc.
cCell::cCell(HWND parent, uint16_t id, uint32_t style) {
  ctrlId = id;
  useCellGridClass();
  DWORD exStyle = (style & CELL_NOEDGE) ? 0 : WS_EX_CLIENTEDGE;
  // The low 16 bits of the window style carry the CELL_ bits, and create reads them back with the
  // same mask. CELL_NOHEADER with CELL_NOMARKER, for instance, travels as 0x00C0.
  DWORD windowStyle = (style & 0xFFFF) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL;
  CreateWindowExA(exStyle, kCellClass, "", windowStyle, 0, 0, 0, 0, parent, HMENU(static_cast<uintptr_t>(id)),
                  qolObjects().instance, this);
}

cCell::~cCell() {
  if (trackDc) ReleaseDC(hwnd, trackDc);
  if (header && IsWindow(header)) DestroyWindow(header);
  delete leftEdit;
  delete rightEdit;
  delete centreEdit;
  deleteButton(button);
  delete colors;
  delete dropDown;
  // The slot is cleared before DestroyWindow, so the WM_DESTROY it causes finds no object and
  // cannot come back into one that is half torn down.
  if (!windowOwnsObject && hwnd && IsWindow(hwnd)) {
    SetWindowLongPtrA(hwnd, 0, 0);
    DestroyWindow(hwnd);
  }
  // Freed after the header, which draws with it, is gone. The plain font belongs to the library
  // objects and is not deleted here.
  if (boldFont) DeleteObject(boldFont);
}

cCell* newCell() { return new cCell(); }
cCell* newCell(HWND parent, uint16_t id, uint32_t style) { return new cCell(parent, id, style); }
void deleteCell(cCell* cell) { delete cell; }

// The class name is checked before slot 0 is read, since in a window of another class that slot
// would not hold a cCell. A grid whose slot is already cleared also gives null.
cCell* cellOf(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string_view(name) != kCellClass) return nullptr;
  return reinterpret_cast<cCell*>(GetWindowLongPtrA(window, 0));
}

// The order matters: the font gives rowCy, setStyle derives headerCy from rowCy, and the header is
// created at that height. A text height of 13 gives rows of 16 and a header of 18.
void cCell::create(HWND window) {
  hwnd = window;
  if (!ctrlId) ctrlId = static_cast<uint16_t>(GetDlgCtrlID(window));
  styleBits = static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE)) & 0xFFFF;
  const cLibraryObjects& objects = qolObjects();
  cBitmap check(objects.bitmaps[int(LibraryBitmap::Check)]);
  checkCx = check.cx();
  checkCy = check.cy();
  hfont = objects.fontQOL;
  LOGFONTA face{};
  GetObjectA(hfont, sizeof face, &face);
  face.lfWeight = 700;
  boldFont = CreateFontIndirectA(&face);
  rowCy = qoGetTextCy(hfont) + 3;
  setStyle(styleBits);
  header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | HDS_BUTTONS | HDS_HORZ |
                                                  ((styleBits & CELL_NOHEADER) ? 0 : WS_VISIBLE),
                           0, 0, 1000, headerCy, hwnd, nullptr, objects.instance, nullptr);
  SendMessageA(header, WM_SETFONT, WPARAM(boldFont), 0);
  bool refuseIme = (styleBits & CELL_NOIME) != 0;
  leftEdit = makeCellEditor(hwnd, EDIT_MULTILINE | EDIT_AUTOHSCROLL, hfont, refuseIme);
  centreEdit = makeCellEditor(hwnd, EDIT_MULTILINE | EDIT_AUTOHSCROLL, hfont, refuseIme);
  rightEdit = makeCellEditor(hwnd, EDIT_MULTILINE | EDIT_AUTOHSCROLL | EDIT_RIGHT, hfont, refuseIme);
  // From here curEdit points to one of the three editors; show_block switches it to suit the
  // column's alignment.
  curEdit = leftEdit;
  curEdit->setNotifyKey(VK_RETURN);
  curEdit->setNotifyKey(VK_TAB);
  button = newButton(hwnd, kCellButtonId, 1, 0);
  button->setBitmap(objects.bitmaps[int(LibraryBitmap::Down)], nullptr);
  top = curRow = curCol = 0;
  blockRow = blockCol = 0;
  // -1 means no selection; isSelected needs both ends at 0 or above.
  selAnchor = selEnd = -1;
  ShowScrollBar(hwnd, SB_VERT, FALSE);
}

// Recomputes the two sizes and nothing else. When the marker bit changes later, SetFldAttr must
// run again to rebuild the header items and colX.
void cCell::setStyle(uint32_t style) {
  styleBits = style;
  headerCy = (styleBits & CELL_NOHEADER) ? 0 : rowCy + 2;
  markerCx = (styleBits & CELL_NOMARKER) ? 0 : 20;
}

void cCell::SetFldAttr(int count, const FLDATTR* attrs) {
  // colX has one slot more than the column limit, because n columns have n + 1 edges.
  count = std::clamp(count, 0, kCellMaxColumns);
  while (SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) > 0) SendMessageA(header, HDM_DELETEITEM, 0, 0);
  int item = 0;
  // With a marker column, header item 0 is the marker and column k is item k + 1; without it, the
  // item and column numbers agree.
  if (!(styleBits & CELL_NOMARKER)) {
    HDITEMA marker{};
    marker.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    marker.cxy = markerCx;
    marker.pszText = const_cast<char*>("");
    marker.fmt = HDF_STRING | HDF_LEFT;
    SendMessageA(header, HDM_INSERTITEMA, WPARAM(item++), reinterpret_cast<LPARAM>(&marker));
  }
  columns.assign(attrs, attrs + count);
  for (const FLDATTR& column : columns) {
    HDITEMA entry{};
    entry.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    entry.cxy = column.width;
    entry.pszText = const_cast<char*>(column.title ? column.title : "");
    // Centre wins when both flags are set, the same precedence show_block uses to pick the editor.
    entry.fmt = HDF_STRING | ((column.flags & FLDATTR_CENTER) ? HDF_CENTER
                              : (column.flags & FLDATTR_RIGHT) ? HDF_RIGHT
                                                               : HDF_LEFT);
    SendMessageA(header, HDM_INSERTITEMA, WPARAM(item++), reinterpret_cast<LPARAM>(&entry));
  }
  // The edges must be known first: onDocReset places the mark and the editor by them.
  calc_xfld();
  onDocReset();
}

// Running sum of the widths. A marker of 20 and columns of 50 and 80 give 20, 70, 150; the last
// value is the right edge of the last column.
void cCell::calc_xfld() {
  colX[0] = markerCx;
  for (size_t k = 0; k < columns.size(); ++k) colX[k + 1] = colX[k] + columns[k].width;
}

// An index equal to the column count is valid and gives the right edge, which get_cellrect relies
// on. Anything beyond either end is clamped.
int cCell::get_fldX(int column) const {
  return colX[std::clamp(column, 0, static_cast<int>(columns.size()))];
}

// Null outside the columns. The pointer goes stale at the next SetFldAttr, which refills the
// vector.
const FLDATTR* cCell::get_fldattr(int column) const {
  if (column < 0 || column >= static_cast<int>(columns.size())) return nullptr;
  return &columns[column];
}

// With top 5, rows of 16 and a header of 18, row 7 starts at 50. Row 4 gives 2, above the first
// visible row, so callers compare the result with headerCy and clientHeight.
int cCell::getY(int row) const { return (row - top) * rowCy + headerCy; }

// Right and bottom are the last pixels inside the cell: edges 20 and 70 give 20 to 69.
void cCell::get_cellrect(RECT* out, int column, int row) const {
  out->left = get_fldX(column);
  out->right = get_fldX(column + 1) - 1;
  out->top = getY(row);
  out->bottom = out->top + rowCy - 1;
}

// Returns the owner's answer. The record lives on the stack, so it is valid for the duration of
// the call.
LRESULT cCell::notify(WORD code, int column, int row, void* data, int32_t value) const {
  cNoti noti;
  noti.hwndFrom = hwnd;
  noti.col = noti.x = column;
  noti.row = noti.y = row;
  noti.data = data;
  noti.value = value;
  return noti.send(hwnd, code);
}

int cCell::entries() const { return static_cast<int>(notify(CELLN_ROWCOUNT, 0, 0)); }

int cCell::rowsShown() const { return entries() + ((styleBits & CELL_NOAPPEND) ? 0 : 1); }

// The answer is a reference to the one shared record, and the next query overwrites it; copy what
// must outlast that.
const cCellDispInfo& cCell::GetDispInfo(int column, int row) {
  disp.column = column;
  disp.row = row;
  disp.text = "";
  disp.kind = CELLKIND_TEXT;
  disp.bold = 0;
  notify(CELLN_GETDISPINFO, column, row, &disp);
  return disp;
}

int cCell::canOpen(int column, int row) const { return notify(CELLN_CANOPEN, column, row) != 0; }

// A read-only grid answers 0 without asking the owner.
int cCell::canEdit(int column, int row) const {
  return !(styleBits & CELL_READONLY) && notify(CELLN_CANEDIT, column, row) != 0;
}

// Without a selection the range is the current row. The selection may run upwards: anchor 7 and
// end 4 give first 4, last 7 and a count of 4. Either pointer may be null.
int cCell::GetRange(int* first, int* last) const {
  int a = curRow, b = curRow;
  if (isSelected()) {
    a = std::min(selAnchor, selEnd);
    b = std::max(selAnchor, selEnd);
  }
  if (first) *first = a;
  if (last) *last = b;
  return b - a + 1;
}

// To be called after the number of rows changed. Rows above the current one are not repainted.
void cCell::EntryChanged() {
  if (isSelected()) selClear();
  repaintDown(curRow);
  show_vscroll();
}

void cCell::onDocReset() {
  top = curRow = curCol = 0;
  blockRow = blockCol = 0;
  selAnchor = selEnd = -1;
  show_vscroll();
  curCol = 0;
  // Starts on the first column that opens in row 0; if none does, column 0 stays current.
  for (int k = 0; k < static_cast<int>(columns.size()); ++k)
    if (canOpen(k, 0)) {
      curCol = k;
      break;
    }
  move_block();
  // InvalidateRect with a null window would repaint every window on the screen, hence the test.
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void cCell::RepaintCell(int column, int row) {
  RECT r;
  get_cellrect(&r, column, row);
  // InvalidateRect leaves out the right and bottom edges, so the inclusive cell rectangle grows by
  // one or its last pixels would stay stale.
  r.right += 1;
  r.bottom += 1;
  InvalidateRect(hwnd, &r, FALSE);
}

void cCell::RepaintRow(int row) {
  RECT client;
  GetClientRect(hwnd, &client);
  RECT r{0, getY(row), client.right, getY(row) + rowCy};
  InvalidateRect(hwnd, &r, FALSE);
}

void cCell::RepaintCol(int column) {
  RECT client;
  GetClientRect(hwnd, &client);
  RECT r{get_fldX(column), headerCy, get_fldX(column + 1), client.bottom};
  InvalidateRect(hwnd, &r, FALSE);
}

void cCell::repaintFromCol(int column) {
  RECT client;
  GetClientRect(hwnd, &client);
  RECT r{get_fldX(column), headerCy, client.right, client.bottom};
  InvalidateRect(hwnd, &r, FALSE);
}

void cCell::repaintDown(int row) {
  RECT client;
  GetClientRect(hwnd, &client);
  // A row scrolled above the view has a y below headerCy, so the area is held to start under the
  // header.
  RECT r{0, std::max(headerCy, getY(row)), client.right, client.bottom};
  InvalidateRect(hwnd, &r, FALSE);
}

int cCell::clientHeight() const {
  RECT client;
  GetClientRect(hwnd, &client);
  return client.bottom;
}

void cCell::setFocus() {
  // The keyboard focus lives in the current editor, not in the grid's window; the editor's
  // EN_SETFOCUS then reports the activation.
  if (curEdit && curEdit->wnd()) SetFocus(curEdit->wnd());
  else qoNotifyActivated(hwnd);
}

// Notifications from the grid's children: the font query, the editor's
// keys; every other code goes on to the owner.
LRESULT cCell::onNotify(WORD code, void* record) {
  auto* noti = static_cast<cNoti*>(record);
  switch (code) {
    case NOTI_QUERYFONT: return LRESULT(hfont);
    case NOTI_KEYDOWN:
      // Open lists are closed before the key is handled, as the key may move the current cell away
      // from under them.
      if (colors && IsWindowVisible(colors->wnd())) colors->hideDropDown();
      if (dropDown && dropDown->isDropped()) dropDown->hideDropDown();
      if (noti) onKeyDown(noti->key);
      return 0;
    case NOTI_KEYUP: return 0;
    default: return passNotiToParent(hwnd, code, noti);
  }
}

LRESULT CALLBACK cCell::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* object = static_cast<cCell*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (!object) object = new cCell();
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
    object->create(window);
    return 0;
  }
  auto* object = reinterpret_cast<cCell*>(GetWindowLongPtrA(window, 0));
  // Messages sent before WM_CREATE, such as WM_NCCREATE, and those after WM_DESTROY find an empty
  // slot and get default handling.
  if (!object) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_DESTROY) {
    SetWindowLongPtrA(window, 0, 0);
    // Clearing hwnd first keeps the destructor from destroying the window again. An object that is
    // not window-owned survives with a null hwnd until its holder deletes it.
    if (object->windowOwnsObject) {
      object->hwnd = nullptr;
      delete object;
    } else {
      object->hwnd = nullptr;
    }
    return 0;
  }
  return object->handle(message, wParam, lParam);
}

LRESULT cCell::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(this);
    case DOC_NOTIFY: return onNotify(static_cast<WORD>(wParam), reinterpret_cast<void*>(lParam));
    case DOC_RESET: onDocReset(); return 0;
    case DOC_QUERYCLOSE: return CloseEdit();
    case DOC_QUERYAVAIL: return (wParam == 14 && !(styleBits & CELL_NOINSERT)) ? 1 : 0;
    case DOC_INSERTROW: insertRow(); return 0;
    case DOC_DROPQUERY: return dropQuery(static_cast<int>(wParam));
    case DOC_DROP: drop(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam)); return 0;
    // Keeps a dialog from taking Tab, Enter and the arrows, which move the current cell here.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_ERASEBKGND: return 1;
    case WM_IME_SETCONTEXT:
    case WM_IME_STARTCOMPOSITION: return 0;
    case WM_LBUTTONDBLCLK: {
      cNoti noti;
      noti.doubleClick(hwnd, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: return editCommand(message);
    case WM_KEYDOWN: onKeyDown(static_cast<int>(wParam)); return 0;
    // Alt+Down arrives as a system key and opens the cell's list. Other system keys go on to the
    // default procedure, so Alt+F4 and the like keep working.
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN) {
        onKeyDown(static_cast<int>(wParam));
        return 0;
      }
      break;
    case WM_KEYUP: return 0;
    case WM_SETFOCUS: setFocus(); return 0;
    case WM_LBUTTONDOWN: onLeftDown(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))); return 0;
    // The coordinates are signed: 0xFFFF means -1, which occurs when the mouse is captured and
    // leaves the window to the left or above.
    case WM_MOUSEMOVE: onMouseMove(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))); return 0;
    case WM_LBUTTONUP: onLeftUp(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))); return 0;
    case WM_RBUTTONDOWN: onRightDown(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))); return 0;
    case WM_CONTEXTMENU: onContextMenu(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))); return 0;
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_LBUTTONDOWN && curEdit && GetFocus() != curEdit->wnd()) SetFocus(curEdit->wnd());
      return 0;
    case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_NOTIFY: return onHeaderNotify(reinterpret_cast<const void*>(lParam));
    case WM_VSCROLL: onVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))); return 0;
    case WM_MOUSEWHEEL: onWheel(static_cast<int16_t>(HIWORD(wParam))); return 0;
    case WM_SIZE: onSize(); return 0;
    case WM_PAINT: onPaint(); return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // For owner-draw messages wParam is the control id, and 3 is the colour list; other
      // controls' items are forwarded.
      if (colors && wParam == 3) {
        if (message == WM_MEASUREITEM) return colors->measureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return colors->drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      }
      if (forwardOwnerDraw(hwnd, message, wParam, lParam)) return 1;
      return 0;
    default: break;
  }
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

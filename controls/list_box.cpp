// cListbox: construction, the item operations and the owner drawing.
#include "controls/list_box.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/controls/listbox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/text_draw.h"

namespace {

constexpr char kListClass[] = "qoCLISTBOXCLASS";
// What of an item's text is drawn.
constexpr size_t kListItemBytes = 999;

DWORD listStyleOf(int flags, int borderStyle) {
  // With LBS_HASSTRINGS the system keeps the texts although the items are owner drawn, which the
  // find, select and text calls rely on.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  // Extended selection wins when both flags are given; ticks() decides the same way, so such a
  // list shows no ticks.
  if (flags & kListExtendedSelection) style |= LBS_EXTENDEDSEL;
  else if (flags & kListMultipleSelection) style |= LBS_MULTIPLESEL;
  if (flags & kListSorted) style |= LBS_SORT;
  if (borderStyle == 1) style |= WS_BORDER;
  return style;
}

DWORD listExtendedStyleOf(int borderStyle) {
  return borderStyle == 2 || borderStyle == 3 || borderStyle == 5 ? WS_EX_CLIENTEDGE : 0;
}

std::string listItemText(HWND window, int index) { return columnItemText(window, index, LB_GETTEXTLEN, LB_GETTEXT); }

}  // namespace

// The object pointer lies right after the extra bytes of the system's list box class, so its own
// data is not overwritten.
int cListbox::objectWord() { return qolBaseClass(BaseClass::ListBox).windowExtra; }

// Checks the class name before reading the slot, as in another kind of window that offset would
// hold something else or nothing. Window class names ignore case, hence strcasecmp. The answer is
// also null before WM_CREATE and after WM_DESTROY.
cListbox* cListbox::of(HWND window) {
  if (!window) return nullptr;
  char name[32] = {};
  if (!GetClassNameA(window, name, sizeof name) || strcasecmp(name, kListClass) != 0) return nullptr;
  return reinterpret_cast<cListbox*>(GetWindowLongPtrA(window, objectWord()));
}

cListbox::cListbox(HWND parent, uint16_t id, int borderStyle, int flags)
    : lineHeight(qoGetTextCy(hfont)), columns((flags & kListSingleColumn) != 0), listFlags(flags) {
  ctrlId = id;
  border = borderStyle;
  qolSetClassProc(kListClass, &cListbox::windowProc);
  // The result is not needed: windowProc stores the handle in hwnd during WM_CREATE, from the
  // object passed as the last argument.
  CreateWindowExA(listExtendedStyleOf(borderStyle), kListClass, "", listStyleOf(flags, borderStyle), -100, -100, 90, 90,
                  parent, HMENU(static_cast<uint32_t>(id)), nullptr, this);
}

cListbox::~cListbox() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

LRESULT cListbox::toSystem(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcA(qolBaseClass(BaseClass::ListBox).proc, hwnd, message, wParam, lParam);
}

// The base class must take the font first, because the line height is measured from hfont. In a
// list with items of one fixed height, index 0 sets it for them all.
void cListbox::setFont(HFONT newFont) {
  cWnd::setFont(newFont);
  lineHeight = qoGetTextCy(hfont);
  if (hwnd) SendMessageA(hwnd, LB_SETITEMHEIGHT, 0, lineHeight);
}

int cListbox::count() const { return hwnd ? static_cast<int>(SendMessageA(hwnd, LB_GETCOUNT, 0, 0)) : 0; }

// Null is added as an empty text. In a sorted list the index answered is where the text was sorted
// in, not the end; failures come through as negative numbers.
int cListbox::add(const char* itemText) {
  if (!hwnd) return -1;
  return static_cast<int16_t>(SendMessageA(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemText ? itemText : "")));
}

// LB_INSERTSTRING does not sort, even in a sorted list; index -1 puts the text at the end.
int cListbox::insert(int index, const char* itemText) {
  if (!hwnd) return -1;
  return static_cast<int16_t>(
      SendMessageA(hwnd, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(itemText ? itemText : "")));
}

void cListbox::remove(int index) {
  if (hwnd) SendMessageA(hwnd, LB_DELETESTRING, WPARAM(index), 0);
}

void cListbox::removeAll() {
  if (hwnd) SendMessageA(hwnd, LB_RESETCONTENT, 0, 0);
}

void cListbox::setContents(const cArrayStr& texts) {
  if (!hwnd) return;
  // Redrawing is off during the refill, so the list is not painted for each item. Turning it on
  // again paints nothing by itself, hence the InvalidateRect.
  SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
  removeAll();
  for (int i = 0; i < texts.count(); ++i) add(texts[i]);
  SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
}

int cListbox::curIndex() const {
  if (!hwnd) return -1;
  LRESULT at = SendMessageA(hwnd, LB_GETCURSEL, 0, 0);
  return at < 0 ? -1 : static_cast<int>(at);
}

int cListbox::isSelected(int index) const {
  return hwnd && SendMessageA(hwnd, LB_GETSEL, WPARAM(index), 0) > 0 ? 1 : 0;
}

// LB_GETSELCOUNT fails in a single-selection list, and LB_GETCURSEL in a multiple one gives the
// item with the focus, selected or not; so each kind is asked in its own way.
int cListbox::selectedCount() const {
  if (!hwnd) return 0;
  if (!multi()) return curIndex() >= 0 ? 1 : 0;
  LRESULT n = SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0);
  return n < 0 ? 0 : static_cast<int>(n);
}

int cListbox::selectIndex(int index) {
  if (!hwnd) return -1;
  if (!multi()) {
    SendMessageA(hwnd, LB_SETCURSEL, WPARAM(index), 0);
    return index;
  }
  // To LB_SETSEL an index of -1 means every item, so negative numbers stop here. In a
  // single-selection list -1 is useful: LB_SETCURSEL then clears the selection.
  if (index < 0) return -1;
  SendMessageA(hwnd, LB_SETSEL, TRUE, LPARAM(index));
  return index;
}

void cListbox::deselect(int index) {
  if (!hwnd || index < 0) return;
  // A single-selection list drops its one selection, whichever index is given.
  if (multi()) SendMessageA(hwnd, LB_SETSEL, FALSE, LPARAM(index));
  else SendMessageA(hwnd, LB_SETCURSEL, WPARAM(-1), 0);
}

// Matches the beginning of an item, ignoring case. The search starts after the item `start` and
// wraps round, so -1 searches from the top.
int cListbox::select(int start, const char* itemText) {
  if (!hwnd) return -1;
  LRESULT at = SendMessageA(hwnd, LB_SELECTSTRING, WPARAM(start), reinterpret_cast<LPARAM>(itemText ? itemText : ""));
  return at < 0 ? -1 : static_cast<int>(at);
}

// With no match find gives -1, which clears the selection of a single-selection list and leaves a
// multiple one as it is.
int cListbox::selectExact(const char* itemText) { return selectIndex(find(itemText)); }

int cListbox::findFirst(int start, const char* itemText) const {
  if (!hwnd) return -1;
  LRESULT at = SendMessageA(hwnd, LB_FINDSTRING, WPARAM(start), reinterpret_cast<LPARAM>(itemText ? itemText : ""));
  return at < 0 ? -1 : static_cast<int>(at);
}

int cListbox::find(const char* itemText) const {
  if (!hwnd) return -1;
  LRESULT at = SendMessageA(hwnd, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(itemText ? itemText : ""));
  return at < 0 ? -1 : static_cast<int>(at);
}

int32_t cListbox::value(int index) const {
  if (!hwnd) return 0;
  LRESULT v = SendMessageA(hwnd, LB_GETITEMDATA, WPARAM(index), 0);
  // A missing item reads as 0, so 0 alone does not tell whether the item exists.
  return v == LB_ERR ? 0 : static_cast<int32_t>(v);
}

void cListbox::setValue(int index, int32_t itemValue) {
  if (hwnd) SendMessageA(hwnd, LB_SETITEMDATA, WPARAM(index), LPARAM(itemValue));
}

cString cListbox::text(int index) const {
  if (!hwnd || index < 0 || index >= count()) return cString();
  return cString(listItemText(hwnd, index).c_str());
}

void cListbox::setColumnWidth(int column, int width) {
  if (columns.setWidth(column, width) && hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void cListbox::align(int column, int alignment) {
  if (columns.setAlignment(column, alignment) && hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void cListbox::setItemHeight(int index, int height) {
  if (hwnd) SendMessageA(hwnd, LB_SETITEMHEIGHT, WPARAM(index), LPARAM(height));
}

int cListbox::measureItem(MEASUREITEMSTRUCT* measure) const {
  if (measure) measure->itemHeight = static_cast<UINT>(lineHeight);
  return 1;
}

int cListbox::drawItem(const DRAWITEMSTRUCT* draw) const {
  if (!draw) return 1;
  bool selected = (draw->itemState & ODS_SELECTED) != 0;
  // A selected item is shown in one of two ways: highlighted in ordinary lists, or with a tick and
  // no highlight where ticks() holds. The two message numbers tell the shared column code how to
  // fetch a list box's text.
  drawColumnRow(columns, *draw,
                {hfont, colorText, colorFill, selected && !ticks(), ticks(), selected && ticks(), kListItemBytes},
                LB_GETTEXTLEN, LB_GETTEXT);
  return 1;
}

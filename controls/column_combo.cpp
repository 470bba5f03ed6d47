// cCombo: construction, the list operations and the owner drawing.
#include "controls/column_combo.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/owner_draw.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/text_draw.h"

namespace {

// Wraps the system combo box in an object whose items are drawn as rows of columns. The list
// operations mostly send one CB_ message to hwnd, and without a window they do nothing or return a
// neutral value. drawItem passes the column set, font and colours to drawColumnRow. The field kept
// is the text isModified compares with: setText, selectText, selectTextExact and clearModify renew
// it, while select leaves it as it was.
constexpr char kComboClass[] = "qoCOMBOBOXCLASS";
// What of an item's text is drawn.
constexpr size_t kComboItemBytes = 215;

// CBS_HASSTRINGS makes the combo store the texts although it is owner-drawn; the searches and
// CB_GETLBTEXT depend on that. Flags 3, sorted and editable, give CBS_DROPDOWN with CBS_SORT.
DWORD comboStyleOf(int flags) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  style |= (flags & kComboEditable) ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
  if (flags & kComboSorted) style |= CBS_SORT;
  return style;
}

std::string itemTextAt(HWND window, int index) {
  return columnItemText(window, index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// The buffer has one byte more than the length for the terminator: a text of 5 gets 6 bytes and is
// cut back to 5. The count actually copied decides the final size.
std::string windowTextOf(HWND window) {
  int n = GetWindowTextLengthA(window);
  std::string out(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  n = GetWindowTextA(window, out.data(), n + 1);
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

}  // namespace

const char* columnComboClassName() { return kComboClass; }

int cCombo::objectWord() { return qolBaseClass(BaseClass::ComboBox).windowExtra; }

// The class name is checked before the window word is read, since in a window of another class
// that offset need not hold a cCombo. Class names ignore case, hence strcasecmp.
cCombo* cCombo::of(HWND window) {
  if (!window) return nullptr;
  char name[32] = {};
  if (!GetClassNameA(window, name, sizeof name) || strcasecmp(name, kComboClass) != 0) return nullptr;
  return reinterpret_cast<cCombo*>(GetWindowLongPtrA(window, objectWord()));
}

cCombo::cCombo(HWND parent, uint16_t id, int flags)
    : lineHeight(qoGetTextCy(hfont)), columns((flags & kComboSingleColumn) != 0), comboFlags(flags) {
  ctrlId = id;
  colorFill = GetSysColor(COLOR_WINDOW);
  colorText = GetSysColor(COLOR_WINDOWTEXT);
  // The procedure must be in place before creation. The result of CreateWindowExA is not used:
  // hwnd is set while the window is being created, from the object passed as the last argument.
  qolSetClassProc(kComboClass, &cCombo::windowProc);
  CreateWindowExA(0, kComboClass, "", comboStyleOf(flags), -100, -100, 90, 90, parent,
                  HMENU(static_cast<uint32_t>(id)), nullptr, this);
  if (!hwnd) return;
  if (flags & kComboEditable) subclassEdit();
  setFillColor(colorFill);
  setTextColor(colorText);
}

cCombo::~cCombo() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

// Calls the system procedure directly; SendMessageA would come back through the class's own
// windowProc.
LRESULT cCombo::toSystem(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcA(qolBaseClass(BaseClass::ComboBox).proc, hwnd, message, wParam, lParam);
}

// Without an edit child the text is that of the chosen item, and with nothing chosen textOf(-1)
// gives an empty string.
cString cCombo::text() const {
  if (!hwnd) return cString();
  if (edit) return cString(windowTextOf(hwnd).c_str());
  return textOf(curSel());
}

void cCombo::setText(const char* newText) {
  if (!hwnd) return;
  SetWindowTextA(hwnd, newText ? newText : "");
  // Read back instead of copied from newText, because a drop-down list may show something other
  // than the text it was given.
  kept = text();
}

void cCombo::setFont(HFONT newFont) {
  // The base call comes first so that hfont is already the new font when the line height is
  // measured.
  cWnd::setFont(newFont);
  lineHeight = qoGetTextCy(hfont);
  if (hwnd) SendMessageA(hwnd, CB_SETITEMHEIGHT, 0, lineHeight);
}

int cCombo::count() const { return hwnd ? static_cast<int>(SendMessageA(hwnd, CB_GETCOUNT, 0, 0)) : 0; }

int cCombo::curSel() const { return hwnd ? static_cast<int>(SendMessageA(hwnd, CB_GETCURSEL, 0, 0)) : -1; }

void cCombo::select(int index) {
  if (hwnd) SendMessageA(hwnd, CB_SETCURSEL, WPARAM(index), 0);
}

// The search begins after start, so -1 begins at the first item, and it wraps round at the end. A
// miss leaves the selection alone.
int cCombo::selectText(int start, const char* itemText) {
  if (!hwnd) return -1;
  int at = static_cast<int>(SendMessageA(hwnd, CB_SELECTSTRING, WPARAM(start), reinterpret_cast<LPARAM>(itemText)));
  kept = text();
  return at < 0 ? -1 : at;
}

// A miss passes -1 on to select, which clears the selection, and kept then follows the new state.
int cCombo::selectTextExact(int start, const char* itemText) {
  int at = find(start, itemText);
  select(at);
  kept = text();
  return at;
}

int cCombo::find(int start, const char* itemText) const {
  if (!hwnd) return -1;
  int at = static_cast<int>(SendMessageA(hwnd, CB_FINDSTRINGEXACT, WPARAM(start), reinterpret_cast<LPARAM>(itemText)));
  return at < 0 ? -1 : at;
}

int cCombo::findFirst(int start, const char* itemText) const {
  if (!hwnd) return -1;
  int at = static_cast<int>(SendMessageA(hwnd, CB_FINDSTRING, WPARAM(start), reinterpret_cast<LPARAM>(itemText)));
  return at < 0 ? -1 : at;
}

// The index is cut to 16 bits, so -1 is asked for as 65535. An error is answered with 0, which a
// caller can't tell from a stored 0.
int32_t cCombo::valueOf(int index) const {
  if (!hwnd) return 0;
  LRESULT v = SendMessageA(hwnd, CB_GETITEMDATA, WPARAM(static_cast<uint16_t>(index)), 0);
  return v == CB_ERR ? 0 : static_cast<int32_t>(v);
}

void cCombo::setValue(int index, int32_t value) {
  if (hwnd) SendMessageA(hwnd, CB_SETITEMDATA, WPARAM(index), LPARAM(value));
}

// In a sorted combo the result is the place the text was sorted into, not necessarily the end.
// CB_ERR and CB_ERRSPACE stay negative through the cast.
int cCombo::add(const char* itemText) {
  if (!hwnd) return -1;
  return static_cast<int16_t>(SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemText ? itemText : "")));
}

// CB_INSERTSTRING does not sort, even in a sorted combo, and index -1 appends.
int cCombo::insert(int index, const char* itemText) {
  if (!hwnd) return -1;
  return static_cast<int16_t>(
      SendMessageA(hwnd, CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(itemText ? itemText : "")));
}

void cCombo::remove(int index) {
  if (hwnd) SendMessageA(hwnd, CB_DELETESTRING, WPARAM(index), 0);
}

void cCombo::removeAll() {
  if (hwnd) SendMessageA(hwnd, CB_RESETCONTENT, 0, 0);
}

// The old items go first, along with their values. In a sorted combo an item's position may differ
// from its index in texts.
void cCombo::setContents(const cArrayStr& texts) {
  removeAll();
  for (int i = 0; i < texts.count(); ++i) add(texts[i]);
}

cString cCombo::textOf(int index) const {
  if (!hwnd || index < 0 || index >= count()) return cString();
  return cString(itemTextAt(hwnd, index).c_str());
}

// Null and empty count as equal here. The local string keeps the characters alive while they are
// compared.
int cCombo::isModified() const {
  cString shown = text();
  const char* now = shown;
  const char* before = kept;
  return strcmp(now ? now : "", before ? before : "") != 0;
}

void cCombo::clearModify() { kept = text(); }

void cCombo::showDropDown() {
  if (hwnd) SendMessageA(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
}

void cCombo::hideDropDown() {
  if (hwnd) SendMessageA(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
}

int cCombo::isDropped() const { return hwnd && SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// Repaints only when the column set reports true for the call; align works the same way.
void cCombo::setColumnWidth(int column, int pixels) {
  if (columns.setWidth(column, pixels) && hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void cCombo::align(int column, int alignment) {
  if (columns.setAlignment(column, alignment) && hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void cCombo::setItemHeight(int which, int height) {
  if (hwnd) SendMessageA(hwnd, CB_SETITEMHEIGHT, WPARAM(which), LPARAM(height));
}

void cCombo::setDroppedWidth(int pixels) {
  if (hwnd) SendMessageA(hwnd, CB_SETDROPPEDWIDTH, WPARAM(pixels), 0);
}

int cCombo::measureItem(MEASUREITEMSTRUCT* measure) const {
  if (measure) measure->itemHeight = static_cast<UINT>(lineHeight);
  return 1;
}

int cCombo::drawItem(const DRAWITEMSTRUCT* draw) const {
  if (!draw) return 1;
  // Selection or focus alone is enough to draw the row highlighted.
  bool lit = (draw->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
  // The two CB_ messages tell the shared row drawing how to fetch a combo item's text, of which at
  // most kComboItemBytes are drawn.
  drawColumnRow(columns, *draw, {hfont, colorText, colorFill, lit, false, false, kComboItemBytes}, CB_GETLBTEXTLEN,
                CB_GETLBTEXT);
  return 1;
}

// cEdit: construction, the operations its owners call, and its border.
#include "controls/typed_edit.h"

#include <strings.h>

#include "platform/controls/control_common.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"

namespace {

constexpr char kEditClass[] = "qoEDITCLASS";
constexpr int kDateTimeLimit = 100;
constexpr int kSingleLineLimit = 0x7FFFFFFE;

// Right alignment wins over centring, and a password box stays on one line even when
// EDIT_MULTILINE is set. EDIT_VCENTER and EDIT_READONLYEX get no window style; they stay in the
// object's styleFlags.
DWORD windowStyleOf(uint32_t flags, int borderKind) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  if (flags & EDIT_PASSWORD) style |= ES_PASSWORD;
  if (flags & EDIT_RIGHT)
    style |= ES_RIGHT;
  else if (flags & EDIT_CENTER)
    style |= ES_CENTER;
  if ((flags & EDIT_MULTILINE) && !(flags & EDIT_PASSWORD)) style |= ES_MULTILINE;
  if (flags & EDIT_VSCROLL) style |= WS_VSCROLL;
  if (flags & EDIT_HSCROLL) style |= WS_HSCROLL;
  if (flags & EDIT_AUTOVSCROLL) style |= ES_AUTOVSCROLL;
  if (flags & EDIT_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
  if (flags & EDIT_WANTRETURN) style |= ES_WANTRETURN;
  if (borderKind == 1) style |= WS_BORDER;
  return style;
}

DWORD extendedStyleOf(int borderKind) {
  return borderKind == 2 || borderKind == 3 || borderKind == 5 ? WS_EX_CLIENTEDGE : 0;
}

}  // namespace

int cEdit::objectWord() { return qolBaseClass(BaseClass::Edit).windowExtra; }

// The class is checked before the window word is read, since in a window of another class that
// word would not hold a cEdit. Case is ignored because window class names are not case-sensitive.
cEdit* editOf(HWND window) {
  if (!window) return nullptr;
  char name[32] = {};
  if (!GetClassNameA(window, name, sizeof name) || strcasecmp(name, kEditClass) != 0) return nullptr;
  return reinterpret_cast<cEdit*>(GetWindowLongPtrA(window, cEdit::objectWord()));
}

cEdit::cEdit(HWND parent, uint16_t id, int borderKind, uint32_t flags) : styleFlags(flags) {
  ctrlId = id;
  border = borderKind;
  qolSetClassProc(kEditClass, &cEdit::windowProc);
  // The returned handle is not used: hwnd has to be set while the call runs, from the object
  // passed as creation parameter, and the test below relies on that.
  CreateWindowExA(extendedStyleOf(borderKind), kEditClass, "", windowStyleOf(flags, borderKind), -100, -100, 90, 90,
                  parent, HMENU(static_cast<uint32_t>(id)), nullptr, this);
  if (!hwnd) return;
  limit = static_cast<int32_t>(SendMessageA(hwnd, EM_GETLIMITTEXT, 0, 0));
  // A reported limit of 0 is replaced by -1 for a multi-line box and by the large constant for a
  // single line.
  if (limit == 0) limit = (styleFlags & EDIT_MULTILINE) ? -1 : kSingleLineLimit;
}

cEdit::~cEdit() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

void cEdit::drawBorder() {
  if (!hwnd || border != 1) return;
  RECT r;
  GetClientRect(hwnd, &r);
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  HPEN pen = CreatePen(PS_SOLID, 1, colorBorder);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The null brush keeps Rectangle from filling the inside and covering the text.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // The old objects must be selected back first, because a pen still selected into a device
  // context cannot be deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  ReleaseDC(hwnd, dc);
}

std::string cEdit::windowText() const {
  if (!hwnd) return {};
  int n = GetWindowTextLengthA(hwnd);
  // One character more than the length, for the terminating zero that GetWindowTextA writes.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(hwnd, out.data(), n + 1);
  // Cuts to the count actually copied, since the length asked for beforehand may be larger than
  // the text.
  out.resize(static_cast<size_t>(n > 0 ? n : 0));
  return out;
}

cString cEdit::text() const { return cString(windowText().c_str()); }

void cEdit::setText(const char* newText) {
  if (!hwnd) return;
  // A null text counts as an empty one, both in the comparison and when it is set.
  if (windowText() != (newText ? newText : "")) SetWindowTextA(hwnd, newText ? newText : "");
}

int cEdit::isSelected() const {
  EditRange range;
  selectedRange(range);
  // Equal ends mean that there is only a caret.
  return range.start != range.end;
}

void cEdit::selectAll() { SendMessageA(hwnd, EM_SETSEL, 0, -1); }

void cEdit::selectedRange(EditRange& out) const {
  DWORD start = 0, end = 0;
  SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  out.start = static_cast<int32_t>(start);
  out.end = static_cast<int32_t>(end);
}

// Giving the same position as start and end places the caret there and drops the selection.
void cEdit::setPos(int position) { SendMessageA(hwnd, EM_SETSEL, WPARAM(position), LPARAM(position)); }

void cEdit::copyToClipboard() { SendMessageA(hwnd, WM_COPY, 0, 0); }
void cEdit::clear() { SendMessageA(hwnd, WM_CLEAR, 0, 0); }
void cEdit::pasteFromClipboard() { SendMessageA(hwnd, WM_PASTE, 0, 0); }

void cEdit::cutToClipboard() {
  // The copy must come first, because clear removes the selected text.
  copyToClipboard();
  clear();
}

int cEdit::undo() {
  if (!SendMessageA(hwnd, EM_UNDO, 0, 0)) return 0;
  // The system edit can undo an undo. Emptying the buffer makes a second call answer 0 instead of
  // bringing the change back.
  SendMessageA(hwnd, EM_EMPTYUNDOBUFFER, 0, 0);
  return 1;
}

int cEdit::modified() const { return SendMessageA(hwnd, EM_GETMODIFY, 0, 0) != 0; }
void cEdit::setModify(int flag) { SendMessageA(hwnd, EM_SETMODIFY, WPARAM(flag ? 1 : 0), 0); }
void cEdit::setReadOnly(int flag) { SendMessageA(hwnd, EM_SETREADONLY, WPARAM(flag ? 1 : 0), 0); }

// Changes only the object's own flag, which readOnly() reports; unlike setReadOnly it sends
// nothing to the system edit.
void cEdit::setReadOnlyEx(int flag) {
  if (flag)
    styleFlags |= EDIT_READONLYEX;
  else
    styleFlags &= ~uint32_t(EDIT_READONLYEX);
}

void cEdit::setTextLimit(int newLimit) {
  // Date and time boxes keep their fixed limit whatever the caller asks: 20 becomes 100.
  if (type == EDIT_TYPE_DATE || type == EDIT_TYPE_TIME) newLimit = kDateTimeLimit;
  SendMessageA(hwnd, EM_SETLIMITTEXT, WPARAM(static_cast<uint32_t>(newLimit)), 0);
}

int cEdit::length() const { return hwnd ? GetWindowTextLengthA(hwnd) : 0; }

void cEdit::setDataType(uint16_t newType) {
  type = newType;
  if (type == EDIT_TYPE_DATE || type == EDIT_TYPE_TIME) setTextLimit(kDateTimeLimit);
  // The mask depends on the type and the format together, so both setters work it out again, each
  // passing in the mask in use.
  mask = editMaskFor(type, format, mask);
  // Keys typed for the old type must not reach the new one.
  MSG pending;
  while (hwnd && PeekMessageA(&pending, hwnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

void cEdit::setDataFormat(uint16_t bits) {
  format = bits;
  mask = editMaskFor(type, format, mask);
}

// Does nothing unless the type is EDIT_TYPE_BOOL. Empty text becomes "*" and any other text
// becomes empty, with the parent told before and after as it would be for typing.
void cEdit::toggleBool() {
  if (type != EDIT_TYPE_BOOL || !hwnd) return;
  HWND parent = GetParent(hwnd);
  const LPARAM self = qoplat::controls::handleParam(hwnd);
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctrlId, EN_UPDATE), self);
  SetWindowTextA(hwnd, length() == 0 ? "*" : "");
  setPos(0);
  // Setting the window text clears the system edit's modified flag, so it is set again by hand,
  // before the parent hears EN_CHANGE and may ask for it.
  setModify(1);
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctrlId, EN_CHANGE), self);
}

// Compares exact values: kEditEveryKey in the list matches only itself here, and everyKeyNotified
// has to be asked separately.
bool cEdit::isNotifyKey(uint16_t key) const {
  for (uint16_t k : notifyKeys)
    if (k == key) return true;
  return false;
}

// Keys already listed are not added again, so the list holds each key once.
void cEdit::setNotifyKey(uint16_t key) {
  if (key == 0)
    notifyKeys.clear();
  else if (!isNotifyKey(key))
    notifyKeys.push_back(key);
}

// A person at a list box: movement keys and space, type-ahead by the first
// letters of items (Korean characters too), and the mouse: click, Shift and
// Ctrl clicks, dragging the selection (scrolling while the mouse is above or
// below the list) and double clicks.
// Exercised by tests/platform/listbox_test.cpp.
#include <algorithm>

#include "platform/clock/clock.h"
#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"

namespace qoplat::controls {
namespace {


bool held(int vk) { return GetKeyState(vk) < 0; }

// A pause this long after the last character starts a new search.
DWORD typeAheadPause() { return GetDoubleClickTime() * 4; }

// True when the text is one character (of `size` bytes) typed over and over.
bool oneCharacterRepeated(const std::string& text, size_t size) {
  if (text.size() <= size || text.size() % size) return false;
  for (size_t i = size; i < text.size(); i += size)
    if (text.compare(i, size, text, 0, size) != 0) return false;
  return true;
}

}  // namespace

void ListBox::keyDown(int vk) {
  HWND self = hwnd;
  if (style & LBS_WANTKEYBOARDINPUT) {
    LRESULT answer = SendMessageA(ownerWindow(), WM_VKEYTOITEM, MAKEWPARAM(vk, caretItem()), handleParam(hwnd));
    if (!ListBox::of(self) || answer == -2) return;
    if (answer >= 0 && valid(static_cast<int>(answer))) {
      if (multi()) setCaret(static_cast<int>(answer));
      else setCurSel(static_cast<int>(answer));
    }
  }
  if (count() == 0) return;
  bool shift = held(VK_SHIFT), ctrl = held(VK_CONTROL);
  int from = multi() || noSel() ? (valid(caret) ? caret : -1) : (valid(cur) ? cur : caret);
  int page = std::max(fullRows() - 1, 1), to;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: to = from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count() - 1; break;
    case VK_SPACE: {
      if (!multi() || noSel()) return;
      int at = caretItem();
      unsigned before = changes;
      if (multiple() || ctrl) {
        setSelected(at, !items[at].selected);
        anchor = at;
        userChanged(before);
      } else {
        moveTo(at, shift, false);
      }
      return;
    }
    default: return;
  }
  moveTo(std::clamp(to, 0, count() - 1), shift, ctrl);
}

void ListBox::charTyped(unsigned char c) {
  if (!hasStrings()) {
    if (!(style & LBS_WANTKEYBOARDINPUT)) return;
    HWND self = hwnd;
    LRESULT answer = SendMessageA(ownerWindow(), WM_CHARTOITEM, MAKEWPARAM(c, caretItem()), handleParam(hwnd));
    if (ListBox::of(self) && answer >= 0 && valid(static_cast<int>(answer)))
      moveTo(static_cast<int>(answer), false, false);
    return;
  }
  // A double-byte character comes as its lead byte, then its trail byte.
  std::string typedChar;
  if (lead) {
    typedChar = {static_cast<char>(lead), static_cast<char>(c)};
    lead = 0;
  } else if (c >= 0x80) {
    lead = c;
    return;
  } else if (c < ' ') {
    return;  // Enter, Tab, Backspace, Escape select nothing
  } else {
    typedChar = std::string(1, static_cast<char>(c));
  }
  DWORD now = GetTickCount();
  if (now - typedAt > typeAheadPause()) typed.clear();
  typedAt = now;
  typed += typedChar;
  int from = multi() || noSel() ? caret : (valid(cur) ? cur : caret);
  int found;
  if (typed.size() == typedChar.size() || oneCharacterRepeated(typed, typedChar.size()))
    found = find(from, reinterpret_cast<LPARAM>(typedChar.c_str()), false);  // the next item with that letter
  else
    found = find(from - 1, reinterpret_cast<LPARAM>(typed.c_str()), false);  // the current item may still match
  if (found >= 0) moveTo(found, false, false);
}

void ListBox::buttonDown(POINT p, bool doubleClick, WPARAM keys) {
  HWND self = hwnd;
  HWND takesFocus = combo ? combo : hwnd;
  if (GetFocus() != takesFocus && !IsChild(takesFocus, GetFocus())) SetFocus(takesFocus);
  if (!ListBox::of(self)) return;
  bool outside;
  int at = itemAt(p, &outside);
  if (at < 0) return;
  unsigned before = changes;
  SetCapture(hwnd);
  tracking = true;
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  dragSelects = true;
  if (noSel()) {
    setCaret(at);
  } else if (!multi()) {
    setCurSel(at);
  } else if (multiple()) {
    setSelected(at, !items[at].selected);
    anchor = at;
    setCaret(at);
  } else if (shift) {
    moveTo(at, true, ctrl);
    before = changes;  // moveTo told the parent already
  } else if (ctrl) {
    setSelected(at, !items[at].selected);
    anchor = at;
    dragSelects = items[at].selected;
    setCaret(at);
  } else {
    moveTo(at, false, false);
    before = changes;
  }
  ensureVisible(at);
  userChanged(before);
  if (doubleClick && ListBox::of(self) && (style & LBS_NOTIFY)) notify(LBN_DBLCLK);
}

void ListBox::dragTo(int index) {
  if (!valid(index)) return;
  unsigned before = changes;
  if (noSel() || multiple()) {
    setCaret(index);
  } else if (!multi()) {
    setCurSel(index);
  } else {
    if (!valid(anchor)) anchor = index;
    selectRange(anchor, index, dragSelects);
    if (dragSelects)
      for (int i = 0; i < count(); ++i)
        if (items[i].selected && (i < std::min(anchor, index) || i > std::max(anchor, index))) setSelected(i, false);
    setCaret(index);
  }
  ensureVisible(index);
  userChanged(before);
}

void ListBox::mouseMove(POINT p) {
  if (p.y < 0 || p.y >= clientHeight()) {
    // Beyond the list the selection follows as the list scrolls, on the clock.
    if (!scrollTimer) scrollTimer = SetTimer(hwnd, kAutoScrollTimer, kAutoScrollDelay, nullptr);
    return;
  }
  if (scrollTimer) {
    KillTimer(hwnd, kAutoScrollTimer);
    scrollTimer = 0;
  }
  bool outside;
  dragTo(itemAt(p, &outside));
}

void ListBox::autoScroll() {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  if (!tracking || (p.y >= 0 && p.y < clientHeight())) {
    KillTimer(hwnd, kAutoScrollTimer);
    scrollTimer = 0;
    return;
  }
  dragTo(std::clamp(p.y < 0 ? top - 1 : top + fullRows(), 0, count() - 1));
}

void ListBox::buttonUp() {
  if (!tracking) return;
  stopTracking();
  if (GetCapture() == hwnd) ReleaseCapture();
}

void ListBox::stopTracking() {
  tracking = false;
  if (scrollTimer) KillTimer(hwnd, kAutoScrollTimer);
  scrollTimer = 0;
}

}  // namespace qoplat::controls

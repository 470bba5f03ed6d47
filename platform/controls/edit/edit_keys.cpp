// The keyboard: caret keys (Shift extends the selection, Ctrl moves by
// words or to the ends), Delete and the clipboard keys on key-down; typed
// characters, Backspace and the Ctrl letters on WM_CHAR, where a Korean
// character arrives as its lead byte and then its trail byte.
// Exercised by tests/platform/edit_single_line_test.cpp.
// Exercised by tests/platform/edit_korean_test.cpp.
#include <algorithm>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"
#include "platform/ui/message_box.h"

namespace qoplat::controls::edit {
namespace {

bool held(int key) { return GetKeyState(key) < 0; }

constexpr size_t kNoLine = static_cast<size_t>(-1);

// `onLine`: the line the caret was put on, when it may be the end of it.
void moveCaret(EditControl& e, size_t pos, bool extend, bool keepColumn = false, size_t onLine = kNoLine) {
  int wanted = e.wantedX;
  setSelection(e, extend ? e.anchor : pos, pos);
  if (onLine != kNoLine) caretOnLine(e, onLine);
  e.wantedX = keepColumn ? wanted : -1;
  scrollToCaret(e);
}

// One step left or right; a line break (CR LF) is one step.
size_t stepLeft(const EditControl& e, size_t pos) {
  if (pos >= 2 && e.multiline() && e.text.compare(pos - 2, 2, "\r\n") == 0) return pos - 2;
  return prevChar(e.text, pos, e.layout.line(e.layout.lineOf(pos == 0 ? 0 : pos - 1)).start);
}

size_t stepRight(const EditControl& e, size_t pos) {
  if (e.multiline() && e.text.compare(pos, 2, "\r\n") == 0) return pos + 2;
  return nextChar(e.text, pos);
}

// The caret one line up or down (or a page), near the column it came from.
void moveLines(EditControl& e, long lines, bool extend) {
  size_t line = caretLine(e);
  if (e.wantedX < 0) e.wantedX = e.layout.xOf(e.text, e.measure, line, e.caret) + lineIndent(e, line);
  long target = std::clamp(static_cast<long>(line) + lines, 0L, static_cast<long>(e.layout.count()) - 1);
  size_t index = static_cast<size_t>(target);
  size_t pos = e.layout.posAt(e.text, e.measure, index, e.wantedX - lineIndent(e, index));
  moveCaret(e, pos, extend, true, index);
}

void beep() { MessageBeep(0); }

bool refusesTyping(EditControl& e) {
  if (!e.readOnly()) return false;
  beep();
  return true;
}

}  // namespace

void keyDown(EditControl& e, int key) {
  bool shift = held(VK_SHIFT), ctrl = held(VK_CONTROL);
  size_t line = caretLine(e);
  const Line& l = e.layout.line(line);
  switch (key) {
    case VK_LEFT: moveCaret(e, ctrl ? wordLeft(e, e.caret) : stepLeft(e, e.caret), shift); break;
    case VK_RIGHT: moveCaret(e, ctrl ? wordRight(e, e.caret) : stepRight(e, e.caret), shift); break;
    case VK_UP:
    case VK_DOWN:
      // A single-line edit takes Up and Down as Left and Right.
      if (!e.multiline()) keyDown(e, key == VK_UP ? VK_LEFT : VK_RIGHT);
      else moveLines(e, key == VK_UP ? -1 : 1, shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (e.multiline()) {
        long page = visibleLines(e);
        if (key == VK_PRIOR) page = -page;
        scrollToLine(e, static_cast<long>(e.topLine) + page);
        moveLines(e, page, shift);
      }
      break;
    case VK_HOME: moveCaret(e, ctrl || !e.multiline() ? 0 : l.start, shift); break;
    case VK_END:
      if (ctrl || !e.multiline()) {
        moveCaret(e, e.text.size(), shift);
      } else {
        moveCaret(e, l.start + l.length, shift, false, line);
      }
      break;
    case VK_DELETE:
      if (shift) SendMessageA(e.hwnd, WM_CUT, 0, 0);
      else if (!e.readOnly()) deleteForward(e);
      break;
    case VK_INSERT:
      if (shift) SendMessageA(e.hwnd, WM_PASTE, 0, 0);
      else if (ctrl) SendMessageA(e.hwnd, WM_COPY, 0, 0);
      break;
  }
}

void charTyped(EditControl& e, unsigned char c) {
  if (e.pendingLead) {
    char bytes[2] = {e.pendingLead, static_cast<char>(c)};
    e.pendingLead = 0;
    if (refusesTyping(e)) return;
    if (e.style() & ES_NUMBER) return beep();
    replaceSelection(e, std::string_view(bytes, 2), Source::Typed, true);
    return;
  }
  if (c >= 0x80) {
    e.pendingLead = static_cast<char>(c);
    return;
  }
  switch (c) {
    // The clipboard keys send the clipboard messages, which an edit's
    // owner may have taken over (a field of one line pastes one line).
    case 3: SendMessageA(e.hwnd, WM_COPY, 0, 0); return;     // Ctrl+C
    case 0x16: SendMessageA(e.hwnd, WM_PASTE, 0, 0); return;  // Ctrl+V
    case 0x18: SendMessageA(e.hwnd, WM_CUT, 0, 0); return;    // Ctrl+X
    case 0x1A:                               // Ctrl+Z
      if (!refusesTyping(e)) undoLast(e);
      return;
    case '\b':
      if (!refusesTyping(e)) deleteBackward(e);
      return;
    case '\t':
      if (e.multiline() && !refusesTyping(e)) replaceSelection(e, "\t", Source::Typed, true);
      return;
    case '\r':
    case '\n':
      if (!e.multiline()) return beep();
      if (!refusesTyping(e)) replaceSelection(e, "\r\n", Source::Typed, true);
      return;
  }
  if (c < 0x20 || c == 0x7F) return;
  if (refusesTyping(e)) return;
  if ((e.style() & ES_NUMBER) && (c < '0' || c > '9')) return beep();
  char one = static_cast<char>(c);
  replaceSelection(e, std::string_view(&one, 1), Source::Typed, true);
}

}  // namespace qoplat::controls::edit

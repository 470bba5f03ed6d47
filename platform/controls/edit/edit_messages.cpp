// The EM_ messages: selection, lines, scrolling, limits, undo, the
// formatting rectangle, margins and the other settings of the edit.
// Exercised by tests/platform/edit_multiline_test.cpp.
// Exercised by tests/platform/edit_single_line_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"

namespace qoplat::controls::edit {
namespace {

// A character index from a message; -1 (or any negative) means "none".
long indexParam(WPARAM w) { return static_cast<long>(static_cast<int>(w)); }

// A negative index becomes the end of the text, as does one beyond it.
size_t clampIndex(const EditControl& e, long index) {
  return index < 0 ? e.text.size() : std::min(static_cast<size_t>(index), e.text.size());
}

int fontMargin(const EditControl& e) {
  // A narrow margin from the font: half an average character.
  return e.font ? static_cast<int>(e.measure.metrics().tmAveCharWidth) / 2 : 0;
}

// The two pointers, each optional, receive full 32-bit positions. The packed result has 16 bits
// for each, so it is -1 as soon as either end exceeds 65535.
LRESULT getSel(EditControl& e, WPARAM wParam, LPARAM lParam) {
  size_t start = e.selStart(), end = e.selEnd();
  if (auto* out = reinterpret_cast<DWORD*>(wParam)) *out = static_cast<DWORD>(start);
  if (auto* out = reinterpret_cast<DWORD*>(lParam)) *out = static_cast<DWORD>(end);
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return MAKELRESULT(start, end);
}

LRESULT setSel(EditControl& e, WPARAM wParam, LPARAM lParam) {
  // Narrowed to int first, so a -1 sent as 0xFFFFFFFF is still seen as negative on 64-bit.
  long start = indexParam(wParam), end = static_cast<long>(static_cast<int>(lParam));
  if (start == -1) {
    // Deselects; the caret stays.
    setSelection(e, e.caret, e.caret);
  } else {
    // Start becomes the anchor and end the caret, unsorted, so a start above the end puts the
    // caret at the front. 0 and -1 select everything, with the caret at the end of the text.
    setSelection(e, clampIndex(e, start), clampIndex(e, end));
  }
  e.wantedX = -1;
  return 0;
}

LRESULT scrollBy(EditControl& e, WPARAM code) {
  if (!e.multiline()) return FALSE;
  long page = visibleLines(e);
  long lines = 0;
  switch (code) {
    case SB_LINEUP: lines = -1; break;
    case SB_LINEDOWN: lines = 1; break;
    case SB_PAGEUP: lines = -page; break;
    case SB_PAGEDOWN: lines = page; break;
    default: return FALSE;
  }
  long last = std::max(0L, static_cast<long>(e.layout.count()) - page);
  // The upper bound is never below topLine, so a view already past last does not jump back on a
  // scroll down. With 10 lines, a page of 4 and topLine 5, a page down aims at 9 and is held to 6.
  long target = std::clamp(static_cast<long>(e.topLine) + lines, 0L, std::max(last, static_cast<long>(e.topLine)));
  scrollToLine(e, target);
  // The low word reports the lines asked for, not those scrolled: 4 in the case above, though the
  // view moved by 1.
  return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(lines)), TRUE);
}

LRESULT lineLength(EditControl& e, WPARAM wParam) {
  long index = indexParam(wParam);
  if (index < 0) {
    // The characters of the selected lines that are not selected.
    const Line& first = e.layout.line(e.layout.lineOf(e.selStart()));
    const Line& last = e.layout.line(e.layout.lineOf(e.selEnd()));
    if (e.anchor == e.caret) return static_cast<LRESULT>(first.length);
    // Counts what is left before the selection on its first line and after it on its last. For
    // "hello\r\nworld" with 2 to 9 selected, that is 2 + (7 + 5 - 9) = 5.
    return static_cast<LRESULT>((e.selStart() - first.start) + (last.start + last.length - e.selEnd()));
  }
  // A single-line edit has one line, so its length is that of the whole text, whatever the index.
  if (!e.multiline()) return static_cast<LRESULT>(e.text.size());
  return static_cast<LRESULT>(e.layout.line(e.layout.lineOf(clampIndex(e, index))).length);
}

LRESULT getLine(EditControl& e, WPARAM wParam, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char*>(lParam);
  if (!buffer) return 0;
  WORD size;
  // The caller passes the buffer's size in its first two bytes. It must be read before the text is
  // copied over it, and memcpy makes no demand on the buffer's alignment.
  std::memcpy(&size, buffer, sizeof size);
  size_t index = e.multiline() ? static_cast<size_t>(wParam) : 0;
  if (index >= e.layout.count()) return 0;
  const Line& l = e.layout.line(index);
  std::string_view line = std::string_view(e.text).substr(l.start, l.length);
  size_t n = fitBytes(line, size);
  // No terminator is written; the caller has to go by the returned count.
  std::memcpy(buffer, line.data(), n);
  return static_cast<LRESULT>(n);
}

LRESULT setRect(EditControl& e, WPARAM wParam, LPARAM lParam, bool redraw) {
  const auto* r = reinterpret_cast<const RECT*>(lParam);
  if (!r) {
    resetFormatRect(e);
  } else {
    RECT to = *r;
    // With wParam 1 each edge is an offset from the current rectangle: 2, 2, 100, 50 with 1, 1,
    // -1, -1 gives 3, 3, 99, 49.
    if (wParam == 1) to = RECT{e.format.left + r->left, e.format.top + r->top, e.format.right + r->right,
                               e.format.bottom + r->bottom};
    // Passes false for redraw since the text is invalidated below, after scrolling, and only for
    // EM_SETRECT.
    setFormatRect(e, to, false);
  }
  scrollToCaret(e);
  if (redraw) invalidateText(e);
  return 0;
}

LRESULT setMargins(EditControl& e, WPARAM which, LPARAM lParam) {
  // Only the sides flagged in which change; the other half of lParam is ignored.
  if (which & EC_LEFTMARGIN) e.leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? fontMargin(e) : LOWORD(lParam);
  if (which & EC_RIGHTMARGIN) e.rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? fontMargin(e) : HIWORD(lParam);
  resetFormatRect(e);
  invalidateText(e);
  return 0;
}

LRESULT setPasswordChar(EditControl& e, WPARAM c) {
  if (e.multiline()) return 0;
  DWORD style = e.style();
  e.passwordChar = static_cast<char>(c);
  // password() reads the style bit, so the style is changed before the layout is redone. A zero
  // character clears the bit and shows the text again.
  SetWindowLongPtrA(e.hwnd, GWL_STYLE, static_cast<LONG_PTR>(c ? style | ES_PASSWORD : style & ~ES_PASSWORD));
  relayout(e);
  scrollToCaret(e);
  invalidateText(e);
  return 0;
}

LRESULT setTabStops(EditControl& e, WPARAM count, LPARAM lParam) {
  if (!e.multiline()) return FALSE;
  const int* stops = reinterpret_cast<const int*>(lParam);
  if (count > 0 && !stops) return FALSE;
  // Values are stored as given, and relayout follows because tab widths affect where lines wrap. A
  // count of 0 empties the list, and is the one case where a null pointer is accepted.
  e.tabStops.assign(stops, stops + count);
  relayout(e);
  return TRUE;
}

LRESULT posFromChar(EditControl& e, WPARAM wParam) {
  size_t index = static_cast<size_t>(wParam);
  // The position just after the last character has no character, so it answers -1 too, as does any
  // index in an empty edit.
  if (index >= e.text.size()) return -1;
  index = snapToChar(e.text, index);
  POINT p = pointOf(e, index);
  // Coordinates may be negative when the character is scrolled out of view; the casts keep the
  // sign within 16 bits, so -5 travels as 0xFFFB.
  return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
}

LRESULT charFromPos(EditControl& e, LPARAM lParam) {
  size_t pos = charAt(e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // The line is derived from the position, not from the point, so a click at the end of a wrapped
  // line reports the line after it.
  size_t line = e.multiline() ? e.layout.lineOf(pos) : 0;
  return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
}

}  // namespace

// Answers whether the message was one of the edit's. For any other, *result is left untouched.
bool editMessage(EditControl& e, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  switch (message) {
    case EM_GETSEL: r = getSel(e, wParam, lParam); break;
    case EM_SETSEL: r = setSel(e, wParam, lParam); break;
    case EM_REPLACESEL:
      // A null string counts as empty, which deletes the selection. wParam decides whether the
      // change can be undone.
      replaceSelection(e, lParam ? reinterpret_cast<const char*>(lParam) : "", Source::Pasted, wParam != 0);
      break;
    case EM_GETRECT:
      if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = e.format;
      break;
    case EM_SETRECT: r = setRect(e, wParam, lParam, true); break;
    case EM_SETRECTNP: r = setRect(e, wParam, lParam, false); break;
    case EM_SCROLL: r = scrollBy(e, wParam); break;
    case EM_LINESCROLL:
      // Handled, with FALSE as the result: the comma expression stores the result and returns
      // true.
      if (!e.multiline()) return *result = FALSE, true;
      // wParam counts average characters and is cast to int so that negative values scroll left.
      scrollToX(e, e.xOffset + static_cast<int>(wParam) * std::max(1, static_cast<int>(e.measure.metrics().tmAveCharWidth)));
      scrollToLine(e, static_cast<long>(e.topLine) + static_cast<long>(lParam));
      r = TRUE;
      break;
    case EM_SCROLLCARET:
      scrollToCaret(e);
      r = TRUE;
      break;
    case EM_GETMODIFY: r = e.modified; break;
    case EM_SETMODIFY: e.modified = wParam != 0; break;
    case EM_GETLINECOUNT: r = e.multiline() ? static_cast<LRESULT>(e.layout.count()) : 1; break;
    case EM_LINEINDEX: {
      long line = indexParam(wParam);
      // A negative line means the one holding the caret, while EM_LINEFROMCHAR below takes the
      // start of the selection instead.
      size_t index = line < 0 ? e.layout.lineOf(e.caret) : static_cast<size_t>(line);
      r = index < e.layout.count() && (e.multiline() || index == 0) ? static_cast<LRESULT>(e.layout.line(index).start) : -1;
      break;
    }
    case EM_LINELENGTH: r = lineLength(e, wParam); break;
    case EM_LINEFROMCHAR: {
      long index = indexParam(wParam);
      r = e.multiline() ? static_cast<LRESULT>(e.layout.lineOf(index < 0 ? e.selStart() : clampIndex(e, index))) : 0;
      break;
    }
    case EM_GETLINE: r = getLine(e, wParam, lParam); break;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, which differs between the two kinds of edit.
      e.limit = wParam ? static_cast<size_t>(static_cast<DWORD>(wParam)) : e.multiline() ? 0xFFFFFFFFu : 0x7FFFFFFEu;
      break;
    case EM_GETLIMITTEXT: r = static_cast<LRESULT>(e.limit); break;
    case EM_CANUNDO: r = e.undo.canUndo(); break;
    case EM_UNDO:
    case WM_UNDO: r = undoLast(e); break;
    case EM_EMPTYUNDOBUFFER: e.undo.clear(); break;
    case EM_FMTLINES:
      if (e.multiline()) e.fmtLines = wParam != 0;
      r = e.multiline() && wParam != 0;
      break;
    case EM_SETTABSTOPS: r = setTabStops(e, wParam, lParam); break;
    case EM_SETPASSWORDCHAR: r = setPasswordChar(e, wParam); break;
    // The cast through unsigned char keeps marks above 0x7F from coming back negative.
    case EM_GETPASSWORDCHAR: r = e.password() ? static_cast<unsigned char>(e.passwordChar) : 0; break;
    case EM_GETFIRSTVISIBLELINE:
      // A single-line edit has no first line to report, so it answers the character at its left
      // edge, found from the scrolled pixels less the line's indent.
      r = e.multiline() ? static_cast<LRESULT>(e.topLine)
                        : static_cast<LRESULT>(e.layout.posAt(e.text, e.measure, 0, e.xOffset - lineIndent(e, 0)));
      break;
    case EM_GETTHUMB: r = e.multiline() ? static_cast<LRESULT>(e.topLine) : 0; break;
    case EM_SETREADONLY: {
      DWORD style = e.style();
      // The style bit is the only record of this state; readOnly() reads it on each call.
      SetWindowLongPtrA(e.hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      invalidateText(e);
      r = TRUE;
      break;
    }
    case EM_SETWORDBREAKPROC: e.wordBreak = reinterpret_cast<EDITWORDBREAKPROCA>(lParam); break;
    case EM_GETWORDBREAKPROC: r = reinterpret_cast<LRESULT>(e.wordBreak); break;
    case EM_SETMARGINS: r = setMargins(e, wParam, lParam); break;
    case EM_GETMARGINS: r = MAKELRESULT(e.leftMargin, e.rightMargin); break;
    case EM_POSFROMCHAR: r = posFromChar(e, wParam); break;
    case EM_CHARFROMPOS: r = charFromPos(e, lParam); break;
    case EM_GETHANDLE: r = e.multiline() ? static_cast<LRESULT>(textHandle(e).id) : 0; break;
    case EM_SETHANDLE:
      // The block belongs to the edit from here on, and the text is replaced by what it holds.
      if (e.multiline()) takeHandle(e, HGLOBAL(static_cast<uint32_t>(wParam)));
      break;
    default: return false;
  }
  *result = r;
  return true;
}

}  // namespace qoplat::controls::edit

// Changing the text: the one path every edit takes (keys, clipboard,
// EM_REPLACESEL, undo, WM_SETTEXT), with the limit, the case styles, the
// undo record and the notifications in Windows' order: EN_MAXTEXT when the
// insertion was cut, EN_UPDATE once the text is laid out, EN_CHANGE once it
// is on the screen.
// Exercised by tests/platform/edit_single_line_test.cpp.
// Exercised by tests/platform/edit_multiline_test.cpp.
#include <algorithm>
#include <new>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"
#include "platform/text/charcase.h"

namespace qoplat::controls::edit {
namespace {

// Text that no longer fits where the style allows no scrolling: a
// single-line edit without ES_AUTOHSCROLL, a multi-line one without
// ES_AUTOVSCROLL (or a vertical scroll bar).
bool overflows(EditControl& e) {
  DWORD style = e.style();
  if (!e.multiline()) return !(style & ES_AUTOHSCROLL) && e.layout.line(0).width > e.format.right - e.format.left;
  if (style & (ES_AUTOVSCROLL | WS_VSCROLL)) return false;
  return static_cast<int>(e.layout.count()) > visibleLines(e);
}

// After the text changed: the caret in view, then the parent is told.
void changed(EditControl& e) {
  scrollToCaret(e);
  updateScrollBars(e);
  placeCaret(e);
  if (!notify(e, EN_UPDATE)) return;
  UpdateWindow(e.hwnd);
  notify(e, EN_CHANGE);
}

}  // namespace

LayoutChange spliceText(EditControl& e, size_t start, size_t end, std::string_view inserted) {
  e.text.replace(start, end - start, inserted);
  LayoutChange c = e.layout.update(e.text, e.measure, start, end, start + inserted.size());
  invalidateLines(e, c.first, c.end, c.shifted);
  return c;
}

std::string convertCase(const EditControl& e, std::string_view text) {
  std::string out(text);
  if (e.style() & ES_UPPERCASE) CharUpperBuffA(out.data(), static_cast<DWORD>(out.size()));
  else if (e.style() & ES_LOWERCASE) CharLowerBuffA(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

bool replaceSelection(EditControl& e, std::string_view given, Source source, bool undoable) {
  if (e.composing) dropComposition(e);
  size_t start = e.selStart(), end = e.selEnd();
  std::string text;
  try {
    text = source == Source::Program ? std::string(given) : convertCase(e, given);
    if (source != Source::Program) {
      size_t kept = e.text.size() - (end - start);
      size_t room = kept >= e.limit ? 0 : e.limit - kept;
      if (text.size() > room) {
        text.resize(fitBytes(text, room));
        if (!notify(e, EN_MAXTEXT) || (text.empty() && start == end)) return false;
        // The parent may have changed the text while it was told.
        end = std::min(end, e.text.size());
        start = std::min(start, end);
      }
    }
    if (start == end && text.empty()) return true;
    std::string removed = e.text.substr(start, end - start);
    Undo before = e.undo;
    // Only typing joins the edit before it; a paste is a step of its own.
    if (!undoable || source != Source::Typed) e.undo.clear();
    if (undoable) e.undo.record(e.text, start, end, text.size());
    spliceText(e, start, end, text);
    if (source != Source::Program && overflows(e)) {
      spliceText(e, start, start + text.size(), removed);
      e.undo = before;
      notify(e, EN_MAXTEXT);
      return false;
    }
  } catch (const std::bad_alloc&) {
    notify(e, EN_ERRSPACE);
    return false;
  }
  e.anchor = e.caret = start + text.size();
  e.wantedX = -1;
  e.modified = true;
  changed(e);
  return true;
}

void deleteBackward(EditControl& e) {
  if (e.anchor == e.caret) {
    if (e.caret == 0) return;
    size_t lineStart = e.layout.line(e.layout.lineOf(e.caret)).start;
    // At the start of a line the line break before it goes, CR and LF together.
    if (e.caret == lineStart && e.caret >= 2 && e.text.compare(e.caret - 2, 2, "\r\n") == 0) e.anchor = e.caret - 2;
    else e.anchor = prevChar(e.text, e.caret, lineStart == e.caret ? 0 : lineStart);
  }
  replaceSelection(e, "", Source::Typed, true);
}

void deleteForward(EditControl& e) {
  if (e.anchor == e.caret) {
    if (e.caret >= e.text.size()) return;
    bool lineBreak = e.multiline() && e.text.compare(e.caret, 2, "\r\n") == 0;
    e.anchor = lineBreak ? e.caret + 2 : nextChar(e.text, e.caret);
  }
  replaceSelection(e, "", Source::Typed, true);
}

bool setText(EditControl& e, std::string_view text) {
  if (e.composing) dropComposition(e);
  try {
    e.text.assign(text);
  } catch (const std::bad_alloc&) {
    notify(e, EN_ERRSPACE);
    return false;
  }
  e.undo.clear();
  e.modified = false;
  e.anchor = e.caret = 0;
  e.wantedX = -1;
  e.topLine = 0;
  e.xOffset = 0;
  e.layout.rebuild(e.text, e.measure);
  invalidateText(e);
  updateScrollBars(e);
  placeCaret(e);
  if (!notify(e, EN_UPDATE)) return true;
  UpdateWindow(e.hwnd);
  // A multi-line edit does not report text set by WM_SETTEXT as a change.
  if (!e.multiline()) notify(e, EN_CHANGE);
  return true;
}

bool undoLast(EditControl& e) {
  if (!e.undo.canUndo()) return false;
  if (e.composing) dropComposition(e);
  size_t pos = e.undo.pos(), length = e.undo.insertedLength();
  std::string restored = e.undo.removed();
  e.undo.undone(e.text);
  spliceText(e, pos, pos + length, restored);
  // What came back is selected, so the person sees what the undo did.
  e.anchor = pos;
  e.caret = pos + restored.size();
  e.wantedX = -1;
  e.modified = true;
  changed(e);
  return true;
}

std::string visibleText(const EditControl& e) {
  if (!e.fmtLines || !e.multiline()) return e.text;
  std::string out;
  out.reserve(e.text.size() + e.layout.count() * 3);
  for (size_t i = 0; i < e.layout.count(); ++i) {
    const Line& l = e.layout.line(i);
    out.append(e.text, l.start, l.next - l.start);
    if (!l.hardBreak() && i + 1 < e.layout.count()) out.append("\r\r\n");
  }
  return out;
}

}  // namespace qoplat::controls::edit

// Korean composition in place: each step of the syllable being built is
// put into the text at the caret, marked, and replaced by the next step;
// the committed character then arrives as WM_CHAR lead and trail bytes
// (DefWindowProc's WM_IME_CHAR), and goes in as typed text.
// Exercised by tests/platform/edit_korean_test.cpp.
#include "platform/controls/edit/edit_control.h"

namespace qoplat::controls::edit {
namespace {

bool takesComposition(const EditControl& e) {
  return !e.readOnly() && !e.password() && !(e.style() & ES_NUMBER);
}

std::string characterText(WPARAM c) {
  std::string s;
  if (c > 0xFF) s.push_back(static_cast<char>((c >> 8) & 0xFF));
  if (c & 0xFF) s.push_back(static_cast<char>(c & 0xFF));
  return s;
}

}  // namespace

bool compositionChanged(EditControl& e, WPARAM character, LPARAM what) {
  if (what & GCS_RESULTSTR) {
    // The committed character replaces the one shown.
    dropComposition(e);
    return false;
  }
  if (!(what & GCS_COMPSTR)) return true;
  if (!takesComposition(e)) return true;
  if (!e.composing) {
    // The first step takes the place of the selection.
    HWND self = e.hwnd;
    if (e.anchor != e.caret && (!replaceSelection(e, "", Source::Typed, true) || !editOf(self))) return true;
    e.composing = true;
    e.compStart = e.caret;
    e.compLength = 0;
  }
  std::string shown = characterText(character);
  spliceText(e, e.compStart, e.compStart + e.compLength, shown);
  e.compLength = shown.size();
  e.anchor = e.caret = e.compStart + e.compLength;
  scrollToCaret(e);
  placeCaret(e);
  return true;
}

void dropComposition(EditControl& e) {
  if (!e.composing) return;
  e.composing = false;
  spliceText(e, e.compStart, e.compStart + e.compLength, "");
  e.anchor = e.caret = e.compStart;
  e.compLength = 0;
  placeCaret(e);
}

void commitComposition(EditControl& e) {
  if (!e.composing) return;
  std::string shown = e.text.substr(e.compStart, e.compLength);
  dropComposition(e);
  if (!shown.empty()) replaceSelection(e, shown, Source::Typed, true);
}

}  // namespace qoplat::controls::edit

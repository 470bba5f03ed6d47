// Cut, copy, paste and clear through the process clipboard (CF_TEXT), and
// the selection other programs paste with the middle button. A password
// is never copied out; a single-line edit takes a pasted text up to its
// first line break.
// Exercised by tests/platform/edit_single_line_test.cpp.
#include <cstring>

#include "platform/controls/edit/edit_control.h"
#include "platform/controls/edit/edit_text.h"
#include "platform/ui/clipboard.h"
#include "platform/window/backend.h"

namespace qoplat::controls::edit {

// The block is filled before the clipboard is opened, so a failed allocation or a clipboard that
// will not open leaves what others put there.
void copySelection(EditControl& e) {
  if (e.password() || e.anchor == e.caret) return;
  std::string_view chosen = std::string_view(e.text).substr(e.selStart(), e.selEnd() - e.selStart());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, chosen.size() + 1);
  if (!block) return;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, chosen.data(), chosen.size());
  bytes[chosen.size()] = 0;
  GlobalUnlock(block);
  if (!OpenClipboard(e.hwnd)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the block, so it is freed here only when
  // refused.
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

void clearSelection(EditControl& e) {
  if (e.readOnly() || e.anchor == e.caret) return;
  replaceSelection(e, "", Source::Pasted, true);
}

void cutSelection(EditControl& e) {
  // A password is refused here too: copySelection would skip it quietly and clearSelection would
  // still delete the text.
  if (e.readOnly() || e.password()) return;
  copySelection(e);
  clearSelection(e);
}

void paste(EditControl& e) {
  if (e.readOnly() || !OpenClipboard(e.hwnd)) return;
  std::string text;
  HGLOBAL block(GetClipboardData(CF_TEXT));
  if (const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    // GlobalSize bounds the search for the terminator, since another program's block may hold
    // none.
    text.assign(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  // The text is already copied out, so the clipboard is closed before replaceSelection, which may
  // notify the parent.
  CloseClipboard();
  if (text.empty()) return;
  if (!e.multiline()) text = firstLine(text);
  replaceSelection(e, text, Source::Pasted, true);
}

void offerSelection(const EditControl& e) {
  if (e.password() || e.anchor == e.caret) return;
  displayBackend().primarySelectionOffered(std::string_view(e.text).substr(e.selStart(), e.selEnd() - e.selStart()));
}

void pasteSelectionAt(EditControl& e, POINT p) {
  // SetFocus runs other window procedures, which may destroy the edit. The handle is kept in a
  // local so that editOf can tell, without touching e, whether to go on.
  HWND hwnd = e.hwnd;
  if (GetFocus() != hwnd) {
    SetFocus(hwnd);
    if (!editOf(hwnd)) return;
  }
  std::string text;
  if (e.readOnly() || !displayBackend().primarySelectionText(&text) || text.empty()) return;
  if (!e.multiline()) text = firstLine(text);
  size_t line;
  size_t pos = charAt(e, p, &line);
  setSelection(e, pos, pos);
  // This follows setSelection because it refines where the caret just set shows: at a wrap, one
  // position belongs to two lines.
  caretOnLine(e, line);
  e.wantedX = -1;
  replaceSelection(e, text, Source::Pasted, true);
}

}  // namespace qoplat::controls::edit

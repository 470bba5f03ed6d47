// The text of a multi-line edit as a memory block (EM_GETHANDLE and
// EM_SETHANDLE): the edit owns the block it hands out and frees it when it
// is destroyed; a block the program hands in becomes the edit's, and the
// one it replaces is the program's to free.
// Exercised by tests/platform/edit_multiline_test.cpp.
#include <cstring>

#include "platform/controls/edit/edit_control.h"

namespace qoplat::controls::edit {

HGLOBAL textHandle(EditControl& e) {
  std::string text = visibleText(e);
  if (!e.handle || GlobalSize(e.handle) < text.size() + 1) {
    HGLOBAL bigger = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!bigger) {
      notify(e, EN_ERRSPACE);
      return nullptr;
    }
    if (e.handle) GlobalFree(e.handle);
    e.handle = bigger;
  }
  char* bytes = static_cast<char*>(GlobalLock(e.handle));
  if (!bytes) return nullptr;
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(e.handle);
  return e.handle;
}

void takeHandle(EditControl& e, HGLOBAL block) {
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return;
  std::string text(bytes, strnlen(bytes, GlobalSize(block)));
  GlobalUnlock(block);
  e.handle = block;
  setText(e, text);
}

}  // namespace qoplat::controls::edit

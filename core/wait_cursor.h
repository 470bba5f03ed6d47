// The wait cursor that long operations show while they run: shown for the
// life of the object, the previous cursor put back afterwards.
#pragma once

#include "platform/window/caret.h"
#include "platform/window/window.h"

class cWaitCursor {
 public:
  cWaitCursor() : previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  ~cWaitCursor() { SetCursor(previous); }
  cWaitCursor(const cWaitCursor&) = delete;
  cWaitCursor& operator=(const cWaitCursor&) = delete;

 private:
  HCURSOR previous;
};

// The wait cursor of a long operation: shown while the object lives, the
// cursor that was there before comes back when it goes.
#pragma once

#include "platform/wintypes.h"

class cWaitCursor {
 public:
  cWaitCursor();
  ~cWaitCursor();
  cWaitCursor(const cWaitCursor&) = delete;
  cWaitCursor& operator=(const cWaitCursor&) = delete;

 private:
  HCURSOR previous;
};

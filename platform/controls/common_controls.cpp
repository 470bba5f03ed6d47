// Starting the common controls: their classes are system classes, made on
// the first class look-up, so starting only makes sure of that.
// Exercised by tests/platform/status_bar_test.cpp.
#include "platform/controls/common_controls.h"

#include "platform/controls/system_classes.h"
#include "platform/system/last_error.h"

extern "C" {

void InitCommonControls(void) { qoplat::controls::ensureSystemClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  qoplat::controls::ensureSystemClasses();
  return TRUE;
}
}

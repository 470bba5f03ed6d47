// Exercised by tests/platform/dialog_test.cpp.
#include "platform/testkit/dialog_loop.h"

#include "platform/controls/dialog.h"

namespace qoplat::testkit {

int runDialogUntilIdle(HWND dialog) {
  int taken = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++taken;
    // IsDialogMessage translates and dispatches what it handles itself, so only messages it turns
    // down go on; otherwise a key would act twice.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return taken;
}

}  // namespace qoplat::testkit

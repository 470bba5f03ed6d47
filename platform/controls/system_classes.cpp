// The one list of the system's window classes, registered on first look-up.
// Exercised by tests/platform/system_test.cpp.
#include "platform/controls/system_classes.h"

namespace qoplat::controls {

void registerSystemClass(LPCSTR name, UINT style, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

void ensureSystemClasses() {
  static bool started = false;
  if (started) return;
  started = true;  // set first: registering looks classes up again
  // One line per control family, each in the file that implements it.
  registerButtonClass();
  registerListBoxClass();
  registerComboBoxClasses();
  registerEditClass();
  registerDialogClass();
  registerHeaderClass();
  registerTabControlClass();
  registerStaticClass();
  registerStatusBarClass();
  registerProgressBarClass();
  registerTrackBarClass();
  registerUpDownClass();
  registerScrollBarClass();
}

}  // namespace qoplat::controls

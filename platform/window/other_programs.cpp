// Exercised by tests/launcher/second_start_on_display_test.cpp.
#include "platform/window/other_programs.h"

#include "platform/window/backend.h"

namespace qoplat {

// Passes class and title pairs on to the display backend, answering false for a null one before
// the backend is reached.
bool bringOtherProgramForward(const char* className, const char* title) {
  if (!className || !title) return false;
  return displayBackend().bringForwardElsewhere(className, title);
}

// False can therefore mean a null argument as well as a mark held elsewhere.
bool markProgramWindow(const char* className, const char* title) {
  if (!className || !title) return false;
  return displayBackend().markProgramWindow(className, title);
}

void unmarkProgramWindow() { displayBackend().unmarkProgramWindow(); }

}  // namespace qoplat

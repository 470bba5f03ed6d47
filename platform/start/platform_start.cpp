// The platform's start, run by the loader when the platform library is
// mapped into the process. Each part that hands something to a part below
// it does so here and nowhere else: the window system asks for a display,
// a class look-up for the system's classes and a message box for its
// dialog, and those stand above it.
// Exercised by tests/launcher/desktop_session_test.cpp.
#include "platform/controls/system_classes.h"
#include "platform/dialogs/message_box_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/window/backend.h"
#include "platform/window/system_class_maker.h"
#include "platform/x11/x11_start.h"

namespace {

__attribute__((constructor)) void startPlatform() {
  // The display the environment names is an X11 display.
  qoplat::setDisplayOpener(&qoplat::x11::displayFromEnvironment);
  // The system's own window classes are the controls'.
  qoplat::win::setSystemClassMaker(&qoplat::controls::ensureSystemClasses);
  // A message box a person sees on the display is a dialog.
  qoplat::setMessageBoxPresenter(&qoplat::runMessageBoxDialog);
}

}  // namespace

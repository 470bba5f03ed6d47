// The one list of the system's window classes, registered on first look-up.
#include "platform/controls/system_classes.h"

namespace qoplat::controls {

void ensureSystemClasses() {
  static bool started = false;
  if (started) return;
  started = true;  // set first: registering looks classes up again
  // One line per control family, each in the file that implements it.
  registerButtonClass();
  registerListBoxClass();
  registerComboBoxClasses();
}

}  // namespace qoplat::controls

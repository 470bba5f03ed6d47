// The system's own window classes (button, edit, list box, the dialog
// class...) exist before any program registers a class, as on Windows: the
// class look-up has them registered on its first use. The controls that
// own them stand above the window system, so the platform's start hands it
// the function that registers them.
// Exercised by tests/platform/dialog_test.cpp.
#pragma once

namespace qoplat::win {

// Registers every system class the first time it is called and does
// nothing later; called before every look-up (registering looks classes up
// too).
using SystemClassMaker = void (*)();
void setSystemClassMaker(SystemClassMaker maker);

}  // namespace qoplat::win

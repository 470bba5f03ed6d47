// The system's own window classes (button, edit, static, list box, combo
// box, scroll bar, the common controls and the dialog class). Like Windows,
// they exist before any program registers a class: the class look-up
// registers them on first use.
#pragma once

#include "platform/window/window.h"

namespace qoplat::controls {

// Registers every system class once; later calls do nothing.
void ensureSystemClasses();

// A system class: arrow cursor, one pointer of extra bytes for the
// control's object, no background (the control paints its own).
void registerSystemClass(LPCSTR name, UINT style, WNDPROC proc);

// Each family's registration, in the file that implements it.
void registerButtonClass();
void registerListBoxClass();
void registerComboBoxClasses();
void registerEditClass();
void registerDialogClass();
void registerHeaderClass();
void registerTabControlClass();
void registerStaticClass();
void registerStatusBarClass();
void registerProgressBarClass();
void registerTrackBarClass();
void registerUpDownClass();
void registerScrollBarClass();

}  // namespace qoplat::controls

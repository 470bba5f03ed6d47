// The run time's own message box: announced to the top window first, so
// that the start-up logo never hides it, and captioned with the
// application's name. The error display and every message box of the run
// time go through it.
#pragma once

#include "platform/wintypes.h"

// Tells the application's top window that a message box is coming.
void announceMessageBox();

extern "C" {
// Notifies the top window, takes the top window for a null owner and the
// application's name for an empty caption, beeps when beep is non-zero and
// shows the box; returns the button pressed.
int qoMessageBox(HWND owner, const char* text, const char* caption, int beep, int style);
}

// A message box shown as a real dialog: the icon, the text sized to fit,
// and the style's buttons with its default button, centred on the screen.
#pragma once

#include "platform/wintypes.h"

namespace qoplat {

// Runs the box modally over its owner and answers the button pressed
// (Escape and the close box answer Cancel, or OK when OK is the only
// button; a box without either ignores them).
int runMessageBoxDialog(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace qoplat

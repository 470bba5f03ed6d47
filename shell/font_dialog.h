// The system font dialog for screen fonts, started from a LOGFONT.
#pragma once

#include "platform/gdi/text.h"
#include "platform/wintypes.h"

extern "C" {
// Mode 1 adds the effects (colour, strike-out, underline). The chosen font
// is written into `font` and, when given, the chosen colour into `colour`.
// Answers the dialog's result (0 when cancelled).
BOOL qoChooseFont(HWND owner, LOGFONTA* font, COLORREF* colour, int mode);
}

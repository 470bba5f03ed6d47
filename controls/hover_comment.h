// What the run time's own buttons share around a click: the comment shown
// while the pointer rests on a button (status-bar text and the bubble tip),
// the test whether the pointer has left it, and the click itself.
#pragma once

#include "platform/wintypes.h"

// The comment as status-bar text for `window`, and the tip 20 pixels below
// the pointer, owned by `window`.
void showHoverComment(HWND window, const char* comment);
// Withdraws the status-bar text of `window` and hides the tip it owns.
void endHoverComment(HWND window);
// Whether the cursor is outside the window rectangle of `window`.
bool cursorOutsideWindow(HWND window);
// Whether a point in client coordinates lies inside the client rectangle.
bool insideClient(HWND window, LPARAM mousePosition);
// The click: WM_COMMAND with the id and notification code 0, posted to the
// parent with the window as lParam.
void postClick(HWND window, unsigned short id);

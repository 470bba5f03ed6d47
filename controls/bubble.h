// The bubble tooltip: one small pop-up window shared by all of the run
// time's own buttons. It belongs to at most one owner at a time, shows one
// line near the pointer and hides itself after two seconds, when its owner
// asks, or when another owner takes it.
#pragma once

#include "platform/wintypes.h"

// Shows `text` with its top-left corner at screen point (x, y) for `owner`,
// pulled back inside the screen at the right and bottom. An empty text shows
// nothing (and still hides another owner's tip).
void bubbleShow(int x, int y, HWND owner, const char* text);
// Hides the tip when `owner` holds it; otherwise nothing.
void bubbleHide(HWND owner);
// Destroys the tip's window (the library's end).
void bubbleDestroy();

// How much of a text the tip paints: at most 99 bytes, ending on a whole
// character (a double-byte character is never cut in half).
int bubblePaintedBytes(const char* text);

// The tip's window, null until first shown (for tests and the painter).
HWND bubbleWindow();

LRESULT CALLBACK qoBubbleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Placing and scrolling windows: centring over the owner or on the screen,
// moving a child off its place, and scrolling the client area below a
// margin.
#pragma once

#include "platform/wintypes.h"

extern "C" {
// Moves the window, keeping its size, to the middle of the window that owns
// it when that one is on the screen (whole on the work area), else to the
// middle of the screen (integer halves of the screen's and the window's
// sizes), without repainting.
void qoCenterWindow(HWND window);
// Moves a child window without drawing it at its new place (its owner
// paints what it needs there), but has the parent paint again the place it
// leaves: a caret bar or button moved off a cell leaves no picture behind.
void qoMoveChildAway(HWND child, int x, int y, int width, int height);
// Updates the window, then scrolls its client area below `margin` pixels
// from the top by `pixels` downwards (qoScrollDown) or upwards (qoScrollUp).
void qoScrollDown(HWND window, int margin, int pixels);
void qoScrollUp(HWND window, int margin, int pixels);
}

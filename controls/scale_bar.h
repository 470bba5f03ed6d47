// The scale bar: a millimetre ruler, horizontal or vertical, that a document
// frame places beside its view and keeps aligned with the view's contents.
// It has no object: window word 0 holds 1 for a vertical ruler (0 for a
// horizontal one), word 1 the scroll offset in pixels.
#pragma once

#include "platform/wintypes.h"

// A visible ruler with a client edge; vertical when the low 16 bits of
// `orientation` are 1.
HWND createScale(HWND parent, int id, int orientation);

LRESULT CALLBACK ScaleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

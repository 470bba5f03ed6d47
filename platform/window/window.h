// Windows: the calls of the window system that the lower layers make.
#pragma once

#include "platform/wintypes.h"

extern "C" {

BOOL IsWindow(HWND window);
int GetWindowTextLengthA(HWND window);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
HWND SetFocus(HWND window);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

extern "C" {
HWND GetParent(HWND window);
}

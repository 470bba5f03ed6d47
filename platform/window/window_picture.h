// A picture of a window as a person would see it: the window with its
// non-client area and children, after any pending painting.
#pragma once

#include "platform/wintypes.h"

namespace qoplat {

// Writes the picture as a PNG file (host path); false when the window does
// not exist, has nothing drawn or the file cannot be written.
bool writeWindowPng(HWND window, const char* path);

}  // namespace qoplat

// Where the main window goes when no position was saved: sized so that the
// current document gets exactly its preferred size inside the frame, menus,
// toolbar and status bar, and centred on the screen.
#pragma once

#include "platform/wintypes.h"

// Without a document the empty main window offers this much room.
constexpr int kEmptyDocumentWidth = 640;
constexpr int kEmptyDocumentHeight = 400;

RECT centredPlacement(HWND mainWindow, HWND document);

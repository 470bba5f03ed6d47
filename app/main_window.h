// The main window (class qoQOP): the application's top window, which shows
// the current document between its toolbar and status bar and ends the
// chain of notifications.
#pragma once

#include "platform/wintypes.h"

constexpr const char* kMainWindowClass = "qoQOP";
constexpr int kStatusBarId = 3;
constexpr int kToolbarId = 2;

// The application's icon (the caption's and the desktop's): the launcher's
// "ICO_1" when it carries one, else the run time's own.
HICON applicationIcon();
// The class, with the application's icon.
bool registerMainWindowClass();
void unregisterMainWindowClass();

// Creates the main window off screen with the program's title, the style
// for a fixed or sizeable frame and the menu bar (or none).
HWND createMainWindow(const char* title, DWORD style, HMENU menuBar);
// The status bar at the bottom of the main window, with a size grip unless
// the frame is fixed.
HWND createStatusBar(HWND mainWindow, bool sizeGrip);

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

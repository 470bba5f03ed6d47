// The main window's commands (its menus, toolbar and accelerators): the
// items of a view's own menus go to the current view, the edit commands to
// the current document window, the rest are the main window's own.
#pragma once

#include "platform/wintypes.h"

// Commands from this number on belong to the current view's menus.
constexpr int kFirstViewCommand = 50000;

// Runs the command; answers 0. Commands for a current document or view do
// nothing when there is none.
LRESULT runMainCommand(HWND mainWindow, int command);

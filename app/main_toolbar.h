// The main window's toolbar: six buttons (print preview, find, print
// set-up, print, zoom, back) of which each view type shows its own few, the
// back button enabled only when there is somewhere to go back to.
#pragma once

#include "platform/wintypes.h"

// Makes the toolbar (once) as a child of the window with the id.
void createMainToolbar(HWND parent, int id);
// Shows the buttons of the current view type (none without a document) and
// enables the back button for a print preview, a previous document or a
// stacked one. Nothing without a toolbar.
void refreshMainToolbar();
// Deletes the toolbar and its pictures.
void destroyMainToolbar();
// Shows the toolbar at (0, y) at the size it asks for; answers its height
// (0 without a toolbar).
int placeMainToolbar(int y);

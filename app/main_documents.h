// What the main window does with its documents beyond opening them: the
// menu bar and toolbar following the current view, the back command, and
// the top window's handling of notifications for documents, tool dialogs,
// help, login and menus.
#pragma once

#include "platform/wintypes.h"

class cNoti;

// The menu states and toolbar buttons for the current view.
void refreshMenusAndToolbar();
// The back command: the stacked document under the current one, out of a
// print preview, or the document a replacement closed; run once no step
// of a document is under way.
void runBackCommand();
// DOC_NOTIFY at the top window, for the codes start-up does not handle
// itself; the main window frees a posted record afterwards.
LRESULT onTopNotify(HWND mainWindow, WPARAM code, cNoti* record);

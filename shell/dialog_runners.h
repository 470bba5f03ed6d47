// How every dialog of the run time is started. The modal runners tell the
// application's top window that a modal dialog begins and ends, so that it
// can close the start-up logo and disable its modeless dialogs meanwhile.
#pragma once

#include "core/cstring.h"
#include "platform/controls/dialog.h"

// The template name to load for a dialog: always the plain name (the
// "_ENG" twins are never used).
cString qoGetDlgResourceName(HINSTANCE instance, const char* name);

extern "C" {
// NOTI_DIALOG and NOTI_MODALBEGIN to the top window, the modal dialog
// (initial parameter 0), then NOTI_MODALEND. Answers the dialog's end
// code, -1 when it cannot be made.
int qoDialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
// The same with an initial parameter and without NOTI_DIALOG.
int qoDialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param);
// A modeless dialog; no notifications. Null on failure.
HWND qoCreateDialog(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
HWND qoCreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param);
}

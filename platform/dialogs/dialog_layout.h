// What the common dialogs share in their making: a template of our own in
// the system's dialog font, and a dialog centred on the work area.
// Internal to platform/.
#pragma once

#include <vector>

#include "platform/controls/dialog.h"

namespace qoplat::dialogs {

controls::DialogTemplate commonTemplate(const char* caption, short cx, short cy);
void centreDialog(HWND dialog);
// Runs one of our dialogs modally over the owner with `state` as its
// WM_INITDIALOG parameter; the id it ended with (CDERR_DIALOGFAILURE and
// -1 when it could not be made).
INT_PTR runOwnDialog(const std::vector<unsigned char>& bytes, HWND owner, DLGPROC proc, void* state);
// A record of the wrong size: CDERR_STRUCTSIZE, and FALSE to answer.
BOOL refuseRecord();
// A command of OK or Cancel ends the dialog with that id; true when it did.
bool endOnOkOrCancel(HWND dialog, WPARAM wParam);

}  // namespace qoplat::dialogs

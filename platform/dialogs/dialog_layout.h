// What the common dialogs share in their making: a template of our own in
// the system's dialog font, and a dialog centred on the work area.
// Internal to platform/.
#pragma once

#include <vector>

#include "platform/controls/dialog.h"

namespace qoplat::dialogs {

controls::DialogTemplate commonTemplate(const char* caption, short cx, short cy);
void centreDialog(HWND dialog);
// A command of OK or Cancel ends the dialog with that id; true when it did.
bool endOnOkOrCancel(HWND dialog, WPARAM wParam);

}  // namespace qoplat::dialogs

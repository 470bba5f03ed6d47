// What the dialog manager keeps for each dialog window beside its extra
// bytes: the font and its base units, the default button, where the focus
// was, and how a modal run ended. Internal to the dialog manager.
// Exercised by tests/platform/dialog_test.cpp.
#pragma once

#include <vector>

#include "platform/controls/dialog.h"
#include "platform/system/last_error.h"
#include "platform/ui/message_box.h"

namespace qoplat::controls {

struct DialogInfo {
  HFONT font;
  bool ownsFont = false;
  SIZE baseUnits{0, 0};   // average character width and height of the font
  UINT defaultId = 0;     // DM_SETDEFID, or the first BS_DEFPUSHBUTTON made
  HWND savedFocus;        // the control that had the focus when the dialog lost it
  bool movingFocus = false;  // the dialog manager itself moves the focus now
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND disabledOwner;     // the owner a modal run disabled, enabled again at its end
};

// The record of a dialog (made on the dialog's WM_NCCREATE), or null.
DialogInfo* dialogInfo(HWND dialog);
DialogInfo* attachDialogInfo(HWND dialog);
void detachDialogInfo(HWND dialog);

// The base units of a font: the average width of the Latin letters and the
// character height, as dialog units measure them.
SIZE fontBaseUnits(HFONT font);

// The dialog's controls in tab order: its children, with the children of a
// WS_EX_CONTROLPARENT child in its place.
std::vector<HWND> dialogControls(HWND dialog);

// Moves the focus to a control as the keyboard does: an edit's text is
// selected, and the default-button look follows a focused push button.
void focusDialogControl(HWND dialog, HWND control);
// Gives the default-button look to `focused` when it is a push button, else
// to the dialog's default button; every other push button loses it.
void showDefaultButton(HWND dialog, HWND focused);
// What WM_GETDLGCODE answers for a control (0 for no window).
UINT dialogCode(HWND control, WPARAM key = 0, MSG* msg = nullptr);

// A click on a dialog button by id, as Enter, Escape and WM_CLOSE make one:
// WM_COMMAND with BN_CLICKED to the dialog, unless the control with that id
// is disabled (then a beep). `post` queues it instead of sending it.
void commandFromKeyboard(HWND dialog, int id, bool post = false);

// Runs a modal dialog's loop until EndDialog; answers its result.
INT_PTR runModalDialog(HWND dialog);

}  // namespace qoplat::controls

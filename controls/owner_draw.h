// The owner-draw messages of the run time's column lists (the combo with
// columns and the list box) come to the parent window, which hands them to
// the control's object with this.
#pragma once

#include "platform/wintypes.h"

// For WM_MEASUREITEM and WM_DRAWITEM of a cCombo or cListbox child of
// `parent`: runs the object's measuring or drawing and answers true; false
// for every other message or control.
bool forwardOwnerDraw(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);

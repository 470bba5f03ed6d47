// The library's superclasses of the system list box and static control,
// used inside dialogs, frames and forms. Messages they do not handle go to
// the system class's procedure.
#pragma once

#include "platform/wintypes.h"

extern "C" {
// "qoListBoxClass": the shared UI font, focus reported to the parent, Tab
// and Shift+Tab moving to the next or previous object (DOC_FOCUSNEXT /
// DOC_FOCUSPREV to the parent), Delete handed to the parent as a key-down
// notification, and WM_COMMAND code 10 to the parent when scrolling moved
// the top item.
LRESULT CALLBACK qoListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "qoStaticClass": asks the parent for its font when created (NOTI_QUERYFONT
// with the control's id), and paints the style 15 as an etched line.
LRESULT CALLBACK qoStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// WM_COMMAND notification code of qoListBoxClass after its top item moved.
inline constexpr int kListBoxScrolled = 10;

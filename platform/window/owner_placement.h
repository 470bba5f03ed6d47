// Where a window that speaks for another one (a dialog, a message box, a
// tool window) goes on the screen.
#pragma once

#include "platform/wintypes.h"

namespace qoplat {

// Where a top-level window of the given size goes so that it stands in the
// middle of the window it speaks for (its owner), where the person is
// looking; in the middle of the work area when the owner is not on the
// screen. Always whole on the work area.
POINT placeOverOwner(HWND owner, int width, int height);

}  // namespace qoplat

// The system's beep, which a window gives for a key or a click it refuses.
// Nothing sounds; a listener (the message boxes' watcher in tests) hears
// every beep.
#pragma once

#include "platform/wintypes.h"

// The sound is a MessageBeep type: an MB_ICON value, MB_OK, or 0xFFFFFFFF.
extern "C" {

BOOL MessageBeep(UINT type);
}

namespace qoplat {

// Hears every beep from now on (null: none hears them).
using BeepListener = void (*)(UINT type);
void setBeepListener(BeepListener listener);

}  // namespace qoplat

// A modeless dialog's part of the owner's message loop, for tests and
// benchmarks: what is queued (input, posted messages, painting) goes through
// IsDialogMessage first, as the program's own loop would send it.
#pragma once

#include "platform/wintypes.h"

namespace qoplat::testkit {

// Handles everything queued now; answers the number of messages taken.
int runDialogUntilIdle(HWND dialog);

}  // namespace qoplat::testkit

// Exercised by tests/platform/menu_items_test.cpp.
#include "platform/window/beep.h"

#include <atomic>

namespace {

// Passes each beep's type to one process-wide listener, held atomically so that setting it may
// overlap a beep on another thread.
std::atomic<qoplat::BeepListener> beepListener{nullptr};

}  // namespace

namespace qoplat {

void setBeepListener(BeepListener listener) { beepListener = listener; }

}  // namespace qoplat

extern "C" {

BOOL MessageBeep(UINT type) {
  if (qoplat::BeepListener listener = beepListener) listener(type);
  return TRUE;
}
}

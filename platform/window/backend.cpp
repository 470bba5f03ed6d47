// Exercised by tests/platform/x11_display_test.cpp.
#include "platform/window/backend.h"

#include <poll.h>

#include <cerrno>

namespace qoplat {
namespace {

DisplayBackend* current = nullptr;
bool chosen = false;
DisplayOpener opener = nullptr;

}  // namespace

bool DisplayBackend::waitForInputOr(DWORD milliseconds, pollfd* others, int count) {
  for (int i = 0; i < count; ++i) others[i].revents = 0;
  if (count == 0) return waitForInput(milliseconds);
  if (waitForInput(0)) return true;
  int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : milliseconds);
  int ready;
  while ((ready = poll(others, static_cast<nfds_t>(count), timeout)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

DisplayBackend& displayBackend() {
  static DisplayBackend headless;
  // Nothing is chosen before the opener is set: a use that early (while
  // the process loads) finds the display still to be opened later.
  if (!chosen && opener) {
    chosen = true;
    current = opener();
  }
  return current ? *current : headless;
}

void setDisplayBackend(DisplayBackend* backend) {
  chosen = true;
  current = backend;
}

void setDisplayOpener(DisplayOpener displayOpener) { opener = displayOpener; }

}  // namespace qoplat

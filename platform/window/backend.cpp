#include "platform/window/backend.h"

#include "platform/x11/x11_start.h"

namespace qoplat {
namespace {

DisplayBackend* current = nullptr;
bool chosen = false;

}  // namespace

DisplayBackend& displayBackend() {
  static DisplayBackend headless;
  if (!chosen) {
    chosen = true;
    current = x11::displayFromEnvironment();
  }
  return current ? *current : headless;
}

void setDisplayBackend(DisplayBackend* backend) {
  chosen = true;
  current = backend;
}

}  // namespace qoplat

#include "platform/window/backend.h"

namespace qoplat {
namespace {

DisplayBackend* current = nullptr;

}  // namespace

DisplayBackend& displayBackend() {
  static DisplayBackend headless;
  return current ? *current : headless;
}

void setDisplayBackend(DisplayBackend* backend) { current = backend; }

}  // namespace qoplat

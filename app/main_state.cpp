// Exercised by tests/app/main_window_test.cpp.
#include "app/main_state.h"

#include <memory>

#include "shell/running_application.h"

namespace {

// Made at the first call, so it does not depend on the order in which source files initialise
// their statics.
std::unique_ptr<cMainState>& stateSlot() {
  static std::unique_ptr<cMainState> state = std::make_unique<cMainState>();
  return state;
}

}  // namespace

cMainState& mainState() { return *stateSlot(); }

// References taken from mainState() before this call are dangling after it.
void resetMainState() { stateSlot() = std::make_unique<cMainState>(); }

cVarList* applicationGlobals() { return mainState().globals; }

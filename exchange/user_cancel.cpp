// Exercised by tests/exchange/join_result_test.cpp.
#include "exchange/user_cancel.h"

#include "services/app_info.h"
#include "services/progress.h"

// While the flag stays clear, 255 calls return 0 and the 256th asks progressCancelAsked.
int cUserCancelTest::asked() {
  if (++steps >= kStepsPerPump || qoApp()->userCancel()) {
    steps = 0;
    return progressCancelAsked();
  }
  return 0;
}

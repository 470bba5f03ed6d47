// The user-cancel test of a long operation that takes many small steps:
// the application's flag is looked at after every step, and waiting
// messages (among them the click that sets it) run every few hundred steps.
#pragma once

class cUserCancelTest {
 public:
  // 1 when the user asked to stop: the request is taken and the
  // run-cancelled message is in the error state.
  int asked();

  static constexpr int kStepsPerPump = 256;

 private:
  int steps = 0;
};

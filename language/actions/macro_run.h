// The loop every macro runner follows: the steps run in order, a step's
// result jump picks the next one (a step number, -1 for the end, or a
// label), StopMacro ends the run, and the progress steps are handled by
// the loop itself. The runner (the table runner, a view's) runs every
// other step. A run that loops can be cancelled by the user, and macros
// that nest too deeply are refused.
#pragma once

#include "language/actions/action.h"
#include "platform/wintypes.h"

class cMacro;

class cMacroStepRunner {
 public:
  virtual ~cMacroStepRunner() = default;
  // Runs one step, the index-th of the macro (from 0: a runner may keep
  // what it works out for a step by it); 1, or 0 with the message in the
  // error state.
  virtual int runStep(cAction& step, int index) = 0;
  // An integer expression on the current record (read afresh) with the
  // run's variables; 0 when it cannot be evaluated.
  virtual long evaluateLong(const char* text) = 0;
  // True when the run should end with success now (its view is closing).
  virtual bool closing() { return false; }
  // Whether the progress steps take effect (a report's runner skips them).
  virtual bool runsProgress() { return true; }
};

// Nested macro runs deeper than this are refused.
constexpr int kMacroMaxDepth = 64;

// Runs the macro; 1, or 0 with the message and the task "Macro #<step>"
// (1-based) in the error state.
int runMacroSteps(cMacro& macro, cMacroStepRunner& runner);

// The depth of macro runs under way (0 outside any).
int macroRunDepth();

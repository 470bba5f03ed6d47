// Exercised by tests/language/actions/table_runner_test.cpp.
#include "language/actions/macro_run.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/actions/action_params.h"
#include "language/actions/macro.h"
#include "language/executor/run_code_cache.h"
#include "services/progress.h"
#include "services/wait_cursor.h"

namespace {

int depth = 0;

class cDepthGuard {
 public:
  cDepthGuard() { ++depth; }
  ~cDepthGuard() { --depth; }
  cDepthGuard(const cDepthGuard&) = delete;
  cDepthGuard& operator=(const cDepthGuard&) = delete;
};

// The shared progress bar a run holds from its first progressOpen to its
// end (a bar left open by the run stays open).
struct cRunProgress {
  HWND bar = nullptr;
  bool held = false;
};

void runProgressStep(cAction& step, cMacroStepRunner& runner, cRunProgress& progress) {
  switch (step.type()) {
    case ACT_PROGRESS_OPEN:
      if (!progress.held) {
        progress.bar = initProgress(step.param());
        progress.held = progress.bar != nullptr;
      }
      return;
    case ACT_PROGRESS_SET_POS: {
      cActionParams t(step.param(), ";");
      if (!progress.bar || !t.has(0)) return;
      long total = runner.evaluateLong(t.text(0));
      long position = t.has(1) ? runner.evaluateLong(t.text(1)) : 0;
      if (total == 0) return;
      paintProgress(progress.bar, total, position);
      return;
    }
    default:
      if (progress.bar) termProgress(progress.bar);
      progress.bar = nullptr;
      return;
  }
}

bool isProgressStep(uint16_t type) {
  return type == ACT_PROGRESS_OPEN || type == ACT_PROGRESS_SET_POS || type == ACT_PROGRESS_CLOSE;
}

// The steps of a macro as a run goes through them: by index, and the
// labels found, each looked up once.
class cRunSteps {
 public:
  explicit cRunSteps(cMacro& macro) : macro_(macro) {
    for (int i = 0; i < macro.count(); ++i) steps_.push_back(macro.item(i));
    went_.resize(steps_.size());
  }

  int count() const { return static_cast<int>(steps_.size()); }
  cAction& at(int index) const { return *steps_[static_cast<size_t>(index)]; }

  // Where the run goes after a step: the next index, or -1 to end with
  // success; -2 when a label is missing (its message set).
  int next(const cAction& step, int index) {
    const cString& jump = step.resultJump;
    if (jump.isBlank()) return index + 1;
    // A step that jumps as it did the last time (its result is the same
    // shared text, which cannot have changed while kept here) goes where
    // it went then.
    Went& went = went_[static_cast<size_t>(index)];
    if (went.jump.data() == jump.data()) return went.to;
    int to = resolve(step, index);
    if (to != -2) went = Went{jump, to};
    return to;
  }

 private:
  int resolve(const cAction& step, int index) {
    const cString& jump = step.resultJump;
    if (jump.equals("0")) return index + 1;
    if (jump.equals("-1")) return -1;
    if (step.isNumberJumpLine()) {
      long n = std::strtol(jump, nullptr, 10);
      return n > count() ? -1 : static_cast<int>(n - 1);
    }
    auto found = labels_.find(jump.data());
    if (found != labels_.end()) return found->second;
    int label = macro_.findJumpLabel(jump);
    if (label < 0) return -2;
    labels_.emplace(jump.data(), label);
    return label;
  }

  struct Went {
    cString jump;
    int to = 0;
  };

  cMacro& macro_;
  std::vector<cAction*> steps_;
  std::vector<Went> went_;
  std::unordered_map<std::string, int> labels_;
};

int failAt(int index) {
  cString task(kMsgTaskMacroStep);
  task << (index + 1);
  qoErrorSetTask(task);
  return 0;
}

}  // namespace

int macroRunDepth() { return depth; }

int runMacroSteps(cMacro& macro, cMacroStepRunner& runner) {
  if (depth >= kMacroMaxDepth) return qoErrorSetMsg(kMsgMacroTooDeep);
  cDepthGuard nested;
  cWaitCursor wait;
  // Steps that run the same procedure or condition on record after record
  // compile it once.
  cRunCodeCache codes;
  cRunProgress progress;
  cRunSteps steps(macro);
  int index = 0;
  const int count = steps.count();
  while (index >= 0 && index < count) {
    if (runner.closing()) return 1;
    // A run that loops without end is stopped by the user's cancel.
    if (progressCancelAsked()) return failAt(index);
    cAction& step = steps.at(index);
    const uint16_t type = step.type();
    if (type == ACT_STOP_MACRO) return 1;
    if (isProgressStep(type)) {
      if (runner.runsProgress()) runProgressStep(step, runner, progress);
      ++index;
      continue;
    }
    // (Most steps end without a jump: their result is blank already. A
    // Jump sets its whole result itself, and one that jumps as it did the
    // last time keeps the text it has.)
    if (type != ACT_JUMP && !step.resultJump.isBlank()) step.resultJump.setBlank();
    step.resultFlags = 0;
    if (!runner.runStep(step, index)) return failAt(index);
    int next = steps.next(step, index);
    if (next == -2) return failAt(index);
    index = next;
  }
  return 1;
}

// The executor's life: construction, initialisation from a run context,
// and destruction, which tells the application once when the run changed a
// global variable.
// Exercised by tests/language/executor/executor_test.cpp.
#include <cstring>

#include "core/buffer.h"
#include "core/notification.h"
#include "language/code/instruction_set.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_context.h"
#include "language/executor/run_text_files.h"
#include "language/executor/run_view.h"
#include "language/host/language_host.h"
#include "services/environment.h"

cExecutor::cExecutor() : stack_(new uint8_t[kValueStackBytes]()) {}

cExecutor::~cExecutor() {
  finish();
  if (currentExecutor() == this) setCurrentExecutor(nullptr);
}

void cExecutor::finish() {
  if (finished_) return;
  finished_ = true;
  // Before anything is freed: the application re-reads its globals now.
  if (resultFlags_ & RUN_GLOBAL_WRITTEN) cNoti().globalVarChanged();
  resultFlags_ = 0;
  if (parentKeysOpened_) {
    for (std::unique_ptr<cParentKey>& key : parentKey_) key.reset();
    parentKeysOpened_ = false;
  }
  closeRunTextFiles(this);
  freeTemporaries();
  // Newest first, as REMOVE_SVAR destroys them.
  dropDeclared();
  if (!declaresNothing()) {
    prepared_ = 0;
    return;
  }
  // Code that declares nothing (every condition, most procedures) stays
  // prepared: what preparing would set afresh is set here, and the next
  // run starts its body at once.
  clearRunState();
}

void cExecutor::takeContext(const cRunContext* context, uint32_t flags) {
  view_ = context ? context->view : nullptr;
  table_ = context ? context->table : nullptr;
  event_ = context ? context->event : nullptr;
  flags_ = flags;
  finished_ = false;
  freeTemporaries();
  if (!(flags & EXEC_NO_VARIABLES)) {
    locals_ = context ? context->locals : nullptr;
    globals_ = languageHost().globalVariables();
    const cDllFuncList* functions = applicationDllFunctions();
    if (functions) dllFunctions_ = *functions;
    else if (dllFunctions_.count() > 0) dllFunctions_.removeAll();
  }
}

int cExecutor::init(const cBuffer& code, const cRunContext* context, uint32_t flags) {
  // Stored code is verified before it may run.
  if (!setCode(static_cast<const char*>(code), static_cast<size_t>(code.size() > 0 ? code.size() : 0))) return 0;
  takeContext(context, flags);
  rounding_ = QueryRound();
  return 1;
}

void cExecutor::restart(const cRunContext* context, uint32_t flags) {
  if (!finished_) finish();
  // The state a run leaves behind goes, as in a new executor; the code and
  // its decoded form stay.
  recordIndex_ = 0;
  conditionResult_ = 0;
  recordWritten_ = 0;
  wroteBack_ = false;
  positionsTouched_ = false;
  for (int n = 0; n < kParentSlots; ++n) {
    parentPno_[n] = 0;
    parentDirty_[n] = 0;
  }
  parentDirtyCount_ = 0;
  std::memset(registers_, 0, sizeof registers_);
  sb_.clear();
  sbStamp_ = 0;
  windowBuffer_ = nullptr;
  windowFirst_ = 0;
  windowCount_ = 0;
  lastBytes_ = 0;
  stages_[0] = NarrowStage{};
  stages_[1] = NarrowStage{};
  // The rounding is the program's, the same for every run.
  takeContext(context, flags);
}

int cExecutor::rerunOnRecord(const cRunContext* context, uint32_t flags, char* buffer, int32_t record) {
  restart(context, flags);
  windowBuffer_ = buffer;
  windowFirst_ = record;
  windowCount_ = 1;
  return tryRunAt(0) == 0;
}

uint16_t cExecutor::viewType() const {
  return view_ ? view_->viewType() : 0;
}

// The executor's life: construction, initialisation from a run context,
// and destruction, which tells the application once when the run changed a
// global variable.
#include <cstring>

#include "core/buffer.h"
#include "core/notification.h"
#include "language/compiler.h"
#include "language/executor.h"
#include "language/instruction_set.h"
#include "language/language_host.h"
#include "language/run_context.h"
#include "language/run_text_files.h"
#include "language/run_view.h"
#include "services/environment.h"

cExecutor::cExecutor() : stack_(new uint8_t[kValueStackBytes]()) {}

cExecutor::~cExecutor() {
  // Before anything is freed: the application re-reads its globals now.
  if (resultFlags_ & RUN_GLOBAL_WRITTEN) cNoti().globalVarChanged();
  for (std::unique_ptr<cParentKey>& key : parentKey_) key.reset();
  closeRunTextFiles(this);
  freeTemporaries();
  // Newest first, as REMOVE_SVAR destroys them.
  while (stackVars_.count() > 0) stackVars_.remove(stackVars_.count() - 1);
  while (tempVars_.count() > 0) tempVars_.remove(tempVars_.count() - 1);
  if (currentExecutor() == this) setCurrentExecutor(nullptr);
}

int cExecutor::init(const cBuffer& code, const cRunContext* context, uint32_t flags) {
  // Stored code is verified before it may run.
  if (!setCode(static_cast<const char*>(code), static_cast<size_t>(code.size() > 0 ? code.size() : 0))) return 0;
  view_ = context ? context->view : nullptr;
  table_ = context ? context->table : nullptr;
  event_ = context ? context->event : nullptr;
  flags_ = flags;
  rounding_ = QueryRound();
  freeTemporaries();
  if (!(flags & EXEC_NO_VARIABLES)) {
    locals_ = context ? context->locals : nullptr;
    globals_ = languageHost().globalVariables();
    const cDllFuncList* functions = applicationDllFunctions();
    if (functions) dllFunctions_ = *functions;
    else dllFunctions_.removeAll();
  }
  return 1;
}

uint16_t cExecutor::viewType() const {
  return view_ ? view_->viewType() : 0;
}

// Exercised by tests/language/builtins/builtin_coverage_test.cpp.
#include "language/executor/builtin_dispatch.h"

#include "core/cstring.h"
#include "language/executor/executor.h"
#include "language/vocabulary/vocabulary.h"

namespace {

// Raises the error by throwing, so the result is never read and the caller's AX keeps its value.
void notBuilt(const BuiltinCall& call, BuiltinResult&) {
  cString message = cString("Built-in function '") + builtinName(call.number) + "' is not built.";
  call.executor->runtimeError(message.data());
}

struct HandlerTable {
  BuiltinHandler entries[kBuiltinCount];
  RealBuiltin reals[kBuiltinCount];
};

// The braces leave every entry of reals null, so a real function is absent until it is installed.
constexpr HandlerTable noneBuilt() {
  HandlerTable table{};
  for (BuiltinHandler& entry : table.entries) entry = notBuilt;
  return table;
}

// Filled before any code runs (constant initialisation), so that a call
// finds its handler without a first-use check; the families install theirs
// at start.
constinit HandlerTable gHandlers = noneBuilt();

HandlerTable& handlers() { return gHandlers; }

}  // namespace

BuiltinHandler builtinHandler(int32_t number) {
  if (number < 0 || number >= kBuiltinCount) return nullptr;
  return handlers().entries[number];
}

// A number out of range gives a null handler and so answers false, as does a slot that still holds
// notBuilt.
bool builtinIsBuilt(int32_t number) {
  BuiltinHandler handler = builtinHandler(number);
  return handler && handler != notBuilt;
}

void setBuiltinHandler(int32_t number, BuiltinHandler handler) {
  if (number < 0 || number >= kBuiltinCount) return;
  // No slot ever holds null, so a null from builtinHandler can only mean a number out of range.
  handlers().entries[number] = handler ? handler : notBuilt;
  // A real function left from the previous handler could make the decoded loop compute something
  // else than the new handler does.
  handlers().reals[number] = nullptr;
}

RealBuiltin realBuiltin(int32_t number) {
  if (number < 0 || number >= kBuiltinCount) return nullptr;
  return handlers().reals[number];
}

bool hasRealBuiltin(int32_t number) { return realBuiltin(number) != nullptr; }

void setRealBuiltin(int32_t number, RealBuiltin function) {
  if (number < 0 || number >= kBuiltinCount) return;
  handlers().reals[number] = function;
}

// Exercised by tests/language/builtins/builtin_coverage_test.cpp.
#include "language/builtins/builtin_dispatch.h"

#include "core/cstring.h"
#include "language/executor/executor.h"
#include "language/vocabulary/vocabulary.h"

namespace {

void notBuilt(const BuiltinCall& call, BuiltinResult&) {
  cString message = cString("Built-in function '") + builtinName(call.number) + "' is not built.";
  call.executor->runtimeError(message.data());
}

struct HandlerTable {
  BuiltinHandler entries[kBuiltinCount];
  HandlerTable() {
    for (BuiltinHandler& entry : entries) entry = notBuilt;
  }
};

HandlerTable& handlers() {
  static HandlerTable table;
  return table;
}

}  // namespace

BuiltinHandler builtinHandler(int32_t number) {
  if (number < 0 || number >= kBuiltinCount) return nullptr;
  return handlers().entries[number];
}

bool builtinIsBuilt(int32_t number) {
  BuiltinHandler handler = builtinHandler(number);
  return handler && handler != notBuilt;
}

void setBuiltinHandler(int32_t number, BuiltinHandler handler) {
  if (number < 0 || number >= kBuiltinCount) return;
  handlers().entries[number] = handler ? handler : notBuilt;
}

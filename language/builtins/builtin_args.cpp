// Exercised by tests/language/code/decoded_form_test.cpp.
#include "language/builtins/builtin_args.h"

#include "core/messages.h"
#include "core/value_type.h"
#include "language/executor/executor.h"
#include "language/variables/var_objects.h"

void BuiltinArgs::missing() { call_.executor->runtimeError(kMsgBuiltinArgumentMissing); }

// The copy survives later reads, which may invalidate what textInPlace returns.
std::string BuiltinArgs::text() { return call_.executor->text(word()); }

const char* BuiltinArgs::textInPlace() { return call_.executor->text(word()); }

// Takes the next unread word, so a handler calls it before reading its other arguments.
cString& BuiltinArgs::result() {
  auto* text = static_cast<cString*>(varObjectGet(word(), TYPE_CSTRING));
  // runtimeError does not return, so the dereference below never sees null.
  if (!text) call_.executor->runtimeError(kMsgBuiltinResultMissing);
  return *text;
}

// object<T>() casts this pointer unchecked, so the type code must match T.
void* BuiltinArgs::objectOf(unsigned short type) {
  void* object = varObjectGet(word(), type);
  if (!object) call_.executor->runtimeError(kMsgBuiltinObjectMissing);
  return object;
}

void* BuiltinArgs::address() { return call_.executor->address(word()); }

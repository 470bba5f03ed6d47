// Exercised by tests/language/executor/stored_select_test.cpp.
#include "language/executor/record_find_var.h"

#include <cstring>

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "language/variables/variables.h"
#include "language/host/language_host.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/table.h"

namespace {

cVar* lastNamed(cVarList* list, const char* name) {
  // A null list starts the loop at -1 and so counts as empty.
  for (int i = list ? list->count() - 1 : -1; i >= 0; --i) {
    cVar* v = list->get(i);
    if (v && v->name() && std::strcmp(v->name(), name) == 0) return v;
  }
  return nullptr;
}

int findWithVar(cTable* table, long current, int field, const char* name, cVarList* locals, uint16_t flags,
                long* out) {
  if (!checkTableHandle(table)) return 0;
  if (!table->fldIsValid(field)) return qoErrorSetMsg(kMsgBadFieldName);
  // A global hides a local of the same name; the locals are searched only when no global matches.
  cVar* v = name ? lastNamed(languageHost().globalVariables(), name) : nullptr;
  if (!v && name) v = lastNamed(locals, name);
  if (!v) return qoErrorSetMsg(cString(kMsgTheVariableNameIsNotDeclaredHead) + (name ? name : ""));
  if (!v->dataPtr()) return qoErrorSetMsg(kMsgDataBufferOfTheVariableIsNotDefined);
  // The search below gets only the variable's raw bytes and the field number, so bytes of another
  // type would be read as if they were the field's.
  if (v->type() != table->fldType(field)) return qoErrorSetMsg(kMsgVariableTypeIsDifferentFromFieldType);
  return findRecordValue(table, v->dataPtr(), field, findRecordStart(table, current, flags), flags, out);
}

}  // namespace

extern "C" int dbFindRecordWithVar(cTable* table, long current, int field, const char* name, cVarList* locals,
                                   uint16_t flags, long* out) {
  *out = -1;
  // Every 0 from findWithVar leaves its own message; only the task is added here. Since out was
  // set to -1 beforehand, a call refused by the checks also reports no record.
  if (findWithVar(table, current, field, name, locals, flags, out)) return 1;
  return qoErrorSetTask(kMsgTaskDbFindRecordWithVar);
}

uint16_t findActionFlags(long fromStart, long matchMode, long extra) {
  uint16_t flags = 0;
  if (fromStart) flags |= FIND_FROM_END;
  // Mode 1 sets both bits and mode 2 only the first; any other mode adds neither, which leaves the
  // match free of both conditions.
  if (matchMode == 1) flags |= FIND_BEGINNING | FIND_WHOLE;
  if (matchMode == 2) flags |= FIND_BEGINNING;
  if (extra) flags |= FIND_WITH_CASE;
  return flags;
}

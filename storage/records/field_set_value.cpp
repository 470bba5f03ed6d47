// Setting a field value with the field's statements and validation. All of
// it happens on a scratch copy of the record, so that a refusal at any step
// leaves the caller's buffer as it was.
// Exercised by tests/storage/tables/field_test.cpp.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/field_values.h"
#include "storage/tables/language_link.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"

namespace {

const char kSetValueTask[] = "Set Field Value";
// Notes the field and the task of a step that failed; always 0.
int stepFailed(const cFld& field, const char* task) {
  qoErrorSetFldName(field.name);
  qoErrorSetTask(task);
  return 0;
}

// Runs a statement text of the field on the scratch record: 1, or 0 with
// the error state set.
int runStatement(cTable* table, const cString& text, long logical, char* record) {
  return languageLink().runTextOnRecord(table, text, logical, record) ? 1 : 0;
}

// The field's validation condition on the scratch record: 1 when it is met
// or there is none.
int validate(cTable* table, const cFld& f, long logical, char* record) {
  if (f.validation.isBlank()) return 1;
  int met = 0;
  if (!languageLink().runConditionOnRecord(table, f.validation, logical, record, &met)) return 0;
  if (met) return 1;
  qoErrorSetMsg(f.validationMsg.hasContent() ? f.validationMsg.data() : kMsgFieldFailsRule);
  return stepFailed(f, kSetValueTask);
}

}  // namespace

int cFieldValues::fldSetValue(long logical, char* buffer, int i, const void* value, int* changed) {
  if (changed) *changed = 0;
  const cFld* f = valueField(owner, i);
  if (!f) return 0;
  if (!buffer) {
    qoErrorSetMsg(kMsgNoBufferDesignate);
    return 0;
  }
  std::vector<char> scratch(buffer, buffer + owner.recSize());
  char* record = scratch.data();
  bool ranStatement = false;

  if (f->beforeUpdate.hasContent()) {
    if (!runStatement(&owner, f->beforeUpdate, logical, record)) return stepFailed(*f, kMsgTaskBeforeFieldChange);
    ranStatement = true;
  }

  fldSetValueNoTrigger(record, i, value);

  if (!validate(&owner, *f, logical, record)) return 0;

  if (owner.triggers().refuseFaultyTrigger(TRIGGER_AFTER_ANY_FIELD)) return stepFailed(*f, kMsgTaskAfterFieldChange);
  if (owner.triggers().hasTrigger(TRIGGER_AFTER_ANY_FIELD)) {
    if (!languageLink().runCompiledOnRecord(&owner, owner.triggers().triggerCode(TRIGGER_AFTER_ANY_FIELD), logical,
                                            record))
      return stepFailed(*f, kMsgTaskAfterFieldChange);
    ranStatement = true;
  }

  if (f->afterUpdate.hasContent()) {
    if (!runStatement(&owner, f->afterUpdate, logical, record)) return stepFailed(*f, kMsgTaskAfterFieldChange);
    ranStatement = true;
  }

  std::memcpy(buffer, record, scratch.size());
  recflagAdd(buffer, RECFLAG_CHANGED);
  if (changed) *changed = ranStatement ? 1 : 0;
  return 1;
}

extern "C" int dbSetFldValueFromStr(cTable* table, const char* text, long logical, char* record, int field,
                                    int* changed) {
  if (changed) *changed = 0;
  if (!checkTableHandle(table)) return 0;
  const cFld* f = valueField(*table, field);
  if (!f) return 0;
  if (f->type == TYPE_STR) return table->values().fldSetValue(logical, record, field, text, changed) ? 1 : 0;
  unsigned char value[8] = {};
  int parsed = qoValueFromStr(value, text, f->type, f->format);
  if (parsed < 0) qoErrorSetMsg(kMsgErrorDbSetFldValueFromStr);
  if (parsed <= 0) return 0;
  return table->values().fldSetValue(logical, record, field, value, changed) ? 1 : 0;
}

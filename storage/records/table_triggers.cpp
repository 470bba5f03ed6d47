// A table's six record and field triggers: their sources read from the
// dictionary when the table opens, compiled through the language, and the
// refusal of writes that would need a trigger that did not compile.
#include "storage/records/table_triggers.h"

#include <cstring>
#include <string>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/memory.h"
#include "core/messages.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/block_store.h"
#include "storage/tables/language_link.h"
#include "storage/tables/table.h"

namespace {

struct TriggerKind {
  uint16_t kind;
  const char* name;
  TriggerSlot slot;
  const char* task;
};

// In the order they are loaded and compiled.
const TriggerKind kTriggerKinds[] = {
    {DIC_BEFORE_SAVE, DIC_NAME_BEFORE_SAVE, TRIGGER_BEFORE_SAVE, kMsgTaskBeforeRecordSave},
    {DIC_AFTER_SAVE, DIC_NAME_AFTER_SAVE, TRIGGER_AFTER_SAVE, kMsgTaskAfterRecordSave},
    {DIC_AFTER_DELETE, DIC_NAME_AFTER_DELETE, TRIGGER_AFTER_DELETE, kMsgTaskAfterRecordDelete},
    {DIC_AFTER_UNDELETE, DIC_NAME_AFTER_UNDELETE, TRIGGER_AFTER_UNDELETE, kMsgTaskAfterRecordUndelete},
    {DIC_DEFVALS, DIC_NAME_DEFVALS, TRIGGER_DEFAULT_VALUES, kMsgTaskFieldDefaults},
    {DIC_FLD_AFTER_UPDATE, DIC_NAME_ANY_FIELD, TRIGGER_AFTER_ANY_FIELD, kMsgTaskAfterFieldChange},
};

const TriggerKind* triggerKind(uint16_t kind) {
  for (const TriggerKind& k : kTriggerKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// The zero-terminated source text an item holds.
cString sourceOf(const cData& data) {
  const char* bytes = data.dataptr();
  if (!bytes || data.size() <= 0) return cString();
  const void* end = std::memchr(bytes, 0, static_cast<size_t>(data.size()));
  size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - bytes) : static_cast<size_t>(data.size());
  std::string text(bytes, length);
  return cString(text.c_str());
}

}  // namespace

void cTableTriggers::loadTriggers() {
  for (int slot = 0; slot < TRIGGER_SLOTS; ++slot) {
    sources[slot].setBlank();
    codes[slot].free_mem();
    faults[slot].setBlank();
  }
  cDicReader dic(owner.path());
  if (!dic.file()) {
    // A table without a dictionary has no triggers.
    if (errNo() == QO_ERRNO_NO_FILE) qoErrorClear();
    else qoErrorShow(nullptr);
    return;
  }
  const void* directory = dic.directory();
  for (const TriggerKind& k : kTriggerKinds) {
    int32_t offset = 0;
    cData data;
    if (!directory || !dicGetOffset(directory, k.name, k.kind, &offset)) continue;
    if (BdReadData(dic.file(), offset, data)) sources[k.slot] = sourceOf(data);
  }
  // Items that are not there leave nothing pending.
  qoErrorClear();
}

int cTableTriggers::compileTrigger(uint16_t kind) {
  const TriggerKind* k = triggerKind(kind);
  if (!k) return 1;
  codes[k->slot].free_mem();
  faults[k->slot].setBlank();
  if (sources[k->slot].isBlank()) return 1;
  int32_t position = -1;
  if (languageLink().compileTrigger(&owner, sources[k->slot], codes[k->slot], &position)) return 1;
  codes[k->slot].free_mem();
  // The compiler's message, with where it stopped, is kept: writes that
  // need the trigger are refused with it.
  cString fault = qoErrorGetMsg();
  if (position >= 0) {
    fault << "\n" << kMsgCompileErrorPositionHead << static_cast<int>(position);
    qoErrorChangeMsg(fault);
  }
  faults[k->slot] = fault;
  qoErrorSetTask(k->task);
  return 0;
}

void cTableTriggers::compileTriggerAll() {
  for (const TriggerKind& k : kTriggerKinds) {
    if (compileTrigger(k.kind)) continue;
    qoErrorSetFile(owner.path());
    qoErrorShow(nullptr);
  }
}

int cTableTriggers::refuseFaultyTrigger(TriggerSlot slot) const {
  if (faults[slot].isBlank()) return 0;
  qoErrorSetMsg(faults[slot]);
  qoErrorSetFile(owner.path());
  return 1;
}

cTableTriggers& cTable::triggers() const { return part<cTableTriggers>(TABLE_PART_TRIGGERS); }

int cLanguageLink::runDefaultValues(cTable* table, char* record, long logical) {
  if (table->triggers().refuseFaultyTrigger(TRIGGER_DEFAULT_VALUES)) return 0;
  if (!table->triggers().hasTrigger(TRIGGER_DEFAULT_VALUES)) return 1;
  return runCompiledOnRecord(table, table->triggers().triggerCode(TRIGGER_DEFAULT_VALUES), logical, record);
}

// A table's six record and field triggers: their sources read from the
// dictionary when the table opens, compiled through the language, and the
// refusal of writes that would need a trigger that did not compile.
#pragma once

#include <cstdint>

#include "core/buffer.h"
#include "core/cstring.h"
#include "storage/tables/table_part.h"

// The trigger slots of a table, in the order the table keeps them.
enum TriggerSlot : int {
  TRIGGER_DEFAULT_VALUES = 0,   // "DefVals"
  TRIGGER_BEFORE_SAVE = 1,      // "BeforeSaveRecord"
  TRIGGER_AFTER_SAVE = 2,       // "RecordTrigger"
  TRIGGER_AFTER_DELETE = 3,     // "AfterDeleteRecord"
  TRIGGER_AFTER_UNDELETE = 4,   // "AfterUndeleteRecord"
  TRIGGER_AFTER_ANY_FIELD = 5,  // "*"
  TRIGGER_SLOTS = 6
};

class cTableTriggers : public cTablePart {
 public:
  using cTablePart::cTablePart;

  // The source texts and compiled code, filled when the table loads its
  // triggers (tests may set them directly). An empty code buffer means the
  // trigger is not there.
  cString& triggerSource(TriggerSlot slot) { return sources[slot]; }
  cBuffer& triggerCode(TriggerSlot slot) { return codes[slot]; }
  const cBuffer& triggerCode(TriggerSlot slot) const { return codes[slot]; }
  bool hasTrigger(TriggerSlot slot) const { return codes[slot].size() > 0; }
  // Loading the six trigger sources from the dictionary and compiling
  // them; compileTrigger takes the dictionary kind (5, 6, 7, 8, 9 or 48;
  // any other kind is no trigger and succeeds).
  void loadTriggers();
  int compileTrigger(uint16_t kind);
  void compileTriggerAll();
  // The compiler's message of a trigger that did not compile, empty when
  // it compiled. A write that would run such a trigger is refused with it
  // (1 and the message set) rather than run without it.
  const cString& triggerFault(TriggerSlot slot) const { return faults[slot]; }
  int refuseFaultyTrigger(TriggerSlot slot) const;

 private:
  cString sources[TRIGGER_SLOTS];
  cBuffer codes[TRIGGER_SLOTS];
  cString faults[TRIGGER_SLOTS];
};

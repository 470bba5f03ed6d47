// Exercised by tests/storage/records/record_test.cpp.
#include "storage/records/record_upkeep.h"

#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "services/app_info.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/language_link.h"
#include "storage/tables/relations.h"

// Runs from the destructor as well, so everything closed is also nulled, cleared or counted down
// to zero, and a second call finds nothing left.
void cOpenIndexes::closeAll() {
  if (key) fiClose(key);
  key = nullptr;
  fiCloseAll(fields.data(), static_cast<int>(fields.size()));
  fields.clear();
  fiFreeLinkIndexes(links, linkCount);
  linkCount = 0;
}

bool cOpenIndexes::openFields(cTable* table, const cArrayInt& numbers) {
  fieldNumbers = numbers;
  fields.assign(static_cast<size_t>(numbers.count()), nullptr);
  std::vector<int> list(numbers.valuePtr(0), numbers.valuePtr(0) + numbers.count());
  // A partial result fails: three fields listed and two opened gives false.
  if (fiOpenFieldIndexes(table, fields.data(), list.data(), numbers.count()) == numbers.count()) return true;
  fields.clear();
  return false;
}

bool cOpenIndexes::openLinks(cTable* table, const cArrayInt& parentNumbers) {
  parents = parentNumbers;
  // An empty list stands for all parents, so with three of them parents becomes 0, 1, 2.
  // changeLinkEntries later pairs links[k] with parents[k].
  if (parents.count() == 0)
    for (int p = 0; p < relParentCount(table); ++p) parents.append(p);
  linkCount = fiOpenLinkIndexes(table, links, parentNumbers);
  return linkCount == parents.count() && linkCount > 0;
}

// Must be called explicitly, since the destructor undoes nothing. Going backwards, a changed field
// loses its new value before its old one returns.
void cIndexJournal::rollback() {
  qoErrorStop();
  for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) (*undo)();
  qoErrorStart();
  undos.clear();
}

// The -1 of a failed run is nonzero, so recUpdate counts it as a run too and goes on to the write.
int runRecordTrigger(cTable* table, TriggerSlot slot, long logical, char* record, const char* task) {
  if (!table->triggers().hasTrigger(slot)) return 0;
  if (!languageLink().runCompiledOnRecord(table, table->triggers().triggerCode(slot), logical, record)) {
    qoErrorSetTask(task);
    qoErrorShow(nullptr);
    return -1;
  }
  return 1;
}

// The error shown is the one the failed updateKeys left; only the file and task are added here.
void refuseTriggerValues(cTable* table, char* record, const std::vector<char>& before, const char* task) {
  std::memcpy(record, before.data(), static_cast<size_t>(table->recSize()));
  qoErrorSetFile(table->path());
  qoErrorSetTask(task);
  qoErrorShow(nullptr);
}

int refuseMissingParent(cTable* table, int parentNo) {
  cString text(kMsgCannotSaveRecord);
  text << kMsgParentValueNotFoundHead << relations().parentFileName(table, parentNo) << "'"
       << kMsgParentValueNotFoundTail;
  if (qoApp() && qoApp()->isDBMS()) text << "\n" << kMsgRestoreWithEditMenu;
  return qoErrorSetMsg(text);
}

// Here 1 means refused, so recUpdate turns it into its own 0.
int refuseReadOnly(const cTable* table) {
  if (!table->isReadOnly()) return 0;
  qoErrorSetMsg(kMsgTableReadOnly);
  qoErrorSetFile(table->path());
  return 1;
}

// A table of the storage engine as the language compiles against and runs
// over it. The parent tables it hands out are adapters it owns, one per
// parent slot, over the parents the table holds open.
//
// Every write is a change that is on the disk when it is over: a run over
// a range holds its records in one batch of the table and the parent
// records it writes in one batch per parent, all committed when the run's
// writes end; outside a range a parent record write and a saved record
// each commit at once, a saved record through the table's update path.
#pragma once

#include <memory>
#include <vector>

#include "language/variables/run_table.h"

class cTable;
class cTableBatch;

class cStoredRunTable : public cRunTable {
 public:
  explicit cStoredRunTable(cTable& table, cStoredRunTable* child = nullptr);
  ~cStoredRunTable() override;
  cStoredRunTable(const cStoredRunTable&) = delete;
  cStoredRunTable& operator=(const cStoredRunTable&) = delete;

  cTable& table() const { return table_; }

  int recSize() override;
  int field(int number, RunField* field) override;
  int findField(const char* name, RunField* field) override;
  // Plain text as stored; rich text and a value that cannot be read give an
  // empty text.
  int fieldText(const char* record, int field, cString* text) override;

  int entries() override;
  int readRecord(int number, char* record) override;
  int readRecords(char* buffer, long first, long count) override;
  int writeRecords(char* buffer, long first, long count) override;
  // The writes of a run go through one batch of the table.
  void beginWrites() override;
  int endWrites() override;
  int saveRecord(char* record, long number, int indexesBehind) override;
  int indexesFallBehind(int flags) override;
  int readPhysical(int32_t pno, char* record) override;
  int writePhysical(int32_t pno, const char* record) override;
  int newRecord(char* record) override;

  int findParent(const char* fileName, int* parentNo) override;
  cRunTable* openedParent(int n) override;
  cRunTable* openParent(int n, cString* path) override;
  std::unique_ptr<cParentKey> openParentKey(int n) override;

  const char* path() override;
  int workSet(int state) override;
  void workFree(int previous) override;
  int rebuildIndexFiles(int flags) override;
  cTable* storedTable() override { return &table_; }

 private:
  static constexpr int kParentSlots = 10;
  // The adapter over the parent table of slot n, made anew when the slot
  // holds another table than the one it was made for.
  cRunTable* parentAdapter(int n, cTable* parent);
  // Commits the parent records a run over a range of the child wrote; 1,
  // or 0 with the message.
  int commitHeld();

  cTable& table_;
  // The table whose parent this adapter is (null for the run's own).
  cStoredRunTable* child_;
  std::unique_ptr<cStoredRunTable> parents_[kParentSlots];
  std::vector<std::unique_ptr<cTableBatch>> batches_;
  // The batch a parent adapter holds its writes in during the child's run
  // over a range.
  std::unique_ptr<cTableBatch> held_;
};

// What rewriting and appending records share: the index upkeep of one
// changed record, the undo list of index entries made, the record
// triggers, and the message of a link that finds no parent.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/value_arrays.h"
#include "storage/indexes/index_file.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/table.h"

class cLinkIndex;

// Index changes made by one record operation, each with its undo, so that
// a later refusal or a failed record write can take them all back.
class cIndexJournal {
 public:
  ~cIndexJournal() {}
  void add(std::function<void()> undo) { undos.push_back(std::move(undo)); }
  // Undoes every change in reverse order, keeping the message of the
  // failure that called for it.
  void rollback();
  void forget() { undos.clear(); }

 private:
  std::vector<std::function<void()>> undos;
};

// The index files one record operation holds open, closed together.
struct cOpenIndexes {
  cOpenIndexes() {}
  ~cOpenIndexes() { closeAll(); }
  void closeAll();
  cOpenIndexes(const cOpenIndexes&) = delete;
  cOpenIndexes& operator=(const cOpenIndexes&) = delete;
  // Opens the field indexes of the listed fields for writing.
  bool openFields(cTable* table, const cArrayInt& numbers);
  // Opens the link indexes of the listed parents (all when empty).
  bool openLinks(cTable* table, const cArrayInt& parentNumbers);

  HFILE key = nullptr;
  cArrayInt fieldNumbers;
  std::vector<HFILE> fields;
  cArrayInt parents;
  cLinkIndex* links[10] = {};
  int linkCount = 0;
};

// Index upkeep of a record rewritten in place at physical number pno: the
// primary key when it changed (refused while child records use the old
// key), the link entries of the parent links whose fields changed (the new
// value must find a parent record), and the entries of the indexed fields
// whose bytes changed. Every index file is opened before any is changed;
// a refusal or failure changes nothing. 1, or 0 with the message. Flag
// 0x01 when the key entries were changed.
int updateKeys(cTable* table, const char* oldRecord, const char* newRecord, long pno, uint32_t* flags);

// Runs a record trigger's compiled code on the record. A failed run notes
// the task and is shown at once. 1 when the trigger ran, -1 when it ran
// and failed, 0 when the table has none or nothing runs code.
int runRecordTrigger(cTable* table, TriggerSlot slot, long logical, char* record, const char* task);
// The answer of a record trigger that wrote values the indexes refuse:
// shown at once like a failed run, and the record keeps its values from
// before the run.
void refuseTriggerValues(cTable* table, char* record, const std::vector<char>& before, const char* task);

// 1 with "이 서류는 읽기 전용 상태입니다." when the table cannot be written.
int refuseReadOnly(const cTable* table);
// Sets the message of a link value that finds no parent record.
int refuseMissingParent(cTable* table, int parentNo);

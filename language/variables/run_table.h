// What the language asks of a table it compiles against and runs over: the
// fields by number and by name, records by logical and physical number,
// one at a time or in blocks, the text of a text field, new records, the
// parent tables and their primary keys, the busy state, the file's path
// and the rebuilding of its index files. The storage engine's tables answer
// through cStoredRunTable; tests hand in tables of their own.
// Exercised by tests/language/executor/executor_table_test.cpp.
// Exercised by tests/storage/records/run_binding_test.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "core/cstring.h"

class cTable;

// A field of a table as the compiler and the interpreter address it.
struct RunField {
  int32_t number = 0;  // position in the table's field list
  int32_t offset = 0;  // byte offset in the record
  int32_t width = 0;   // bytes in the record
  uint16_t type = 0;   // value type code
  uint16_t flags = 0;  // FLD_PRIMARY, FLD_LINK, FLD_INDEX
};

// The outcome of looking a child record's link key up in a parent's
// primary-key index.
enum ParentLookupResult { PARENT_FOUND = 1, PARENT_KEY_EMPTY = 0, PARENT_NOT_FOUND = -1 };

// A parent's primary-key index, held open by a run for one parent number
// of one child table.
class cParentKey {
 public:
  virtual ~cParentKey() = default;
  // Looks the child record's link key up; the parent's physical record
  // number goes to pno when it is found.
  virtual ParentLookupResult find(const char* childRecord, int32_t* pno) = 0;
};

// Every answer of 0 (or null) leaves its message in the error state unless
// said otherwise.
class cRunTable {
 public:
  virtual ~cRunTable() = default;

  // Bytes of one record.
  virtual int recSize() = 0;
  // Field number of the table; 0 with "항목 번호가 이상합니다." for a number
  // that names no field.
  virtual int field(int number, RunField* field) = 0;
  // The field of this exact name (the first in field order); 0 without a
  // message when there is none.
  virtual int findField(const char* name, RunField* field) = 0;
  // The text of a text (blob) field of a record; empty when it has none.
  virtual int fieldText(const char* record, int field, cString* text) = 0;

  // Number of records in the table's logical order.
  virtual int entries() = 0;
  // Reads the record of a logical number (from 0).
  virtual int readRecord(int number, char* record) = 0;
  // Reads count records from logical number first into buffer.
  virtual int readRecords(char* buffer, long first, long count) = 0;
  // Writes count records back at logical number first, keeping the deleted
  // and locked marks the file holds.
  virtual int writeRecords(char* buffer, long first, long count) = 0;
  // A run over many records brackets its writes: what writeRecords stores
  // between the two may be held and go to the file together at endWrites
  // (1, or 0 with the message). Tables that write at once need neither.
  virtual void beginWrites() {}
  virtual int endWrites() { return 1; }
  // Commits one record the run holds as the record at a logical number
  // (the record-save built-in without a view). Tables that keep indexes
  // take it as a change of that record of its own: a refusal answers 0 with
  // its message and stores nothing. indexesBehind: the index files the
  // run's written fields put out of step so far (as indexesFallBehind takes
  // them), for a save that joins the run's own writes.
  virtual int saveRecord(char* record, long number, int indexesBehind) {
    (void)indexesBehind;
    return writeRecords(record, number, 1);
  }
  // Before writeRecords stores records whose changes put index files out
  // of step (flags as rebuildIndexFiles takes them), which the caller
  // builds anew after the run: they are marked so before the records go
  // to the file, so that a run stopped in between leaves indexes that the
  // checks at open find out. 1, or 0 with the message.
  virtual int indexesFallBehind(int flags) {
    (void)flags;
    return 1;
  }
  // Reads and writes one record by physical number (the parent records a
  // run assigns fields of). A write between beginWrites and endWrites of
  // the child table it is the parent of may be held to endWrites as that
  // run's are; otherwise it is stored when it returns.
  virtual int readPhysical(int32_t pno, char* record) = 0;
  virtual int writePhysical(int32_t pno, const char* record) = 0;
  // Fills a record buffer with the table's defaults of a new record.
  virtual int newRecord(char* record) = 0;

  // The parent number (0-9) of the parent table of this file name (with
  // extension, compared without regard to case); 1 when it is a parent.
  virtual int findParent(const char* fileName, int* parentNo) = 0;
  // The parent table that the table holds open in its slot n, or null
  // (no message).
  virtual cRunTable* openedParent(int n) = 0;
  // Parent table n, opened into the table's slot n when it is not held
  // open yet; its path goes to path (blank when the table has no parent n).
  virtual cRunTable* openParent(int n, cString* path) = 0;
  // Opens the primary-key index of parent n, which is open, for lookups of
  // this table's records; null when it cannot be opened.
  virtual std::unique_ptr<cParentKey> openParentKey(int n) = 0;

  // The table file's full path.
  virtual const char* path() = 0;
  // Sets the busy state; returns the previous one for workFree.
  virtual int workSet(int state) = 0;
  virtual void workFree(int previous) = 0;
  // Rebuilds index files: 2 the parent-link indexes, 4 the field indexes.
  virtual int rebuildIndexFiles(int flags) = 0;

  // The storage engine's table behind this one, for the built-ins that
  // work on a whole table (aggregates, blobs, keys, emptying); null for a
  // table that has none, which those built-ins treat as no table.
  virtual cTable* storedTable() { return nullptr; }
};

// What an append of records reports: the counters of cPasteFromFile and
// the result flags of updating and appending.
// Exercised by tests/storage/records/record_append_test.cpp.
#pragma once

#include <cstdint>

#include "core/memory.h"

// Result flags of cTableRecords::recUpdate and cTableRecords::recAppend.
enum : uint32_t {
  RECRESULT_KEY = 0x01,       // primary-key entries were written
  RECRESULT_TRIGGER = 0x02,   // a record trigger ran
  RECRESULT_WRITTEN = 0x04,   // the record was written (update)
  RECRESULT_APPENDED = 0x08,  // records were appended
};

class cPasteFromFile : public cBase {
 public:
  cPasteFromFile() { clearOutput(); }
  ~cPasteFromFile() {}
  void clearOutput() {
    appended = 0;
    refusedKey = 0;
    refusedLink = 0;
    excluded = 0;
  }

  // Records written to the table.
  int32_t appended;
  // Records refused because their primary key was already present.
  uint32_t refusedKey;
  // Records refused because their link value names no parent record.
  uint32_t refusedLink;
  // Records left out by a condition (pasting from another table).
  int32_t excluded;
};

// The records of a new result table written in blocks of records, each
// block with one write, and the record count set at the end.
#pragma once

#include <vector>

class cTable;

class cResultBlocks {
 public:
  cResultBlocks(cTable& table, long blockRecords);
  // The buffer of the next record, all zero; null once a write failed.
  char* next();
  // Writes what is gathered and sets the record count; 1, or 0 when a
  // write failed.
  int finish();

 private:
  int flush();

  cTable& table;
  long blockRecords;
  std::vector<char> block;
  long written = 0, gathered = 0;
  int ok = 1;
};

// The rewrites of an open table: packing away the deleted records,
// emptying the table, copies and projections into other tables, and
// pastes from other table files.
// Exercised by tests/storage/rewrites/table_pack_test.cpp.
// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#pragma once

#include "storage/tables/table_part.h"

class cArrayInt;
class cCopyToFile;
class cPasteFromFile;
class cVarList;

class cTableRewrites : public cTablePart {
 public:
  using cTablePart::cTablePart;

  // Packing away the deleted records (out: how many) and emptying the
  // table (storage/rewrites/table_pack.h).
  int pack(long* removed = nullptr);
  int empty();

  // Copies and projections into other tables (storage/rewrites/table_copies.h):
  // copying records into another table file, appending them into an open
  // table, appending the records of another table file into this one
  // (those a condition holds for; out is set to -1), and projecting chosen
  // fields (null or empty: all) into a new table file.
  int copyToFile(cCopyToFile& request);
  int appendToFile(cCopyToFile& request);
  int appendToFileEx(cTable* target, cCopyToFile& request);
  int pasteFromFile(const char* sourcePath, const char* condition, cVarList* variables, int runTrigger,
                    cPasteFromFile* counters, long* out);
  int projectStruct(const char* path);
  int projectStruct(const char* path, const cArrayInt& fields);
  int projectStructEx(const char* path, int options);
  int projectStructEx(const char* path, const cArrayInt& fields, int options);
  int projectFile(const char* path);
  int projectFile(const char* path, const cArrayInt& fields);
  int projectFileEx(const char* path, int options);
  int projectFileEx(const char* path, const cArrayInt& fields, int options);
};

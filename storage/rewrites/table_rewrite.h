// A table file written anew beside the table (packing, inserting records):
// the header and descriptors copied, the records streamed after them, the
// counts set, and the new file put in the table's place in one rename only
// when it is complete, so that a failed write leaves the table as it was.
#pragma once

#include <vector>

#include "core/cstring.h"
#include "platform/files/file_api.h"

class cTable;

class cTableRewrite {
 public:
  explicit cTableRewrite(cTable* table) : table(table) {}
  // Deletes a new file that did not take the table's place.
  ~cTableRewrite();
  cTableRewrite(const cTableRewrite&) = delete;
  cTableRewrite& operator=(const cTableRewrite&) = delete;

  // Creates the new file (extension "~YB" in the table's folder, or the
  // name given, over any file of that name) with room for the records and
  // copies the bytes before the records into it.
  bool begin(long records, const char* fixedName = nullptr);
  // Appends count records.
  bool write(const char* records, long count);
  // Sets the record and deleted counts, flushes and puts the new file in
  // the table's place, the table's indexes marked unsettled first: the
  // caller builds them anew.
  bool finish(long recordCount, long deletedCount);
  // Sets the counts and flushes, and leaves the new file to the caller,
  // who puts it in the table's place together with another file.
  bool handOver(long recordCount, long deletedCount);

 private:
  bool flush();
  bool complete(long recordCount, long deletedCount);

  cTable* table;
  HFILE file = nullptr;
  cString name;
  std::vector<char> pending;
  // The new file took the table's place or was handed over.
  bool replaced = false;
};

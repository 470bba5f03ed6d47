// What the runs over many records ask of the run's table, beyond the
// record-by-record services of run_table_services.h: reading and writing
// blocks of records by logical number, the busy state, the table's path
// (for its dictionary and the error trail) and the rebuilding of index
// files after a run wrote link or indexed fields. The defaults work on
// cTable; tests over stand-in tables install their own.
#pragma once

class cTable;

struct RunBlockServices {
  // Reads count records from logical number first into buffer; 1, or 0
  // with the message in the error state.
  int (*readRecords)(cTable* table, char* buffer, long first, long count);
  // Writes count records back at logical number first, keeping the deleted
  // and locked marks the file holds; 1, or 0 with the message.
  int (*writeRecords)(cTable* table, char* buffer, long first, long count);
  // Sets the busy state; returns the previous one for workFree.
  int (*workSet)(cTable* table, int state);
  void (*workFree)(cTable* table, int previous);
  // The table file's full path.
  const char* (*path)(cTable* table);
  // Rebuilds index files: 2 the parent-link indexes, 4 the field indexes.
  int (*rebuildIndexFiles)(cTable* table, int flags);
};

void setRunBlockServices(const RunBlockServices& services);
void resetRunBlockServices();
const RunBlockServices& runBlocks();

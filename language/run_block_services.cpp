#include "language/run_block_services.h"

#include "storage/index_table_file.h"
#include "storage/record.h"
#include "storage/table.h"
#include "storage/table_seams.h"

namespace {

int readRecords(cTable* table, char* buffer, long first, long count) {
  return table->recRead(buffer, first, count) == count;
}

int writeRecords(cTable* table, char* buffer, long first, long count) {
  return recWriteLogical(table, buffer, first, count, 0);
}

int workSet(cTable* table, int state) { return table->workSet(state); }
void workFree(cTable* table, int previous) { table->workFree(previous); }
const char* path(cTable* table) { return table->path(); }

int rebuildIndexFiles(cTable* table, int flags) {
  if (flags & FI_REBUILD_LINKS) {
    cTableSeams& seams = tableSeams();
    if (seams.rebuildLinkIndexes && !seams.rebuildLinkIndexes(table)) return 0;
  }
  if (flags & FI_REBUILD_FIELDS) return fiRebuildIndexesOfFile(table->path(), FI_REBUILD_FIELDS);
  return 1;
}

constexpr RunBlockServices kDefaults = {readRecords, writeRecords, workSet, workFree, path, rebuildIndexFiles};

RunBlockServices gServices = kDefaults;

}  // namespace

void setRunBlockServices(const RunBlockServices& services) { gServices = services; }
void resetRunBlockServices() { gServices = kDefaults; }
const RunBlockServices& runBlocks() { return gServices; }

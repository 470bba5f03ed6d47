/*
 * Adapts cTable and the storage functions to the block services and keeps the table of them now in
 * use. An install copies the whole struct, so a reference from runBlocks() sees the new functions
 * at once.
 */
#include "language/run_block_services.h"

#include "storage/record.h"
#include "storage/table.h"
#include "storage/table_indexes.h"

namespace {

// A short read counts as failure: 10 records asked for and 7 read gives 0.
int readRecords(cTable* table, char* buffer, long first, long count) {
  return table->recRead(buffer, first, count) == count;
}

int writeRecords(cTable* table, char* buffer, long first, long count) {
  return recWriteLogical(table, buffer, first, count, 0);
}

int workSet(cTable* table, int state) { return table->workSet(state); }
void workFree(cTable* table, int previous) { table->workFree(previous); }
const char* path(cTable* table) { return table->path(); }

constexpr RunBlockServices kDefaults = {readRecords, writeRecords, workSet, workFree, path, dbRebuildIndexFiles};

RunBlockServices gServices = kDefaults;

}  // namespace

void setRunBlockServices(const RunBlockServices& services) { gServices = services; }
void resetRunBlockServices() { gServices = kDefaults; }
const RunBlockServices& runBlocks() { return gServices; }

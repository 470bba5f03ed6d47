/*
 * Turns requests for index files into fiBuildIndex calls, each needing an open table and a list of
 * field numbers: the functions given a path first open a local table, while fiRebuildKinds derives
 * the lists from the field flags.
 */
#include "storage/indexes/index_table_file.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/field.h"
#include "storage/tables/relations.h"
#include "storage/tables/table.h"

namespace {

// Opens the table file for a build: structure only, no users counted.
bool openStructure(cTable& table, const char* tablePath) { return table._OpenStructure(tablePath, 0x0001) != 0; }

}  // namespace

int fiBuildIndexOfFile(const char* tablePath, const int* fieldNumbers, int count, int kind, int number) {
  cTable table;
  if (!openStructure(table, tablePath)) {
    qoErrorSetMsg(kMsgCannotCreateFile);
    qoErrorSetFile(fiFileName(tablePath, number, kind));
    return 0;
  }
  cArrayInt fields;
  for (int i = 0; i < count; ++i) fields.append(fieldNumbers[i]);
  return fiBuildIndex(&table, fields, kind, number);
}

int fiRebuildKinds(cTable* table, int flags) {
  if (flags & FI_REBUILD_PRIMARY) {
    cArrayInt key;
    for (int i = 0; i < table->fldCount(); ++i)
      if ((table->fldFlag(i) & FLD_PRIMARY)) key.append(i);
    // One index covers the key fields together: with FLD_PRIMARY on fields 0 and 2 the list is {0,
    // 2}.
    if (key.count() > 0 && !fiBuildIndex(table, key, INDEX_PRIMARY, 0)) return 0;
  }
  if (flags & FI_REBUILD_LINKS) {
    if (!relations().rebuildLinkIndexes(table)) return 0;
  }
  if (flags & FI_REBUILD_FIELDS) {
    for (int i = 0; i < table->fldCount(); ++i) {
      cString name = fiFileName(table->path(), i, INDEX_FIELD);
      // The result of _DeleteFile is not used, so a file that stays behind does not stop the
      // rebuild.
      if (!(table->fldFlag(i) & FLD_INDEX) && qoio::fileExistsQuiet(name)) _DeleteFile(name);
    }
    for (int i = 0; i < table->fldCount(); ++i) {
      if (!(table->fldFlag(i) & FLD_INDEX)) continue;
      // The list starts empty for each field; one kept across the loop would grow into a key of
      // several fields.
      cArrayInt field;
      field.append(i);
      if (!fiBuildIndex(table, field, INDEX_FIELD, i)) return 0;
    }
  }
  return 1;
}

int fiRebuildIndexesOfFile(const char* tablePath, int flags) {
  cTable table;
  if (!openStructure(table, tablePath)) return 0;
  // Flags 7 become 5 here, so a request for links is dropped without an error.
  return fiRebuildKinds(&table, flags & ~FI_REBUILD_LINKS);
}

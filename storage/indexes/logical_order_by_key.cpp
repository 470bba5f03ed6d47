// The logical index a table makes when it opens: its records in the order
// of the file, or, for a table that hides its deleted records and has a
// primary key, exactly the records its key index holds, in key order.
// Exercised by tests/storage/indexes/logical_index_test.cpp.
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/logical_order.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"

int cLogicalOrder::siCreate() {
  if (selectionDepth > 0) {
    qoErrorSetMsg(kMsgCanNotCreateLogicalTable);
    qoErrorSetFile(owner.pathName);
    return 0;
  }
  long n = owner.rereadEntries();
  bool byKey = (owner.header.fileStyle & FILESTYLE_HIDE_DELETED) && owner.fldPrimeCount() > 0;
  if (byKey) n -= owner.deletedCount();
  if (n < 0) n = 0;
  cArrayInt* index = new cArrayInt(static_cast<int>(n));
  if (!index || index->count() != n) {
    delete index;
    return qoErrorSetMsg(kMsgOutOfMemory);
  }
  if (byKey && !fiOrderNewIndexByKey(&owner, *index)) {
    delete index;
    return 0;
  }
  delete logicalIdx;
  logicalIdx = index;
  coveredRecords = owner.entriesFile();
  previousLevel[0] = 0;
  return 1;
}

// Rebuilding an open table's index files on request: only its one user,
// not while records are gathered in a selection, under the whole-file lock.
// Exercised by tests/storage/indexes/table_indexes_test.cpp.
#include "core/error_state.h"
#include "core/messages.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/table.h"
#include "storage/tables/table_lock.h"

namespace {

// The open of a table for a rebuild: no field texts and triggers, no
// index checks.
constexpr uint16_t kOpenForRebuild = 0x0001 | 0x0020 | 0x0040 | 0x0080;

int failed() {
  qoErrorSetTask(kMsgTaskRebuildIndexFiles);
  return 0;
}

}  // namespace

extern "C" int dbRebuildIndexFiles(cTable* table, int flags) {
  if (!checkTableHandle(table)) return 0;
  if (!table->isSingleUser()) return failed();
  if (table->order().selected()) {
    qoErrorSetMsg(kMsgCollected);
    return failed();
  }
  if (!qoLockFile(table->fileHandle(), 1)) return failed();
  int ok;
  {
    cWaitCursor wait;
    ok = fiRebuildKinds(table, flags);
  }
  // The lock goes back whatever happened; its failure does not hide the
  // rebuild's own message.
  if (ok) {
    ok = qoLockFile(table->fileHandle(), 0);
  } else {
    qoErrorStop();
    qoLockFile(table->fileHandle(), 0);
    qoErrorStart();
  }
  return ok ? 1 : failed();
}

extern "C" int dbxRebuildIndexFiles(const char* tablePath, int flags) {
  cWaitCursor wait;
  cTable table;
  if (!table.open(tablePath, kOpenForRebuild)) return 0;
  int ok = dbRebuildIndexFiles(&table, flags & 0xFFFF);
  table.close();
  return ok;
}

#include "storage/physical_sort.h"

#include <numeric>
#include <vector>

#include "core/files.h"
#include "storage/positioned_io.h"
#include "storage/table.h"

int tableSortRecords(cTable* table, const cSortField* fields, int count) {
  cSortEngine engine(table);
  if (!engine.prepare(fields, count)) return 0;
  long total = table->rereadEntries();
  if (count == 0 || total <= 1 || table->serverLinkHandle()) return 1;
  std::vector<int32_t> records(static_cast<size_t>(total)), sorted;
  std::iota(records.begin(), records.end(), 0);
  if (!engine.run(records.data(), total, sorted, false)) return 0;
  if (sorted == records) return 1;
  return tableWriteInOrder(table, sorted);
}

int cTable::_ReplaceFile(const char* rewritten) {
  // The new file is opened before it takes the table's name, so the table
  // is never left without a handle on its records.
  HFILE fresh = qoOpenFile(rewritten);
  if (!fresh) return 0;
  if (!qoio::replaceFile(pathName, rewritten)) {
    qoCloseFile(fresh);
    return 0;
  }
  qoCloseFile(file);
  file = fresh;
  noteChange();
  return 1;
}

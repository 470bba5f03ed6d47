#include "storage/sorting/physical_sort.h"

#include <numeric>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_marks.h"
#include "storage/indexes/index_table_file.h"
#include "storage/tables/table.h"

namespace {

constexpr int kEveryIndex = FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS;

// The file order that puts the records of `first` before the others: the
// records it names (once each), then those it leaves out (deleted records
// a keyed table hides) in file order, so that every record of the file is
// written once.
std::vector<int32_t> wholeFileOrder(const std::vector<int32_t>& first, long fileRecords) {
  std::vector<char> placed(static_cast<size_t>(fileRecords), 0);
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(fileRecords));
  for (int32_t pno : first)
    if (pno >= 0 && pno < fileRecords && !placed[static_cast<size_t>(pno)]++) order.push_back(pno);
  for (long pno = 0; pno < fileRecords; ++pno)
    if (!placed[static_cast<size_t>(pno)]) order.push_back(static_cast<int32_t>(pno));
  return order;
}

bool keepsFileOrder(const std::vector<int32_t>& order) {
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] != static_cast<int32_t>(i)) return false;
  return true;
}

}  // namespace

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

int tableRewriteAlong(cTable* table, const std::vector<int32_t>& logicalOrder) {
  std::vector<int32_t> order = wholeFileOrder(logicalOrder, table->rereadEntries());
  if (!keepsFileOrder(order) && (!tableWriteInOrder(table, order) || !fiRebuildKinds(table, kEveryIndex))) return 0;
  table->order().siDestroy();
  return table->order().siCreate();
}

int replaceTableFile(cTable* table, const char* rewritten, int staleIndexes) {
  // The new file is opened before it takes the table's name, so the table
  // is never left without a handle on its records.
  HFILE fresh = qoOpenFile(rewritten);
  if (!fresh) return 0;
  // Indexes that name the records by their old numbers until the caller
  // builds them anew: marked before the rename, those a process stopped
  // from here on leaves are found out at open.
  cIndexMarks marks;
  if (!marks.mark(table, staleIndexes)) {
    qoCloseFile(fresh);
    return 0;
  }
  if (!qoio::replaceFile(table->pathName, rewritten)) {
    qoCloseFile(fresh);
    qoErrorStop();
    marks.unmark();
    qoErrorStart();
    return 0;
  }
  qoCloseFile(table->file);
  table->file = fresh;
  table->noteChange();
  return 1;
}

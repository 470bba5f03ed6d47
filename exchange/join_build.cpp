// The result table of a join: A's fields under their own names, then B's
// named "_" + their names; one record per pair, A's field bytes followed
// by B's, with the text and picture values copied into the result's store.
// Exercised by tests/exchange/join_test.cpp.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/page_vector.h"
#include "core/value_type.h"
#include "exchange/join.h"
#include "exchange/user_cancel.h"
#include "platform/system/last_error.h"
#include "services/progress.h"
#include "storage/files/positioned_io.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_swap.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"

namespace {

// Result records gathered before one write.
constexpr long kRecordsPerWrite = 1000;
// Pairs read from the pair file at once.
constexpr long kPairsPerRead = 8192;

// One table's fields appended to the result's field list: type, storage
// size, decimals and format kept, the display width that of the type
// (the width itself for fixed-width text), no texts, no key flags.
void addFields(cFldList& list, const cTable* table, const char* prefix) {
  for (int i = 0; i < table->fldCount(); ++i) {
    const cFld* from = table->getFld(i);
    cFld* f = list.append();
    f->clear();
    f->setName(cString(prefix) + from->name);
    f->type = from->type;
    f->size = from->size;
    f->decimals = from->decimals;
    f->format = from->format;
    f->width = from->type == TYPE_STR ? from->size : cType(from->type).dispSize();
    f->sourceField = -1;
  }
}

// Where each field of one source goes in a result record, runs of
// neighbouring fields joined into one copy.
struct Copy {
  int from, to, size;
};

std::vector<Copy> copiesOf(const cTable* source, const cTable& result, int firstResultField) {
  std::vector<Copy> copies;
  for (int i = 0; i < source->fldCount(); ++i) {
    const cFld* from = source->getFld(i);
    const cFld* to = result.getFld(firstResultField + i);
    int size = std::min<int>(from->size, to->size);
    if (!copies.empty() && copies.back().from + copies.back().size == from->offset &&
        copies.back().to + copies.back().size == to->offset)
      copies.back().size += size;
    else
      copies.push_back({from->offset, to->offset, size});
  }
  return copies;
}

// One side's record for the current pair. The pairs come in key order,
// which is seldom the side's own: a side that fits the bound is read whole
// in blocks once, and its records are taken from memory; a larger one is
// read a record at a time when the number changes.
class cPairSource {
 public:
  cPairSource(cTable* t, int64_t bound) : table(t), size(t->recSize()), record(static_cast<size_t>(size)) {
    long n = t->entries();
    if (static_cast<int64_t>(n) * size > bound || n <= 0) return;
    whole.resize(static_cast<size_t>(n) * static_cast<size_t>(size));
    int perBlock = 0;
    _GetBufferSize(&perBlock, size);
    perBlock = std::max(perBlock, 1);
    for (long at = 0; at < n; at += perBlock) {
      long count = std::min<long>(perBlock, n - at);
      if (t->records().recRead(t->recPtr(whole.data(), at), at, count) != count) {
        // Read as it goes instead; a record it cannot read says why then.
        qoErrorClear();
        whole.clear();
        return;
      }
    }
    records = n;
  }
  int take(int32_t number) {
    if (read && number == last) return 1;
    read = true;
    last = number;
    if (number < 0) {
      std::fill(record.begin(), record.end(), 0);
      current = record.data();
      return 1;
    }
    if (number < records) {
      current = table->recPtr(whole.data(), number);
      return 1;
    }
    current = record.data();
    return table->records().recRead(record.data(), number);
  }
  const char* bytes() const { return current; }

 private:
  cTable* table;
  int size;
  std::vector<char> record;
  cPagesVector<char> whole;
  long records = 0;
  const char* current = nullptr;
  bool read = false;
  int32_t last = 0;
};

// The offsets of the result's blob fields that come from one side: A's
// fields lie before B's first one.
std::vector<int> sideBlobOffsets(const cTable& result, int fieldsA, bool sideA) {
  int split = fieldsA < result.fldCount() ? result.getFld(fieldsA)->offset : result.recSize();
  std::vector<int> offsets;
  for (int at : blobFieldOffsets(result))
    if ((at < split) == sideA) offsets.push_back(at);
  return offsets;
}

// Copies the values of the gathered records into the result's store, then
// writes the records.
int writeGathered(cTable& result, char* records, long at, long count, cBlobCarrier& a, cBlobCarrier& b) {
  int size = result.recSize();
  return a.carry(records, count, size) && b.carry(records, count, size) &&
         result.records().recWriteP(records, at, count);
}

}  // namespace

// The result is made under a free name beside the result path and takes
// its place only once complete: a crash while it is built leaves no
// result, never one whose records name the wrong text and picture values.
int cJoin::build() {
  cFldList list;
  addFields(list, tableA, "");
  addFields(list, tableB, "_");
  int bad = -1;
  // A taken result path is left alone, as a table is never created over
  // an existing file.
  if (qoio::fileExistsQuiet(resultPath)) {
    SetLastError(ERROR_FILE_EXISTS);
    qoErrorSetSystem(kMsgCannotCreateFile);
    qoErrorSetFile(resultPath);
    return 0;
  }
  cString made = tableMadeName(resultPath);
  if (!cTableName(made).createTableEx(list, CREATE_NO_INDEX | CREATE_NO_FLD_TEXT | CREATE_NO_FOLDER_SYNC, 0, nullptr,
                                      &bad))
    return 0;
  if (fillResult(made) && tableSwapIn(resultPath, made)) return 1;
  deleteMadeTable(made);
  return 0;
}

int cJoin::fillResult(const char* path) {
  cTable result;
  if (!result.open(path, 0x00FF)) return 0;
  // Put in place by a swap that flushes the folder.
  result.blobs().leaveStoreNameToMaker();
  cHeldFile pairFile(qoOpenFileNoShare(pairFileName));
  if (!pairFile.get()) return 0;
  int fieldsA = tableA->fldCount();
  std::vector<Copy> copiesA = copiesOf(tableA, result, 0);
  std::vector<Copy> copiesB = copiesOf(tableB, result, fieldsA);
  // Both sides whole in memory take at most the bound the pairing keeps.
  cPairSource a(tableA, memoryBound / 2), b(tableB, memoryBound / 2);
  // The text and picture values go into the result's store as the records
  // are gathered, so each record is written once, its offsets final.
  cBlobCarrier blobsA(tableA->path(), result, sideBlobOffsets(result, fieldsA, true));
  cBlobCarrier blobsB(tableB->path(), result, sideBlobOffsets(result, fieldsA, false));
  int size = result.recSize();
  std::vector<char> block(static_cast<size_t>(kRecordsPerWrite) * size);
  std::vector<unsigned char> pairBytes;
  HWND progress = initProgress(kMsgProgressJoin);
  cUserCancelTest cancel;
  long total = pairs, written = 0, gathered = 0;
  int ok = 1;
  for (long k = 0; ok && k < total; ++k) {
    long inChunk = k % kPairsPerRead;
    if (inChunk == 0) {
      long n = std::min(kPairsPerRead, total - k);
      pairBytes.resize(static_cast<size_t>(n) * kJoinPairBytes);
      ok = qoio::readAt(pairFile.get(), static_cast<int64_t>(k) * kJoinPairBytes, pairBytes.data(),
                        static_cast<int>(pairBytes.size()));
      if (!ok) break;
    }
    const unsigned char* pair = pairBytes.data() + inChunk * kJoinPairBytes;
    if (!a.take(qole::getI32(pair)) || !b.take(qole::getI32(pair + 4))) {
      ok = 0;
      break;
    }
    char* record = block.data() + static_cast<size_t>(gathered) * size;
    std::memset(record, 0, static_cast<size_t>(size));
    for (const Copy& c : copiesA) std::memcpy(record + c.to, a.bytes() + c.from, static_cast<size_t>(c.size));
    for (const Copy& c : copiesB) std::memcpy(record + c.to, b.bytes() + c.from, static_cast<size_t>(c.size));
    if (++gathered == kRecordsPerWrite) {
      ok = writeGathered(result, block.data(), written, gathered, blobsA, blobsB);
      written += gathered;
      gathered = 0;
    }
    paintProgress(progress, total, k);
    if (ok && cancel.asked()) ok = 0;
  }
  if (ok && gathered > 0) ok = writeGathered(result, block.data(), written, gathered, blobsA, blobsB);
  written += gathered;
  // The values the records name are on the disk before the count.
  if (ok) ok = result.blobs().blobFlush() && result.setFileEntries(written);
  if (ok) pairs = static_cast<int>(written);
  termProgress(progress);
  return ok;
}

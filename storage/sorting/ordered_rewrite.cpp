// Rewriting a table file with its records in a new order. The records are
// read in file order in large pieces and the new file is written in large
// pieces: a table that fits in the sort memory is read whole and written
// out in the new order; a larger one is read a stretch at a time, each
// stretch written in the new order as a run of a temporary file, and the
// runs merged into the new file (each record's place in the new order
// says which run holds it and that it is that run's next record).
// Exercised by tests/storage/sorting/physical_sort_test.cpp.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/temp_file.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/record.h"
#include "storage/sorting/physical_sort.h"
#include "storage/sorting/sort_engine.h"
#include "storage/tables/table.h"

namespace {

// One read or one write of records.
constexpr size_t kPieceBytes = size_t{4} << 20;
// The record bytes a rewrite holds in memory, as a multiple of the sort
// memory (the keys are gone by then).
constexpr size_t kRecordsPerSortMemory = 4;

// Records [first, first + count) of the table file into `to`, read in
// pieces.
bool readStretch(cTable* table, long first, long count, char* to) {
  long per = std::max<long>(1, static_cast<long>(kPieceBytes / static_cast<size_t>(table->recSize())));
  for (long done = 0; done < count; done += per) {
    long n = std::min(per, count - done);
    if (!recReadPhysical(table, table->recPtr(to, done), first + done, n)) return false;
  }
  return true;
}

// Records appended to a file from an offset on, gathered into pieces.
class cPieceWriter {
 public:
  cPieceWriter(HFILE file, int64_t at) : file(file), at(at) { piece.reserve(kPieceBytes); }
  bool add(const char* record, size_t size) {
    if (piece.size() + size > kPieceBytes && !flush()) return false;
    piece.insert(piece.end(), record, record + size);
    return true;
  }
  bool flush() {
    bool ok = piece.empty() || qoio::writeAt(file, at, piece.data(), static_cast<int>(piece.size()));
    at += static_cast<int64_t>(piece.size());
    piece.clear();
    return ok;
  }

 private:
  HFILE file;
  int64_t at;
  std::vector<char> piece;
};

// Whether order holds each of the numbers 0 .. size - 1 once; rank then
// gives each record its place in the order.
bool permutationOf(const std::vector<int32_t>& order, std::vector<int32_t>& rank) {
  rank.assign(order.size(), -1);
  for (size_t i = 0; i < order.size(); ++i) {
    int32_t pno = order[i];
    if (pno < 0 || static_cast<size_t>(pno) >= order.size() || rank[static_cast<size_t>(pno)] >= 0) return false;
    rank[static_cast<size_t>(pno)] = static_cast<int32_t>(i);
  }
  return true;
}

// The table read whole, written in the order.
bool writeFromMemory(cTable* table, const std::vector<int32_t>& order, cPieceWriter& out) {
  long total = static_cast<long>(order.size());
  size_t size = static_cast<size_t>(table->recSize());
  std::vector<char> all(static_cast<size_t>(total) * size);
  if (!readStretch(table, 0, total, all.data())) return false;
  for (int32_t pno : order)
    if (!out.add(all.data() + static_cast<size_t>(pno) * size, size)) return false;
  return out.flush();
}

// Stretches of `stretch` records, each written in the order to a run of a
// temporary file, then merged.
class cRunMerge {
 public:
  cRunMerge(cTable* table, long stretch) : table(table), stretch(stretch), size(table->recSize()) {}
  ~cRunMerge() {
    if (!file) return;
    qoCloseFile(file);
    qoErrorStop();
    qoDeleteFile(name);
    qoErrorStart();
  }

  bool write(const std::vector<int32_t>& order, const std::vector<int32_t>& rank, cPieceWriter& out) {
    long total = static_cast<long>(order.size());
    if (!(file = qoCreateTempFile(name, table->dir(), "TMP"))) return false;
    std::vector<char> records(static_cast<size_t>(stretch) * size);
    std::vector<std::pair<int32_t, int32_t>> byRank;
    cPieceWriter runs(file, 0);
    for (long first = 0; first < total; first += stretch) {
      long n = std::min(stretch, total - first);
      if (!readStretch(table, first, n, records.data())) return false;
      byRank.clear();
      for (long i = 0; i < n; ++i) byRank.emplace_back(rank[static_cast<size_t>(first + i)], static_cast<int32_t>(i));
      std::sort(byRank.begin(), byRank.end());
      for (const auto& [place, i] : byRank)
        if (!runs.add(table->recPtr(records.data(), i), static_cast<size_t>(size))) return false;
    }
    if (!runs.flush()) return false;
    std::vector<char>().swap(records);
    return merge(order, out);
  }

 private:
  bool merge(const std::vector<int32_t>& order, cPieceWriter& out) {
    long total = static_cast<long>(order.size());
    size_t count = static_cast<size_t>((total + stretch - 1) / stretch);
    // The memory of one stretch shared by the runs' read buffers.
    long per = std::max<long>(1, stretch / static_cast<long>(count));
    std::vector<char> buffers(count * static_cast<size_t>(per) * size);
    std::vector<long> next(count, 0), held(count, 0), at(count, 0);
    for (int32_t pno : order) {
      size_t r = static_cast<size_t>(pno / stretch);
      char* buffer = buffers.data() + r * static_cast<size_t>(per) * size;
      if (at[r] == held[r]) {
        long length = std::min(stretch, total - static_cast<long>(r) * stretch);
        long n = std::min(per, length - next[r]);
        int64_t from = (static_cast<int64_t>(r) * stretch + next[r]) * size;
        if (n <= 0 || !qoio::readAt(file, from, buffer, static_cast<int>(n * size))) return false;
        next[r] += n;
        held[r] = n;
        at[r] = 0;
      }
      if (!out.add(buffer + static_cast<size_t>(at[r]++) * size, static_cast<size_t>(size))) return false;
    }
    return out.flush();
  }

  cTable* table;
  long stretch;
  int size;
  HFILE file = nullptr;
  char name[QO_MAX_PATH] = {};
};

// The records in the order, a window of the order at a time: for an order
// that is not one of every record.
bool writeGathered(cTable* table, const std::vector<int32_t>& order, cPieceWriter& out) {
  long total = static_cast<long>(order.size());
  cRecordGather gather(table, order.data(), total);
  std::vector<char> block(static_cast<size_t>(gather.window()) * table->recSize());
  for (long first = 0; first < total;) {
    long n = gather.read(first, block.data());
    if (n <= 0) return false;
    for (long i = 0; i < n; ++i)
      if (!out.add(table->recPtr(block.data(), i), static_cast<size_t>(table->recSize()))) return false;
    first += n;
  }
  return out.flush();
}

}  // namespace

int tableWriteInOrder(cTable* table, const std::vector<int32_t>& order) {
  int64_t dataStart = table->headerCopy().dataStart;
  long total = static_cast<long>(order.size());
  size_t size = static_cast<size_t>(table->recSize());
  int64_t length = dataStart + static_cast<int64_t>(total) * table->recSize();
  if (!qoDiskSpaceAvailable(table->path(), static_cast<ULONGLONG>(length))) return 0;
  char rewritten[QO_MAX_PATH];
  HFILE to = qoCreateTempFile(rewritten, table->dir(), "TMP");
  if (!to) return 0;
  // The header and field descriptors go along as they are.
  std::vector<char> head(static_cast<size_t>(dataStart));
  bool ok = qoio::readAt(table->fileHandle(), 0, head.data(), static_cast<int>(dataStart)) &&
            qoio::writeAt(to, 0, head.data(), static_cast<int>(dataStart));
  cPieceWriter out(to, dataStart);
  std::vector<int32_t> rank;
  size_t memory = std::max(sortMemoryLimit() * kRecordsPerSortMemory, size);
  if (ok && !permutationOf(order, rank)) {
    ok = writeGathered(table, order, out);
  } else if (ok && static_cast<size_t>(total) * size <= memory) {
    ok = writeFromMemory(table, order, out);
  } else if (ok) {
    cRunMerge runs(table, std::max<long>(1, static_cast<long>(memory / size)));
    ok = runs.write(order, rank, out);
  }
  ok = ok && FlushFileBuffers(to);
  qoCloseFile(to);
  if (ok) ok = replaceTableFile(table, rewritten, FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS) != 0;
  if (!ok) {
    qoErrorStop();
    qoDeleteFile(rewritten);
    qoErrorStart();
  }
  return ok ? 1 : 0;
}

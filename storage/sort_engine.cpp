/*
 * Sorts a list of record numbers by the values of chosen fields, and rewrites a table file in a
 * given order. prepare lays out a compact key and must come before run; run gathers records in
 * windows, builds their keys and sorts them by chunks. A single chunk stays in memory; more are
 * spilled as sorted runs to a temporary file and merged. tableWriteInOrder uses the same gathering
 * reader to copy records into a new file that then replaces the table's.
 */
#include "storage/sort_engine.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <queue>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "core/value_type.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "storage/index_key.h"
#include "storage/positioned_io.h"
#include "storage/record.h"
#include "storage/sort_definition.h"
#include "storage/table.h"
#include "storage/table_helpers.h"

namespace {

size_t& memoryLimit() {
  static size_t limit = size_t{64} << 20;
  return limit;
}

// How often a long loop asks whether the user cancelled.
constexpr long kCancelEvery = 4096;

bool cancelled(bool withProgress, long step) {
  return withProgress && step % kCancelEvery == 0 && progressCancelAsked();
}

}  // namespace

size_t sortMemoryLimit() { return memoryLimit(); }
void setSortMemoryLimit(size_t bytes) { memoryLimit() = bytes; }

cRecordGather::cRecordGather(cTable* table, const int32_t* records, long count)
    : table(table), records(records), count(count) {
  int batch = 0;
  _GetBufferSize(&batch, table->recSize());
  size = std::max(1, batch);
}

// Fills the buffer in list order but reads the file in record order, joining neighbours into one
// read. For records 7, 3, 4 the sorted pairs are (3,1), (4,2), (7,0): one read takes 3 and 4, a
// second takes 7, and each goes to its listed place. Returns the number read, 0 past the end, -1
// when a read fails. The buffer needs room for a whole window.
long cRecordGather::read(long first, char* buffer) {
  long n = std::min(size, count - first);
  if (n <= 0) return 0;
  int recordSize = table->recSize();
  wanted.clear();
  for (long j = 0; j < n; ++j) wanted.emplace_back(records[first + j], static_cast<int32_t>(j));
  std::sort(wanted.begin(), wanted.end());
  if (stretch.size() < static_cast<size_t>(size) * recordSize) stretch.resize(static_cast<size_t>(size) * recordSize);
  for (size_t i = 0; i < wanted.size();) {
    size_t length = 1;
    // A record listed twice ends the stretch, since a second 5 is not 6; it is read again.
    while (i + length < wanted.size() && wanted[i + length].first == wanted[i].first + static_cast<int32_t>(length))
      ++length;
    if (!recReadPhysical(table, stretch.data(), wanted[i].first, static_cast<long>(length))) return -1;
    for (size_t k = 0; k < length; ++k)
      std::memcpy(table->recPtr(buffer, wanted[i + k].second), table->recPtr(stretch.data(), static_cast<long>(k)),
                  static_cast<size_t>(recordSize));
    i += length;
  }
  return n;
}

// Sorted runs of keys kept one after the other in a temporary file, and
// their merge.
class cSortEngine::cRuns {
 public:
  explicit cRuns(const cSortEngine& engine) : engine(engine), keySize(engine.keySize) {}
  ~cRuns() {
    // The file is closed before its deletion, which runs with error reporting stopped so that a
    // failed cleanup does not replace the sort's own message.
    if (file) {
      qoCloseFile(file);
      qoErrorStop();
      qoDeleteFile(name);
      qoErrorStart();
    }
  }
  bool any() const { return !starts.empty(); }

  // Writes keys in the order of the positions given.
  bool spill(const unsigned char* keys, const std::vector<int32_t>& order, long n) {
    // The file is made at the first spill, so a sort that fits in memory creates none.
    if (!file && !(file = qoCreateTempFile(name, nullptr, "TMP"))) return false;
    std::vector<unsigned char> block;
    block.reserve(static_cast<size_t>(std::min<long>(n, 4096)) * keySize);
    starts.push_back(written);
    lengths.push_back(n);
    for (long k = 0; k < n; ++k) {
      const unsigned char* key = keys + static_cast<size_t>(order[static_cast<size_t>(k)]) * keySize;
      block.insert(block.end(), key, key + keySize);
      if (block.size() >= static_cast<size_t>(4096) * keySize || k + 1 == n) {
        if (!qoio::writeAt(file, written, block.data(), static_cast<int>(block.size()))) return false;
        written += static_cast<int64_t>(block.size());
        block.clear();
      }
    }
    return true;
  }

  // Merges the runs; each key's place in the list picks its record.
  bool merge(const int32_t* records, std::vector<int32_t>& sorted, bool withProgress, HWND progress, long total) {
    size_t runs = starts.size();
    // Each run gets an equal share: 64 MB over 4 runs with 12-byte keys gives 1,398,101 keys each,
    // and never less than one.
    long perRun = std::max<long>(1, static_cast<long>(sortMemoryLimit() / runs / static_cast<size_t>(keySize)));
    std::vector<unsigned char> buffers;
    try {
      buffers.resize(runs * static_cast<size_t>(perRun) * keySize);
    } catch (const std::bad_alloc&) {
      perRun = 1;
      buffers.resize(runs * static_cast<size_t>(keySize));
    }
    std::vector<long> next(runs, 0), held(runs, 0), at(runs, 0);
    auto key = [&](size_t r) {
      return buffers.data() + (r * static_cast<size_t>(perRun) + static_cast<size_t>(at[r])) * keySize;
    };
    // Returns true with held at 0 when the run is used up; false means the read failed.
    auto refill = [&](size_t r) {
      long n = std::min(perRun, lengths[r] - next[r]);
      held[r] = n;
      at[r] = 0;
      if (n == 0) return true;
      int64_t from = starts[r] + static_cast<int64_t>(next[r]) * keySize;
      next[r] += n;
      return qoio::readAt(file, from, buffers.data() + r * static_cast<size_t>(perRun) * keySize,
                          static_cast<int>(n * keySize));
    };
    // priority_queue keeps its largest element on top, so the reversed comparison brings up the
    // run with the smallest key. The order depends on at, so a run's position may change only
    // while it is out of the queue.
    auto later = [&](size_t a, size_t b) { return engine.compare(key(a), key(b)) > 0; };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> front(later);
    for (size_t r = 0; r < runs; ++r) {
      if (!refill(r)) return false;
      if (held[r] > 0) front.push(r);
    }
    while (!front.empty()) {
      size_t r = front.top();
      front.pop();
      sorted.push_back(records[qole::getI32(key(r))]);
      long done = static_cast<long>(sorted.size());
      if (cancelled(withProgress, done)) return false;
      // Gathering fills the first half of the bar, merging the second.
      if (done % kCancelEvery == 0) paintProgress(progress, 2 * static_cast<int64_t>(total), total + done);
      if (++at[r] == held[r] && !refill(r)) return false;
      if (at[r] < held[r]) front.push(r);
    }
    return true;
  }

 private:
  const cSortEngine& engine;
  int keySize;
  HFILE file = nullptr;
  char name[QO_MAX_PATH] = {};
  int64_t written = 0;
  std::vector<int64_t> starts;
  std::vector<long> lengths;
};

// Each key begins with 4 bytes for the record's place in the list, then the field values side by
// side: fields of 8 and 10 bytes land at 4 and 12, giving a key of 22 bytes. A negative order
// sorts descending, 0 or more ascending.
int cSortEngine::prepare(const cSortField* fields, int count) {
  parts.clear();
  keySize = 4;
  if (count > kMaxSortFields) return qoErrorSetMsg("Too many sort fields.");
  for (int i = 0; i < count; ++i) {
    if (!table->fldIsValid(fields[i].field)) return qoErrorSetMsg(kMsgBadFieldNumber);
    const cFld* f = table->getFld(fields[i].field);
    if (f->type == TYPE_TEXT || f->type == TYPE_IMAGE) return qoErrorSetMsg(kMsgCannotSortByBlob);
    parts.push_back({f->offset, keySize, f->size, f->type, fields[i].order < 0 ? -1 : 1});
    keySize += f->size;
  }
  return 1;
}

int cSortEngine::prepare(const cSorti& keys) {
  if (keys.count() > kMaxSortFields) return qoErrorSetMsg("Too many sort fields.");
  std::vector<cSortField> fields;
  for (int i = 0; i < keys.count(); ++i) fields.push_back({keys.fldno(i), keys.order(i)});
  return prepare(fields.data(), keys.count());
}

// Ties are settled by place in the list, so two places never compare equal and equal values keep
// their order, though std::sort is not stable.
int cSortEngine::compare(const unsigned char* a, const unsigned char* b) const {
  for (const Part& p : parts) {
    int c = fiCompareValue(p.type, a + p.keyOffset, b + p.keyOffset, p.width, false);
    if (c != 0) return c < 0 ? -p.order : p.order;
  }
  int32_t x = qole::getI32(a), y = qole::getI32(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int cSortEngine::run(const int32_t* records, long count, std::vector<int32_t>& sorted, bool withProgress) {
  sorted.clear();
  usedRuns = false;
  if (count <= 0) return 1;
  // As many keys as the sort memory holds; less when memory is short.
  long chunk = std::min<long>(count, std::max<long>(2, static_cast<long>(sortMemoryLimit() / (keySize + 4))));
  // The chunk divides the limit by keySize + 4, the 4 being the entry in order: 12-byte keys give
  // 4,194,304 per chunk under the default limit, or fewer for a shorter list.
  std::vector<unsigned char> keys;
  std::vector<int32_t> order;
  for (;;) {
    try {
      keys.resize(static_cast<size_t>(chunk) * keySize);
      order.resize(static_cast<size_t>(chunk));
      sorted.reserve(static_cast<size_t>(count));
      break;
    } catch (const std::bad_alloc&) {
      if (chunk <= 2) return qoErrorSetMsg(kMsgOutOfMemory);
      chunk /= 2;
    }
  }
  cRecordGather gather(table, records, count);
  std::vector<char> window(static_cast<size_t>(gather.window()) * table->recSize());
  cRuns runs(*this);
  // A stop asked before the sort began is not this sort's.
  if (withProgress) qoApp()->clearUserCancel();
  HWND progress = withProgress ? initProgress(kMsgTaskSort) : nullptr;
  // Empties sorted so that a failed or stopped sort does not hand back a partial order.
  auto fail = [&]() {
    termProgress(progress);
    sorted.clear();
    return 0;
  };
  auto sortHeld = [&](long held) {
    order.resize(static_cast<size_t>(held));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return compare(keys.data() + static_cast<size_t>(a) * keySize, keys.data() + static_cast<size_t>(b) * keySize) < 0;
    });
  };
  long held = 0;
  for (long first = 0; first < count;) {
    if (withProgress && progressCancelAsked()) return fail();
    long n = gather.read(first, window.data());
    if (n <= 0) return fail();
    for (long i = 0; i < n; ++i) {
      // Spilling waits for a further record, so exactly one full chunk makes no file. With a chunk
      // of 1000, 2500 records give runs of 1000 and 1000, and a last 500 spilled below.
      if (held == chunk) {
        sortHeld(held);
        if (!runs.spill(keys.data(), order, held)) return fail();
        held = 0;
      }
      unsigned char* key = keys.data() + static_cast<size_t>(held++) * keySize;
      const char* record = table->recPtr(window.data(), i);
      // Stores the place in the list, not the record number; it breaks ties and later finds the
      // record in records.
      qole::putI32(key, static_cast<int32_t>(first + i));
      for (const Part& p : parts) std::memcpy(key + p.keyOffset, record + p.recordOffset, static_cast<size_t>(p.width));
    }
    first += n;
    paintProgress(progress, 2 * static_cast<int64_t>(count), first);
  }
  sortHeld(held);
  if (withProgress && progressCancelAsked()) return fail();
  if (!runs.any()) {
    for (long k = 0; k < held; ++k)
      sorted.push_back(records[qole::getI32(keys.data() + static_cast<size_t>(order[static_cast<size_t>(k)]) * keySize)]);
  } else {
    usedRuns = true;
    if (!runs.spill(keys.data(), order, held)) return fail();
    // Swapping releases the key memory, which clear would keep, before merge allocates its
    // buffers.
    std::vector<unsigned char>().swap(keys);
    if (!runs.merge(records, sorted, withProgress, progress, count)) return fail();
  }
  termProgress(progress);
  return 1;
}

// The table keeps its old content until the finished copy replaces it; records the order leaves
// out are not copied.
int tableWriteInOrder(cTable* table, const std::vector<int32_t>& order) {
  int64_t dataStart = table->headerCopy().dataStart;
  long total = static_cast<long>(order.size());
  int64_t length = dataStart + static_cast<int64_t>(total) * table->recSize();
  if (!qoDiskSpaceAvailable(table->path(), static_cast<ULONGLONG>(length))) return 0;
  char rewritten[QO_MAX_PATH];
  HFILE to = qoCreateTempFile(rewritten, table->dir(), "TMP");
  if (!to) return 0;
  // The header and field descriptors go along as they are.
  std::vector<char> block(static_cast<size_t>(dataStart));
  bool ok = qoio::readAt(table->fileHandle(), 0, block.data(), static_cast<int>(dataStart)) &&
            qoio::writeAt(to, 0, block.data(), static_cast<int>(dataStart));
  cRecordGather gather(table, order.data(), total);
  block.resize(static_cast<size_t>(gather.window()) * table->recSize());
  int64_t at = dataStart;
  for (long first = 0; ok && first < total;) {
    long n = gather.read(first, block.data());
    ok = n > 0 && qoio::writeAt(to, at, block.data(), static_cast<int>(n * table->recSize()));
    at += static_cast<int64_t>(n) * table->recSize();
    first += n;
  }
  // The contents must reach the disk before the copy takes the table's name, or a crash could
  // leave that name on unwritten data.
  ok = ok && FlushFileBuffers(to);
  qoCloseFile(to);
  if (ok) ok = table->_ReplaceFile(rewritten) != 0;
  if (!ok) {
    qoErrorStop();
    qoDeleteFile(rewritten);
    qoErrorStart();
  }
  return ok ? 1 : 0;
}

// Exercised by tests/exchange/join_test.cpp.
#include "exchange/join_side.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <queue>

#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/temp_file.h"
#include "core/value_arrays.h"
#include "exchange/user_cancel.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

// Bytes a merge or a window moves per read or write at the least.
constexpr int64_t kLeastTransfer = 64 * 1024;

// Entries are packed, so a number behind a key of odd length may sit at any address; copying its
// bytes avoids an unaligned read.
int32_t get32(const unsigned char* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

void put32(unsigned char* at, int32_t v) { std::memcpy(at, &v, 4); }

// Turns a byte budget already divided by the entry size into a usable count. A budget smaller than
// one entry gives 0, which would leave a buffer that takes nothing, so 1 is the least; the top is
// 2^30, which fits a 32-bit long.
long atLeastOne(int64_t n) { return n < 1 ? 1 : static_cast<long>(std::min<int64_t>(n, 1L << 30)); }

}  // namespace

// A private temporary file, deleted with the object.
struct cJoinSide::TempFile {
  // Stays empty until a file has been created, which tells the destructor whether there is
  // something to delete.
  char name[QO_MAX_PATH] = {};
  HFILE file = nullptr;
  int64_t length = 0;

  bool create() {
    file = qoCreateTempFile(name, nullptr, nullptr);
    return file != nullptr;
  }
  // Adds at the end kept in length, which moves on only after a good write. Nothing to write
  // counts as success, so callers can pass their last buffer without testing whether it is empty.
  bool append(const unsigned char* data, int64_t n) {
    if (n <= 0) return true;
    if (!qoio::writeAt(file, length, data, static_cast<int>(n))) return false;
    length += n;
    return true;
  }
  ~TempFile() {
    // Closed before it is deleted, since Windows normally refuses to delete a file that is still
    // open.
    if (file) qoCloseFile(file);
    if (name[0]) _DeleteFile(name);
  }
};

// An entry is the key, then the position and the physical number with 4 bytes each: a key of 12
// bytes gives entries of 20, with the position at 12 and the physical number at 16. The layout is
// kept by reference and must outlive the side.
cJoinSide::cJoinSide(const cJoinKeyLayout& keys, cJoinKeyLayout::Side which, int64_t memoryBound)
    : layout(keys), side(which), bound(memoryBound), bytes(keys.keyBytes() + 8) {}

cJoinSide::~cJoinSide() = default;

int32_t cJoinSide::position(const unsigned char* e) const { return get32(e + layout.keyBytes()); }

int32_t cJoinSide::physical(const unsigned char* e) const { return get32(e + layout.keyBytes() + 4); }

// Positions differ within a side, so two entries never tie, and merged runs come out in the same
// order as one sort in memory would give.
bool cJoinSide::before(const unsigned char* x, const unsigned char* y) const {
  int c = layout.compareOrdered(x, y);
  return c != 0 ? c < 0 : position(x) < position(y);
}

// The one reading loop behind both ways of loading. Each entry is built in the same buffer, so
// take must copy it before returning; a false from take ends the reading with 0, as do a short
// read and a cancel.
template <class Take>
int cJoinSide::readEntries(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel, Take take) {
  long total = table->entries();
  int perBlock = 0;
  _GetBufferSize(&perBlock, table->recSize());
  // A small table takes a buffer of its own size, not of a whole transfer.
  perBlock = static_cast<int>(std::max<long>(1, std::min<long>(perBlock, total)));
  std::vector<char> block(static_cast<size_t>(perBlock) * table->recSize());
  std::vector<unsigned char> e(static_cast<size_t>(bytes));
  int keyBytes = layout.keyBytes();
  for (long at = 0; at < total; at += perBlock) {
    long n = std::min<long>(perBlock, total - at);
    if (table->records().recReadWithPno(block.data(), at, n) != n) return 0;
    for (long i = 0; i < n; ++i) {
      const char* record = table->recPtr(block.data(), i);
      if (leaveOutDeleted && recflagHas(record, RECFLAG_DELETED)) continue;
      layout.extract(side, record, e.data());
      // The position counts every record read, also those left out: with the middle one of three
      // deleted, the entries carry positions 0 and 2.
      put32(e.data() + keyBytes, static_cast<int32_t>(at + i));
      put32(e.data() + keyBytes + 4, GetHiddenFld(record));
      if (!take(e.data())) return 0;
    }
    // Asked once per block and not per record, which keeps the test out of the inner loop.
    if (cancel.asked()) return 0;
  }
  return 1;
}

// Sorts only the indexes; the entries at base stay where they are. Each index must name an entry
// counted from base, and both branches give the same order for equal keys.
void cJoinSide::sortIndexes(const unsigned char* base, int32_t* first, int32_t* last) const {
  int at = layout.wholeNumberOrderAt();
  if (at >= 0) {
    // One whole number orders the entries: each key and its index make one
    // word, the key's sign bit turned over so that the words order as the
    // signed keys do, equal keys by index; words sort far quicker than
    // indexes through the comparison.
    size_t n = static_cast<size_t>(last - first);
    cPagesVector<uint64_t> words(n);
    for (size_t i = 0; i < n; ++i) {
      const unsigned char* e = base + static_cast<size_t>(first[i]) * bytes;
      // Turning the sign bit makes -1 into 0x7FFFFFFF and 0 into 0x80000000, so that negative keys
      // come first in an unsigned comparison.
      uint32_t key = static_cast<uint32_t>(qole::getI32(e + at)) ^ 0x80000000u;
      words[i] = static_cast<uint64_t>(key) << 32 | static_cast<uint32_t>(first[i]);
    }
    std::sort(words.begin(), words.end());
    // The low half of each sorted word is the index that was packed into it.
    for (size_t i = 0; i < n; ++i) first[i] = static_cast<int32_t>(words[i] & 0xFFFFFFFFu);
    return;
  }
  // Entries are read in position order, so equal keys go by index.
  std::sort(first, last, [&](int32_t x, int32_t y) {
    int c = layout.compareOrdered(base + static_cast<size_t>(x) * bytes, base + static_cast<size_t>(y) * bytes);
    return c != 0 ? c < 0 : x < y;
  });
}

int cJoinSide::load(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel) {
  entries = 0;
  // Each record costs its entry plus 4 bytes for its index: 1000 records with entries of 20 bytes
  // need 24000. Deleted records are counted too, as they are not known before reading.
  int64_t need = static_cast<int64_t>(table->entries()) * (bytes + 4);
  return need <= bound ? loadInMemory(table, leaveOutDeleted, cancel) : loadInRuns(table, leaveOutDeleted, cancel);
}

// The memory is sized for every record of the table, while entries counts only those kept, so
// order covers just the filled front part.
int cJoinSide::loadInMemory(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel) {
  memory.resize(static_cast<size_t>(table->entries()) * bytes);
  int ok = readEntries(table, leaveOutDeleted, cancel, [&](const unsigned char* e) {
    std::memcpy(memory.data() + static_cast<size_t>(entries) * bytes, e, static_cast<size_t>(bytes));
    ++entries;
    return true;
  });
  if (!ok) return 0;
  order.resize(static_cast<size_t>(entries));
  for (long i = 0; i < entries; ++i) order[static_cast<size_t>(i)] = static_cast<int32_t>(i);
  sortIndexes(memory.data(), order.data(), order.data() + order.size());
  return cancel.asked() ? 0 : 1;
}

// Fills memory with one run at a time, sorts it and appends it to the runs file, then merges the
// runs into the sorted file that entry() reads.
int cJoinSide::loadInRuns(cTable* table, bool leaveOutDeleted, cUserCancelTest& cancel) {
  runs = std::make_unique<TempFile>();
  if (!runs->create()) return 0;
  long runLength = atLeastOne(bound / (bytes + 4));
  memory.resize(static_cast<size_t>(runLength) * bytes);
  // The entry number at which each run begins, closed by the total: 2500 entries in runs of 1000
  // give 0, 1000, 2000, 2500.
  std::vector<int64_t> runStarts;
  long filled = 0;
  auto writeRun = [&]() {
    cPagesVector<int32_t> indexes(static_cast<size_t>(filled));
    for (long i = 0; i < filled; ++i) indexes[static_cast<size_t>(i)] = static_cast<int32_t>(i);
    sortIndexes(memory.data(), indexes.data(), indexes.data() + indexes.size());
    // entries already includes the run being written, so taking off its length gives the run's
    // first entry.
    runStarts.push_back(entries - filled);
    std::vector<unsigned char> out;
    size_t chunk = static_cast<size_t>(atLeastOne(kLeastTransfer / bytes)) * bytes;
    // The entries are gathered in sorted order and written in pieces, so that no second copy of
    // the whole run is needed.
    for (int32_t index : indexes) {
      const unsigned char* e = memory.data() + static_cast<size_t>(index) * bytes;
      out.insert(out.end(), e, e + bytes);
      if (out.size() >= chunk) {
        if (!runs->append(out.data(), static_cast<int64_t>(out.size()))) return false;
        out.clear();
      }
    }
    filled = 0;
    return runs->append(out.data(), static_cast<int64_t>(out.size()));
  };
  int ok = readEntries(table, leaveOutDeleted, cancel, [&](const unsigned char* e) {
    std::memcpy(memory.data() + static_cast<size_t>(filled) * bytes, e, static_cast<size_t>(bytes));
    ++filled;
    ++entries;
    // A full run is written as soon as its last entry is in, which leaves room for the next one.
    return filled < runLength || writeRun();
  });
  // The last run is mostly shorter than the others; when the count came out even, nothing is left
  // to write.
  if (ok && filled > 0) ok = writeRun();
  // Swapping with an empty vector gives the memory back, which clear() would not do; the merge is
  // about to take buffers of its own up to about the same bound.
  cPagesVector<unsigned char>().swap(memory);
  if (!ok) return 0;
  runStarts.push_back(entries);
  ok = mergeRuns(runStarts, cancel);
  runs.reset();
  return ok;
}

// Merges all runs in one pass. A heap holds the number of each run that still has entries, the one
// with the smallest current entry on top.
int cJoinSide::mergeRuns(const std::vector<int64_t>& runStarts, cUserCancelTest& cancel) {
  sorted = std::make_unique<TempFile>();
  if (!sorted->create()) return 0;
  size_t runCount = runStarts.size() - 1;
  // Half the bound reads the runs, half gathers the output.
  long perRun = atLeastOne(bound / 2 / static_cast<int64_t>(runCount) / bytes);
  long perOutput = atLeastOne(std::max<int64_t>(bound / 2, kLeastTransfer) / bytes);
  struct Reader {
    int64_t next, end;
    std::vector<unsigned char> buffer;
    long at = 0, have = 0;
  };
  std::vector<Reader> readers(runCount);
  // Reads the next piece of a run. A run at its end gives true with have at 0; false means only
  // that the read failed.
  auto fill = [&](Reader& r) {
    r.have = static_cast<long>(std::min<int64_t>(perRun, r.end - r.next));
    r.at = 0;
    r.buffer.resize(static_cast<size_t>(r.have) * bytes);
    if (r.have == 0) return true;
    bool read = qoio::readAt(runs->file, r.next * bytes, r.buffer.data(), r.have * bytes);
    r.next += r.have;
    return read;
  };
  auto current = [&](size_t k) { return readers[k].buffer.data() + static_cast<size_t>(readers[k].at) * bytes; };
  // A priority queue keeps its largest element on top, so the comparison is reversed to bring up
  // the smallest entry.
  auto later = [&](size_t x, size_t y) { return before(current(y), current(x)); };
  std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heap(later);
  for (size_t k = 0; k < runCount; ++k) {
    readers[k].next = runStarts[k];
    readers[k].end = runStarts[k + 1];
    if (!fill(readers[k])) return 0;
    if (readers[k].have > 0) heap.push(k);
  }
  std::vector<unsigned char> out;
  out.reserve(static_cast<size_t>(perOutput) * bytes);
  while (!heap.empty()) {
    size_t k = heap.top();
    // The run leaves the heap before its reader moves, as the heap compares runs through their
    // current entries; changing one still inside would spoil its order.
    heap.pop();
    // Copied before the reader moves on, since a refill overwrites the buffer the entry lies in.
    out.insert(out.end(), current(k), current(k) + bytes);
    if (out.size() >= static_cast<size_t>(perOutput) * bytes) {
      if (!sorted->append(out.data(), static_cast<int64_t>(out.size())) || cancel.asked()) return 0;
      out.clear();
    }
    Reader& r = readers[k];
    if (++r.at == r.have && !fill(r)) return 0;
    // A run that is used up is not put back, so the loop ends when every run is empty.
    if (r.have > 0) heap.push(k);
  }
  if (!sorted->append(out.data(), static_cast<int64_t>(out.size()))) return 0;
  window.resize(static_cast<size_t>(perOutput) * bytes);
  // An empty window makes the first entry() read from the file, whatever windowFirst holds.
  windowCount = 0;
  return 1;
}

// A sorted file, once there, takes the place of memory and order. The pointer then leads into the
// window and holds only until a call for an index outside it; keep a copy where an entry is needed
// longer.
const unsigned char* cJoinSide::entry(long i) {
  if (!sorted) return memory.data() + static_cast<size_t>(order[static_cast<size_t>(i)]) * bytes;
  if (i < windowFirst || i >= windowFirst + windowCount) {
    long room = static_cast<long>(window.size() / static_cast<size_t>(bytes));
    // The window starts at the index asked for, so a forward walk reads each part once, while a
    // step back before it reads a whole window again.
    windowFirst = i;
    windowCount = std::min(room, entries - i);
    if (!qoio::readAt(sorted->file, static_cast<int64_t>(i) * bytes, window.data(), static_cast<int>(windowCount * bytes))) {
      // The buffer may be partly overwritten, so it is marked empty and a later call reads afresh.
      windowCount = 0;
      return nullptr;
    }
  }
  return window.data() + static_cast<size_t>(i - windowFirst) * bytes;
}

// Walks forward through entry(), so a side in runs needs no more memory than its window and the
// numbers. After a failed read, out holds those gathered so far.
int cJoinSide::sortedPhysicals(cArrayInt& out) {
  out.removeAll();
  if (entries > 0 && !out.expandSize(static_cast<int>(entries))) return 0;
  for (long i = 0; i < entries; ++i) {
    const unsigned char* e = entry(i);
    if (!e) return 0;
    out.append(physical(e));
  }
  return 1;
}

// Exercised by tests/storage/sorting/table_sort_test.cpp.
#include "storage/sorting/sort_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <queue>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "core/value_type.h"
#include "platform/text/charcase.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/record.h"
#include "storage/sorting/sort_definition.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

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

void putBigEndian(unsigned char* at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

// Writes a field's bytes so that comparing keys byte by byte gives the
// order of the values: numbers big-endian with the sign turned over (reals
// with a NaN below every other value and -0.0 as 0.0), texts folded as
// the text comparison folds them and ended by zeros, any other type as it
// is; a descending field's bytes turned over.
void normalize(unsigned char* out, const unsigned char* at, int type, int width, int order) {
  auto u32 = [&](const unsigned char* p) { return static_cast<uint64_t>(qole::getU32(p)); };
  switch (type) {
    case TYPE_SHORT:
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME:
    case TYPE_BOOL:
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP: {
      int bytes = type == TYPE_SHORT ? 2 : type == TYPE_BOOL ? 1 : (type == TYPE_BIGINT || type == TYPE_TIMESTAMP) ? 8 : 4;
      if (width < bytes) {
        std::memcpy(out, at, static_cast<size_t>(width));
        break;
      }
      uint64_t value = 0;
      for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
      value ^= uint64_t{1} << (8 * bytes - 1);
      putBigEndian(out, value, bytes);
      std::memset(out + bytes, 0, static_cast<size_t>(width - bytes));
      break;
    }
    case TYPE_DOUBLE: {
      if (width < 8) {
        std::memcpy(out, at, static_cast<size_t>(width));
        break;
      }
      uint64_t bits = u32(at) | u32(at + 4) << 32;
      double value;
      std::memcpy(&value, &bits, sizeof value);
      if (std::isnan(value))
        bits = 0;
      else
        bits = value == 0 ? uint64_t{1} << 63 : (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
      putBigEndian(out, bits, 8);
      std::memset(out + 8, 0, static_cast<size_t>(width - 8));
      break;
    }
    case TYPE_STR: {
      bool trail = false;
      int i = 0;
      for (; i < width && at[i]; ++i) {
        unsigned char c = trail ? at[i] : qoplat::asciiLower(at[i]);
        out[i] = c;
        trail = !trail && c >= 0x80;
      }
      if (i < width) std::memset(out + i, 0, static_cast<size_t>(width - i));
      break;
    }
    default:
      std::memcpy(out, at, static_cast<size_t>(width));
  }
  if (order < 0)
    for (int i = 0; i < width; ++i) out[i] = static_cast<unsigned char>(~out[i]);
}

}  // namespace

size_t sortMemoryLimit() { return memoryLimit(); }
void setSortMemoryLimit(size_t bytes) { memoryLimit() = bytes; }

cRecordGather::cRecordGather(cTable* table, const int32_t* records, long count)
    : table(table), records(records), count(count) {
  size = std::max(1, batchRecordsFor(table->recSize(), count));
}

long cRecordGather::read(long first, char* buffer) {
  long n = std::min(size, count - first);
  if (n <= 0) return 0;
  int recordSize = table->recSize();
  wanted.clear();
  for (long j = 0; j < n; ++j) wanted.emplace_back(records[first + j], static_cast<int32_t>(j));
  std::sort(wanted.begin(), wanted.end());
  if (!stretch) {
    stretch.reset(new (std::nothrow) char[static_cast<size_t>(size) * static_cast<size_t>(recordSize)]);
    if (!stretch) {
      qoErrorSetMsg(kMsgOutOfMemory);
      return -1;
    }
  }
  for (size_t i = 0; i < wanted.size();) {
    size_t length = 1;
    while (i + length < wanted.size() && wanted[i + length].first == wanted[i].first + static_cast<int32_t>(length))
      ++length;
    if (!recReadPhysical(table, stretch.get(), wanted[i].first, static_cast<long>(length))) return -1;
    for (size_t k = 0; k < length; ++k)
      std::memcpy(table->recPtr(buffer, wanted[i + k].second), table->recPtr(stretch.get(), static_cast<long>(k)),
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
    auto later = [&](size_t a, size_t b) { return engine.compare(key(a), key(b)) > 0; };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> front(later);
    for (size_t r = 0; r < runs; ++r) {
      if (!refill(r)) return false;
      if (held[r] > 0) front.push(r);
    }
    while (!front.empty()) {
      size_t r = front.top();
      front.pop();
      sorted.push_back(records[engine.placeOf(key(r))]);
      long done = static_cast<long>(sorted.size());
      if (cancelled(withProgress, done)) return false;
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

int cSortEngine::prepare(const cSortField* fields, int count) {
  parts.clear();
  keySize = 0;
  if (count > kMaxSortFields) return qoErrorSetMsg(kMsgTooManySortFields);
  for (int i = 0; i < count; ++i) {
    if (!table->fldIsValid(fields[i].field)) return qoErrorSetMsg(kMsgBadFieldNumber);
    const cFld* f = table->getFld(fields[i].field);
    if (f->type == TYPE_TEXT || f->type == TYPE_IMAGE) return qoErrorSetMsg(kMsgCannotSortByBlob);
    parts.push_back({f->offset, keySize, f->size, f->type, fields[i].order < 0 ? -1 : 1});
    keySize += f->size;
  }
  // The record's place in the list closes the key, big-endian: equal
  // values keep the order they came in.
  keySize += 4;
  return 1;
}

int cSortEngine::prepare(const cSorti& keys) {
  if (keys.count() > kMaxSortFields) return qoErrorSetMsg(kMsgTooManySortFields);
  std::vector<cSortField> fields;
  for (int i = 0; i < keys.count(); ++i) fields.push_back({keys.fldno(i), keys.order(i)});
  return prepare(fields.data(), keys.count());
}

int cSortEngine::compare(const unsigned char* a, const unsigned char* b) const {
  return std::memcmp(a, b, static_cast<size_t>(keySize));
}

int32_t cSortEngine::placeOf(const unsigned char* key) const {
  const unsigned char* at = key + keySize - 4;
  return static_cast<int32_t>((static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
                              (static_cast<uint32_t>(at[2]) << 8) | at[3]);
}

namespace {

// The first eight bytes of a key as a number, so that most comparisons
// are one of numbers; index is the key's place among those held.
struct RankedKey {
  uint64_t prefix;
  int32_t index;
};

uint64_t keyPrefix(const unsigned char* key, int keySize) {
  int head = std::min(keySize, 8);
  uint64_t prefix = 0;
  for (int k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < head ? key[k] : 0);
  return prefix;
}

// An array of n plain values left unfilled (every element is written
// before it is read), or null when memory is short: no pass over memory
// that the sort overwrites anyway.
template <typename T>
std::unique_ptr<T[]> unfilledArray(size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

}  // namespace

int cSortEngine::run(const int32_t* records, long count, std::vector<int32_t>& sorted, bool withProgress) {
  sorted.clear();
  usedRuns = false;
  if (count <= 0) return 1;
  if (parts.empty()) {
    sorted.assign(records, records + count);
    return 1;
  }
  // As many keys as the sort memory holds; less when memory is short.
  long chunk = std::min<long>(count, std::max<long>(2, static_cast<long>(sortMemoryLimit() / (keySize + 4 + sizeof(uint64_t) * 2))));
  // When every key is held at once and its fields fit in its first eight
  // bytes, the number and the key's place order the keys whole: the keys
  // themselves need not be kept.
  bool prefixOnly = chunk == count && keySize - 4 <= 8;
  std::unique_ptr<unsigned char[]> keys;
  std::unique_ptr<RankedKey[]> ranked;
  std::vector<int32_t> order;
  for (;;) {
    bool fits = true;
    try {
      if (!prefixOnly) {
        keys = unfilledArray<unsigned char>(static_cast<size_t>(chunk) * keySize);
        fits = keys != nullptr;
      }
      ranked = unfilledArray<RankedKey>(static_cast<size_t>(chunk));
      fits = fits && ranked != nullptr;
      if (fits) sorted.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      fits = false;
    }
    if (fits) break;
    if (chunk <= 2) return qoErrorSetMsg(kMsgOutOfMemory);
    chunk /= 2;
    prefixOnly = false;
  }
  cRecordGather gather(table, records, count);
  std::unique_ptr<char[]> window = unfilledArray<char>(static_cast<size_t>(gather.window()) * table->recSize());
  if (!window) return qoErrorSetMsg(kMsgOutOfMemory);
  cRuns runs(*this);
  // A stop asked before the sort began is not this sort's.
  if (withProgress) qoApp()->clearUserCancel();
  HWND progress = withProgress ? initProgress(kMsgTaskSort) : nullptr;
  auto fail = [&]() {
    termProgress(progress);
    sorted.clear();
    return 0;
  };
  // Keys that the memory does not hold go to a temporary file in sorted
  // runs; without that file there is no sort.
  auto cannotKeepRuns = [&]() {
    qoErrorSetMsg(kMsgCannotMultiSort);
    return fail();
  };
  std::vector<unsigned char> scratch(prefixOnly ? static_cast<size_t>(keySize) : 0);
  auto sortHeld = [&](long held) {
    RankedKey* first = ranked.get();
    if (prefixOnly) {
      std::sort(first, first + held, [](const RankedKey& a, const RankedKey& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.index < b.index;
      });
      return;
    }
    for (long i = 0; i < held; ++i)
      first[i] = {keyPrefix(keys.get() + static_cast<size_t>(i) * keySize, keySize), static_cast<int32_t>(i)};
    std::sort(first, first + held, [&](const RankedKey& a, const RankedKey& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      return compare(keys.get() + static_cast<size_t>(a.index) * keySize,
                     keys.get() + static_cast<size_t>(b.index) * keySize) < 0;
    });
  };
  long held = 0;
  for (long first = 0; first < count;) {
    if (withProgress && progressCancelAsked()) return fail();
    long n = gather.read(first, window.get());
    if (n <= 0) return fail();
    for (long i = 0; i < n; ++i) {
      if (held == chunk) {
        sortHeld(held);
        order.resize(static_cast<size_t>(held));
        for (long k = 0; k < held; ++k) order[static_cast<size_t>(k)] = ranked[static_cast<size_t>(k)].index;
        if (!runs.spill(keys.get(), order, held)) return cannotKeepRuns();
        held = 0;
      }
      unsigned char* key = prefixOnly ? scratch.data() : keys.get() + static_cast<size_t>(held) * keySize;
      const char* record = table->recPtr(window.get(), i);
      for (const Part& p : parts)
        normalize(key + p.keyOffset, reinterpret_cast<const unsigned char*>(record) + p.recordOffset, p.type, p.width,
                  p.order);
      putBigEndian(key + keySize - 4, static_cast<uint64_t>(first + i), 4);
      if (prefixOnly) ranked[static_cast<size_t>(held)] = {keyPrefix(key, keySize), static_cast<int32_t>(held)};
      ++held;
    }
    first += n;
    paintProgress(progress, 2 * static_cast<int64_t>(count), first);
  }
  sortHeld(held);
  if (withProgress && progressCancelAsked()) return fail();
  if (!runs.any()) {
    // Everything was held at once: a key's place among those held is its
    // place in the list.
    for (long k = 0; k < held; ++k) sorted.push_back(records[ranked[static_cast<size_t>(k)].index]);
  } else {
    usedRuns = true;
    order.resize(static_cast<size_t>(held));
    for (long k = 0; k < held; ++k) order[static_cast<size_t>(k)] = ranked[static_cast<size_t>(k)].index;
    if (!runs.spill(keys.get(), order, held)) return cannotKeepRuns();
    keys.reset();
    ranked.reset();
    if (!runs.merge(records, sorted, withProgress, progress, count)) return fail();
  }
  termProgress(progress);
  return 1;
}

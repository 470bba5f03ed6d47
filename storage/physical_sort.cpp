#include "storage/physical_sort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "core/value_type.h"
#include "storage/index_key.h"
#include "storage/positioned_io.h"
#include "storage/record.h"
#include "storage/table.h"
#include "storage/table_helpers.h"

namespace {

constexpr int kMaxSortFields = 20;
// The most memory the keys of one sort may take.
constexpr size_t kMaxKeyBytes = size_t{256} << 20;
const char kKeysTooLarge[] = "Can not supply multi sort.";

struct KeyPart {
  int recordOffset, keyOffset, width, type, order;
};

class cRecordOrder {
 public:
  cRecordOrder(const std::vector<KeyPart>& parts, int keySize) : parts(parts), keySize(keySize) {}

  // Reads the key of every record of the table file; false with the
  // message when they do not fit or a read fails.
  bool load(cTable* table, long total) {
    size_t bytes = static_cast<size_t>(total) * (static_cast<size_t>(keySize) + sizeof(int32_t));
    if (bytes > kMaxKeyBytes) return qoErrorSetMsg(kKeysTooLarge), false;
    try {
      keys.resize(static_cast<size_t>(total) * keySize);
      order.resize(static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
      return qoErrorSetMsg(kKeysTooLarge), false;
    }
    int batch = 0;
    _GetBufferSize(&batch, table->recSize());
    std::vector<char> records(static_cast<size_t>(batch) * table->recSize());
    for (long first = 0; first < total; first += batch) {
      long n = std::min<long>(batch, total - first);
      if (!recReadPhysical(table, records.data(), first, n)) return false;
      for (long i = 0; i < n; ++i) {
        const char* record = table->recPtr(records.data(), i);
        unsigned char* key = keyOf(first + i);
        for (const KeyPart& p : parts) std::memcpy(key + p.keyOffset, record + p.recordOffset, p.width);
      }
    }
    for (long i = 0; i < total; ++i) order[static_cast<size_t>(i)] = static_cast<int32_t>(i);
    return true;
  }

  // Puts the record numbers in key order; equal keys keep file order.
  void sort() {
    std::stable_sort(order.begin(), order.end(),
                     [this](int32_t a, int32_t b) { return compare(keyOf(a), keyOf(b)) < 0; });
  }

  bool unchanged() const {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] != static_cast<int32_t>(i)) return false;
    return true;
  }
  const std::vector<int32_t>& numbers() const { return order; }

 private:
  unsigned char* keyOf(long record) { return keys.data() + static_cast<size_t>(record) * keySize; }
  int compare(const unsigned char* a, const unsigned char* b) const {
    for (const KeyPart& p : parts) {
      int c = fiCompareValue(p.type, a + p.keyOffset, b + p.keyOffset, p.width, false);
      if (c != 0) return c < 0 ? -p.order : p.order;
    }
    return 0;
  }

  const std::vector<KeyPart>& parts;
  int keySize;
  std::vector<unsigned char> keys;
  std::vector<int32_t> order;
};

bool copyBytes(HFILE from, HFILE to, int64_t length) {
  std::vector<char> block(64 * 1024);
  for (int64_t at = 0; at < length;) {
    int n = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(block.size()), length - at));
    if (!qoio::readAt(from, at, block.data(), n) || !qoWrite(to, block.data(), static_cast<DWORD>(n))) return false;
    at += n;
  }
  return true;
}

// Writes the records in the given order after the file's first bytes:
// window by window, each window's records read in ascending file order.
bool writeInOrder(cTable* table, HFILE to, const std::vector<int32_t>& order) {
  int size = table->recSize();
  int batch = 0;
  _GetBufferSize(&batch, size);
  std::vector<char> window(static_cast<size_t>(batch) * size), run(static_cast<size_t>(batch) * size);
  std::vector<std::pair<int32_t, int32_t>> wanted;
  long total = static_cast<long>(order.size());
  for (long first = 0; first < total; first += batch) {
    long n = std::min<long>(batch, total - first);
    wanted.clear();
    for (long j = 0; j < n; ++j) wanted.emplace_back(order[static_cast<size_t>(first + j)], static_cast<int32_t>(j));
    std::sort(wanted.begin(), wanted.end());
    for (size_t i = 0; i < wanted.size();) {
      size_t length = 1;
      while (i + length < wanted.size() && wanted[i + length].first == wanted[i].first + static_cast<int32_t>(length))
        ++length;
      if (!recReadPhysical(table, run.data(), wanted[i].first, static_cast<long>(length))) return false;
      for (size_t k = 0; k < length; ++k)
        std::memcpy(table->recPtr(window.data(), wanted[i + k].second), table->recPtr(run.data(), static_cast<long>(k)),
                    static_cast<size_t>(size));
      i += length;
    }
    if (!qoWrite(to, window.data(), static_cast<DWORD>(n * size))) return false;
  }
  return true;
}

}  // namespace

int tableSortRecords(cTable* table, const cSortField* fields, int count) {
  if (count > kMaxSortFields) return qoErrorSetMsg("Too many sort fields.");
  std::vector<KeyPart> parts;
  int keySize = 0;
  for (int i = 0; i < count; ++i) {
    if (!table->fldIsValid(fields[i].field)) return qoErrorSetMsg(kMsgBadFieldNumber);
    const cFld* f = table->getFld(fields[i].field);
    if (f->type == TYPE_TEXT || f->type == TYPE_IMAGE)
      return qoErrorSetMsg(kMsgCannotSortByBlob);
    parts.push_back({f->offset, keySize, f->size, f->type, fields[i].order < 0 ? -1 : 1});
    keySize += f->size;
  }
  long total = table->rereadEntries();
  if (parts.empty() || total <= 1 || table->serverLinkHandle()) return 1;
  cRecordOrder order(parts, keySize);
  if (!order.load(table, total)) return 0;
  order.sort();
  if (order.unchanged()) return 1;

  int64_t dataStart = table->headerCopy().dataStart;
  int64_t length = dataStart + static_cast<int64_t>(total) * table->recSize();
  if (!qoDiskSpaceAvailable(table->path(), static_cast<ULONGLONG>(length))) return 0;
  char rewritten[QO_MAX_PATH];
  HFILE to = qoCreateTempFile(rewritten, table->dir(), "TMP");
  if (!to) return 0;
  bool ok = copyBytes(table->fileHandle(), to, dataStart) && writeInOrder(table, to, order.numbers()) &&
            FlushFileBuffers(to);
  qoCloseFile(to);
  if (ok) ok = table->_ReplaceFile(rewritten) != 0;
  if (!ok) qoDeleteFile(rewritten);
  return ok ? 1 : 0;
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

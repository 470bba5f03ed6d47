// Exercised by tests/storage/indexes/table_indexes_test.cpp.
#include "storage/indexes/index_projection.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <queue>
#include <vector>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_key.h"
#include "storage/tables/field.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"

namespace {

// Takes the size in 64 bits so that a product of count and record size is checked before it is
// narrowed: 70,000 records of 40,000 bytes (2,800,000,000) are refused as out of memory instead of
// wrapping.
bool allocBlock(cBuffer& block, int64_t bytes) {
  if (bytes > 0 && bytes <= 0x7FFFFFFF && block.alloc(static_cast<LONG>(bytes))) return true;
  qoErrorSetMsg(kMsgOutOfMemory);
  return false;
}

// A new, empty file name in the temporary folder with the extension.
bool takeTempName(cString& out, const char* extension) {
  char name[QO_MAX_PATH];
  HFILE file = qoCreateTempFile(name, "", extension);
  if (!file) return false;
  // The empty file stays on disk to hold the name, so whoever takes the name also has to delete or
  // replace the file.
  qoCloseFile(file);
  out = name;
  return true;
}

// Records gathered into a block and written out in order from a position.
class cRecordWriter {
 public:
  // next is a record position in the file, so a writer can start in the middle and write one
  // sorted run back to its own place.
  cRecordWriter(HFILE file, int64_t dataStart, int recordSize, long first)
      : file(file), dataStart(dataStart), recordSize(recordSize), next(first) {}
  // For at most `most` records.
  bool open(long most) {
    capacity = std::max(1, batchRecordsFor(recordSize, most));
    return allocBlock(block, static_cast<int64_t>(capacity) * recordSize);
  }
  bool put(const unsigned char* record) {
    unsigned char* at = reinterpret_cast<unsigned char*>(static_cast<char*>(block)) +
                        static_cast<size_t>(held) * recordSize;
    std::memcpy(at, record, static_cast<size_t>(recordSize));
    // The number slot tells the record's own place in this file.
    qole::putI32(at + 1, static_cast<int32_t>(next + held));
    // A record may stay in the block until it is full, so the caller must end with flush().
    return ++held < capacity || flush();
  }
  bool flush() {
    if (held == 0) return true;
    bool ok = qoio::writeAt(file, dataStart + static_cast<int64_t>(next) * recordSize, block,
                            held * recordSize);
    next += held;
    held = 0;
    return ok;
  }
  // Counts from the start of the file and leaves out records still held in the block; ask only
  // after flush().
  long written() const { return next; }

 private:
  HFILE file;
  int64_t dataStart;
  int recordSize;
  long next;
  int capacity = 0;
  int held = 0;
  cBuffer block;
};

}  // namespace

int fiKeyHeader(cTable* table, const cArrayInt& fieldNumbers, int kind, FIHEADER& out) {
  int count = fieldNumbers.count();
  if (count < 1 || count > FI_MAX_KEY_FIELDS) return qoErrorSetMsg(kMsgCannotCreateFile);
  int length = 0;
  FIHEADER h;
  for (int i = 0; i < count; ++i) {
    const cFld* f = table->getFld(fieldNumbers[i]);
    if (!f) return 0;
    h.fieldNumbers[i] = static_cast<int16_t>(fieldNumbers[i]);
    h.fieldWidths[i] = static_cast<int16_t>(f->size);
    h.fieldTypes[i] = static_cast<int16_t>(f->type);
    length += f->size;
  }
  // The upper limit keeps a whole entry, its fixed part and the key, within 16 bits.
  if (length < 1 || length > 0xFFFF - FI_ENTRY_KEY) return qoErrorSetMsg(kMsgCannotCreateFile);
  h.keyFields = static_cast<int16_t>(count);
  // This assignment replaces all of out, which is why the field lists are gathered in h and copied
  // in afterwards.
  out = fiNewHeader(kind, length);
  fiCopyKeyFields(h, out);
  return 1;
}

// runBytes is the memory that sort() aims to use for one run. The order of calls is make(), which
// fills a temporary table with one record per index entry (key slices, then the source record
// number), and then sort(), which puts that table in index order.
cIndexProjection::cIndexProjection(int runBytes) : runBytes(runBytes) {}

cIndexProjection::~cIndexProjection() {
  delete projection;
  if (fileName.length()) {
    qoErrorStop();
    _DeleteFile(fileName);
    qoErrorStart();
  }
}

bool cIndexProjection::create(cTable* source, const FIHEADER& key) {
  keyHead = key;
  cString name;
  if (!takeTempName(name, "YB")) return false;
  // Set before the table is made, so that the destructor removes the file even if a later step
  // fails.
  fileName = name;
  // The name was taken with a file of its own; the table is made in its place.
  _DeleteFile(fileName);
  cFldList list;
  for (int i = 0; i < key.keyFields; ++i) {
    const cFld* from = source->getFld(key.fieldNumbers[i]);
    if (!from) return false;
    cFld* f = list.append();
    cString fieldName("K");
    fieldName << i;
    f->setName(fieldName);
    f->type = from->type;
    f->width = from->width;
    f->decimals = from->decimals;
  }
  cFld* number = list.append();
  number->setName("RNO");
  number->type = TYPE_INT;
  int bad = -1;
  uint16_t options = CREATE_NO_INDEX | CREATE_NO_FLD_TEXT | CREATE_NO_FOLDER_SYNC;
  if (!cTableName(fileName).createTableEx(list, options, 0, nullptr, &bad)) return false;
  // Key slices lie one after the other from the first field on, the record
  // number right after them.
  int at = TABLE_FIRST_FIELD_OFFSET;
  for (int i = 0; i < list.count(); ++i) {
    const cFld* f = list.item(i);
    int expected = i < key.keyFields ? key.fieldWidths[i] : 4;
    // make() and compare() step through the record by key widths alone and never ask for field
    // offsets, so any gap or differing size has to stop here. With key widths 4 and 10 the record
    // number must lie 14 bytes after the first field.
    if (f->offset != at || f->size != expected) return qoErrorSetMsg(kMsgCannotCreateFile);
    at += f->size;
  }
  return reopen();
}

// Also called after a merge has put a new file under the same name; the record size and data start
// are then read again from that file.
bool cIndexProjection::reopen() {
  delete projection;
  projection = new cTable();
  if (!projection->_OpenStructure(fileName, 0x0001)) return false;
  recordSize = projection->recSize();
  dataStart = projection->headerCopy().dataStart;
  return true;
}

bool cIndexProjection::make(cTable* source, const FIHEADER& key) {
  if (!create(source, key)) return false;
  long total = source->entriesFile();
  int sourceSize = source->recSize();
  int batch = batchRecordsFor(sourceSize, total);
  cBuffer in;
  if (!allocBlock(in, static_cast<int64_t>(batch) * sourceSize)) return false;
  std::vector<const cFld*> fields;
  for (int i = 0; i < key.keyFields; ++i) fields.push_back(source->getFld(key.fieldNumbers[i]));
  cRecordWriter out(projection->fileHandle(), dataStart, recordSize, 0);
  if (!out.open(total)) return false;
  // One zeroed record serves all entries: its flag byte stays 0, put() fills the number slot in
  // its own copy, and the key and record number are overwritten each time.
  std::vector<unsigned char> record(static_cast<size_t>(recordSize), 0);
  for (long first = 0; first < total; first += batch) {
    long n = std::min<long>(batch, total - first);
    if (!recReadPhysical(source, in, first, n)) return false;
    for (long i = 0; i < n; ++i) {
      const unsigned char* from = reinterpret_cast<const unsigned char*>(source->recPtr(in, i));
      // A field index takes entries for deleted records too; the other kinds leave them out.
      if (key.kind != INDEX_FIELD && (from[0] & RECFLAG_DELETED)) continue;
      unsigned char* to = record.data() + TABLE_FIRST_FIELD_OFFSET;
      bool empty = false;
      for (const cFld* f : fields) {
        // One empty field is enough to keep a record out of a primary-key index. Other kinds keep
        // records with empty keys.
        if (key.kind == INDEX_PRIMARY && qoIsEmptyValue(from + f->offset, f->type, f->size)) empty = true;
        std::memcpy(to, from + f->offset, f->size);
        to += f->size;
      }
      if (empty) continue;
      qole::putI32(to, static_cast<int32_t>(first + i));
      if (!out.put(record.data())) return false;
    }
  }
  // The flush must come first, since written() counts only records that have left the block. The
  // count can be below total because of the records passed over.
  return out.flush() && projection->setFileEntries(out.written());
}

// Equal keys go by source record number, so no two entries tie and std::sort, which is not stable,
// still gives one fixed result. Without this the entries would not follow the order that the node
// search expects.
int cIndexProjection::compare(const unsigned char* a, const unsigned char* b) const {
  cIndexKeyOrder order(keyHead);
  const unsigned char* keyA = a + TABLE_FIRST_FIELD_OFFSET;
  const unsigned char* keyB = b + TABLE_FIRST_FIELD_OFFSET;
  int c = order.compare(keyA, keyB);
  if (c != 0) return c;
  int32_t x = qole::getI32(keyA + keyHead.keyLength), y = qole::getI32(keyB + keyHead.keyLength);
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool cIndexProjection::sort() {
  if (!projection) return false;
  long count = projection->entriesFile();
  // With runBytes 1,000,000 and 40-byte records a run holds 25,000 records, so 60,000 records make
  // runs of 25,000, 25,000 and 10,000.
  long runRecords = std::max(1, runBytes / recordSize);
  long held = std::min(count, runRecords);
  if (held < 2) return true;
  cBuffer run;
  if (!allocBlock(run, static_cast<int64_t>(held) * recordSize)) return false;
  std::vector<int32_t> order(static_cast<size_t>(held));
  HFILE file = projection->fileHandle();
  // Each run is sorted in place; more than one are merged afterwards.
  for (long first = 0; first < count; first += runRecords) {
    long n = std::min(runRecords, count - first);
    int64_t at = dataStart + static_cast<int64_t>(first) * recordSize;
    if (!qoio::readAt(file, at, run, static_cast<int>(n * recordSize))) return false;
    const unsigned char* records = reinterpret_cast<const unsigned char*>(static_cast<char*>(run));
    order.resize(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Only positions are sorted; each record is then copied once, on its way out.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return compare(records + static_cast<size_t>(a) * recordSize, records + static_cast<size_t>(b) * recordSize) < 0;
    });
    // Writing over the run's own place is possible because the whole run is already in memory and
    // the writer has a block of its own.
    cRecordWriter out(file, dataStart, recordSize, first);
    if (!out.open(n)) return false;
    for (int32_t i : order)
      if (!out.put(records + static_cast<size_t>(i) * recordSize)) return false;
    if (!out.flush()) return false;
  }
  return count <= runRecords || mergeRuns(count, runRecords);
}

// Merges the sorted runs into a second file, holding a small buffer for each run and repeatedly
// taking the smallest current record. The old file is replaced only when the new one is complete.
bool cIndexProjection::mergeRuns(long count, long runRecords) {
  struct Run {
    long next, end;   // records of the run not yet read into the buffer
    int held, at;     // records in the buffer, the current one
  };
  long runs = (count + runRecords - 1) / runRecords;
  // The runs share runBytes between them: 3 runs in 1,000,000 bytes get 333,333 each, or 8,333
  // records of 40 bytes, unless QO_TRANSFER_BUFFER sets a lower limit. Each gets room for at least
  // one record.
  int perRun = std::max(1, static_cast<int>(std::min<long>(QO_TRANSFER_BUFFER, runBytes / runs) / recordSize));
  cBuffer buffers;
  if (!allocBlock(buffers, static_cast<int64_t>(runs) * perRun * recordSize)) return false;
  std::vector<Run> list(static_cast<size_t>(runs));
  HFILE file = projection->fileHandle();
  auto record = [&](long r) {
    return reinterpret_cast<const unsigned char*>(static_cast<char*>(buffers)) +
           (static_cast<size_t>(r) * perRun + static_cast<size_t>(list[r].at)) * recordSize;
  };
  auto refill = [&](long r) {
    Run& run = list[static_cast<size_t>(r)];
    int n = static_cast<int>(std::min<long>(perRun, run.end - run.next));
    run.held = n;
    run.at = 0;
    // A run with nothing left is no failure; held and at are both 0, which keeps it out of the
    // queue.
    if (n == 0) return true;
    char* into = static_cast<char*>(buffers) + static_cast<size_t>(r) * perRun * recordSize;
    bool ok = qoio::readAt(file, dataStart + static_cast<int64_t>(run.next) * recordSize, into, n * recordSize);
    run.next += n;
    return ok;
  };
  // priority_queue puts its greatest element on top, so the comparison is turned round to bring
  // the smallest record there.
  auto later = [&](long a, long b) { return compare(record(a), record(b)) > 0; };
  std::priority_queue<long, std::vector<long>, decltype(later)> front(later);
  for (long r = 0; r < runs; ++r) {
    list[static_cast<size_t>(r)] = {r * runRecords, std::min(count, (r + 1) * runRecords), 0, 0};
    if (!refill(r)) return false;
    if (list[static_cast<size_t>(r)].held > 0) front.push(r);
  }
  cString mergedName;
  if (!takeTempName(mergedName, "YB")) return false;
  HFILE merged = qoOpenFile(mergedName);
  bool ok = merged != nullptr;
  // The header and field descriptors go along unchanged.
  cBuffer prefix;
  ok = ok && allocBlock(prefix, dataStart) && qoio::readAt(file, 0, prefix, static_cast<int>(dataStart)) &&
       qoio::writeAt(merged, 0, prefix, static_cast<int>(dataStart));
  cRecordWriter out(merged, dataStart, recordSize, 0);
  ok = ok && out.open(count);
  while (ok && !front.empty()) {
    long r = front.top();
    // The run leaves the queue before its position moves, because the queue compares runs through
    // their current records and a change underneath would break its order.
    front.pop();
    ok = out.put(record(r));
    Run& run = list[static_cast<size_t>(r)];
    // The refill overwrites the run's buffer, so it has to follow the put() above, which has
    // copied the record by then.
    if (++run.at == run.held) ok = ok && refill(r);
    if (ok && run.at < run.held) front.push(r);
  }
  ok = ok && out.flush();
  // A failed close counts as a failed merge, so a file that may be incomplete does not replace the
  // old one.
  if (merged && !qoCloseFile(merged)) ok = false;
  // The table lets go of the old file before that file is replaced. If the merge failed,
  // projection stays null and a later sort() returns false.
  delete projection;
  projection = nullptr;
  ok = ok && qoio::replaceWorkFile(fileName, mergedName);
  if (!ok) {
    qoErrorStop();
    _DeleteFile(mergedName);
    qoErrorStart();
    return false;
  }
  return reopen();
}

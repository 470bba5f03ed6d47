// Projections: chosen fields of a table into a new table file, the
// structure alone or with the records.
// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// Creating a projection takes two passes. projectStructure builds a field list from the chosen
// numbers and creates an empty table from it; projectFileEx then opens that table and streams the
// source records through cProjection, a step at a time. Both passes get their numbers from
// chosenFields, so target field k stands for the k-th chosen source field, with the record number
// column, if asked for, after them all. A failure or cancel in the second pass deletes the new
// table.
const char kProjectTitle[] = "Project";
const char kRecNoName[] = "RecNo";

// The chosen field numbers, or every field when none is chosen.
std::vector<int> chosenFields(const cTable& table, const cArrayInt* fields) {
  // Order and repeats are kept as given, since the position in this list is the field's number in
  // the new table.
  std::vector<int> numbers;
  if (fields && fields->count() > 0)
    for (int k = 0; k < fields->count(); ++k) numbers.push_back((*fields)[k]);
  else
    for (int i = 0; i < table.fldCount(); ++i) numbers.push_back(i);
  return numbers;
}

// Runs before getFld gets a number: a table of 4 fields accepts 0 to 3, and one number outside
// fails the whole projection.
bool validNumbers(const cTable& table, const std::vector<int>& numbers) {
  for (int i : numbers) {
    if (i >= 0 && i < table.fldCount()) continue;
    qoErrorSetMsg(kMsgBadFieldNumber);
    return false;
  }
  return true;
}


int projectStructure(cTable& table, const char* path, const cArrayInt* fields, int options) {
  // Refused before anything is created, so the deletion further down can only meet a file made
  // here.
  if (!path || qoIsFile(path)) return qoErrorSetMsg(kMsgTableNameTaken);
  std::vector<int> numbers = chosenFields(table, fields);
  if (!validNumbers(table, numbers)) return 0;
  cWaitCursor wait;
  cFldList list;
  for (int i : numbers) {
    cFld* f = list.append();
    if (!f) return qoErrorSetMsg(kMsgOutOfMemory);
    f->set(*table.getFld(i), 0);
    f->flags = 0;
    // Just the type changes here; cProjection notices the differing types and widens the values
    // when records are copied.
    if ((options & PROJECT_BIGINT) && f->type == TYPE_INT) f->type = TYPE_BIGINT;
  }
  if (options & PROJECT_RECNO) {
    cFld* f = list.append();
    if (!f) return qoErrorSetMsg(kMsgOutOfMemory);
    f->setName(kRecNoName);
    // Stays a 4-byte integer even under PROJECT_BIGINT, because project() stores the number with
    // putI32.
    f->type = TYPE_INT;
  }
  int bad = -1;
  cTableName name(path);
  if (name.createTableEx(list, CREATE_NO_INDEX | CREATE_NO_DUP_CHECK | CREATE_NO_FLD_TEXT, 0, nullptr, &bad)) return 1;
  deleteMadeTable(path);
  return 0;
}

// How one chosen field goes into the projection's record.
struct cProjected {
  // Offsets within the source and the target record, and the number of bytes to copy.
  int from, to, size;
  uint16_t type;
  bool widen;
};

class cProjection {
 public:
  cProjection(cTable& source, cTable& target, const std::vector<int>& numbers, int options)
      : source(source), target(target), options(options) {
    for (size_t k = 0; k < numbers.size(); ++k) {
      const cFld* from = source.getFld(numbers[k]);
      const cFld* to = target.getFld(static_cast<int>(k));
      // The smaller size bounds the copy, so it neither reads past the source field nor writes
      // past the target field.
      fields.push_back({from->offset, to->offset, std::min<int>(from->size, to->size), from->type,
                        from->type == TYPE_INT && to->type == TYPE_BIGINT});
    }
    // Three chosen fields are target fields 0 to 2, which makes the record number field 3.
    if (options & PROJECT_RECNO) recNo = target.getFld(static_cast<int>(numbers.size()))->offset;
  }

  // Fills the target record from the source record read as number n; false
  // when the record is left out.
  bool project(const char* record, long n, char* out) const {
    if ((options & PROJECT_NO_DELETED) && recflagHas(record, RECFLAG_DELETED)) return false;
    // The slot may still hold a record rejected halfway through its fields, so it is cleared each
    // time.
    std::memset(out, 0, static_cast<size_t>(target.recSize()));
    for (const cProjected& f : fields) {
      // One empty value among the chosen fields is enough to leave out the whole record; fields
      // not chosen don't count.
      if ((options & PROJECT_NO_EMPTY) && qoIsEmptyValue(record + f.from, f.type, f.size)) return false;
      if (f.widen) {
        int32_t value = qole::getI32(reinterpret_cast<const unsigned char*>(record + f.from));
        // The empty marker has to be translated: widened as a number it would become an ordinary
        // value. Other values keep their sign, so -1 fills all eight bytes with FF.
        int64_t wide = value == QO_EMPTY_INT ? QO_EMPTY_BIGINT : value;
        auto* at = reinterpret_cast<unsigned char*>(out + f.to);
        // Low half first, then the high half, giving one little-endian 8-byte value.
        qole::putU32(at, static_cast<uint32_t>(static_cast<uint64_t>(wide)));
        qole::putU32(at + 4, static_cast<uint32_t>(static_cast<uint64_t>(wide) >> 32));
      } else {
        std::memcpy(out + f.to, record + f.from, static_cast<size_t>(f.size));
      }
    }
    // This is the position in the source, not in the new table: when records 0 and 2 are kept,
    // they carry 0 and 2.
    if (recNo >= 0) qole::putI32(reinterpret_cast<unsigned char*>(out + recNo), static_cast<int32_t>(n));
    return true;
  }

 private:
  cTable& source;
  cTable& target;
  int options;
  std::vector<cProjected> fields;
  // Negative while no record number column was asked for.
  int recNo = -1;
};

// Writes the projected records into the new table; 1 or 0 with the message
// (a cancel leaves the run-cancelled message).
int projectRecords(cTable& source, cTable& target, const std::vector<int>& numbers, int options) {
  bool physical = (options & PROJECT_PHYSICAL) != 0;
  // Physical order counts and reads the records as they lie in the file; otherwise the table's
  // logical order decides, and with it the numbers that project() stores.
  long total = physical ? source.rereadEntries() : source.entries();
  cRecord in(static_cast<int>(kCopyStepRecords * source.recSize()));
  cRecord out(static_cast<int>(kCopyStepRecords * target.recSize()));
  if (!in || !out) return qoErrorSetMsg(kMsgOutOfMemory);
  cProjection projection(source, target, numbers, options);
  cBlobCarrier blobs(source.path(), target, blobFieldOffsets(target));
  HWND progress = initProgress(kProjectTitle);
  qoApp()->clearUserCancel();
  long written = 0;
  int ok = 1;
  for (long at = 0; ok && at < total; at += kCopyStepRecords) {
    long n = std::min(kCopyStepRecords, total - at);
    // The physical read succeeds or fails as a whole, while recRead returns how many records it
    // delivered.
    long got = physical ? (recReadPhysical(&source, in, at, n) ? n : 0) : source.records().recRead(in, at, n);
    if (got <= 0) break;
    long kept = 0;
    // The output slot advances only for accepted records, so they lie without gaps and a rejected
    // one's slot is used again.
    for (long i = 0; i < got; ++i)
      if (projection.project(source.recPtr(in, i), at + i, target.recPtr(out, kept))) ++kept;
    paintProgress(progress, total, at + got - 1);
    // Counted from the records written so far, not from `at`: after 60 kept out of 100 read, with
    // 40-byte records, the next step starts 2400 bytes past dataStart.
    int64_t offset = target.headerCopy().dataStart + static_cast<int64_t>(written) * target.recSize();
    ok = blobs.carry(out, kept, target.recSize()) &&
         (kept == 0 || qoio::writeAt(target.fileHandle(), offset, out, static_cast<int>(kept * target.recSize())));
    written += kept;
    // Treated as a failure, so that projectFileEx deletes the partial table.
    if (ok && progressCancelAsked()) ok = 0;
  }
  termProgress(progress);
  // The record count is set only after the records and their blob values are written, and the file
  // is flushed last.
  if (ok) ok = target.blobs().blobFlush() && target.setFileEntries(written) && FlushFileBuffers(target.fileHandle());
  return ok;
}

}  // namespace

int cTableRewrites::projectStruct(const char* path) { return projectStructure(owner, path, nullptr, 0); }
int cTableRewrites::projectStruct(const char* path, const cArrayInt& fields) {
  return projectStructure(owner, path, &fields, 0);
}
int cTableRewrites::projectStructEx(const char* path, int options) {
  return projectStructure(owner, path, nullptr, options);
}
int cTableRewrites::projectStructEx(const char* path, const cArrayInt& fields, int options) {
  return projectStructure(owner, path, &fields, options);
}

int cTableRewrites::projectFile(const char* path) { return projectFileEx(path, 0); }
int cTableRewrites::projectFile(const char* path, const cArrayInt& fields) { return projectFileEx(path, fields, 0); }
int cTableRewrites::projectFileEx(const char* path, int options) {
  // An empty array chooses every field.
  cArrayInt all;
  return projectFileEx(path, all, options);
}

int cTableRewrites::projectFileEx(const char* path, const cArrayInt& fields, int options) {
  if (!checkTableHandle(&owner)) return 0;
  // Nothing is deleted on this path: the name may belong to a table that was there before.
  if (!projectStructure(owner, path, &fields, options)) return 0;
  cWaitCursor wait;
  int ok;
  {
    // The inner block ends the target's life before its files may be deleted.
    cTable target;
    ok = target.open(path, 255) && projectRecords(owner, target, chosenFields(owner, &fields), options);
  }
  if (!ok) deleteMadeTable(path);
  return ok;
}

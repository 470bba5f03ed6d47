#include "storage/sorting/record_search.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "platform/text/charcase.h"
#include "services/wait_cursor.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/server_key_find.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

constexpr long kScanBatch = 1000;

// Fixed text and the text of the blob store are sought as texts.
bool isText(int type) { return (type & 0x10) != 0 || type == TYPE_TEXT; }

// Contains, after both are upper-cased unless with case.
bool contains(std::string field, std::string sought, bool withCase) {
  if (!withCase) {
    CharUpperBuffA(field.data(), static_cast<DWORD>(field.size()));
    CharUpperBuffA(sought.data(), static_cast<DWORD>(sought.size()));
  }
  return strSearch(field.c_str(), sought.c_str(), -1) >= 0;
}

// The index path: every entry of the field's index that matches, turned
// into logical numbers; the nearest in the direction from the start.
// False when the index cannot be opened (the scan is used then).
bool findThroughIndex(cTable* table, const cFld* f, int field, const void* value, long start, uint16_t flags,
                      long* out) {
  // A text key is the sought text with its NUL (one longer than the field
  // finds nothing); other keys are the value's bytes.
  std::vector<unsigned char> key(static_cast<size_t>(f->size) + 1, 0);
  if (isText(f->type)) {
    size_t n = std::strlen(static_cast<const char*>(value));
    if (n > static_cast<size_t>(f->size)) return true;
    std::memcpy(key.data(), value, n);
  } else {
    std::memcpy(key.data(), value, static_cast<size_t>(f->size));
  }
  qoErrorStop();
  HFILE file = fiOpenRead(table->path(), field, INDEX_FIELD);
  qoErrorStart();
  if (!file) return false;
  cArrayInt found;
  qoErrorStop();
  fiFindAll(file, key.data(), found, flags & (FI_FIND_WHOLE | FI_FIND_CASE));
  qoErrorStart();
  fiClose(file);
  bool backward = (flags & FIND_BACKWARD) != 0;
  for (int i = 0; i < found.count(); ++i) {
    long logical = -1;
    qoErrorStop();
    int inIndex = table->order().siRno(found[i], &logical);
    qoErrorStart();
    if (!inIndex) continue;
    if (backward ? logical <= start && logical > *out : logical >= start && (*out < 0 || logical < *out))
      *out = logical;
  }
  return true;
}

// A server-linked table's sole key field sought for its whole value is
// found by the key, not by reading every row: always for numbers and
// dates, for text only when the whole text is sought with case.
bool soughtByServerKey(cTable* table, const cFld* f, int field, uint16_t flags) {
  if (!table->serverLinkHandle() || table->fldPrimeCount() != 1 || !table->fldIsPrimary(field)) return false;
  if (f->type == TYPE_TEXT) return false;
  if (!isText(f->type)) return true;
  const uint16_t whole = FIND_BEGINNING | FIND_WHOLE | FIND_WITH_CASE;
  return (flags & whole) == whole;
}

// The key path of a server-linked table: the one record with the value,
// when it lies from the start in the search's direction. False with the
// message when the server could not be read.
bool findThroughServerKey(cTable* table, const cFld* f, const void* value, long start, uint16_t flags, long* out) {
  std::vector<char> record(static_cast<size_t>(table->recSize()), 0);
  if (isText(f->type)) {
    size_t n = std::strlen(static_cast<const char*>(value));
    if (n > static_cast<size_t>(f->size)) return true;
    std::memcpy(record.data() + f->offset, value, n);
  } else {
    std::memcpy(record.data() + f->offset, value, static_cast<size_t>(f->size));
  }
  long physical = -1;
  ServerKeyFound answer = serverKeyFind(table, record.data(), &physical, nullptr);
  if (answer == kServerKeyError) return false;
  long logical = physical;
  qoErrorStop();
  bool inOrder =
      answer == kServerKeyFound && (!table->order().logicalIndex() || table->order().siRno(physical, &logical));
  qoErrorStart();
  bool backward = (flags & FIND_BACKWARD) != 0;
  if (inOrder && (backward ? logical <= start : logical >= start)) *out = logical;
  return true;
}

}  // namespace

extern "C" {

long findRecordStart(cTable* table, long current, uint16_t flags) {
  bool backward = (flags & FIND_BACKWARD) != 0;
  if (flags & FIND_FROM_END) return backward ? table->entries() - 1 : 0;
  return backward ? current - 1 : current + 1;
}

int findMatch(const char* fieldBytes, const void* value, int type, int width, int valueLength, uint16_t flags) {
  bool withCase = (flags & FIND_WITH_CASE) != 0;
  const char* sought = static_cast<const char*>(value);
  if (type == TYPE_TEXT) return contains(fieldBytes ? fieldBytes : "", sought, withCase);
  if (type != TYPE_STR) return dbCompareFldEx(fieldBytes, value, static_cast<uint16_t>(type), width, withCase) == 0;
  if (flags & FIND_BEGINNING) {
    // A text longer than the field is neither its value nor its beginning,
    // through the index as in the records.
    if (valueLength > width) return 0;
    int over = (flags & FIND_WHOLE) ? width : valueLength;
    return dbCompareFldEx(fieldBytes, value, static_cast<uint16_t>(type), over, withCase) == 0;
  }
  return contains(std::string(fieldBytes, strnlen(fieldBytes, static_cast<size_t>(width))),
                  std::string(sought, static_cast<size_t>(valueLength)), withCase);
}

int findRecordValue(cTable* table, const void* value, int field, long start, uint16_t flags, long* out) {
  *out = -1;
  if (!checkTableHandle(table)) return 0;
  if (!table->fldIsValid(field)) return qoErrorSetMsg(kMsgBadFieldName);
  cWaitCursor wait;
  const cFld* f = table->getFld(field);
  int length = isText(f->type) ? static_cast<int>(std::strlen(static_cast<const char*>(value))) : f->size;
  if (isText(f->type) && length == 0) return qoErrorSetMsg(kMsgNoFindString);
  bool backward = (flags & FIND_BACKWARD) != 0;
  long count = table->entries();
  if (flags & FIND_FROM_END) start = backward ? count - 1 : 0;
  // Nothing lies beyond the records in the search's direction.
  if (backward ? start < 0 : start >= count) return 1;
  if (backward && start >= count) start = count - 1;
  if (!backward && start < 0) start = 0;
  if (soughtByServerKey(table, f, field, flags))
    return findThroughServerKey(table, f, value, start, flags, out) ? 1 : qoErrorSetTask(kMsgTaskFindRecord2);
  if ((flags & FIND_BEGINNING) && (table->fldFlag(field) & FLD_INDEX) && f->type != TYPE_TEXT &&
      findThroughIndex(table, f, field, value, start, flags, out))
    return 1;
  std::vector<char> batch(static_cast<size_t>(kScanBatch) * table->recSize());
  for (long at = start; backward ? at >= 0 : at < count;) {
    long first = backward ? std::max(0L, at - kScanBatch + 1) : at;
    long n = backward ? at - first + 1 : std::min(kScanBatch, count - at);
    if (table->records().recRead(batch.data(), first, n) != n) return qoErrorSetTask(kMsgTaskFindRecord2);
    for (long k = 0; k < n; ++k) {
      long i = backward ? n - 1 - k : k;
      const char* record = table->recPtr(batch.data(), i);
      bool match;
      if (f->type == TYPE_TEXT) {
        cString text = table->values().fldText(record, field);
        match = findMatch(text.data(), value, f->type, f->size, length, flags);
      } else {
        match = findMatch(record + f->offset, value, f->type, f->size, length, flags);
      }
      if (match) {
        *out = first + i;
        return 1;
      }
    }
    at = backward ? first - 1 : at + n;
  }
  return 1;
}

int dbFindRecord(cTable* table, long current, int field, const char* text, uint16_t flags, long* out) {
  *out = -1;
  if (!checkTableHandle(table)) return 0;
  if (field < 0 || !table->fldIsValid(field)) return qoErrorSetMsg(kMsgBadFieldName);
  if (!text || !*text) return qoErrorSetMsg(kMsgNoFindString);
  long start = findRecordStart(table, current, flags);
  const cFld* f = table->getFld(field);
  // The value in the field's stored form: texts as they are, whatever their
  // length; other types parsed with the field's display format.
  std::vector<char> value;
  if (isText(f->type)) {
    value.assign(text, text + std::strlen(text) + 1);
  } else {
    value.assign(16, 0);
    int parsed = qoValueFromStr(value.data(), text, f->type, f->format);
    if (parsed < 0) return qoErrorSetMsg(kMsgInvalidDataTypeInGetValueFromStr);
    if (parsed == 0) return 0;
  }
  if (!findRecordValue(table, value.data(), field, start, flags, out)) return 0;
  if (*out < 0) return qoErrorSetMsg(kMsgNoSuchData);
  return 1;
}
}

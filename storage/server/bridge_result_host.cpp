// Exercised by tests/qoodbc/sql_copies_test.cpp.
#include "storage/server/bridge_result_host.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"

namespace {

// The bytes of the rows held before they go to the table together: one
// append (one write) for many rows.
constexpr size_t kBytesPerAppend = 512 * 1024;
constexpr int kMostRowsPerAppend = 4096;

// One value as it came, for a field that stores it as a blob when the row
// is added.
struct HeldValue {
  bool present = false;
  std::string bytes;
};

// A column's way into the record, settled once for the whole result: the
// field it fills (null for none), the storage form it comes in, and
// whether its value waits for the row (blobs are made when the row is
// added).
struct ColumnPlan {
  const cFld* field = nullptr;
  int from = 0;
  bool held = false;
};

struct ResultFill {
  cTable* table = nullptr;
  std::unique_ptr<cTable> made;  // the table made for the result, if any
  std::string madePath;
  std::unique_ptr<cTableBatch> batch;
  std::vector<int> fieldOf;  // the field of each column, -1 for none
  std::vector<int> columnTypes;
  std::vector<ColumnPlan> plans;  // settled with the first row
  std::vector<HeldValue> heldValues;
  std::vector<char> given;  // the columns of the row being built that came
  std::vector<char> records;
  std::string number;  // a text column's value read as a number
  int rowsPerAppend = 1;
  int held = 0;
  bool rowStarted = false;
  bool failed = false;
};

ResultFill* fillOf(void* result) { return static_cast<ResultFill*>(result); }

bool isWholeNumberType(int type) {
  return type == TYPE_SHORT || type == TYPE_INT || type == TYPE_BIGINT || type == TYPE_BOOL;
}

template <typename T>
T loaded(const char* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// A number of the column's storage form, as a double and as a whole number.
bool numberOf(ResultFill& fill, int type, const char* bytes, size_t length, double& real, int64_t& whole) {
  switch (type) {
    case TYPE_SHORT: whole = loaded<int16_t>(bytes); break;
    case TYPE_INT: whole = loaded<int32_t>(bytes); break;
    case TYPE_BIGINT: whole = loaded<int64_t>(bytes); break;
    case TYPE_BOOL: whole = length > 0 && bytes[0] ? 1 : 0; break;
    case TYPE_DOUBLE:
      real = loaded<double>(bytes);
      whole = std::isfinite(real) && std::fabs(real) < 9.2e18 ? static_cast<int64_t>(std::llround(real)) : 0;
      return std::isfinite(real);
    case TYPE_STR:
    case TYPE_TEXT: {
      // Read up to the first zero byte, as a C string.
      fill.number.assign(bytes, strnlen(bytes, length));
      const char* text = fill.number.c_str();
      char* end = nullptr;
      real = std::strtod(text, &end);
      if (end == text) return false;
      whole = static_cast<int64_t>(std::llround(real));
      return true;
    }
    default: return false;
  }
  real = static_cast<double>(whole);
  return true;
}

// The text of a value of a column type other than text.
std::string textOf(ResultFill& fill, int type, const char* bytes, size_t length) {
  char text[64] = {};
  double real = 0;
  int64_t whole = 0;
  if (type == TYPE_DATE || type == TYPE_TIME) {
    std::snprintf(text, sizeof text, type == TYPE_DATE ? "%08d" : "%06d", loaded<int32_t>(bytes));
  } else if (type == TYPE_TIMESTAMP) {
    std::snprintf(text, sizeof text, "%014lld", static_cast<long long>(loaded<int64_t>(bytes)));
  } else if (type == TYPE_DOUBLE && numberOf(fill, type, bytes, length, real, whole)) {
    std::snprintf(text, sizeof text, "%.15g", real);
  } else if (isWholeNumberType(type) && numberOf(fill, type, bytes, length, real, whole)) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
  }
  return text;
}

bool isText(int type) { return type == TYPE_STR || type == TYPE_TEXT; }

// The storage form of a date, time or timestamp in the field's type, or
// false when the column holds none that fits.
bool momentOf(int from, int to, const char* bytes, int64_t& value) {
  int64_t v = 0;
  if (from == TYPE_DATE || from == TYPE_TIME) v = loaded<int32_t>(bytes);
  else if (from == TYPE_TIMESTAMP) v = loaded<int64_t>(bytes);
  else return false;
  if (from == to) value = v;
  else if (from == TYPE_TIMESTAMP && to == TYPE_DATE) value = v / 1000000;
  else if (from == TYPE_TIMESTAMP && to == TYPE_TIME) value = v % 1000000;
  else if (from == TYPE_DATE && to == TYPE_TIMESTAMP) value = v * 1000000;
  else return false;
  return true;
}

// The bytes a column's value has in its storage form: a shorter value
// than its type's is no value of it.
size_t storageBytes(int type) {
  switch (type) {
    case TYPE_SHORT: return sizeof(int16_t);
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME: return sizeof(int32_t);
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP:
    case TYPE_DOUBLE: return sizeof(int64_t);
    case TYPE_BOOL: return 1;
    default: return 0;
  }
}

// Makes a blob of a text or picture field for the value and puts its
// offset into the record.
bool storeBlob(ResultFill& fill, char* record, const cFld& f, int from, const std::string& bytes) {
  std::string converted;
  const std::string* data = &bytes;
  if (from != TYPE_IMAGE && !isText(from)) {
    if (bytes.size() < storageBytes(from)) return true;
    converted = textOf(fill, from, bytes.data(), bytes.size());
    data = &converted;
  }
  if (data->empty()) return true;
  if (data->size() > INT32_MAX) return qoErrorSetMsg(kMsgOutOfMemory) != 0;
  int32_t offset = fill.table->blobs().blobNew(f.type == TYPE_IMAGE ? BLOB_IMAGE : BLOB_TEXT, data->data(),
                                               static_cast<int32_t>(data->size()));
  if (offset == 0) return false;
  std::memcpy(record + f.offset, &offset, sizeof offset);
  return true;
}

// Puts one column's value into the record's field, converted to its type
// (blob fields are stored by storeBlob).
void storeColumn(ResultFill& fill, char* record, const cFld& f, int from, const char* bytes, size_t length) {
  if (length < storageBytes(from)) return;
  char* at = record + f.offset;
  double real = 0;
  int64_t whole = 0;
  switch (f.type) {
    case TYPE_STR:
      if (isText(from)) {
        fldStoreText(f, record, bytes, length);
      } else {
        std::string text = textOf(fill, from, bytes, length);
        fldStoreText(f, record, text.data(), text.size());
      }
      return;
    case TYPE_DATE:
    case TYPE_TIME: {
      int64_t moment = 0;
      if (!momentOf(from, f.type, bytes, moment)) return;
      int32_t narrow = static_cast<int32_t>(moment);
      std::memcpy(at, &narrow, sizeof narrow);
      return;
    }
    case TYPE_TIMESTAMP: {
      int64_t moment = 0;
      if (momentOf(from, f.type, bytes, moment)) std::memcpy(at, &moment, sizeof moment);
      return;
    }
    default: break;
  }
  if (!numberOf(fill, from, bytes, length, real, whole)) return;
  switch (f.type) {
    case TYPE_SHORT: {
      int16_t v = static_cast<int16_t>(whole);
      std::memcpy(at, &v, sizeof v);
      break;
    }
    case TYPE_INT: {
      int32_t v = static_cast<int32_t>(whole);
      std::memcpy(at, &v, sizeof v);
      break;
    }
    case TYPE_BIGINT: std::memcpy(at, &whole, sizeof whole); break;
    case TYPE_BOOL: *at = whole != 0 ? 1 : 0; break;
    case TYPE_DOUBLE: std::memcpy(at, &real, sizeof real); break;
    default: break;
  }
}

// A server's null in a field: the type's empty value (types without one
// keep the zero of a new record).
void storeEmpty(char* record, const cFld& f) {
  char* at = record + f.offset;
  switch (f.type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME: std::memcpy(at, &QO_EMPTY_INT, sizeof QO_EMPTY_INT); break;
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP: std::memcpy(at, &QO_EMPTY_BIGINT, sizeof QO_EMPTY_BIGINT); break;
    case TYPE_DOUBLE: std::memcpy(at, &QO_EMPTY_DOUBLE, sizeof QO_EMPTY_DOUBLE); break;
    default: break;
  }
}

// The columns' fields looked up once, with the first value or row.
void settlePlans(ResultFill& fill) {
  if (!fill.plans.empty() || fill.fieldOf.empty()) return;
  fill.plans.resize(fill.fieldOf.size());
  for (size_t i = 0; i < fill.fieldOf.size(); ++i) {
    ColumnPlan& plan = fill.plans[i];
    plan.field = fill.fieldOf[i] < 0 ? nullptr : fill.table->getFld(fill.fieldOf[i]);
    plan.from = fill.columnTypes[i];
    plan.held = plan.field && (plan.field->type == TYPE_TEXT || plan.field->type == TYPE_IMAGE);
  }
}

// The record the values of the row being built go into, made new when the
// row's first value comes.
char* rowRecord(ResultFill& fill) {
  char* record = fill.table->recPtr(fill.records.data(), fill.held);
  if (!fill.rowStarted) {
    settlePlans(fill);
    fill.table->records().recNewDef(record);
    std::fill(fill.given.begin(), fill.given.end(), 0);
    fill.rowStarted = true;
  }
  return record;
}

bool writeHeld(ResultFill& fill) {
  if (fill.held == 0) return true;
  int count = fill.held;
  fill.held = 0;
  cTableRecords& out = fill.table->records();
  return out.recAppend(fill.records.data(), static_cast<uint16_t>(count), 0, nullptr, nullptr) != 0;
}

ResultFill* startFill(cTable* table, int columns, const int* types) {
  auto* fill = new ResultFill;
  fill->table = table;
  fill->columnTypes.assign(types, types + columns);
  fill->fieldOf.assign(static_cast<size_t>(columns), -1);
  fill->heldValues.resize(static_cast<size_t>(columns));
  fill->given.assign(static_cast<size_t>(columns), 0);
  size_t recordBytes = static_cast<size_t>(std::max(1, table->recSize()));
  fill->rowsPerAppend = static_cast<int>(std::clamp<size_t>(kBytesPerAppend / recordBytes, 1, kMostRowsPerAppend));
  fill->records.resize(recordBytes * static_cast<size_t>(fill->rowsPerAppend));
  return fill;
}

// The made table and its side files go; its message is kept.
void dropMade(const std::string& path) {
  cString said = qoErrorGetMsg();
  qoErrorStop();
  cTableName(path.c_str()).kill();
  if (qoIsFile(path.c_str())) qoDeleteFile(path.c_str());
  qoErrorStart();
  if (said.hasContent()) qoErrorSetMsg(said);
}

// A field name for a server column: letters, digits, "_" and Korean kept,
// anything else made "_"; a name that is a keyword of the language, or
// taken by an earlier field, gets a number.
cString fieldNameFor(const char* column, int index, const cFldList& taken) {
  std::string name;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(column ? column : "");
  while (*p && name.size() < 60) {
    if (*p >= 0x80 && p[1]) {
      name.append(reinterpret_cast<const char*>(p), 2);
      p += 2;
      continue;
    }
    name += std::isalnum(*p) ? static_cast<char>(*p) : '_';
    ++p;
  }
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "F" + name;
  if (name == "F") name += std::to_string(index + 1);
  qoErrorStop();
  bool fits = qoIsValidIdentifier(name.c_str(), 0) != 0;
  qoErrorStart();
  std::string tried = fits ? name : name + "_";
  for (int n = 2;; ++n) {
    bool used = false;
    for (int i = 0; i < taken.count() && !used; ++i) used = strcasecmp(taken.item(i)->name.data(), tried.c_str()) == 0;
    if (!used) return cString(tried.c_str());
    tried = name + "_" + std::to_string(n);
  }
}

}  // namespace

extern "C" {

void* qoResultMake(const char* path, int columns, const char* const* names, const int* types, const int* widths,
                   const int* decimals) {
  if (!path || !*path || columns <= 0) return nullptr;
  if (qoIsFile(path)) {
    qoErrorSetMsg(kMsgTableNameTaken);
    qoErrorSetFile(path);
    return nullptr;
  }
  cFldList list;
  for (int i = 0; i < columns; ++i) {
    cString name = fieldNameFor(names[i], i, list);
    cFld* f = list.append();
    f->setName(name);
    f->type = static_cast<uint16_t>(types[i]);
    // Reals are shown to the widest a field allows.
    f->width = static_cast<uint16_t>(types[i] == TYPE_STR ? widths[i] : types[i] == TYPE_DOUBLE ? 19 : 0);
    f->decimals = static_cast<uint16_t>(types[i] == TYPE_DOUBLE ? decimals[i] : 0);
  }
  int bad = -1;
  // The rows may make more files (the blob store): the names are made
  // durable once the table is whole, at the end of the fill.
  if (!cTableName(path).createTableEx(list, CREATE_NO_FOLDER_SYNC, 0, nullptr, &bad)) return nullptr;
  auto table = std::make_unique<cTable>();
  if (!table->open(path)) {
    dropMade(path);
    return nullptr;
  }
  table->blobs().leaveStoreNameToMaker();
  ResultFill* fill = startFill(table.get(), columns, types);
  for (int i = 0; i < columns; ++i) fill->fieldOf[static_cast<size_t>(i)] = i;
  fill->made = std::move(table);
  fill->madePath = path;
  fill->batch = std::make_unique<cTableBatch>(fill->table);
  return fill;
}

void* qoResultInto(void* table, int columns, const char* const* names, const int* types) {
  cTable* target = checkTableHandle(static_cast<cTable*>(table));
  if (!target || columns <= 0) return nullptr;
  std::unique_ptr<ResultFill> fill(startFill(target, columns, types));
  bool any = false;
  for (int i = 0; i < columns; ++i)
    for (int k = 0; names[i] && k < target->fldCount(); ++k) {
      const char* name = target->getFld(k)->name.data();
      if (name && strcasecmp(name, names[i]) == 0) {
        fill->fieldOf[static_cast<size_t>(i)] = k;
        any = true;
        break;
      }
    }
  if (!any) {
    qoErrorSetMsg(kMsgBadFieldName);
    qoErrorSetFldName(names[0] ? names[0] : "");
    qoErrorSetFile(target->path());
    return nullptr;
  }
  // The rows join the table together or not at all.
  fill->batch = std::make_unique<cTableBatch>(target);
  return fill.release();
}

int qoResultValue(void* result, int column, const void* value, int length) {
  ResultFill* fill = fillOf(result);
  if (!fill || column < 0 || column >= static_cast<int>(fill->fieldOf.size())) return 0;
  if (fill->failed) return 1;
  char* record = rowRecord(*fill);
  size_t at = static_cast<size_t>(column);
  const ColumnPlan& plan = fill->plans[at];
  fill->given[at] = 1;
  if (!plan.field) return 1;
  bool present = value != nullptr && length >= 0;
  if (plan.held) {
    HeldValue& slot = fill->heldValues[at];
    slot.present = present;
    if (present) slot.bytes.assign(static_cast<const char*>(value), static_cast<size_t>(length));
  } else if (present) {
    storeColumn(*fill, record, *plan.field, plan.from, static_cast<const char*>(value), static_cast<size_t>(length));
  } else {
    storeEmpty(record, *plan.field);
  }
  return 1;
}

int qoResultRow(void* result) {
  ResultFill* fill = fillOf(result);
  if (!fill || fill->failed) return 0;
  char* record = rowRecord(*fill);
  bool ok = true;
  for (size_t i = 0; ok && i < fill->plans.size(); ++i) {
    const ColumnPlan& plan = fill->plans[i];
    if (!plan.field) continue;
    HeldValue& slot = fill->heldValues[i];
    bool present = fill->given[i] && (plan.held ? slot.present : true);
    if (!fill->given[i]) storeEmpty(record, *plan.field);
    else if (plan.held && present) ok = storeBlob(*fill, record, *plan.field, plan.from, slot.bytes);
    else if (plan.held) storeEmpty(record, *plan.field);
    slot.present = false;
  }
  fill->rowStarted = false;
  if (ok && ++fill->held == fill->rowsPerAppend) ok = writeHeld(*fill);
  if (!ok) fill->failed = true;
  return ok ? 1 : 0;
}

int qoResultEnd(void* result, int keep) {
  std::unique_ptr<ResultFill> fill(fillOf(result));
  if (!fill) return 0;
  bool ok = keep && !fill->failed && writeHeld(*fill);
  if (ok) ok = fill->batch->commit() != 0;
  else fill->batch->abandon();
  fill->batch.reset();
  if (fill->made) {
    fill->made->close();
    // A whole table's names reach the disk before it is reported made;
    // when they cannot, its files are gone already.
    if (ok) ok = cTableName(fill->madePath.c_str()).newNamesDurable() != 0;
    else dropMade(fill->madePath);
  }
  return ok ? 1 : 0;
}

void* qoLocalTableOpen(const char* path) {
  auto table = std::make_unique<cTable>();
  if (!path || !table->_OpenStructure(path, 0)) return nullptr;
  return table.release();
}

void qoLocalTableClose(void* table) { delete static_cast<cTable*>(table); }

int qoLocalField(const void* table, int field, const char** name, int* type, int* width, int* primary) {
  const cFld* f = table ? static_cast<const cTable*>(table)->getFld(field) : nullptr;
  if (!f) return 0;
  *name = f->name.data() ? f->name.data() : "";
  *type = f->type;
  *width = f->type == TYPE_STR ? f->size : 0;
  *primary = (f->flags & FLD_PRIMARY) ? 1 : 0;
  return 1;
}
}

#include "storage/server/bridge_result_host.h"

#include <strings.h>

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
#include "storage/files/blob_values.h"
#include "storage/records/record_field_flags.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"

namespace {

// Rows held before they go to the table together.
constexpr int kRowsPerAppend = 256;

// One value as it came, kept until the row is added.
struct ColumnValue {
  bool present = false;
  std::string bytes;
};

struct ResultFill {
  cTable* table = nullptr;
  std::unique_ptr<cTable> made;  // the table made for the result, if any
  std::string madePath;
  std::unique_ptr<cTableBatch> batch;
  std::vector<int> fieldOf;  // the field of each column, -1 for none
  std::vector<int> columnTypes;
  std::vector<ColumnValue> row;
  std::vector<char> records;
  int held = 0;
  bool failed = false;
};

ResultFill* fillOf(void* result) { return static_cast<ResultFill*>(result); }

bool isWholeNumberType(int type) {
  return type == TYPE_SHORT || type == TYPE_INT || type == TYPE_BIGINT || type == TYPE_BOOL;
}

// A number of the column's storage form, as a double and as a whole number.
bool numberOf(int type, const std::string& bytes, double& real, int64_t& whole) {
  switch (type) {
    case TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, bytes.data(), sizeof v);
      whole = v;
      break;
    }
    case TYPE_INT: {
      int32_t v;
      std::memcpy(&v, bytes.data(), sizeof v);
      whole = v;
      break;
    }
    case TYPE_BIGINT: {
      int64_t v;
      std::memcpy(&v, bytes.data(), sizeof v);
      whole = v;
      break;
    }
    case TYPE_BOOL: whole = bytes[0] ? 1 : 0; break;
    case TYPE_DOUBLE:
      std::memcpy(&real, bytes.data(), sizeof real);
      whole = std::isfinite(real) && std::fabs(real) < 9.2e18 ? static_cast<int64_t>(std::llround(real)) : 0;
      return std::isfinite(real);
    case TYPE_STR:
    case TYPE_TEXT: {
      const char* text = bytes.c_str();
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

// The text of a value of any column type.
std::string textOf(int type, const std::string& bytes) {
  if (type == TYPE_STR || type == TYPE_TEXT) return bytes;
  char text[64] = {};
  double real = 0;
  int64_t whole = 0;
  if (type == TYPE_DATE || type == TYPE_TIME) {
    int32_t v;
    std::memcpy(&v, bytes.data(), sizeof v);
    std::snprintf(text, sizeof text, type == TYPE_DATE ? "%08d" : "%06d", v);
  } else if (type == TYPE_TIMESTAMP) {
    int64_t v;
    std::memcpy(&v, bytes.data(), sizeof v);
    std::snprintf(text, sizeof text, "%014lld", static_cast<long long>(v));
  } else if (type == TYPE_DOUBLE && numberOf(type, bytes, real, whole)) {
    std::snprintf(text, sizeof text, "%.15g", real);
  } else if (isWholeNumberType(type) && numberOf(type, bytes, real, whole)) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
  }
  return text;
}

// The storage form of a date, time or timestamp in the field's type, or
// false when the column holds none that fits.
bool momentOf(int from, int to, const std::string& bytes, int64_t& value) {
  int64_t v = 0;
  if (from == TYPE_DATE || from == TYPE_TIME) {
    int32_t narrow;
    std::memcpy(&narrow, bytes.data(), sizeof narrow);
    v = narrow;
  } else if (from == TYPE_TIMESTAMP) {
    std::memcpy(&v, bytes.data(), sizeof v);
  } else {
    return false;
  }
  if (from == to) value = v;
  else if (from == TYPE_TIMESTAMP && to == TYPE_DATE) value = v / 1000000;
  else if (from == TYPE_TIMESTAMP && to == TYPE_TIME) value = v % 1000000;
  else if (from == TYPE_DATE && to == TYPE_TIMESTAMP) value = v * 1000000;
  else return false;
  return true;
}

// Puts one column's value into the record's field, converted to its type.
bool storeColumn(ResultFill& fill, char* record, int field, int from, const std::string& bytes) {
  cTable& table = *fill.table;
  const cFld* f = table.getFld(field);
  if (!f) return true;
  char* at = record + f->offset;
  double real = 0;
  int64_t whole = 0;
  switch (f->type) {
    case TYPE_STR: {
      std::string text = textOf(from, bytes);
      return table.values().fldSetValueNoTrigger(record, field, text.c_str()) != 0;
    }
    case TYPE_TEXT:
    case TYPE_IMAGE: {
      std::string data = from == TYPE_IMAGE ? bytes : textOf(from, bytes);
      if (data.empty()) return true;
      if (data.size() > INT32_MAX) return qoErrorSetMsg(kMsgOutOfMemory) != 0;
      int32_t offset = table.blobs().blobNew(f->type == TYPE_IMAGE ? BLOB_IMAGE : BLOB_TEXT, data.data(),
                                             static_cast<int32_t>(data.size()));
      if (offset == 0) return false;
      std::memcpy(at, &offset, sizeof offset);
      return true;
    }
    case TYPE_DATE:
    case TYPE_TIME: {
      int64_t moment = 0;
      if (!momentOf(from, f->type, bytes, moment)) return true;
      int32_t narrow = static_cast<int32_t>(moment);
      std::memcpy(at, &narrow, sizeof narrow);
      return true;
    }
    case TYPE_TIMESTAMP: {
      int64_t moment = 0;
      if (momentOf(from, f->type, bytes, moment)) std::memcpy(at, &moment, sizeof moment);
      return true;
    }
    default: break;
  }
  if (!numberOf(from, bytes, real, whole)) return true;
  switch (f->type) {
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
  return true;
}

// A server's null in a field: the type's empty value (types without one
// keep the zero of a new record).
void storeEmpty(const cTable& table, char* record, int field) {
  const cFld* f = table.getFld(field);
  if (!f) return;
  char* at = record + f->offset;
  switch (f->type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME: std::memcpy(at, &QO_EMPTY_INT, sizeof QO_EMPTY_INT); break;
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP: std::memcpy(at, &QO_EMPTY_BIGINT, sizeof QO_EMPTY_BIGINT); break;
    case TYPE_DOUBLE: std::memcpy(at, &QO_EMPTY_DOUBLE, sizeof QO_EMPTY_DOUBLE); break;
    default: break;
  }
}

bool writeHeld(ResultFill& fill) {
  if (fill.held == 0) return true;
  int count = fill.held;
  fill.held = 0;
  return fill.table->records().recAppend(fill.records.data(), static_cast<uint16_t>(count), 0, nullptr, nullptr) != 0;
}

ResultFill* startFill(cTable* table, int columns, const int* types) {
  auto* fill = new ResultFill;
  fill->table = table;
  fill->columnTypes.assign(types, types + columns);
  fill->fieldOf.assign(static_cast<size_t>(columns), -1);
  fill->row.resize(static_cast<size_t>(columns));
  fill->records.resize(static_cast<size_t>(table->recSize()) * kRowsPerAppend);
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
  if (!cTableName(path).createTable(list, &bad)) return nullptr;
  auto table = std::make_unique<cTable>();
  if (!table->open(path)) {
    dropMade(path);
    return nullptr;
  }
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
  if (!fill || column < 0 || column >= static_cast<int>(fill->row.size())) return 0;
  ColumnValue& slot = fill->row[static_cast<size_t>(column)];
  slot.present = value != nullptr && length >= 0;
  if (slot.present) slot.bytes.assign(static_cast<const char*>(value), static_cast<size_t>(length));
  return 1;
}

int qoResultRow(void* result) {
  ResultFill* fill = fillOf(result);
  if (!fill || fill->failed) return 0;
  cTable& table = *fill->table;
  char* record = table.recPtr(fill->records.data(), fill->held);
  table.records().recNewDef(record);
  bool ok = true;
  for (size_t i = 0; ok && i < fill->row.size(); ++i) {
    ColumnValue& value = fill->row[i];
    if (fill->fieldOf[i] < 0) continue;
    if (value.present) ok = storeColumn(*fill, record, fill->fieldOf[i], fill->columnTypes[i], value.bytes);
    else storeEmpty(table, record, fill->fieldOf[i]);
    value.present = false;
  }
  if (ok && ++fill->held == kRowsPerAppend) ok = writeHeld(*fill);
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
    if (!ok) dropMade(fill->madePath);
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

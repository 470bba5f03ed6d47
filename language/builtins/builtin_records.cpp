// The built-ins that read and change the records of the run's table:
// field counts, names, numbers and values of the current record, record
// variables read, updated, appended and checked against the primary key,
// the table's counts, refresh and shuffle, the grid's column list, and
// the counts and page numbers the running view reports. Positions in the
// language are 1-based logical positions; field numbers 1-based. Without a
// table each gives its empty result; a table operation that fails gives
// false with the table's message.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/server_key_find.h"
#include "storage/indexes/table_index_ops.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

enum KeyCheck { KEY_ERROR = 0, KEY_NOKEY = 1, KEY_NULL = 2, KEY_EXIST = 3, KEY_NEW = 4 };
constexpr uint16_t kTableGrid = 1;

cTable* tableOf(const BuiltinCall& call) { return runStoredTable(*call.executor); }

void fieldCount(const BuiltinCall& call, BuiltinResult& r) {
  cTable* table = tableOf(call);
  r.word = static_cast<uint32_t>(table ? table->fldCount() : 0);
}

void fieldName(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  int32_t number = a.integer();
  cTable* table = tableOf(call);
  result = "";
  if (table && number >= 1 && number <= table->fldCount()) table->fldName(number - 1, result);
}

void fieldNumber(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = a.text();
  cTable* table = tableOf(call);
  r.word = static_cast<uint32_t>(table ? table->fldNo(name.c_str()) + 1 : 0);
}

// The field (1-based) of the current record: its table and type, or no
// table with "항목 번호가 이상합니다." for a number that names no field.
struct CurrentField {
  cTable* table = nullptr;
  int field = -1;
  uint16_t type = 0;
  const char* record = nullptr;
};
CurrentField currentField(const BuiltinCall& call) {
  BuiltinArgs a(call);
  int32_t number = a.integer();
  CurrentField f;
  cTable* table = tableOf(call);
  if (!table) return f;
  if (!table->fldIsValid(number - 1)) {
    qoErrorSetMsg(kMsgBadFieldNumber);
    return f;
  }
  f.table = table;
  f.field = number - 1;
  f.type = table->fldType(f.field);
  f.record = call.executor->currentRecord();
  return f;
}
template <class T>
T valueOf(const CurrentField& f) {
  T v{};
  f.table->values().fldValue(f.record, f.field, &v);
  return v;
}

void fieldValue(const BuiltinCall& call, BuiltinResult& r) {
  CurrentField f = currentField(call);
  r.real = QO_EMPTY_DOUBLE;
  if (!f.table) return;
  if (f.type == TYPE_INT) {
    int32_t v = valueOf<int32_t>(f);
    if (v != QO_EMPTY_INT) r.real = v;
  } else if (f.type == TYPE_BIGINT) {
    int64_t v = valueOf<int64_t>(f);
    if (v != QO_EMPTY_BIGINT) r.real = static_cast<double>(v);
  } else if (f.type == TYPE_DOUBLE) {
    r.real = valueOf<double>(f);
  }
}

void fieldValueInt(const BuiltinCall& call, BuiltinResult& r) {
  CurrentField f = currentField(call);
  int64_t value = QO_EMPTY_BIGINT;
  if (f.table && f.type == TYPE_INT) {
    int32_t v = valueOf<int32_t>(f);
    if (v != QO_EMPTY_INT) value = v;
  } else if (f.table && f.type == TYPE_BIGINT) {
    value = valueOf<int64_t>(f);
  } else if (f.table && f.type == TYPE_DOUBLE) {
    double v = valueOf<double>(f);
    // Within +-2^63 only; the null real is outside.
    if (v > -9.2233720368547758e18 && v < 9.2233720368547758e18) value = static_cast<int64_t>(std::trunc(v));
  }
  r.wide = static_cast<uint64_t>(value);
}

void fieldIsNull(const BuiltinCall& call, BuiltinResult& r) {
  CurrentField f = currentField(call);
  r.word = f.table && f.table->values().fldIsNull(f.record, f.field) ? 1 : 0;
}

char* recordOf(BuiltinArgs& a) { return static_cast<char*>(a.address()); }

void append(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  char* record = recordOf(a);
  cTable* table = tableOf(call);
  if (!table || !record) return;
  uint32_t flags = 0;
  if (table->records().recAppend(record, 1, 1, nullptr, &flags) != 1) return;
  call.executor->addResultFlags(RUN_APPENDED);
  r.word = 1;
}

void checkKey(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  const char* record = recordOf(a);
  cTable* table = tableOf(call);
  r.word = KEY_NOKEY;
  if (!table || !record || table->fldPrimeCount() == 0) return;
  if (table->key().keyIsNull(record)) {
    r.word = KEY_NULL;
    return;
  }
  if (table->serverLinkHandle()) {
    long found = -1;
    ServerKeyFound answer = serverKeyFind(table, record, &found, nullptr);
    r.word = answer == kServerKeyFound ? KEY_EXIST : answer == kServerKeyMissing ? KEY_NEW : KEY_ERROR;
    if (answer == kServerKeyMissing) qoErrorClear();
    return;
  }
  HFILE index = fiOpenRead(table->path(), 0, INDEX_PRIMARY);
  if (!index) {
    r.word = KEY_ERROR;
    return;
  }
  long found = -1;
  r.word = fiFindKey(index, table, record, &found) ? KEY_EXIST : KEY_NEW;
  fiClose(index);
  // Not finding the key is the answer, not a failure.
  if (r.word == KEY_NEW) qoErrorClear();
}

void recordCount(const BuiltinCall& call, BuiltinResult& r) {
  cTable* table = tableOf(call);
  r.word = static_cast<uint32_t>(table ? table->entries() : 0);
}

// The record at a position into a scratch buffer; false when there is no
// table or it cannot be read.
bool readAt(cTable* table, int32_t position, std::vector<char>& record) {
  if (!table) return false;
  record.assign(static_cast<size_t>(table->recSize()), 0);
  return table->records().recRead(record.data(), position - 1) == 1;
}

void isDeleted(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t position = a.integer();
  cTable* table = tableOf(call);
  r.word = table && table->records().recIsDeleted(position - 1) ? 1 : 0;
}

void hasNull(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t position = a.integer();
  std::vector<char> record;
  cTable* table = tableOf(call);
  r.word = readAt(table, position, record) && table->values().recHasNull(record.data()) ? 1 : 0;
}

void read(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  char* record = recordOf(a);
  int32_t position = a.integer();
  cTable* table = tableOf(call);
  r.word = table && record && table->records().recRead(record, position - 1) == 1 ? 1 : 0;
}

void update(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  char* record = recordOf(a);
  int32_t position = a.integer();
  cTable* table = tableOf(call);
  uint32_t flags = 0;
  r.word = table && record && table->records().recUpdate(record, position - 1, &flags) == 1 ? 1 : 0;
}

void save(const BuiltinCall& call, BuiltinResult& r) {
  cExecutor& ex = *call.executor;
  if (cRunView* view = ex.view()) {
    r.word = view->sendDocument(DOC_SAVECURREC, 0, 0) ? 1 : 0;
    return;
  }
  cRunTable* table = ex.table();
  r.word = table && ex.windowBuffer() ? (table->saveRecord(ex.windowBuffer(), ex.windowFirst(), indexesBehindRun(ex.resultFlags())) ? 1 : 0) : 1;
}

// Emptying needs the right to pack and sole use of the table; a view
// re-reads its records after the procedure (the reset is posted).
void empty(const BuiltinCall& call, BuiltinResult& r) {
  cTable* table = tableOf(call);
  if (!table) {
    r.word = 1;
    return;
  }
  if (!table->rewrites().empty()) return;
  if (cRunView* view = call.executor->view()) view->postDocument(DOC_RESET, 0, 0);
  r.word = 1;
}

// A table known by its path, opened for the call.
void emptyFile(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cString path = resolveRunFileName(*call.executor, a.text().c_str());
  cTable table;
  if (!table.open(path.data())) return;
  r.word = table.rewrites().empty() ? 1 : 0;
  table.close();
}

void entriesInFile(const BuiltinCall& call, BuiltinResult& r) {
  cTable* table = tableOf(call);
  r.word = static_cast<uint32_t>(table ? table->entriesFile() : 0);
}

void refresh(const BuiltinCall& call, BuiltinResult&) {
  if (cTable* table = tableOf(call)) table->records().refreshEntries();
}

void selected(const BuiltinCall& call, BuiltinResult& r) {
  cTable* table = tableOf(call);
  r.word = static_cast<uint32_t>(table ? table->order().selected() : 0);
}

// The grid's column list: pairs of a 0-based field number and a width,
// ended by -1; at most 50 pairs.
struct ColumnList {
  int32_t entries[101];
  int32_t filled = 0;
  ColumnList() { clear(); }
  void clear() {
    for (int32_t& e : entries) e = -1;
  }
};
ColumnList& columns() {
  static ColumnList list;
  return list;
}

void setColumn(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = a.text();
  int32_t width = static_cast<int16_t>(a.integer());
  ColumnList& list = columns();
  if (list.filled >= 100) return;
  r.word = 1;
  cTable* table = tableOf(call);
  int field = table ? table->fldNo(name.c_str()) : -1;
  if (field < 0) return;
  list.entries[list.filled++] = field;
  list.entries[list.filled++] = width;
  list.entries[list.filled] = -1;
}

void drawColumns(const BuiltinCall& call, BuiltinResult& r) {
  ColumnList& list = columns();
  list.filled = 0;
  cRunView* view = call.executor->view();
  if (view && view->viewType() == kTableGrid) view->showFieldSet(list.entries);
  list.clear();
  r.word = 1;
}

void shuffle(const BuiltinCall& call, BuiltinResult& r) {
  if (cRunView* view = call.executor->view()) {
    r.word = view->shuffle() ? 1 : 0;
    return;
  }
  cTable* table = tableOf(call);
  r.word = !table || table->selection().shuffle() ? 1 : 0;
}

void logicalNumber(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t physical = a.integer();
  cTable* table = tableOf(call);
  long index = -1;
  r.word = table && physical >= 1 && table->order().siRno(physical - 1, &index) && index >= 0
               ? static_cast<uint32_t>(index + 1)
               : 0;
}

// What the running view reports: a form its records, a report its range
// and pages; a grid answers none of these.
void viewEntries(const BuiltinCall& call, BuiltinResult& r) {
  if (cRunView* view = call.executor->view()) {
    r.word = static_cast<uint32_t>(view->sendDocument(DOC_QUERYCOUNT, 0, 0));
    return;
  }
  recordCount(call, r);
}
void viewPage(const BuiltinCall& call, BuiltinResult& r) {
  cRunView* view = call.executor->view();
  r.word = view ? static_cast<uint32_t>(view->sendDocument(DOC_QUERYPOSITION, 0, 0)) : 0;
}
void viewPageTotal(const BuiltinCall& call, BuiltinResult& r) {
  cRunView* view = call.executor->view();
  r.word = view ? static_cast<uint32_t>(view->sendDocument(DOC_QUERYTOTAL, 0, 0)) : 0;
}

}  // namespace

void installRecordBuiltins() {
  const BuiltinEntry entries[] = {
      {{80, -1}, fieldCount},     {{81, -1}, fieldName},     {{82, -1}, fieldNumber},  {{83, -1}, fieldValue},
      {{84, -1}, fieldValueInt},  {{510, -1}, fieldIsNull},  {{85, 217}, append},      {{86, 218}, checkKey},
      {{87, -1}, recordCount},    {{88, -1}, isDeleted},     {{89, -1}, hasNull},      {{90, 219}, read},
      {{92, 220}, update},        {{91, -1}, save},          {{93, -1}, empty},        {{94, -1}, emptyFile},
      {{95, -1}, entriesInFile},  {{96, -1}, refresh},       {{97, -1}, selected},     {{98, -1}, setColumn},
      {{99, -1}, drawColumns},    {{100, -1}, shuffle},      {{111, -1}, logicalNumber}, {{42, -1}, viewEntries},
      {{43, -1}, viewPage},       {{44, -1}, viewPageTotal},
  };
  installBuiltins(entries);
}

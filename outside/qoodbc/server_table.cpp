/*
 * Presents a server table as a run-time table of numbered records, finding rows by primary key
 * rather than by position. bind() learns columns, key and row count and pairs fields with columns;
 * reading and writing rest on what it stored. keys_ ties a record number, counted from zero, to
 * its row's key: read() fills it, and update() and remove() go through it to reach the row. Apart
 * from two lookups during bind(), statements pass through run(), which reuses handles prepared for
 * the same SQL text. removed_ keeps the values of rows deleted here so that they can still be
 * shown.
 */
#include "outside/qoodbc/server_table.h"

#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "outside/qoodbc/field_text.h"
#include "outside/qoodbc/server_link.h"

namespace qoodbc {
namespace {

// A row waited on (another user's lock on it, a server that stopped
// answering) gives up after this long unless the application set its own
// query timeout.
constexpr SQLULEN kTableQueryTimeoutSeconds = 30;

// The separator goes before each part but the first, so {"a", "b"} with ", " gives "a, b" and an
// empty list gives "".
std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? between : "") + parts[i];
  return text;
}

// The parameter that stands for a row count, not for a column.
constexpr int kCount = -1;

}  // namespace

// Must run while the connection still exists, since the handles belong to it; the link therefore
// drops its bound table before it disconnects.
ServerTable::~ServerTable() {
  for (auto& statement : prepared_) SQLFreeHandle(SQL_HANDLE_STMT, statement.second);
}

// The handle stays owned by prepared_, so callers may close its cursor but must not free it. The
// SQL text is the key: values belong in parameters, because a value written into the text would
// add a new handle for each one.
SQLHSTMT ServerTable::prepared(const std::string& sql) {
  // A kept statement's cursor was closed after its last run; its
  // parameters are bound again over the old ones. Closing or resetting it
  // here would make some drivers prepare it anew.
  auto found = prepared_.find(sql);
  if (found != prepared_.end()) return found->second;
  SQLHSTMT statement = link_.newStatement();
  if (statement == SQL_NULL_HSTMT) return statement;
  // newStatement() has already set the application's timeout when that is above zero; only without
  // one does the limit for tables apply.
  if (link_.option(kOptQueryTimeout) <= 0)
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(kTableQueryTimeoutSeconds), 0);
  if (!SQL_SUCCEEDED(SQLPrepare(statement, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
    // The message is fetched before the handle is freed, because it is stored on the handle. A
    // statement that failed to prepare is not kept, so the next call tries anew.
    link_.fail(SQL_HANDLE_STMT, statement, "statement");
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return SQL_NULL_HSTMT;
  }
  prepared_[sql] = statement;
  return statement;
}

// Call it once for each object: the column, key and field lists are appended to and not cleared. A
// false return leaves them partly filled.
bool ServerTable::bind(void* table, const std::string& catalog, const std::string& schema, const std::string& name) {
  if (name.empty()) return fail("The connection text names no server table.") != 0;
  table_ = table;
  quotedTable_ = (catalog.empty() ? "" : quoteIdentifier(catalog) + ".") +
                 (schema.empty() ? "" : quoteIdentifier(schema) + ".") + quoteIdentifier(name);
  recordSize_ = tableRecordSize(table);
  // The order matters, since findKey() looks up the key's names among the columns that
  // findColumns() has stored.
  if (!findColumns() || !findKey(catalog, schema, name)) return false;
  int fields = tableFieldCount(table);
  for (int i = 0; i < fields; ++i) {
    TableField field = tableField(table, i);
    auto same = [&](const Column& c) { return strcasecmp(c.name.c_str(), field.name.c_str()) == 0; };
    // Fields and columns pair by name without regard to case, so a field NAME takes the column
    // name. A field with no column, or of a type that is not carried, goes to unmapped_: it is
    // delivered empty and not written to the server.
    auto column = std::find_if(columns_.begin(), columns_.end(), same);
    if (carriedType(field.type) && column != columns_.end())
      mapped_.push_back({field, static_cast<int>(column - columns_.begin())});
    else
      unmapped_.push_back(field);
  }
  if (mapped_.empty()) return fail("No field of the table is a column of the server table " + name + ".") != 0;
  long count = 0;
  if (!countRows(count)) return false;
  // Doubles as the number of the next appended record: with 12 rows the records are 0 to 11 and
  // append() writes record 12.
  count_ = count;
  return tableSetEntries(table, count);
}

bool ServerTable::findColumns() {
  StatementHandle statement(link_.newStatement());
  if (!statement) return false;
  // The condition is false for every row, so the server describes the columns without sending
  // data. Their order here fixes the indexes that keyColumns_ and mapped_ hold.
  std::string sql = "SELECT * FROM " + quotedTable_ + " WHERE 1 = 0";
  if (!SQL_SUCCEEDED(SQLExecDirect(statement.get(), (SQLCHAR*)sql.c_str(), SQL_NTS)))
    return link_.fail(SQL_HANDLE_STMT, statement.get(), "table") != 0;
  SQLSMALLINT count = 0;
  SQLNumResultCols(statement.get(), &count);
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    SQLCHAR text[256] = {0};
    SQLSMALLINT length = 0, nullable = 0;
    Column column;
    SQLDescribeCol(statement.get(), static_cast<SQLUSMALLINT>(i), text, sizeof text, &length, &column.type,
                   &column.size, &column.digits, &nullable);
    column.name = reinterpret_cast<char*>(text);
    columns_.push_back(column);
  }
  return true;
}

bool ServerTable::findKey(const std::string& catalog, const std::string& schema, const std::string& name) {
  StatementHandle statement(link_.newStatement());
  if (!statement) return false;
  // A null pointer tells SQLPrimaryKeys not to narrow by catalog or schema, whereas an empty
  // string would ask for tables that have none.
  auto text = [](const std::string& value) { return value.empty() ? nullptr : (SQLCHAR*)value.c_str(); };
  SQLRETURN result = SQLPrimaryKeys(statement.get(), text(catalog), catalog.empty() ? 0 : SQL_NTS, text(schema),
                                    schema.empty() ? 0 : SQL_NTS, (SQLCHAR*)name.c_str(), SQL_NTS);
  if (!SQL_SUCCEEDED(result)) return link_.fail(SQL_HANDLE_STMT, statement.get(), "key") != 0;
  // Key columns by their place in the key (column 5), named in column 4.
  std::vector<std::pair<int, int>> found;
  while (SQL_SUCCEEDED(SQLFetch(statement.get()))) {
    std::optional<std::string> column, sequence;
    if (!columnValue(statement.get(), 4, SQL_C_CHAR, column) || !columnValue(statement.get(), 5, SQL_C_CHAR, sequence) || !column) continue;
    for (size_t i = 0; i < columns_.size(); ++i)
      if (columns_[i].name == *column)
        found.emplace_back(sequence ? std::atoi(sequence->c_str()) : 0, static_cast<int>(i));
  }
  if (found.empty())
    return fail("The server table " + name + " has no primary key: its rows cannot be told apart.") != 0;
  // Puts the columns in key order, whatever order the driver listed them in. Found pairs (2, 0)
  // and (1, 3) give keyColumns_ {3, 0}. The ORDER BY, the comparisons and the stored keys all
  // follow this order.
  std::sort(found.begin(), found.end());
  for (const auto& key : found) keyColumns_.push_back(key.second);
  return true;
}

bool ServerTable::countRows(long& count) {
  std::vector<Row> rows;
  if (!run("SELECT COUNT(*) FROM " + quotedTable_, {}, &rows)) return false;
  count = rows.empty() || !rows[0][0] ? 0 : std::atol(rows[0][0]->c_str());
  return true;
}

// Fixes the layout of a selected row: key columns first, then one value for each mapped field.
// With the key id and the fields id and name, a row is {7, 7, Ann}. keyOf() and deliver() count on
// this layout, so the three must change together.
std::string ServerTable::selectList() const {
  std::vector<std::string> names;
  for (int column : keyColumns_) names.push_back(quoteIdentifier(columns_[column].name));
  for (const Mapped& m : mapped_) names.push_back(quoteIdentifier(columns_[m.column].name));
  return joined(names, ", ");
}

// Lists the same columns in the same order as keyCompare(), so that the rows after a key in the
// sort are those greater than it in the comparison.
std::string ServerTable::keyOrder(bool descending) const {
  std::vector<std::string> names;
  for (int column : keyColumns_) names.push_back(quoteIdentifier(columns_[column].name) + (descending ? " DESC" : ""));
  return " ORDER BY " + joined(names, ", ");
}

// One key column gives "id" > ?, two give ("a", "b") > (?, ?). The row form compares column by
// column, so (1, 9) comes before (2, 0); comparing each column separately would not. The marks
// take their values from keyParameters().
std::string ServerTable::keyCompare(const char* op) const {
  std::vector<std::string> names, marks;
  for (int column : keyColumns_) {
    names.push_back(quoteIdentifier(columns_[column].name));
    marks.push_back("?");
  }
  if (names.size() == 1) return names[0] + " " + op + " ?";
  return "(" + joined(names, ", ") + ") " + op + " (" + joined(marks, ", ") + ")";
}

std::vector<std::pair<int, ServerTable::Value>> ServerTable::keyParameters(const Key& key) const {
  std::vector<std::pair<int, Value>> parameters;
  for (size_t i = 0; i < keyColumns_.size(); ++i) parameters.emplace_back(keyColumns_[i], key[i]);
  return parameters;
}

ServerTable::Key ServerTable::keyOf(const Row& row) const {
  Key key;
  for (size_t i = 0; i < keyColumns_.size(); ++i) key.push_back(row[i] ? *row[i] : std::string());
  return key;
}

// Each parameter pairs a column index, or kCount, with a text or NULL, in the order of the marks.
// Fetched rows are added to what rows already holds, and after a failed fetch the earlier ones
// remain in it. Pass a null rows only for a statement without a result, because the cursor is not
// closed on that path.
bool ServerTable::run(const std::string& sql, const std::vector<std::pair<int, Value>>& parameters,
                      std::vector<Row>* rows, long* changed) {
  SQLHSTMT statement = prepared(sql);
  if (statement == SQL_NULL_HSTMT) return false;
  // Takes the message first, as closing the cursor would clear it. The close leaves the kept
  // handle ready for its next run.
  auto failed = [&](const char* task) {
    link_.fail(SQL_HANDLE_STMT, statement, task);
    SQLFreeStmt(statement, SQL_CLOSE);
    return false;
  };
  // The driver keeps pointers to these lengths and to the parameter texts until SQLExecute, so
  // neither may move or change before then.
  std::vector<SQLLEN> lengths(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    const Value& value = parameters[i].second;
    // A row count has no server column to take its type from, so it is declared an integer; its
    // value still travels as text.
    Column counted;
    counted.type = SQL_INTEGER;
    const Column& column = parameters[i].first == kCount ? counted : columns_[static_cast<size_t>(parameters[i].first)];
    lengths[i] = value ? static_cast<SQLLEN>(value->size()) : SQL_NULL_DATA;
    // The declared size is never below the text's own: 14 bytes for a column of size 10 declare
    // 14, which leaves it to the server to judge the length. NULL declares at least 1.
    SQLULEN size = std::max<SQLULEN>(column.size, value ? value->size() : 1);
    SQLRETURN bound = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                       column.type, size, column.digits,
                                       value ? const_cast<char*>(value->data()) : nullptr,
                                       value ? static_cast<SQLLEN>(value->size()) : 0, &lengths[i]);
    if (!SQL_SUCCEEDED(bound)) return failed("statement");
  }
  SQLRETURN result = SQLExecute(statement);
  if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) return failed("statement");
  if (changed) {
    SQLLEN n = 0;
    SQLRowCount(statement, &n);
    *changed = n;
  }
  if (!rows) return true;
  SQLSMALLINT columns = 0;
  SQLNumResultCols(statement, &columns);
  for (;;) {
    result = SQLFetch(statement);
    if (result == SQL_NO_DATA) {
      SQLFreeStmt(statement, SQL_CLOSE);
      return true;
    }
    if (!SQL_SUCCEEDED(result)) return failed("fetch");
    Row row(static_cast<size_t>(columns));
    for (SQLSMALLINT c = 0; c < columns; ++c)
      if (!columnValue(statement, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, row[static_cast<size_t>(c)])) return failed("fetch");
    rows->push_back(std::move(row));
  }
}

// Reads by position and records the key of each row it gets. It may return fewer rows than asked
// for, or none, when the table ends first; that is not a failure.
bool ServerTable::readFresh(long first, long count, std::vector<Row>& rows) {
  // The nearest record before the first whose key is known: the rows
  // follow its key, skipping those between.
  auto known = keys_.lower_bound(first);
  std::string sql = "SELECT " + selectList() + " FROM " + quotedTable_;
  std::vector<std::pair<int, Value>> parameters;
  long skip = first;
  if (known != keys_.begin()) {
    --known;
    sql += " WHERE " + keyCompare(">");
    parameters = keyParameters(known->second);
    // The comparison already steps past the known row, hence the minus one. With record 14 known
    // and 20 wanted, the rows after its key start at 15 and 5 are skipped. With no earlier key,
    // the skip is first itself.
    skip = first - known->first - 1;
  }
  sql += keyOrder() + " LIMIT ?";
  // Both numbers are parameters, added in the order of their marks, after the key's. The SQL text
  // therefore varies only by whether there is a WHERE and an OFFSET, and pages share at most four
  // prepared statements.
  parameters.emplace_back(kCount, std::to_string(count));
  if (skip > 0) {
    sql += " OFFSET ?";
    parameters.emplace_back(kCount, std::to_string(skip));
  }
  if (!run(sql, parameters, &rows)) return false;
  for (size_t i = 0; i < rows.size(); ++i) keys_[first + static_cast<long>(i)] = keyOf(rows[i]);
  return true;
}

// The buffer must hold count records of recordSize_ bytes. The records are written only after the
// queries have succeeded, so a failure leaves the buffer untouched.
bool ServerTable::read(char* buffer, long first, long count) {
  if (count < 1) return true;
  // These point into rows and removed_, so neither may change until the records are written. An
  // entry left null, such as one past the server's last row, becomes an empty record marked
  // deleted.
  std::vector<const Row*> delivered(static_cast<size_t>(count), nullptr);
  std::vector<char> gone(static_cast<size_t>(count), 0);
  std::vector<Row> rows;
  auto firstKnown = keys_.find(first), lastKnown = keys_.find(first + count - 1);
  // The map is sorted by record number, so two ends lying count - 1 steps apart leave no gap. For
  // records 10 to 12 the distance is 2; if 11 were missing it would be 1, and the page would be
  // read by position.
  bool allKnown = firstKnown != keys_.end() && lastKnown != keys_.end() &&
                  std::distance(firstKnown, lastKnown) == count - 1;
  if (allKnown) {
    // A page seen before: its rows again by their key range, so that other
    // users' changes show and rows they added in between do not.
    std::vector<std::pair<int, Value>> parameters = keyParameters(firstKnown->second);
    for (auto& p : keyParameters(lastKnown->second)) parameters.push_back(p);
    if (!run("SELECT " + selectList() + " FROM " + quotedTable_ + " WHERE " + keyCompare(">=") + " AND " +
                 keyCompare("<=") + keyOrder(),
             parameters, &rows))
      return false;
    // Rows are matched by key and not by place, so that a row missing from the range does not
    // shift the ones after it to wrong record numbers.
    std::map<Key, const Row*> byKey;
    for (const Row& row : rows) byKey[keyOf(row)] = &row;
    for (long i = 0; i < count; ++i) {
      const Key& key = keys_[first + i];
      auto found = byKey.find(key);
      if (found != byKey.end()) {
        delivered[static_cast<size_t>(i)] = found->second;
        continue;
      }
      // Gone from the server: as this table deleted it, or empty.
      gone[static_cast<size_t>(i)] = 1;
      auto removed = removed_.find(key);
      if (removed != removed_.end()) delivered[static_cast<size_t>(i)] = &removed->second;
    }
  } else {
    if (!readFresh(first, count, rows)) return false;
    for (size_t i = 0; i < rows.size(); ++i) delivered[i] = &rows[i];
  }
  for (long i = 0; i < count; ++i) {
    char* record = buffer + i * recordSize_;
    deliver(delivered[static_cast<size_t>(i)], record);
    // deliver() marks only records without a row. One filled from removed_ has its old values and
    // needs the mark set here, after deliver() has cleared the record.
    if (gone[static_cast<size_t>(i)]) record[0] = static_cast<char>(kRecordDeleted);
  }
  return true;
}

void ServerTable::deliver(const Row* row, char* record) const {
  std::memset(record, 0, static_cast<size_t>(recordSize_));
  for (const TableField& field : unmapped_) putFieldText(field, record, std::nullopt);
  // The mapped values start after the key columns in a selected row. With one key column, mapped
  // field 1 is at index 2.
  for (size_t i = 0; i < mapped_.size(); ++i)
    putFieldText(mapped_[i].field, record, row ? (*row)[keyColumns_.size() + i] : std::nullopt);
  // A row no longer on the server shows as deleted.
  if (!row) record[0] = static_cast<char>(kRecordDeleted);
}

// Holds mapped fields only, in the order of mapped_, without the leading key columns of a selected
// row. Do not pass it to keyOf() or deliver().
ServerTable::Row ServerTable::valuesOf(const char* record) const {
  Row values;
  for (const Mapped& m : mapped_) values.push_back(fieldText(m.field, record));
  return values;
}

ServerTable::Key ServerTable::keyOfRecord(const char* record) const {
  Key key;
  for (int column : keyColumns_) {
    auto field = std::find_if(mapped_.begin(), mapped_.end(), [&](const Mapped& m) { return m.column == column; });
    // Without a field for every key column the record cannot tell its key. The empty result says
    // so, and callers then leave keys_ as it is.
    if (field == mapped_.end()) return {};
    key.push_back(fieldText(field->field, record).value_or(std::string()));
  }
  return key;
}

// A record not read yet is looked up by position, and readFresh() stores its key as a side effect.
// If there is still none, the number lies beyond the server's rows. Messages count records from
// one, hence the plus one.
bool ServerTable::keyAt(long physical, Key& key) {
  auto known = keys_.find(physical);
  if (known == keys_.end()) {
    std::vector<Row> rows;
    if (!readFresh(physical, 1, rows)) return false;
    known = keys_.find(physical);
    if (known == keys_.end()) return fail("Record " + std::to_string(physical + 1) + " is not on the server.") != 0;
  }
  key = known->second;
  return true;
}

// Looks only at unmapped long text, picture and OLE fields, where a single nonzero byte counts as
// content. It refuses the record before the content would be lost unnoticed.
bool ServerTable::carriesAll(const char* record, long number) const {
  for (const TableField& field : unmapped_) {
    if (field.type != kFieldLongText && field.type != kFieldPicture && field.type != kFieldOle) continue;
    const char* at = record + field.offset;
    if (std::any_of(at, at + field.size, [](char byte) { return byte != 0; }))
      return fail("Record " + std::to_string(number + 1) + ": the field " + field.name +
                  " holds a long text, picture or OLE object, which a server table does not keep.") != 0;
  }
  return true;
}

bool ServerTable::update(const char* buffer, long first, long count) {
  // The whole batch is checked before the first UPDATE, so a record that cannot be kept stops the
  // call while the server is still unchanged.
  for (long i = 0; i < count; ++i)
    if (!carriesAll(buffer + i * recordSize_, first + i)) return false;
  for (long i = 0; i < count; ++i) {
    const char* record = buffer + i * recordSize_;
    Key key;
    if (!keyAt(first + i, key)) return false;
    std::vector<std::string> sets;
    std::vector<std::pair<int, Value>> parameters;
    Row values = valuesOf(record);
    for (size_t m = 0; m < mapped_.size(); ++m) {
      sets.push_back(quoteIdentifier(columns_[mapped_[m].column].name) + " = ?");
      parameters.emplace_back(mapped_[m].column, values[m]);
    }
    std::vector<std::string> matches;
    for (int column : keyColumns_) matches.push_back(quoteIdentifier(columns_[column].name) + " = ?");
    // The key values come last because the WHERE marks follow the SET marks. They are the
    // remembered key, not the one in the record: changing id 7 to 9 sets "id" to 9 where "id" is
    // 7.
    for (auto& p : keyParameters(key)) parameters.push_back(p);
    long changed = 0;
    if (!run("UPDATE " + quotedTable_ + " SET " + joined(sets, ", ") + " WHERE " + joined(matches, " AND "),
             parameters, nullptr, &changed))
      return false;
    if (changed == 0)
      return fail("Record " + std::to_string(first + i + 1) + " was deleted on the server by another user.") != 0;
    // The record may carry a changed key. Storing it under the same number lets the next update or
    // removal look for the row under its new key.
    Key now = keyOfRecord(record);
    if (!now.empty()) keys_[first + i] = now;
  }
  return true;
}

// Neither count_ nor the entry in keys_ is taken back, so the records after this one keep their
// numbers.
bool ServerTable::remove(long physical) {
  Key key;
  if (!keyAt(physical, key)) return false;
  std::vector<std::string> matches;
  for (int column : keyColumns_) matches.push_back(quoteIdentifier(columns_[column].name) + " = ?");
  // The row as it was stays in view, marked deleted.
  std::vector<Row> rows;
  // Has to come before the DELETE, as the values cannot be read afterwards. No row here means that
  // it was already gone, and the record then shows empty.
  if (!run("SELECT " + selectList() + " FROM " + quotedTable_ + " WHERE " + joined(matches, " AND "),
           keyParameters(key), &rows))
    return false;
  long changed = 0;
  // A row another user removed first is gone as asked.
  if (!run("DELETE FROM " + quotedTable_ + " WHERE " + joined(matches, " AND "), keyParameters(key), nullptr,
           &changed))
    return false;
  if (!rows.empty()) removed_[key] = rows[0];
  return true;
}

// Mapped fields outside the key are sent even when null, so they arrive as NULL and not as the
// column's default.
bool ServerTable::append(const char* record) {
  if (!carriesAll(record, count_)) return false;
  std::vector<std::string> names, marks;
  std::vector<std::pair<int, Value>> parameters;
  Row values = valuesOf(record);
  for (size_t m = 0; m < mapped_.size(); ++m) {
    // A key column left empty is the server's to fill (a serial key).
    if (!values[m] && std::find(keyColumns_.begin(), keyColumns_.end(), mapped_[m].column) != keyColumns_.end())
      continue;
    names.push_back(quoteIdentifier(columns_[mapped_[m].column].name));
    marks.push_back("?");
    parameters.emplace_back(mapped_[m].column, values[m]);
  }
  // No names are left when the only mapped fields are key columns without a value. An empty column
  // list is not valid SQL, so the server is asked for a row of defaults.
  std::string sql = names.empty() ? "INSERT INTO " + quotedTable_ + " DEFAULT VALUES"
                                  : "INSERT INTO " + quotedTable_ + " (" + joined(names, ", ") + ") VALUES (" +
                                        joined(marks, ", ") + ")";
  if (!run(sql, parameters, nullptr)) return false;
  Key key = keyOfRecord(record);
  if (!key.empty()) keys_[count_] = key;
  ++count_;
  return true;
}

}  // namespace qoodbc

// The SQLite side of the table benches: a table t (id INTEGER PRIMARY KEY,
// v REAL, t TEXT) with prepared statements for appending, looking up and
// updating by key and summing v; batches run in one transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench_sqlite {

constexpr int kTextWidth = 20;

// "name" and the number in 16 digits with leading zeros; the keys of the
// benches are never negative, which are left to snprintf. The text is made
// for every record on both sides: done by hand it costs a few nanoseconds,
// not the formatting machinery's hundreds.
inline void textOf(int32_t i, char* out) {
  if (i < 0) {
    std::snprintf(out, kTextWidth + 1, "name%016d", i);
    return;
  }
  std::memcpy(out, "name", 4);
  uint32_t rest = static_cast<uint32_t>(i);
  for (int at = kTextWidth - 1; at >= 4; --at) {
    out[at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  out[kTextWidth] = 0;
}

class cSqliteSide {
 public:
  explicit cSqliteSide(const std::string& path) : path(path) {}
  ~cSqliteSide() {
    for (sqlite3_stmt* s : {insert, select, change, total, erase}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  bool create() {
    return sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
           exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v REAL, t TEXT)") &&
           prepare("INSERT INTO t VALUES (?, ?, ?)", insert) && prepare("SELECT v FROM t WHERE id = ?", select) &&
           prepare("UPDATE t SET v = ? WHERE id = ?", change) && prepare("SELECT SUM(v) FROM t", total) &&
           prepare("DELETE FROM t WHERE id = ?", erase);
  }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool append(int32_t id) {
    char text[kTextWidth + 1];
    textOf(id, text);
    sqlite3_bind_int(insert, 1, id);
    sqlite3_bind_double(insert, 2, id * 0.5);
    sqlite3_bind_text(insert, 3, text, -1, SQLITE_STATIC);
    return stepDone(insert);
  }
  bool appendBatch(int32_t first, long count) {
    bool ok = exec("BEGIN");
    for (long i = 0; ok && i < count; ++i) ok = append(static_cast<int32_t>(first + i));
    return ok && exec("COMMIT");
  }
  // The keys in the order given, in one transaction.
  bool appendKeys(const std::vector<int32_t>& keys) {
    bool ok = exec("BEGIN");
    for (size_t i = 0; ok && i < keys.size(); ++i) ok = append(keys[i]);
    return ok && exec("COMMIT");
  }
  bool lookUp(int32_t id, double& v) {
    sqlite3_bind_int(select, 1, id);
    bool found = sqlite3_step(select) == SQLITE_ROW;
    if (found) v = sqlite3_column_double(select, 0);
    sqlite3_reset(select);
    return found;
  }
  bool update(int32_t id, double v) {
    sqlite3_bind_double(change, 1, v);
    sqlite3_bind_int(change, 2, id);
    return stepDone(change);
  }
  bool remove(int32_t id) {
    sqlite3_bind_int(erase, 1, id);
    return stepDone(erase) && sqlite3_changes(db) == 1;
  }
  bool updateMany(const std::vector<int32_t>& keys, int count) {
    bool ok = exec("BEGIN");
    for (int i = 0; ok && i < count; ++i) ok = update(keys[static_cast<size_t>(i)], i);
    return ok && exec("COMMIT");
  }
  double sum() {
    double s = sqlite3_step(total) == SQLITE_ROW ? sqlite3_column_double(total, 0) : 0;
    sqlite3_reset(total);
    return s;
  }

 private:
  bool prepare(const char* sql, sqlite3_stmt*& out) { return sqlite3_prepare_v2(db, sql, -1, &out, nullptr) == SQLITE_OK; }
  static bool stepDone(sqlite3_stmt* s) {
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
  }

  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt *insert = nullptr, *select = nullptr, *change = nullptr, *total = nullptr, *erase = nullptr;
};

}  // namespace bench_sqlite

// The interpreter against Lua 5.4 and SQLite: the same loops written in the
// procedure language and in Lua, and one update of every record of a
// 1,000,000-record table beside SQLite's UPDATE of the same rows. Prints
// each processor time and the ratio (ours / theirs). A plain program: each
// side runs three times, in turn with its peer, and the medians are
// compared.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/value_type.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/start/language_start.h"
#include "services/app_info.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_name.h"

namespace {

// Seconds of processor time of this process (user and system), so that
// other work on a busy machine does not count (<chrono> does not build with
// the CP949 execution character set).
double now() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double secondsSince(double start) { return now() - start; }

std::string errorText() {
  cString m = qoErrorGetMsg();
  return m.data() ? m.data() : "";
}

// Compiles a program of the procedure language (for the table, or none).
bool compile(const char* source, cRunTable* table, cBuffer& code) {
  qoErrorClear();
  if (runCompile(&code, source, table, nullptr, 0, 0, nullptr)) return true;
  std::fprintf(stderr, "compile failed: %s\n%s\n", errorText().c_str(), source);
  return false;
}

// Runs a program without a table once; the seconds it took, or -1.
double runOnce(const cBuffer& code, int32_t* result) {
  cExecutor ex;
  if (!ex.setCode(code.pointer(), static_cast<size_t>(code.size()))) return -1;
  if (ex.tryPrepare()) return -1;
  double start = now();
  if (ex.tryRunAt(0)) {
    std::fprintf(stderr, "run failed: %s\n", errorText().c_str());
    return -1;
  }
  double seconds = secondsSince(start);
  // The program leaves its result in the first stack variable.
  if (result) std::memcpy(result, ex.stackVars().get(0)->dataPtr(), 4);
  return seconds;
}

double runLua(lua_State* lua, const char* source) {
  if (luaL_loadstring(lua, source) != LUA_OK) {
    std::fprintf(stderr, "lua: %s\n", lua_tostring(lua, -1));
    return -1;
  }
  double start = now();
  if (lua_pcall(lua, 0, 0, 0) != LUA_OK) {
    std::fprintf(stderr, "lua: %s\n", lua_tostring(lua, -1));
    return -1;
  }
  return secondsSince(start);
}

void report(const char* what, double ours, const char* peer, double theirs) {
  std::printf("%-44s qo %8.3f s   %-7s %8.3f s   ratio %6.2f\n", what, ours, peer, theirs,
              theirs > 0 ? ours / theirs : 0.0);
}

struct LoopCase {
  const char* key;  // the argument that asks for it
  const char* name;
  const char* qo;
  const char* lua;
};

constexpr int kRounds = 3;

double median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

// Each side three times, in turn; the medians.
void compareLoop(lua_State* lua, const LoopCase& c) {
  cBuffer code;
  if (!compile(c.qo, nullptr, code)) return;
  std::vector<double> ours, theirs;
  for (int round = 0; round < kRounds; ++round) {
    double q = runOnce(code, nullptr);
    double l = runLua(lua, c.lua);
    if (q < 0 || l < 0) return;
    ours.push_back(q);
    theirs.push_back(l);
  }
  report(c.name, median(ours), "lua", median(theirs));
}

constexpr int kRecords = 1000000;
constexpr int kWindow = 1000;  // records written per block when the table is made

// The table t.yb of N int, V int, R double with N = 0, 1, 2, ...
bool makeTable(const std::string& path) {
  cFldList list;
  const struct {
    const char* name;
    uint16_t type;
  } fields[] = {{"N", TYPE_INT}, {"V", TYPE_INT}, {"R", TYPE_DOUBLE}};
  for (const auto& f : fields) {
    cFld* fld = list.append();
    fld->setName(f.name);
    fld->type = f.type;
    fld->width = 10;
  }
  cTableName name(path.c_str());
  int bad = -1;
  if (!name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) return false;
  cTable table;
  if (!table.open(path.c_str())) return false;
  const cFld* n = table.getFld(0);
  const cFld* r = table.getFld(2);
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kWindow, 0);
  for (int first = 0; first < kRecords; first += kWindow) {
    for (int i = 0; i < kWindow; ++i) {
      char* record = table.recPtr(block.data(), i);
      int32_t value = first + i;
      double real = value * 0.5;
      std::memcpy(record + n->offset, &value, 4);
      std::memcpy(record + r->offset, &real, 8);
    }
    if (!table.records().recWriteP(block.data(), first, kWindow)) return false;
  }
  // Counted once they are all in the file.
  return table.setFileEntries(kRecords);
}

// Runs the procedure text over every record through the run entry, which
// reads blocks of records, runs each and writes back what changed.
// Runs the procedure text over every record; V of record 12345 must then be
// 12345 * 2 + expected (unless that is below 0).
double updateAll(const std::string& path, const char* source, int expected) {
  cTable table;
  if (!table.open(path.c_str())) return -1;
  cStoredRunTable run(table);
  cRunContext context;
  context.table = &run;
  int32_t position = -1;
  double start = now();
  if (!procRunTextAll(source, &context, &position)) {
    std::fprintf(stderr, "run failed: %s\n", errorText().c_str());
    return -1;
  }
  double seconds = secondsSince(start);
  // Check one record.
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  table.records().recRead(record.data(), 12345);
  int32_t v;
  std::memcpy(&v, record.data() + table.getFld(1)->offset, 4);
  if (expected >= 0 && v != 12345 * 2 + expected) std::fprintf(stderr, "wrong result %d\n", v);
  return seconds;
}

// The same table in SQLite, made once.
sqlite3* sqliteTable(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return nullptr;
  sqlite3_exec(db, "CREATE TABLE t(n INTEGER, v INTEGER, r REAL)", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, 0, ?)", -1, &insert, nullptr);
  for (int i = 0; i < kRecords; ++i) {
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_double(insert, 2, i * 0.5);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return db;
}

double sqliteRun(sqlite3* db, const char* statement) {
  double start = now();
  char* error = nullptr;
  if (sqlite3_exec(db, statement, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error ? error : "");
    sqlite3_free(error);
    return -1;
  }
  return secondsSince(start);
}

// A procedure over every record of the table beside an SQLite statement,
// three times each, in turn. Each round adds another number, so that every
// round changes every record; %d in the texts stands for it.
void compareTableRun(const char* what, const std::string& path, const char* procedure, bool writes, sqlite3* db,
                     const char* statement) {
  std::vector<double> ours, theirs;
  for (int round = 0; round < kRounds; ++round) {
    int added = round + 1;
    char text[128], sql[128];
    std::snprintf(text, sizeof text, procedure, added);
    std::snprintf(sql, sizeof sql, statement, added);
    double q = updateAll(path, text, writes ? added : -1);
    double l = sqliteRun(db, sql);
    if (q < 0 || l < 0) return;
    ours.push_back(q);
    theirs.push_back(l);
  }
  report(what, median(ours), "sqlite", median(theirs));
}

}  // namespace

// Arguments name the comparisons to run (integer, real, power, string, text, date,
// update, reading);
// none runs them all.
int main(int argc, char** argv) {
  auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
      if (std::strcmp(argv[i], name) == 0) return true;
    return false;
  };
  char pattern[] = "/tmp/qo_interp_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  qoApp()->setTempDir((folder + "/").c_str());

  languageStart();
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);

  const LoopCase loops[] = {
      {"integer",
        "integer loop, 10,000,000 x (modulo, sum)",
        "정수 s, i; s = 0; for (i = 0; i < 10000000; i += 1) s = s + i % 7;",
        "local s = 0 for i = 0, 9999999 do s = s + i % 7 end",
      },
      {"real",
        "real loop, 1,000,000 x (x * 1.0000001 + 0.5, s + x / 3)",
        "실수 s, x; 정수 i; s = 0.0; x = 1.0; for (i = 0; i < 1000000; i += 1) { x = x * 1.0000001 + 0.5; s = s + x / 3.0; }",
        "local s, x = 0.0, 1.0 for i = 0, 999999 do x = x * 1.0000001 + 0.5 s = s + x / 3.0 end",
      },
      // The catalogue's square root is Root(a, n), found by iteration; the
      // power built-in is the one that goes to the math library as Lua's
      // operator does. Pow refuses a fractional power of 0, so the loop starts
      // at 1.
      {"power",
        "power built-in loop, 1,000,000 x Pow(x, 0.5)",
        "실수 s; 정수 i; s = 0.0; for (i = 1; i <= 1000000; i += 1) s = s + Pow(i * 1.0, 0.5);",
        "local s = 0.0 for i = 1, 1000000 do s = s + (i * 1.0) ^ 0.5 end",
      },
      {"string",
        "string building, 20,000 x append 5 bytes",
        "정수 n; 문자 s; 정수 i; for (i = 0; i < 20000; i += 1) s = s + \"abcde\";",
        // As a Lua programmer builds a string in a loop: pieces in a table,
        // joined once.
        "local t = {} for i = 0, 19999 do t[#t + 1] = 'abcde' end local s = table.concat(t)",
      },
      {"text",
        "text built-ins, 1,000,000 x (strSubStr, concatenation, strSize)",
        "정수 n, i; 문자 s, t; s = \"가나다라마바\"; n = 0; "
        "for (i = 0; i < 1000000; i += 1) { t = strSubStr(s, 3, 4) + \"x\"; n = n + strSize(t); }",
        "local s = '가나다라마바' local n = 0 for i = 0, 999999 do local t = string.sub(s, 3, 6) .. 'x' n = n + #t end",
      },
      // Lua's own dates: a date made from its parts by os.time (which
      // carries a month or day out of range over, as ToDate does, and puts
      // the carried parts back into the table: each round sets them all)
      // and split again by os.date.
      {"date",
        "date built-ins, 1,000,000 x (ToDate, Day, Month)",
        "정수 n, i; 날짜 d; n = 0; "
        "for (i = 0; i < 1000000; i += 1) { d = ToDate(2024, i % 14, i % 40); n = n + Day(d) + Month(d); }",
        "local n = 0 local parts = {year = 2024, month = 1, day = 1, hour = 12} "
        "for i = 0, 999999 do parts.year = 2024 parts.month = i % 14 parts.day = i % 40 parts.hour = 12 "
        "local d = os.date('*t', os.time(parts)) n = n + d.day + d.month end",
      },
  };
  for (const LoopCase& c : loops)
    if (wanted(c.key)) compareLoop(lua, c);
  lua_close(lua);

  std::string tablePath = folder + "/t.yb";
  if (!wanted("update") && !wanted("reading")) {
    std::filesystem::remove_all(folder);
    return 0;
  }
  if (!makeTable(tablePath)) {
    std::fprintf(stderr, "table: %s\n", errorText().c_str());
    return 1;
  }
  sqlite3* db = sqliteTable(folder + "/t.sqlite");
  if (!db) return 1;
  if (wanted("update"))
    compareTableRun("update of 1,000,000 records (V = N * 2 + k)", tablePath, "V = N * 2 + %d;", true, db,
                    "UPDATE t SET v = n * 2 + %d");
  // The same work without writing: what the run itself costs.
  if (wanted("reading"))
    compareTableRun("reading 1,000,000 records (x = N * 2 + k)", tablePath, "정수 x; x = N * 2 + %d;", false, db,
                  "SELECT sum(n * 2 + %d) FROM t");
  sqlite3_close(db);
  std::filesystem::remove_all(folder);
  return 0;
}

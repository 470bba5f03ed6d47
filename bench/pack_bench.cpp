// Packing a table beside SQLite's VACUUM of the same data: 1,000,000
// records (an integer key, a real, a text of 20 with an index of its own,
// and a memo of 40 bytes in the blob store), every tenth deleted through
// the engine's own delete. The pack writes the live records to a new file,
// puts it in the table's place and rebuilds the key and text indexes; the
// VACUUM rewrites the database with its table and index. Both flush.
// A plain program: wall-clock seconds and the ratio qo / SQLite.
// The folder is made under the current directory (a real disk: /tmp may
// be memory, where a flush costs nothing).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "sqlite_table_side.h"
#include "storage/files/block_store.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

using bench_qo::fail;
using bench_qo::now;
using bench_sqlite::kTextWidth;
using bench_sqlite::textOf;

constexpr long kRecords = 1000000;
constexpr long kDeleteEvery = 10;
constexpr int kMemoBytes = 40;
constexpr int kBlock = 1000;

void memoOf(long i, char* out) { std::snprintf(out, kMemoBytes + 1, "memo of record %024ld", i); }

// The bench table with an index on T and the memo field M.
bool createQo(const std::string& path) {
  cFldList list;
  bench_qo::addBenchFields(list, FLD_INDEX);
  bench_qo::addField(list, "M", TYPE_TEXT, 0, 0);
  return cTableName(path.c_str()).createTableEx(list, 0, 0, nullptr, nullptr) != 0;
}

// The records in one batch, each block's memos written to the blob store
// together before the block is appended (the store is held for those
// writes only: the batch flushes it before its records), then every
// tenth record deleted.
void fillQo(cTable& table) {
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
  const int memoOffset = table.getFld(3)->offset;
  {
    cTableBatch batch(&table);
    for (long done = 0; done < kRecords; done += kBlock) {
      HFILE store = openED(table.path(), 1, 1);
      if (!store) fail("blob store");
      cBlockAppender memos(store);
      for (long i = 0; i < kBlock; ++i) {
        char* r = table.recPtr(block.data(), i);
        bench_qo::fillRecord(table, r, static_cast<int32_t>(done + i));
        char memo[kMemoBytes + 1];
        memoOf(done + i, memo);
        int32_t offset = memos.add(TYPE_TEXT, memo, kMemoBytes);
        if (!offset) fail("memo");
        qole::putI32(reinterpret_cast<unsigned char*>(r) + memoOffset, offset);
      }
      if (!memos.finish()) fail("memos");
      BdClose(store);
      table.blobs().noteBlobWritten();
      if (!table.records().recAppend(block.data(), kBlock, 0, nullptr, nullptr)) fail("append");
    }
    if (!batch.commit()) fail("append batch");
  }
  cTableBatch batch(&table);
  for (long i = 0; i < kRecords; i += kDeleteEvery)
    if (!table.records().recDelete(i)) fail("delete");
  if (!batch.commit()) fail("delete batch");
}

class cSqlitePeer {
 public:
  explicit cSqlitePeer(const std::string& path) : path(path) {}
  ~cSqlitePeer() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  bool fill() {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        !exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v REAL, t TEXT, m TEXT)") ||
        !exec("CREATE INDEX t_t ON t (t)") ||
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?)", -1, &insert, nullptr) != SQLITE_OK ||
        !exec("BEGIN"))
      return false;
    for (long i = 0; i < kRecords; ++i) {
      char text[kTextWidth + 1];
      char memo[kMemoBytes + 1];
      textOf(static_cast<int32_t>(i), text);
      memoOf(i, memo);
      sqlite3_bind_int(insert, 1, static_cast<int>(i));
      sqlite3_bind_double(insert, 2, static_cast<double>(i) * 0.5);
      sqlite3_bind_text(insert, 3, text, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, memo, -1, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) return false;
      sqlite3_reset(insert);
    }
    return exec("COMMIT") && exec("DELETE FROM t WHERE id % 10 = 0");
  }
  bool vacuum() { return exec("VACUUM"); }
  long count() {
    sqlite3_stmt* s = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
  }

 private:
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
};

}  // namespace

int main() {
  char pattern[] = "qo_pack_bench_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = std::filesystem::absolute(pattern).string();
  qoApp()->setTempDir((folder + "/").c_str());

  std::string qoPath = folder + "/bench.yb";
  if (!createQo(qoPath)) fail("create");
  cTable table;
  if (!table.open(qoPath.c_str())) fail("open");
  double start = now();
  fillQo(table);
  std::printf("qo set-up (1,000,000 records with memos, 100,000 deleted): %.2f s\n", now() - start);
  cSqlitePeer lite(folder + "/bench.db");
  start = now();
  if (!lite.fill()) fail("SQLite set-up");
  std::printf("SQLite set-up: %.2f s\n", now() - start);

  long removed = 0;
  start = now();
  if (!table.rewrites().pack(&removed)) fail("pack");
  double qo = now() - start;
  start = now();
  if (!lite.vacuum()) fail("VACUUM");
  double peer = now() - start;
  if (removed != kRecords / kDeleteEvery || table.entries() != lite.count())
    std::fprintf(stderr, "the engines kept different records: %ld removed, %ld against %ld\n", removed,
                 static_cast<long>(table.entries()), lite.count());
  std::printf("%-52s %9s %9s %8s\n", "work", "qo (s)", "SQLite", "qo/SQL");
  std::printf("%-52s %9.3f %9.3f %8.2f\n", "pack of 1,000,000 records, 10 % deleted (VACUUM)", qo, peer, qo / peer);
  table.close();
  std::filesystem::remove_all(folder);
  return 0;
}

// The qo side of the table benches: the table both benches fill (ID int,
// the primary key, at offset 5; V real at offset 9; T text of 20 at offset
// 17; record size 37), its records, the scan summing V, and the clock and
// key draw both use.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "sqlite_table_side.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace bench_qo {

constexpr int kIdOffset = 5;
constexpr int kRealOffset = 9;
constexpr int kTextOffset = 17;

inline double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ends the bench with what failed and the message of the error state.
[[noreturn]] inline void fail(const char* what) {
  cString m = qoErrorGetMsg();
  std::fprintf(stderr, "%s failed: %s\n", what, m.data() ? m.data() : "");
  std::exit(1);
}

// The wall-clock seconds the work takes; a failure ends the bench with
// its message.
inline double secondsOf(const std::function<bool()>& work) {
  double start = now();
  if (!work()) fail("work");
  return now() - start;
}

// The keys looked up and updated: the same pseudo-random draw on both sides.
inline std::vector<int32_t> drawKeys(int count, long records) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> pick(0, static_cast<int32_t>(records - 1));
  std::vector<int32_t> keys(static_cast<size_t>(count));
  for (int32_t& k : keys) k = pick(random);
  return keys;
}

inline void addField(cFldList& list, const char* name, uint16_t type, uint16_t width, uint16_t flags) {
  cFld* f = list.append();
  f->setName(name);
  f->type = type;
  f->width = width;
  f->flags = flags;
}

// The fields of the bench table: ID (the key), V and T with T's flags.
inline void addBenchFields(cFldList& list, uint16_t textFlags) {
  addField(list, "ID", TYPE_INT, 0, FLD_PRIMARY);
  addField(list, "V", TYPE_DOUBLE, 0, 0);
  addField(list, "T", TYPE_STR, bench_sqlite::kTextWidth, textFlags);
}

// Creates the bench table at path; the caller opens it.
inline bool createTable(const std::string& path) {
  cFldList list;
  addBenchFields(list, 0);
  return cTableName(path.c_str()).createTableEx(list, 0, 0, nullptr, nullptr) != 0;
}

// The new record of key id: V is id / 2, T the text of id filling its field
// (the terminating zero stays out of the record).
inline void fillRecord(cTable& table, char* r, int32_t id) {
  table.records().recNewDef(r);
  qole::putI32(reinterpret_cast<unsigned char*>(r) + kIdOffset, id);
  double v = id * 0.5;
  std::memcpy(r + kRealOffset, &v, 8);
  char text[bench_sqlite::kTextWidth + 1];
  bench_sqlite::textOf(id, text);
  std::memcpy(r + kTextOffset, text, bench_sqlite::kTextWidth);
}

// The sum of V over the first total records, read in blocks of the given
// number of records.
inline double sumOfReals(cTable& table, long total, long block) {
  std::vector<char> records(static_cast<size_t>(block) * table.recSize());
  double s = 0;
  for (long first = 0; first < total; first += block) {
    long n = table.records().recRead(records.data(), first, std::min(block, total - first));
    for (long i = 0; i < n; ++i) {
      double v;
      std::memcpy(&v, table.recPtr(records.data(), i) + kRealOffset, 8);
      s += v;
    }
  }
  return s;
}

}  // namespace bench_qo

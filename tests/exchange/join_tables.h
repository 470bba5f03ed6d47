// Tables for join tests: made from a list of fields, filled record by
// record with values given per field, opened with their logical order; and
// the pair file of a join read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/little_endian.h"
#include "core/value_type.h"
#include "exchange/join.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/storage/open_table_fixture.h"

namespace exchange_test {

struct FieldDef {
  const char* name;
  uint16_t type;
  uint16_t width = 0;
  uint16_t flags = 0;
};

// A value of one field: a number for the number types (a real stored as
// it is), a text for fixed text and for the blob types (stored as a new
// blob), or Empty: the type's empty value (no blob for the blob types).
struct Empty {};
using Value = std::variant<Empty, int64_t, double, std::string>;
using Row = std::vector<Value>;

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

class JoinTables : public storage_test::OpenTable {
 protected:
  void TearDown() override {
    tables.clear();
    OpenTable::TearDown();
  }
  // Creates the table file (index files built for key fields).
  void create(const std::string& name, const std::vector<FieldDef>& fields) {
    cFldList list;
    for (const FieldDef& f : fields) addField(list, f.name, f.type, f.width, f.flags);
    int bad = -1;
    ASSERT_TRUE(cTableName(path(name).c_str()).createTableEx(list, 0, 0, nullptr, &bad)) << message();
  }
  // Opens the table with its logical order; the fixture owns it.
  cTable* open(const std::string& name) {
    auto t = std::make_unique<cTable>();
    EXPECT_EQ(t->open(path(name).c_str()), 1) << message();
    tables.push_back(std::move(t));
    return tables.back().get();
  }
  // Creates, fills and opens a table.
  cTable* make(const std::string& name, const std::vector<FieldDef>& fields, const std::vector<Row>& rows) {
    create(name, fields);
    cTable* t = open(name);
    cTableBatch batch(t);
    for (const Row& row : rows) append(t, row);
    EXPECT_EQ(batch.commit(), 1) << message();
    return t;
  }
  static void append(cTable* t, const Row& row) {
    std::vector<char> r(static_cast<size_t>(t->recSize()), 0);
    t->records().recNewDef(r.data());
    for (size_t i = 0; i < row.size(); ++i) put(t, r.data(), static_cast<int>(i), row[i]);
    cPasteFromFile counters;
    uint32_t flags = 0;
    ASSERT_EQ(t->records().recAppend(r.data(), 1, 0, &counters, &flags), 1) << message();
  }
  static void put(cTable* t, char* record, int i, const Value& v) {
    const cFld* f = t->getFld(i);
    unsigned char* at = reinterpret_cast<unsigned char*>(record + f->offset);
    if (std::holds_alternative<Empty>(v)) {
      if (f->type == TYPE_INT || f->type == TYPE_DATE || f->type == TYPE_TIME) qole::putI32(at, QO_EMPTY_INT);
      if (f->type == TYPE_BIGINT) {
        int64_t empty = QO_EMPTY_BIGINT;
        std::memcpy(at, &empty, 8);
      }
      if (f->type == TYPE_DOUBLE) std::memcpy(at, &QO_EMPTY_DOUBLE, 8);
      if (f->type == TYPE_TEXT || f->type == TYPE_IMAGE) qole::putI32(at, 0);
      if (f->type == TYPE_STR) std::memset(at, 0, f->size);
      return;
    }
    if (const double* d = std::get_if<double>(&v)) {
      std::memcpy(at, d, 8);
      return;
    }
    if (const int64_t* n = std::get_if<int64_t>(&v)) {
      if (f->type == TYPE_SHORT) qole::putI16(at, static_cast<int16_t>(*n));
      else if (f->type == TYPE_BOOL) *at = static_cast<unsigned char>(*n);
      else if (f->type == TYPE_BIGINT || f->type == TYPE_TIMESTAMP) std::memcpy(at, n, 8);
      else if (f->type == TYPE_DOUBLE) {
        double d = static_cast<double>(*n);
        std::memcpy(at, &d, 8);
      } else qole::putI32(at, static_cast<int32_t>(*n));
      return;
    }
    const std::string& text = std::get<std::string>(v);
    if (f->type == TYPE_TEXT || f->type == TYPE_IMAGE) {
      int32_t offset = t->blobs().blobNew(f->type == TYPE_TEXT ? BLOB_TEXT : BLOB_IMAGE, text.data(),
                                          static_cast<int32_t>(text.size()));
      ASSERT_GT(offset, 0) << message();
      qole::putI32(at, offset);
      return;
    }
    std::memset(at, 0, f->size);
    std::memcpy(at, text.data(), std::min<size_t>(text.size(), f->size));
  }
  // Marks the record at the physical number deleted in the file.
  void markDeleted(const std::string& name, long physical, int recordBytes) {
    std::vector<unsigned char> b = bytes(name);
    int32_t start = i32(b, 12);
    size_t at = static_cast<size_t>(start) + static_cast<size_t>(physical) * recordBytes;
    patch(name, at, {static_cast<unsigned char>(b[at] | RECFLAG_DELETED)});
  }

  // A name as the file layer puts it on the disk: backslashes are slashes.
  static std::string onDisk(const char* name) {
    std::string out = name ? name : "";
    for (char& c : out)
      if (c == '\\') c = '/';
    return out;
  }
  static Pairs pairsOf(const cJoin& join) {
    std::ifstream in(onDisk(join.pairFile()), std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    Pairs out;
    for (size_t at = 0; at + 8 <= b.size(); at += 8) out.emplace_back(i32(b, at), i32(b, at + 4));
    return out;
  }
  static cArrayInt fields(std::initializer_list<int> numbers) {
    cArrayInt out;
    for (int n : numbers) out.append(n);
    return out;
  }
  // The logical order of a table as physical numbers.
  static std::vector<long> order(cTable* t) {
    std::vector<long> out;
    for (long i = 0; i < t->entries(); ++i) out.push_back(t->order().siPno(i));
    return out;
  }

  std::vector<std::unique_ptr<cTable>> tables;
};

}  // namespace exchange_test

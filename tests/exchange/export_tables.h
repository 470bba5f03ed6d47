// Tables for export tests: made from fields with widths and decimals,
// filled with numbers, reals and texts (Korean texts as CP949), and the
// files the exports write read back by the outside programs users have
// (Python's dbfread, csv, xlrd and xlwt, Gnumeric's ssconvert).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "exchange/export_request.h"
#include "platform/text/cp949.h"
#include "storage/files/blob_values.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/storage/open_table_fixture.h"
#include "tests/support/pdf_text.h"

namespace exchange_test {

struct ExportField {
  const char* name;
  uint16_t type;
  uint16_t width = 0;
  uint16_t decimals = 0;
  uint16_t format = 0;
};

struct Blank {};
using Cell = std::variant<Blank, int64_t, double, std::string>;
using Record = std::vector<Cell>;

// The rows a reader printed: values split at 0x1F, rows at 0x1E.
using Rows = std::vector<std::vector<std::string>>;

class ExportTables : public storage_test::OpenTable {
 protected:
  void TearDown() override {
    opened.clear();
    OpenTable::TearDown();
  }

  cTable* make(const std::string& name, const std::vector<ExportField>& fields, const std::vector<Record>& records) {
    cFldList list;
    for (const ExportField& f : fields) {
      cFld* field = list.append();
      field->setName(f.name);
      field->type = f.type;
      field->width = f.width;
      field->decimals = f.decimals;
      field->format = f.format;
    }
    int bad = -1;
    EXPECT_TRUE(cTableName(path(name).c_str()).createTableEx(list, 0, 0, nullptr, &bad)) << message();
    auto t = std::make_unique<cTable>();
    EXPECT_EQ(t->open(path(name).c_str()), 1) << message();
    {
      cTableBatch batch(t.get());
      for (const Record& r : records) append(t.get(), r);
      EXPECT_EQ(batch.commit(), 1) << message();
    }
    opened.push_back(std::move(t));
    return opened.back().get();
  }

  static void append(cTable* t, const Record& values) {
    std::vector<char> r(static_cast<size_t>(t->recSize()), 0);
    t->recNewDef(r.data());
    for (size_t i = 0; i < values.size(); ++i) put(t, r.data(), static_cast<int>(i), values[i]);
    cPasteFromFile counters;
    uint32_t flags = 0;
    ASSERT_EQ(t->recAppend(r.data(), 1, 0, &counters, &flags), 1) << message();
  }

  static void put(cTable* t, char* record, int i, const Cell& v) {
    const cFld* f = t->getFld(i);
    unsigned char* at = reinterpret_cast<unsigned char*>(record + f->offset);
    if (std::holds_alternative<Blank>(v)) {
      if (f->type == TYPE_INT || f->type == TYPE_DATE || f->type == TYPE_TIME) qole::putI32(at, QO_EMPTY_INT);
      if (f->type == TYPE_BIGINT || f->type == TYPE_TIMESTAMP) {
        int64_t empty = QO_EMPTY_BIGINT;
        std::memcpy(at, &empty, 8);
      }
      if (f->type == TYPE_DOUBLE) std::memcpy(at, &QO_EMPTY_DOUBLE, 8);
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
      int32_t offset = t->blobNew(f->type == TYPE_TEXT ? BLOB_TEXT : BLOB_IMAGE, text.data(),
                                  static_cast<int32_t>(text.size()));
      qole::putI32(at, offset);
      return;
    }
    std::memset(at, 0, f->size);
    std::memcpy(at, text.data(), std::min<size_t>(text.size(), f->size));
  }

  cExport request(const std::string& target, int32_t first, int32_t last) const {
    cExport r;
    r.fileName = path(target).c_str();
    r.firstRecord = first;
    r.lastRecord = last;
    return r;
  }

  std::string text(const std::string& name) const {
    std::vector<unsigned char> b = bytes(name);
    return std::string(b.begin(), b.end());
  }

  // Runs a Python script with the file as its argument; what it prints.
  Rows python(const std::string& script, const std::string& file) const {
    std::string scriptPath = path("read.py");
    std::ofstream(scriptPath) << script;
    return rowsOf(qotest::commandOutput("/usr/bin/python3 '" + scriptPath + "' '" + file + "'"));
  }
  static Rows rowsOf(const std::string& out) {
    Rows rows;
    size_t from = 0;
    while (from < out.size()) {
      size_t end = out.find('\x1e', from);
      if (end == std::string::npos) break;
      std::vector<std::string> row;
      std::string line = out.substr(from, end - from);
      size_t at = 0;
      for (size_t cut; (cut = line.find('\x1f', at)) != std::string::npos; at = cut + 1)
        row.push_back(line.substr(at, cut - at));
      row.push_back(line.substr(at));
      rows.push_back(row);
      from = end + 1;
    }
    return rows;
  }
  // A CP949 text of the sources as the UTF-8 the readers print.
  static std::string u8(const std::string& cp949) { return qoplat::cp949ToUtf8(cp949); }

  std::vector<std::unique_ptr<cTable>> opened;
};

// Prints each row's values separated by 0x1F and ends rows with 0x1E.
inline const char* const kPrintRows =
    "import sys\n"
    "def emit(rows):\n"
    "    for r in rows:\n"
    "        sys.stdout.write('\\x1f'.join(r) + '\\x1e')\n";

}  // namespace exchange_test

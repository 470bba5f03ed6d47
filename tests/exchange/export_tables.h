// Tables for export tests: the join tests' tables, made from fields with
// widths and decimals (Korean texts as CP949), and the
// files the exports write read back by the outside programs users have
// (Python's dbfread, csv, xlrd and xlwt, Gnumeric's ssconvert).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "exchange/export_request.h"
#include "join_tables.h"
#include "platform/text/cp949.h"
#include "storage/records/table_batch.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

#include "tests/support/pdf_text.h"

namespace exchange_test {

struct ExportField {
  const char* name;
  uint16_t type;
  uint16_t width = 0;
  uint16_t decimals = 0;
  uint16_t format = 0;
};

using Blank = Empty;
using Cell = Value;
using Record = Row;

// The rows a reader printed: values split at 0x1F, rows at 0x1E.
using Rows = std::vector<std::vector<std::string>>;

class ExportTables : public JoinTables {
 protected:
  // Creates, fills and opens a table whose fields may have decimals and a
  // display format.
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
    cTable* t = open(name);
    cTableBatch batch(t);
    for (const Record& r : records) append(t, r);
    EXPECT_EQ(batch.commit(), 1) << message();
    return t;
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

};

// The spreadsheet writer as the other writers are called: the request is
// the caller's and stays as it was.
inline int toExcelRequest(cTable* table, const cExport& request) {
  cExport copy = request;
  return toExcel(table, copy) ? 1 : 0;
}

// Every export writer with the extension of the files it writes.
struct ExportWriter {
  const char* extension;
  int (*write)(cTable*, const cExport&);
};
inline const ExportWriter kExportWriters[] = {
    {".DBF", toDBF}, {".TXT", toText}, {".CSV", toTextDelimited}, {".XLS", toExcelRequest}};

// Prints each row's values separated by 0x1F and ends rows with 0x1E.
inline const char* const kPrintRows =
    "import sys\n"
    "def emit(rows):\n"
    "    for r in rows:\n"
    "        sys.stdout.write('\\x1f'.join(r) + '\\x1e')\n";

}  // namespace exchange_test

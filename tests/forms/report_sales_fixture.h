// A report layout over a small table of sales made for the test, laid out
// into a page work file in a temporary folder: the table, the layout with
// every band empty, the pages, and helpers to read the work file's entries
// back and to make band objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/forms/form_bytes_builder.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/forms/report_layouts.h"
#include "tests/support/error_text.h"

// Builds a small table from rows given by a test, lays a report out over it at a chosen page
// height, and turns the resulting page entries into one short string to compare. A test first
// calls makeSales, which leaves the table open, then gives the layout its heights and objects, and
// then calls paginate. The layout, the table and the pages are shared by the helpers, so a second
// paginate works on whatever the test has changed since the first.
struct Sale {
  std::string region;
  std::string city;
  int amount;
};

// Entries as "band:first-last" ("band:record" for a detail), pages ended by
// "|".
inline std::string entriesText(const std::vector<cPageBand>& entries) {
  std::string out;
  for (const cPageBand& e : entries) {
    // A page break adds only the bar; its first and last numbers are dropped.
    if (e.band == REPORTPAGE_BREAK) {
      out += "|";
      continue;
    }
    // The space separates entries of one page, so none is written at the start or right after a
    // bar.
    if (!out.empty() && out.back() != '|') out += " ";
    out += std::to_string(e.band) + ":" + std::to_string(e.first);
    if (e.band != SUBBAND_DETAIL) out += "-" + std::to_string(e.last);
  }
  return out;
}

class ReportPages : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    qoApp()->setTempDir((folder.path() + "/").c_str());
    resetLayout();
  }
  void resetLayout() { reporttest::emptyBandedLayout(layout); }
  void TearDown() override { qoErrorClear(); }

  // The ASSERTs leave only this helper on failure; the calling test runs on.
  void makeSales(const std::vector<Sale>& rows, const std::string& file = "sales.yb") {
    // Lets a test call this again for another table.
    table.close();
    cFldList list;
    formtest::addTableField(list, "REGION", TYPE_STR, 10);
    formtest::addTableField(list, "CITY", TYPE_STR, 10);
    formtest::addTableField(list, "AMOUNT", TYPE_INT);
    std::string path = folder / file;
    cTableName name(path.c_str());
    int bad = -1;
    ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_TRUE(table.open(path.c_str())) << message();
    // The record size is known only once the table is open. One buffer serves all rows, so recNew
    // prepares it again before each.
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (const Sale& row : rows) {
      table.records().recNew(buffer.data());
      int changed = 0;
      // Field numbers 0, 1 and 2 follow the order of the addTableField calls above; regionOf
      // relies on 0 being REGION.
      dbSetFldValueFromStr(&table, row.region.c_str(), -1, buffer.data(), 0, &changed);
      dbSetFldValueFromStr(&table, row.city.c_str(), -1, buffer.data(), 1, &changed);
      dbSetFldValueFromStr(&table, std::to_string(row.amount).c_str(), -1, buffer.data(), 2, &changed);
      uint32_t flags = 0;
      ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }

  // Moves only the bottom edge, so the value is the height while the rect's top is 0.
  void setHeight(int subBand, int height) { layout.subBand(subBand)->rect.bottom = height; }

  // Lays the layout out and reads the whole work file back.
  std::string paginate(int printableHeight) {
    pages.layout(layout, &table, printableHeight);
    std::string bytes = folder.read("pages.RF");
    std::vector<cPageBand> entries;
    // An entry is three 32-bit numbers, 12 bytes. A shorter tail is ignored: 30 bytes give entries
    // at 0 and 12, and 24 + 12 > 30 ends the loop.
    for (size_t at = 0; at + 12 <= bytes.size(); at += 12) {
      entries.push_back({qotest::i32At(bytes, at), qotest::i32At(bytes, at + 4), qotest::i32At(bytes, at + 8)});
    }
    return entriesText(entries);
  }

  std::string regionOf(long record) {
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    table.records().recRead(buffer.data(), record);
    return str(table.values().fldValueStrFormatted(buffer.data(), 0, 0));
  }

  // Declared first because the initializer of pages uses it, and so that it is destroyed after the
  // table and the pages.
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::MessageBoxRecorder boxes;
  cTable table;
  cReportHeader layout;
  cReportPages pages{(folder / "pages.RF").c_str(), nullptr};
};

// Regions are interleaved, so record order alone does not group them. Sums: South 5 + 6 = 11,
// North 1 + 2 + 3 = 6, East 9, together 26.
inline const std::vector<Sale> kSales = {
    {"South", "Busan", 5}, {"North", "Seoul", 1}, {"South", "Ulsan", 6},
    {"North", "Incheon", 2}, {"East", "Gangneung", 9}, {"North", "Suwon", 3},
};

using reporttest::reportObject;

// Pagination of the data band over tables made for it: the group flag
// file and its failure, nested groups with their headers and footers,
// repeated detail headers, page breaks after bands of no height, the most
// entries a page holds, and where the report header, page header and page
// footer stand on the first data page and after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/files.h"
#include "forms/report_group_flags.h"
#include "forms/report_header.h"
#include "forms/report_page_paint.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "platform/files/write_faults.h"
#include "services/progress.h"
#include "storage/records/table_records.h"
#include "storage/sorting/sort_definition.h"
#include "tests/forms/report_sales_fixture.h"
#include "tests/support/memory_canvas.h"

namespace {

// The file name of a path in the system's spelling.
std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::vector<std::string> filesWithExtension(const std::string& folder, const std::string& extension) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == extension) found.push_back(entry.path().filename().string());
  }
  return found;
}

// The sales grouped by region, the rows of a group by amount; group
// headers and rows 10 high.
class ReportPagination : public ReportPages {
 protected:
  void groupByRegion() {
    layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION";
    layout.subBand(SUBBAND_DETAIL)->source = "AMOUNT";
    setHeight(SUBBAND_GROUPHEADER1, 10);
    setHeight(SUBBAND_DETAIL, 10);
  }
};

// The groups start where a key changes: region (group #1) and city
// (group #2); the file holds the last record's value first and gives them
// back from the first record on.
TEST_F(ReportPagination, GroupFlagFileHoldsTheLastRecordFirst) {
  makeSales({{"East", "Gangneung", 1}, {"North", "Incheon", 2}, {"North", "Seoul", 3}, {"North", "Seoul", 4},
             {"South", "Seoul", 5}});
  cSorti keys;
  keys.append(0, 1);
  keys.append(1, 1);
  std::string written;
  {
    cReportGroupFlags flags;
    ASSERT_TRUE(flags.write(table, keys, 2)) << message();
    const std::string name = fileNameOf(flags.path());
    EXPECT_EQ(filesWithExtension(folder.path(), ".T"), std::vector<std::string>{name}) << "in the temporary folder";
    written = folder.read(name);
    const uint16_t expected[] = {0xC000, 0xC000, 0x4000, 0, 0xC000};
    for (uint16_t value : expected) EXPECT_EQ(flags.next(), value);
    EXPECT_EQ(flags.next(), REPORTGROUP_AFTER_LAST);
  }
  EXPECT_EQ(written, std::string("\x00\xC0\x00\x00\x00\x40\x00\xC0\x00\xC0", 10));
  EXPECT_TRUE(filesWithExtension(folder.path(), ".T").empty()) << "the file goes with its flags";
}

// Records compared in chunks of 65000 bytes: the first record of each
// chunk is compared again as the last of the next, so a group that starts
// on a chunk's edge is found like any other; records so wide that fewer
// than two fit a chunk are compared two at a time.
TEST_F(ReportPagination, GroupFlagsAreFoundAcrossChunks) {
  struct Case {
    int padWidth;
    int records;
  } cases[] = {{10, 6000}, {40000, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.padWidth);
    table.close();
    cFldList list;
    formtest::addTableField(list, "KEY", TYPE_STR, 10);
    formtest::addTableField(list, "PAD", TYPE_STR, static_cast<uint16_t>(c.padWidth));
    const std::string path = folder / ("w" + std::to_string(c.padWidth) + ".yb");
    int bad = -1;
    ASSERT_TRUE(cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_TRUE(table.open(path.c_str())) << message();
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (int i = 0; i < c.records; ++i) {
      table.records().recNew(buffer.data());
      int changed = 0;
      dbSetFldValueFromStr(&table, ("R" + std::to_string(i / 7)).c_str(), -1, buffer.data(), 0, &changed);
      uint32_t flags = 0;
      ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
    ASSERT_LT(std::max(2, REPORTGROUP_CHUNK_BYTES / table.recSize()) * 2, c.records) << "three chunks or more";
    cSorti keys;
    keys.append(0, 1);
    cReportGroupFlags flags;
    ASSERT_TRUE(flags.write(table, keys, 1)) << message();
    EXPECT_EQ(folder.read(fileNameOf(flags.path())).size(), 2u * static_cast<size_t>(c.records));
    int wrong = 0;
    for (int i = 0; i < c.records; ++i) wrong += flags.next() != (i % 7 == 0 ? 0x8000 : 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(flags.next(), REPORTGROUP_AFTER_LAST);
  }
}

// A group flag file that cannot be written is shown; the report then has
// no groups and its data band no pages, and the work file is made anew
// empty.
TEST_F(ReportPagination, GroupFlagFileThatCannotBeWrittenLeavesNoDataPages) {
  makeSales(kSales);
  groupByRegion();
  ASSERT_EQ(paginate(1000), "2:0-0 8:0 2:1-3 8:1 8:2 8:3 2:4-5 8:4 8:5|");
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(pages.paginate(layout, &table, 1000), 0);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(pages.groupCount(), 0);
  EXPECT_EQ(folder.read("pages.RF"), "");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("디스크 공간이 부족합니다.", 0), 0u) << "the file layer's words, once";
  EXPECT_TRUE(filesWithExtension(folder.path(), ".T").empty());
}

// Two group levels nest: at a change of region both footers close (the
// inner first) and both headers open; a header's entry learns its group's
// last record when the footer is placed, even a footer of no height.
// Repeated detail headers close the details with the detail footer before
// a page break and open them again after it.
TEST_F(ReportPagination, GroupLevelsNestTheirHeadersAndFooters) {
  struct Case {
    const char* what;
    std::vector<Sale> rows;
    const char* group2;
    std::map<int, int> heights;
    int32_t flags;
    int printable;
    const char* entries;
  } cases[] = {
      {"two levels",
       {{"North", "Seoul", 1}, {"North", "Seoul", 2}, {"North", "Suwon", 3}, {"South", "Busan", 4}, {"South", "Busan", 5}},
       "CITY",
       {{SUBBAND_GROUPHEADER1, 10}, {SUBBAND_GROUPHEADER2, 10}, {SUBBAND_DETAILHEADER, 5}, {SUBBAND_DETAIL, 10},
        {SUBBAND_GROUPFOOTER2, 5}, {SUBBAND_GROUPFOOTER1, 5}},
       0,
       1000,
       "2:0-2 3:0-1 7:0-1 8:0 8:1 12:0-1 3:2-2 7:2-2 8:2 12:2-2 13:0-2 2:3-4 3:3-4 7:3-4 8:3 8:4 12:3-4 13:3-4|"},
      {"repeated detail header",
       {{"North", "A", 1}, {"North", "B", 2}, {"North", "C", 3}, {"North", "D", 4}, {"South", "E", 5}},
       "",
       {{SUBBAND_GROUPHEADER1, 10}, {SUBBAND_DETAILHEADER, 10}, {SUBBAND_DETAIL, 10}, {SUBBAND_DETAILFOOTER, 10}},
       REPORT_REPEATDETAILHEADER,
       60,
       "2:0-3 7:0-2 8:0 8:1 8:2 9:0-2|7:3-3 8:3 9:3-3|2:4-4 7:4-4 8:4 9:4-4|"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetLayout();
    makeSales(c.rows, "g" + std::to_string(n++) + ".yb");
    layout.flags = c.flags;
    layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION";
    layout.subBand(SUBBAND_GROUPHEADER2)->source = c.group2;
    layout.subBand(SUBBAND_DETAIL)->source = "AMOUNT";
    for (const auto& [sub, height] : c.heights) setHeight(sub, height);
    EXPECT_EQ(paginate(c.printable), c.entries);
    EXPECT_TRUE(filesWithExtension(folder.path(), ".T").empty()) << "the group flag file is deleted";
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// A band of no height writes no entry, yet its page break still follows
// it; a page break right after another is not written.
TEST_F(ReportPagination, PageBreakAfterABandOfNoHeightStillApplies) {
  makeSales(kSales);
  groupByRegion();
  layout.subBand(SUBBAND_GROUPFOOTER1)->addFlag(ITEMF_PAGEBREAK);
  EXPECT_EQ(paginate(1000), "2:0-0 8:0|2:1-3 8:1 8:2 8:3|2:4-5 8:4 8:5|");
  setHeight(SUBBAND_DETAILFOOTER, 5);
  layout.subBand(SUBBAND_DETAILFOOTER)->addFlag(ITEMF_PAGEBREAK);
  EXPECT_EQ(paginate(1000), "2:0-0 8:0 9:0-0|2:1-3 8:1 8:2 8:3 9:1-3|2:4-5 8:4 8:5 9:4-5|");
}

// Rows so low that more than a page buffer's worth would fit go on to the
// next page after a thousand entries; every page reads back whole.
TEST_F(ReportPagination, PageHoldsAtMostAThousandEntries) {
  std::vector<Sale> rows(1005, Sale{"R", "C", 1});
  makeSales(rows);
  setHeight(SUBBAND_DETAIL, 1);
  setHeight(SUBBAND_REPORTFOOTER, 1);
  pages.layout(layout, &table, 5000);
  EXPECT_EQ(pages.pagesOfBand(REPORTBAND_DATA), 2);
  ASSERT_TRUE(pages.readPage(0));
  EXPECT_EQ(pages.pageEntries().size(), REPORTPAGE_MOST_ENTRIES);
  EXPECT_EQ(pages.firstDetail(), 0);
  EXPECT_EQ(pages.lastDetail(), 999);
  ASSERT_TRUE(pages.readPage(1));
  EXPECT_EQ(entriesText(pages.pageEntries()), "8:1000 8:1001 8:1002 8:1003 8:1004 15:0-1004");
  EXPECT_EQ(pages.detailsBefore(), 1000);
}

// Where the report header, the page header and the page footer stand on
// the first data page and the next under each layout flag; the page header
// shows the first record of its page's details.
TEST_F(ReportPagination, HeadersAndFootersStandWhereTheLayoutFlagsSay) {
  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 5));
  struct Case {
    int32_t flags;
    const char* first;
    const char* second;
  } cases[] = {
      {0, "Report Header@0 Page Header@30=Busan Detail@50 Detail@70 Detail@90 Page Footer@120",
       "Page Header@0=Incheon Detail@20 Detail@40 Page Footer@120"},
      {REPORT_PAGEHEADERFIRST, "Page Header@0=Busan Report Header@20 Detail@50 Detail@70 Detail@90 Page Footer@120",
       "Page Header@0=Incheon Detail@20 Detail@40 Page Footer@120"},
      {REPORT_NOFIRSTPAGEHEADER, "Report Header@0 Detail@30 Detail@50 Detail@70 Detail@90 Page Footer@120",
       "Page Header@0=Gangneung Detail@20 Page Footer@120"},
      {REPORT_NOFIRSTPAGEFOOTER, "Report Header@0 Page Header@30=Busan Detail@50 Detail@70 Detail@90 Detail@110",
       "Page Header@0=Gangneung Detail@20 Page Footer@120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    resetLayout();
    layout.flags = c.flags;
    setHeight(SUBBAND_REPORTHEADER, 30);
    setHeight(SUBBAND_PAGEHEADER, 20);
    setHeight(SUBBAND_DETAIL, 20);
    setHeight(SUBBAND_PAGEFOOTER, 20);
    layout.subBand(SUBBAND_PAGEHEADER)->appendChild(reportObject(ITEM_FIELD, "CITY", {0, 0, 100, 16}));
    layout.subBand(SUBBAND_REPORTHEADER)->appendChild(reportObject(ITEM_LABEL, "매출 보고서", {0, 4, 200, 26}));
    layout.subBand(SUBBAND_DETAIL)->appendChild(reportObject(ITEM_FIELD, "AMOUNT", {120, 2, 200, 18}));
    layout.subBand(SUBBAND_PAGEFOOTER)->appendChild(reportObject(ITEM_LABEL, "쪽 끝", {0, 2, 100, 18}));
    pages.layout(layout, &table, 140);
    ASSERT_EQ(pages.pagesOfBand(REPORTBAND_DATA), 2);
    const char* expected[] = {c.first, c.second};
    for (int p = 0; p < 2; ++p) {
      cUserItem* page = pages.composePage(layout, &table, p, 10, 10, 140);
      ASSERT_NE(page, nullptr);
      std::string placed;
      for (int i = 0; i < page->childCount(); ++i) {
        const cUserItem& band = *page->child(i);
        if (!placed.empty()) placed += " ";
        placed += str(band.name) + "@" + std::to_string(band.rect.top - 10);
        if (band.childCount() > 0 && str(band.name) == "Page Header") placed += "=" + str(band.child(0)->valueText);
      }
      EXPECT_EQ(placed, expected[p]) << "page " << p;
      if (c.flags != 0 || p != 0) continue;
      // Drawn, the first page shows its header above the page header, the
      // rows below them and the footer at the page's bottom.
      qotest::MemoryCanvas canvas(220, 160);
      EXPECT_GT(paintReportPage(canvas.dc(), *page, &table, ITEMDRAW_PRINT), 0);
      EXPECT_TRUE(canvas.writePng(std::string(QO_TEST_BINARY_DIR) + "/report_page_headers.png"));
      const RECT inked[] = {{10, 14, 210, 36}, {10, 40, 110, 56}, {130, 62, 210, 78}, {10, 132, 110, 148}};
      for (const RECT& r : inked) EXPECT_GT(canvas.count(RGB(0, 0, 0), r), 0) << r.top;
      EXPECT_EQ(canvas.count(RGB(0, 0, 0), {10, 119, 210, 131}), 0) << "nothing between the rows and the footer";
    }
  }
}


// A cover page is filled from the first record over the whole table; a
// report printed per record fills each page from the page's record, its
// bands taking turns.
TEST_F(ReportPagination, CoverAndPerRecordPagesShowTheirRecord) {
  makeSales(kSales);
  layout.band(0)->appendChild(reportObject(ITEM_FIELD, "CITY", {0, 0, 100, 16}));
  setHeight(SUBBAND_DETAIL, 10);
  pages.layout(layout, &table, 400);
  ASSERT_EQ(pages.bandOfPage(0), 0);
  cUserItem* cover = pages.composePage(layout, &table, 0, 5, 5, 400);
  ASSERT_NE(cover, nullptr);
  ASSERT_EQ(cover->childCount(), 1);
  EXPECT_EQ(str(cover->child(0)->child(0)->valueText), "Busan");
  EXPECT_EQ(cover->child(0)->rect.top, 5);
  EXPECT_EQ(pages.rangeFirst(), 0);
  EXPECT_EQ(pages.rangeLast(), 5);

  layout.clear();
  layout.kind = REPORTKIND_PERRECORD;
  layout.lastBand = REPORTBAND_LAST_PERRECORD;
  for (int b = 0; b <= 4; ++b) layout.setBand(b, newEmptyReportBand(false));
  layout.band(0)->appendChild(reportObject(ITEM_FIELD, "CITY", {0, 0, 100, 16}));
  layout.band(2)->appendChild(reportObject(ITEM_FIELD, "AMOUNT", {0, 0, 100, 16}));
  layout.setBandName();
  pages.layout(layout, &table, 400);
  ASSERT_EQ(pages.totalPages(), 12);
  const char* shown[] = {"Busan", "5", "Seoul", "1", "Ulsan", "6"};
  for (int p = 0; p < 6; ++p) {
    SCOPED_TRACE(p);
    cUserItem* page = pages.composePage(layout, &table, p, 0, 0, 400);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(str(page->name), p % 2 ? "Report Cover #3" : "Report Cover #1");
    ASSERT_EQ(page->childCount(), 1);
    EXPECT_EQ(str(page->child(0)->child(0)->valueText), shown[p]);
    EXPECT_EQ(pages.rangeFirst(), p / 2);
    EXPECT_EQ(pages.rangeLast(), p / 2);
  }
}


// A sort the user stops is shown; the report then has neither keys nor
// groups and its data pages as a report without groups, in the table's
// own order.
TEST_F(ReportPagination, StoppedSortLeavesNoKeysAndNoGroups) {
  makeSales(kSales);
  groupByRegion();
  cProgressRecorder status;
  // The user stops the sort as soon as it asks.
  const QoPumpCallback before = qoApp()->pump();
  qoApp()->setPumpCallback([]() -> int {
    progressAskCancel();
    return 1;
  });
  const std::string entries = paginate(1000);
  qoApp()->setPumpCallback(before);
  EXPECT_EQ(entries, "8:0 8:1 8:2 8:3 8:4 8:5|");
  EXPECT_EQ(pages.groupCount(), 0);
  EXPECT_EQ(pages.sortKeys().count(), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "실행이 취소되었습니다 !!\n서류명 : " + (folder / "sales.yb") + "\n하던 일 : _Sort().");
  EXPECT_EQ(regionOf(0), "South") << "the table keeps its order";
}


// A detail that breaks the page after every row still fills the last page
// with empty rows to its bottom, and the pagination ends there.
TEST_F(ReportPagination, EmptyRowsThatFillTheLastPageNeverBreakIt) {
  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 2));
  layout.flags = REPORT_FILLDETAIL;
  setHeight(SUBBAND_DETAIL, 30);
  layout.subBand(SUBBAND_DETAIL)->addFlag(ITEMF_PAGEBREAK);
  EXPECT_EQ(paginate(100), "8:0|8:1 8:-1 8:-1|");
  EXPECT_EQ(pages.pagesOfBand(REPORTBAND_DATA), 2);
}

// Rows so low that a page holds more of them than a page's entries: the
// empty rows fill the last page up to its entries and end there.
TEST_F(ReportPagination, EmptyRowsStopWhereThePageHoldsNoMoreEntries) {
  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 2));
  layout.flags = REPORT_FILLDETAIL;
  setHeight(SUBBAND_DETAIL, 1);
  pages.layout(layout, &table, 5000);
  EXPECT_EQ(pages.pagesOfBand(REPORTBAND_DATA), 1);
  ASSERT_TRUE(pages.readPage(0));
  EXPECT_EQ(pages.pageEntries().size(), REPORTPAGE_MOST_ENTRIES);
  EXPECT_EQ(pages.firstDetail(), 0);
  EXPECT_EQ(pages.pageEntries()[1].first, 1);
  EXPECT_EQ(pages.pageEntries().back().first, -1);
}

}  // namespace

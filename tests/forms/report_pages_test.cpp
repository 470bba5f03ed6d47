// Report layouts laid out over tables made for them: the page work file's
// entries for groups across page breaks, keep-together, columns, filled
// last pages, bands taller than the page, missing group fields and empty
// tables, and the pages read back from the work file.
#include "forms/report_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_page_paint.h"
#include "forms/user_item.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/forms/form_bytes_builder.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/forms/report_layout_writer.h"
#include "tests/forms/report_layouts.h"
#include "tests/forms/report_sales_fixture.h"
#include "tests/support/error_text.h"
#include "tests/support/memory_canvas.h"

namespace {

// Without groups: the detail header opens the data, rows fill each page,
// the detail footer and the report footer close it; an empty table gets
// one empty detail row; columns put several records on a row.
TEST_F(ReportPages, DetailRowsFillThePages) {
  struct Case {
    const char* what;
    int records;
    int columns;
    int32_t flags;
    int printable;
    const char* entries;
    int pages;
  } cases[] = {
      {"empty table", 0, 1, 0, 200, "7:0--1 8:-1 9:0--1 15:0--1|", 1},
      {"one page", 3, 1, 0, 200, "7:0-2 8:0 8:1 8:2 9:0-2 15:0-2|", 1},
      // Header 20, then rows of 30 while 30 is left.
      {"two columns across two pages", 5, 2, 0, 100, "7:0-4 8:0 8:1 8:2 8:3|8:4 9:0-4 15:0-4|", 2},
      {"last page filled with empty rows", 3, 1, REPORT_FILLDETAIL, 100,
       "7:0-2 8:0 8:1|8:2 8:-1 8:-1 9:0-2|15:0-2|", 3},
      {"detail header and footer on every page", 4, 1, REPORT_REPEATDETAILHEADER, 100,
       "7:0-1 8:0 8:1 9:0-1|7:2-3 8:2 8:3 9:2-3 15:0-3|", 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetLayout();
    makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + c.records), "t" + std::to_string(n++) + ".yb");
    layout.flags = c.flags;
    setHeight(SUBBAND_DETAILHEADER, 20);
    setHeight(SUBBAND_DETAIL, 30);
    setHeight(SUBBAND_DETAILFOOTER, 10);
    setHeight(SUBBAND_REPORTFOOTER, 10);
    layout.subBand(SUBBAND_DETAIL)->repeatAcross = static_cast<uint16_t>(c.columns);
    EXPECT_EQ(paginate(c.printable), c.entries);
    EXPECT_EQ(pages.pagesOfBand(REPORTBAND_DATA), c.pages);
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// Grouped by region (sorted East, North, North, North, South, South): each
// group's header and footer carry its first and last record; a page break
// after the footer starts every group but the last on a page of its own;
// a group whose header and first row no longer fit starts on the next page.
TEST_F(ReportPages, GroupsCarryTheirRecordsAcrossPageBreaks) {
  struct Case {
    const char* what;
    bool breakAfterFooter;
    int printable;
    const char* entries;
  } cases[] = {
      {"one page", false, 1000, "2:0-0 8:0 13:0-0 2:1-3 8:1 8:2 8:3 13:1-3 2:4-5 8:4 8:5 13:4-5|"},
      {"page break after each group", true, 1000, "2:0-0 8:0 13:0-0|2:1-3 8:1 8:2 8:3 13:1-3|2:4-5 8:4 8:5 13:4-5|"},
      {"rows run over the page", false, 60, "2:0-0 8:0 13:0-0 2:1-3 8:1|8:2 8:3 13:1-3 2:4-5 8:4 8:5|13:4-5|"},
      {"header kept with its first row", false, 50, "2:0-0 8:0 13:0-0|2:1-3 8:1 8:2 8:3 13:1-3|2:4-5 8:4 8:5 13:4-5|"},
  };
  makeSales(kSales);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cProgressRecorder status;
    resetLayout();
    layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION";
    layout.subBand(SUBBAND_DETAIL)->source = "AMOUNT,1";
    setHeight(SUBBAND_GROUPHEADER1, 15);
    setHeight(SUBBAND_GROUPFOOTER1, 5);
    setHeight(SUBBAND_DETAIL, 10);
    if (c.breakAfterFooter) layout.subBand(SUBBAND_GROUPFOOTER1)->addFlag(ITEMF_PAGEBREAK);
    EXPECT_EQ(paginate(c.printable), c.entries);
    EXPECT_EQ(pages.groupCount(), 1);
    EXPECT_EQ(status.titles, (std::vector<std::string>{"재배열", "Set group flags", "Calculate pages"}))
        << "the sort, then the group flags, then the pages";
    EXPECT_EQ(status.started, status.ended);
  }
  EXPECT_EQ(regionOf(0), "East");
  EXPECT_EQ(regionOf(5), "South");
}

// The keys: each group header gives its list's first key, an empty header
// ends the groups, a field the table lacks ends a list; the detail's list
// follows. A group that has no field pages as a report without groups.
TEST_F(ReportPages, SortAndGroupKeysComeFromTheBandSources) {
  makeSales(kSales);
  layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION,-1,CITY";
  layout.subBand(SUBBAND_GROUPHEADER3)->source = "CITY";
  layout.subBand(SUBBAND_DETAIL)->source = "AMOUNT, 0, GONE, 1, CITY";
  setHeight(SUBBAND_GROUPHEADER3, 40);
  setHeight(SUBBAND_GROUPFOOTER2, 40);
  setHeight(SUBBAND_DETAIL, 10);
  pages.layout(layout, &table, 1000);
  EXPECT_EQ(pages.groupCount(), 1);
  ASSERT_EQ(pages.sortKeys().count(), 2);
  EXPECT_EQ(pages.sortKeys().fldno(0), 0);
  EXPECT_EQ(pages.sortKeys().order(0), -1);
  EXPECT_EQ(pages.sortKeys().fldno(1), 2);
  EXPECT_EQ(pages.sortKeys().order(1), 1);
  EXPECT_EQ(regionOf(0), "South");
  // Group header #3 and footer #2 lost their height: header #2 has no source.
  EXPECT_EQ(pages.height(SUBBAND_GROUPHEADER3), 40);
  EXPECT_EQ(pages.height(SUBBAND_GROUPHEADER4), 0);
  EXPECT_EQ(layout.subBand(SUBBAND_GROUPFOOTER2)->rect.bottom, 0);

  resetLayout();
  layout.subBand(SUBBAND_GROUPHEADER1)->source = "GONE";
  setHeight(SUBBAND_GROUPHEADER1, 15);
  setHeight(SUBBAND_DETAIL, 10);
  EXPECT_EQ(paginate(1000), "8:0 8:1 8:2 8:3 8:4 8:5|");
  EXPECT_EQ(pages.groupCount(), 0);
  EXPECT_EQ(pages.sortKeys().count(), 0);
}

// Bands taller than the page end, never loop: the detail that cannot fit an
// empty page is reported and the closing bands still written; grouped
// details each take a page of their own; a report header taller than the
// first page sends the data to the next.
TEST_F(ReportPages, BandsTallerThanThePageEnd) {
  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 2), "two.yb");
  setHeight(SUBBAND_DETAIL, 30);
  setHeight(SUBBAND_REPORTFOOTER, 10);
  EXPECT_EQ(paginate(25), "|15:0-1|");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "자료 Band의 높이가 너무 큽니다.");

  makeSales(kSales, "six.yb");
  resetLayout();
  layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION";
  setHeight(SUBBAND_DETAIL, 30);
  EXPECT_EQ(paginate(25), "|8:0|8:1|8:2|8:3|8:4|8:5|");
  EXPECT_EQ(pages.pagesOfBand(REPORTBAND_DATA), 7);

  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 2), "three.yb");
  resetLayout();
  setHeight(SUBBAND_REPORTHEADER, 300);
  setHeight(SUBBAND_DETAILHEADER, 20);
  setHeight(SUBBAND_DETAIL, 30);
  EXPECT_EQ(paginate(200), "|7:0-1 8:0 8:1|");
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// Cover and back bands with objects take a page each around the data
// pages; a page's entries are read back from the work file with the
// details of the pages before it counted.
TEST_F(ReportPages, PagesAreReadBackFromTheWorkFile) {
  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 5));
  layout.band(0)->appendChild(new cUserItem);
  layout.band(6)->appendChild(new cUserItem);
  layout.subBand(SUBBAND_DETAIL)->repeatAcross = 2;
  setHeight(SUBBAND_DETAILHEADER, 20);
  setHeight(SUBBAND_DETAIL, 30);
  setHeight(SUBBAND_DETAILFOOTER, 10);
  setHeight(SUBBAND_REPORTFOOTER, 10);
  ASSERT_EQ(paginate(100), "7:0-4 8:0 8:1 8:2 8:3|8:4 9:0-4 15:0-4|");
  EXPECT_EQ(pages.totalPages(), 4);
  EXPECT_EQ(pages.bandsWithPages(), 3);
  EXPECT_EQ(pages.firstDataPage(), 1);
  EXPECT_EQ(pages.lastDataPage(), 2);
  const int bandOf[] = {0, 5, 5, 6, 0};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(pages.bandOfPage(p), bandOf[p]) << p;

  cProgressRecorder status;
  ASSERT_TRUE(pages.readPage(2));
  EXPECT_EQ(status.titles, std::vector<std::string>{"Read band flags"});
  EXPECT_EQ(entriesText(pages.pageEntries()), "8:4 9:0-4 15:0-4");
  EXPECT_EQ(pages.detailsBefore(), 4);
  EXPECT_EQ(pages.firstDetail(), 4);
  EXPECT_EQ(pages.lastDetail(), 4);
  ASSERT_TRUE(pages.readPage(1));
  EXPECT_EQ(entriesText(pages.pageEntries()), "7:0-4 8:0 8:1 8:2 8:3");
  EXPECT_EQ(pages.detailsBefore(), 0);
  EXPECT_EQ(pages.lastDetail(), 3);
  ASSERT_TRUE(pages.readPage(3));
  EXPECT_EQ(pages.detailsBefore(), 0);

  {
    cReportPages other((folder / "other.RF").c_str(), nullptr);
    other.layout(layout, &table, 100);
    EXPECT_TRUE(folder.exists("other.RF"));
  }
  EXPECT_FALSE(folder.exists("other.RF")) << "the work file goes with its pages";
  std::remove((folder / "pages.RF").c_str());
  EXPECT_TRUE(pages.readPage(1)) << "the page held needs no reading";
  EXPECT_FALSE(pages.readPage(2));
  EXPECT_EQ(message(), "Can not read report data information file.");
}

// A report printed per record: every cover band with objects is one page
// per record, the bands taking turns.
TEST_F(ReportPages, PerRecordReportTurnsItsBandsForEveryRecord) {
  makeSales(kSales);
  layout.clear();
  layout.kind = REPORTKIND_PERRECORD;
  layout.lastBand = REPORTBAND_LAST_PERRECORD;
  for (int b = 0; b <= 4; ++b) layout.setBand(b, newEmptyReportBand(false));
  layout.band(0)->appendChild(new cUserItem);
  layout.band(2)->appendChild(new cUserItem);
  pages.layout(layout, &table, 500);
  EXPECT_EQ(pages.totalPages(), 12);
  EXPECT_EQ(pages.bandOfPage(4), 0);
  EXPECT_EQ(pages.bandOfPage(5), 2);
  ASSERT_TRUE(pages.readPage(5));
  EXPECT_EQ(pages.detailsBefore(), 2);
  EXPECT_EQ(entriesText(pages.pageEntries()), "7:2-2 8:2 15:2-2");
}

// A grouped page composed and drawn: each band instance sits below the one
// before it with its objects moved along, fields show their record's
// values, a repeated region is left blank in the rows after the group's
// first, and the page footer sits at the bottom of the printable height.
TEST_F(ReportPages, GroupedPageIsComposedAndDrawn) {
  makeSales(kSales);
  layout.subBand(SUBBAND_PAGEHEADER)->appendChild(reportObject(ITEM_LABEL, "매출 보고서", {0, 2, 200, 18}));
  layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION";
  layout.subBand(SUBBAND_GROUPHEADER1)->appendChild(reportObject(ITEM_FIELD, "REGION", {0, 2, 120, 18}));
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  detail->source = "AMOUNT,1";
  detail->appendChild(reportObject(ITEM_FIELD, "REGION", {20, 0, 100, 16}, 0x10));
  detail->appendChild(reportObject(ITEM_FIELD, "CITY", {110, 0, 210, 16}));
  detail->appendChild(reportObject(ITEM_FIELD, "AMOUNT", {220, 0, 280, 16}));
  cUserItem* hidden = reportObject(ITEM_LABEL, "숨김", {290, 0, 300, 16}, ITEMF_HIDDEN);
  detail->appendChild(hidden);
  cUserItem* rule = reportObject(ITEM_LINE, "", {0, 8, 300, 9});
  rule->linePoints[0] = 0;
  rule->linePoints[1] = 8;
  rule->linePoints[2] = 300;
  rule->linePoints[3] = 8;
  rule->lineWidth = 1;
  layout.subBand(SUBBAND_GROUPFOOTER1)->appendChild(rule);
  layout.subBand(SUBBAND_PAGEFOOTER)->appendChild(reportObject(ITEM_LABEL, "끝", {0, 2, 60, 18}));
  setHeight(SUBBAND_PAGEHEADER, 20);
  setHeight(SUBBAND_GROUPHEADER1, 20);
  setHeight(SUBBAND_DETAIL, 16);
  setHeight(SUBBAND_GROUPFOOTER1, 10);
  setHeight(SUBBAND_PAGEFOOTER, 20);
  ASSERT_EQ(paginate(400), "2:0-0 8:0 13:0-0 2:1-3 8:1 8:2 8:3 13:1-3 2:4-5 8:4 8:5 13:4-5|");

  cUserItem* page = pages.composePage(layout, &table, 0, 10, 10, 400);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->childCount(), 14);
  struct Placed {
    int top;
    const char* region;
    const char* city;
  } rows[] = {
      {50, "East", "Gangneung"}, {96, "North", "Seoul"}, {112, "", "Incheon"},
      {128, "", "Suwon"},        {174, "South", "Busan"}, {190, "", "Ulsan"},
  };
  const int detailAt[] = {2, 5, 6, 7, 10, 11};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const cUserItem& row = *page->child(detailAt[i]);
    EXPECT_EQ(row.rect.top, rows[i].top);
    ASSERT_EQ(row.childCount(), 3) << "the hidden label is left out";
    EXPECT_EQ(row.child(0)->rect.left, 30);
    EXPECT_EQ(row.child(0)->rect.top, rows[i].top);
    EXPECT_EQ(str(row.child(0)->valueText), rows[i].region);
    EXPECT_EQ(str(row.child(1)->valueText), rows[i].city);
  }
  EXPECT_EQ(str(page->child(1)->child(0)->valueText), "East");
  EXPECT_EQ(page->child(3)->child(0)->linePoints[1], 66 + 8);
  EXPECT_EQ(page->child(13)->rect.top, 10 + 400 - 20);
  EXPECT_EQ(pages.rangeFirst(), 0);
  EXPECT_EQ(pages.rangeLast(), 5);

  qotest::MemoryCanvas canvas(320, 440);
  EXPECT_EQ(paintReportPage(canvas.dc(), *page, &table, ITEMDRAW_PRINT), 1 + 3 + 6 * 3 + 3 + 1);
  EXPECT_TRUE(canvas.writePng(std::string(QO_TEST_BINARY_DIR) + "/report_page_grouped.png"));
  // Text of the detail rows is drawn inside their fields; the rule is drawn.
  EXPECT_GT(canvas.count(RGB(0, 0, 0), {130, 96, 220, 112}), 0);
  EXPECT_EQ(canvas.count(RGB(0, 0, 0), {31, 113, 109, 127}), 0) << "the repeated region is blank";
  EXPECT_GT(canvas.count(RGB(0, 0, 0), {10, 74, 310, 75}), 250);
}

// Two columns of five records: rows are filled left to right, or with the
// detail's column flag each column top to bottom first.
TEST_F(ReportPages, DetailColumnsAreFilledAcrossOrDown) {
  makeSales(std::vector<Sale>(kSales.begin(), kSales.begin() + 5));
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  detail->repeatAcross = 2;
  detail->rect.right = 150;
  detail->appendChild(reportObject(ITEM_FIELD, "CITY", {0, 0, 140, 16}));
  setHeight(SUBBAND_DETAIL, 16);
  struct Case {
    bool down;
    POINT at[5];
  } cases[] = {
      {false, {{0, 0}, {150, 0}, {0, 16}, {150, 16}, {0, 32}}},
      {true, {{0, 0}, {0, 16}, {0, 32}, {150, 0}, {150, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down);
    if (c.down) detail->addFlag(ITEMF_REPORT);
    ASSERT_EQ(paginate(400), "8:0 8:1 8:2 8:3 8:4|");
    cUserItem* page = pages.composePage(layout, &table, 0, 0, 0, 400);
    ASSERT_EQ(page->childCount(), 5);
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(page->child(r)->rect.left, c.at[r].x) << r;
      EXPECT_EQ(page->child(r)->rect.top, c.at[r].y) << r;
      EXPECT_EQ(str(page->child(r)->child(0)->valueText), kSales[static_cast<size_t>(r)].city) << r;
    }
  }
}

// A layout file of an older version, read and laid out over its table: the
// band sources and heights of the file drive the groups and the pages.
TEST_F(ReportPages, LayoutReadFromAFileIsLaidOut) {
  makeSales(kSales);
  reporttest::Entry data = reporttest::dataBand();
  auto height = [&](int sub, int16_t h) { data.children[static_cast<size_t>(sub)].rect[3] = h; };
  for (int sub = 0; sub < SUBBAND_COUNT; ++sub) height(sub, 0);
  data.children[SUBBAND_GROUPHEADER1].texts[2] = "REGION, -1";
  height(SUBBAND_GROUPHEADER1, 20);
  height(SUBBAND_DETAIL, 16);
  reporttest::Entry city;
  city.kind = ITEM_FIELD;
  city.rect[0] = 0;
  city.rect[1] = 0;
  city.rect[2] = 100;
  city.rect[3] = 16;
  city.texts[0] = "도시";
  city.texts[2] = "CITY";
  data.children[SUBBAND_DETAIL].children.push_back(city);
  reporttest::Header h;
  h.version = 160;
  h.base = "sales.yb";
  folder.write("sales.rd", reporttest::layoutFile(h, {nullptr, nullptr, nullptr, nullptr, nullptr, &data}));

  cReportHeader loaded;
  ASSERT_TRUE(cReportLayoutFile((folder / "sales.rd").c_str()).load(loaded)) << message();
  pages.layout(loaded, &table, 60);
  EXPECT_EQ(pages.groupCount(), 1);
  EXPECT_EQ(pages.totalPages(), 3);
  EXPECT_EQ(regionOf(0), "South");
  ASSERT_TRUE(pages.readPage(1));
  // The North group does not fit below the South one and its last row
  // runs over to the third page.
  EXPECT_EQ(entriesText(pages.pageEntries()), "2:2-4 8:2 8:3");
  cUserItem* page = pages.composePage(loaded, &table, 1, 0, 0, 60);
  ASSERT_EQ(page->childCount(), 3);
  EXPECT_EQ(str(page->child(1)->child(0)->valueText), "Seoul");
  EXPECT_EQ(page->child(2)->rect.top, 36);
}

// A long-text field in a report shows the text stored for its record.
TEST_F(ReportPages, LongTextFieldsShowTheirStoredText) {
  cFldList list;
  formtest::addTableField(list, "TITLE", TYPE_STR, 10);
  formtest::addTableField(list, "MEMO", TYPE_TEXT);
  ASSERT_TRUE(formtest::createOpenTable(list, folder / "notes.yb", table)) << message();
  std::vector<char> buffer(static_cast<size_t>(table.recSize()));
  for (const char* memo : {"첫째 메모", ""}) {
    table.records().recNew(buffer.data());
    if (*memo) {
      int32_t offset = table.blobs().blobNew(0, memo, static_cast<int32_t>(std::string(memo).size()));
      ASSERT_GT(offset, 0) << message();
      ASSERT_TRUE(table.values().fldSetValueNoTrigger(buffer.data(), 1, &offset));
    }
    uint32_t flags = 0;
    ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
  }
  layout.subBand(SUBBAND_DETAIL)->appendChild(reportObject(ITEM_FIELD, "MEMO", {0, 0, 200, 16}));
  setHeight(SUBBAND_DETAIL, 16);
  ASSERT_EQ(paginate(400), "8:0 8:1|");
  cUserItem* page = pages.composePage(layout, &table, 0, 0, 0, 400);
  ASSERT_EQ(page->childCount(), 2);
  EXPECT_EQ(str(page->child(0)->child(0)->valueText), "첫째 메모");
  EXPECT_EQ(page->child(0)->child(0)->contentState, CONTENT_RICHTEXT) << "drawn by the rich-text painter";
  EXPECT_EQ(str(page->child(1)->child(0)->valueText), "");
}

}  // namespace

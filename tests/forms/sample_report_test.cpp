// The sample application's report as the generator writes it: its file
// byte for byte through the report writer, and its pages laid out over the
// address book, every first letter a group with its number of people under
// it and the whole book's number at the end; the first page drawn.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/event.h"
#include "language/actions/action.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_page_paint.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "services/app_info.h"
#include "shell/font_functions.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/tables/table.h"
#include "tableview/print_list_format.h"
#include "tests/forms/form_bytes_builder.h"
#include "tests/forms/report_band_statements.h"
#include "tests/support/error_text.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/sample_made_once.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using qotest::u16At;

// The printable height of an A4 page inside 15 mm margins, in the 96-dpi
// pixels the layout is drawn in.
constexpr int kA4PrintableHeight = (2970 - 300) * 96 / 254;

class SampleReport : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    qotest::SampleMadeOnce::make();
    ASSERT_TRUE(qotest::SampleMadeOnce::made()) << "qosample failed";
    folder = qotest::SampleMadeOnce::folder();
    ASSERT_TRUE(qotest::SampleMadeOnce::runHere(folder));
  }
  static void TearDownTestSuite() { qotest::SampleMadeOnce::forget(); }
  void SetUp() override {
    qoErrorClear();
    qoApp()->setTempDir((folder + "/").c_str());
  }
  static std::string path(const std::string& name) { return folder + "/" + name; }

  // The sample's report read and laid out over the address book onto A4
  // pages, its band statements run as a report view runs them.
  void layOutSample() {
    ASSERT_EQ(cReportLayoutFile(path(kSampleReport).c_str()).load(layout), 1) << message();
    ASSERT_EQ(table.open(layout.tableName), 1) << message();
    pages.runBandStatements = [this](cUserItem& band, long record, long first, long last) {
      EXPECT_EQ(reporttest::runBandStatements(band, table, record, first, last), 1) << message();
    };
    pages.layout(layout, &table, kA4PrintableHeight);
  }

  static std::string folder;
  cReportHeader layout;
  cTable table;
  cReportPages pages{path("SAMPLE.RF").c_str(), nullptr};
};

std::string SampleReport::folder;

TEST_F(SampleReport, IsWrittenByteForByteAsTheReportWriterWritesIt) {
  const std::string written = fileBytes(path(kSampleReport));
  ASSERT_GE(written.size(), 512u);
  EXPECT_EQ(written.substr(0, 2), "RD");
  EXPECT_EQ(u16At(written, 2), 178);
  EXPECT_EQ(u16At(written, 16), REPORTKIND_BANDED);
  for (size_t margin = 18; margin <= 24; margin += 2) EXPECT_EQ(u16At(written, margin), 150) << margin;
  EXPECT_STREQ(written.data() + 32, "ADDRESS.YB");
  EXPECT_EQ(u16At(written, 208), 1);
  EXPECT_EQ(u16At(written, 210), 9) << "A4";

  ASSERT_EQ(cReportLayoutFile(path(kSampleReport).c_str()).load(layout), 1) << message();
  const std::string again = path("AGAIN.RD");
  ASSERT_EQ(cReportLayoutFile(again.c_str()).save(layout), 1) << message();
  EXPECT_TRUE(fileBytes(again) == written) << "a layout read and written again is the same file";
  std::filesystem::remove(again);

  // The groups, the order inside them and what the counts count.
  EXPECT_EQ(str(layout.subBand(SUBBAND_GROUPHEADER1)->source), std::string(kSampleInitialField) + ", 1");
  EXPECT_EQ(str(layout.subBand(SUBBAND_DETAIL)->source), "이름, 1");
  cAction counting;
  layout.subBand(SUBBAND_GROUPFOOTER1)->findAction(EVENT_RECORDMOVED, counting);
  EXPECT_EQ(str(counting.param()), std::string(kSampleGroupCount) + " = " + kSampleGroupCount + " + 1;");
}

// Every page composed with its band statements run: the group headers in
// the order of the letters, each followed by its people and closed by a
// count of them, the total at the end; no group is split from its first
// row.
TEST_F(SampleReport, PaginatesIntoGroupsOfTheFirstLetterWithTheirCounts) {
  std::map<std::string, int> expected;
  for (int n = 1; n <= kSamplePeople; ++n) ++expected[nameInitial(samplePerson(n).name)];

  ASSERT_NO_FATAL_FAILURE(layOutSample());
  ASSERT_EQ(pages.groupCount(), 1);
  ASSERT_GT(pages.totalPages(), 5);
  EXPECT_EQ(pages.totalPages(), pages.pagesOfBand(REPORTBAND_DATA)) << "no cover or back pages";

  std::vector<std::string> letters;
  std::map<std::string, int> counted, listed;
  std::string total, current;
  int people = 0;
  for (int page = pages.firstDataPage(); page <= pages.lastDataPage(); ++page) {
    SCOPED_TRACE(page);
    cUserItem* tree = pages.composePage(layout, &table, page, 0, 0, kA4PrintableHeight);
    ASSERT_NE(tree, nullptr);
    int bottom = 0;
    for (int b = 0; b < tree->childCount(); ++b) {
      const cUserItem& band = *tree->child(b);
      EXPECT_LE(band.rect.bottom, kA4PrintableHeight) << "every band inside the page";
      bottom = std::max<int>(bottom, band.rect.bottom);
      const std::string name = str(band.name);
      if (name == reportSubBandName(SUBBAND_GROUPHEADER1)) {
        current = str(band.child(0)->valueText);
        letters.push_back(current);
        if (b + 1 < tree->childCount()) {
          EXPECT_EQ(str(tree->child(b + 1)->name), reportSubBandName(SUBBAND_DETAIL));
        }
      } else if (name == reportSubBandName(SUBBAND_DETAIL)) {
        ++people;
        ++listed[current];
        EXPECT_EQ(nameInitial(str(band.child(1)->valueText)), current) << "a person under the letter of the name";
      } else if (name == reportSubBandName(SUBBAND_GROUPFOOTER1)) {
        counted[current] = std::atoi(band.child(2)->valueText);
      } else if (name == reportSubBandName(SUBBAND_REPORTFOOTER)) {
        total = str(band.child(2)->valueText);
      }
    }
  }
  EXPECT_EQ(people, kSamplePeople);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(counted, expected) << "each group's count of people";
  EXPECT_EQ(total, std::to_string(kSamplePeople));
  ASSERT_EQ(letters.size(), expected.size()) << "one header a letter";
  for (size_t i = 1; i < letters.size(); ++i) EXPECT_LT(letters[i - 1], letters[i]) << "letters in order";
}

TEST_F(SampleReport, FirstPageShowsTheTitleAndTheFirstGroup) {
  ASSERT_NO_FATAL_FAILURE(layOutSample());
  constexpr int kMarginPixels = 150 * 96 / 254;
  cUserItem* page = pages.composePage(layout, &table, 0, kMarginPixels, kMarginPixels, kA4PrintableHeight);
  ASSERT_NE(page, nullptr);
  qotest::MemoryCanvas canvas(794, 1123);
  EXPECT_GT(paintReportPage(canvas.dc(), *page, &table, ITEMDRAW_PRINT), 40);
  EXPECT_TRUE(canvas.writePng(std::string(QO_TEST_BINARY_DIR) + "/sample_report_page1.png"));
  // The title's ink across the top, the page footer's rule at the bottom.
  EXPECT_GT(canvas.count(RGB(0, 0, 0), {300, kMarginPixels, 500, kMarginPixels + 48}), 50);
  const int footer = kMarginPixels + kA4PrintableHeight - 24;
  EXPECT_GT(canvas.count(RGB(0x80, 0x80, 0x80), {kMarginPixels, footer, kMarginPixels + 680, footer + 6}), 300);
}

// The title stands out in 18 points bold and the captions and counts in
// bold, in the fonts the report view gives its boxes: a box that names no
// face takes the program's default font whole and would lose both.
TEST_F(SampleReport, TitleCaptionsAndCountsKeepTheirSizeAndWeight) {
  ASSERT_EQ(cReportLayoutFile(path(kSampleReport).c_str()).load(layout), 1) << message();
  cFontList fonts;
  auto fontOf = [&](cUserItem& item) {
    item.applyFont(&fonts);
    LOGFONTA font{};
    EXPECT_NE(GetObjectA(item.font(), sizeof font, &font), 0) << str(item.caption);
    return font;
  };
  const LOGFONTA title = fontOf(*layout.subBand(SUBBAND_REPORTHEADER)->child(0));
  EXPECT_EQ(title.lfHeight, PointsToLogHeight(18));
  EXPECT_EQ(title.lfWeight, 700);
  const LOGFONTA caption = fontOf(*layout.subBand(SUBBAND_PAGEHEADER)->child(0));
  EXPECT_EQ(caption.lfHeight, PointsToLogHeight(9));
  EXPECT_EQ(caption.lfWeight, 700);
  cUserItem& footer = *layout.subBand(SUBBAND_GROUPFOOTER1);
  EXPECT_EQ(fontOf(*footer.child(1)).lfWeight, 700) << "the caption of a group's count";
  EXPECT_EQ(fontOf(*footer.child(2)).lfWeight, 700) << "the count";
  const LOGFONTA unit = fontOf(*footer.child(3));
  EXPECT_EQ(unit.lfHeight, PointsToLogHeight(9));
  EXPECT_EQ(unit.lfWeight, 400);
}

// The contacts' print list format in the contact table's dictionary: an
// item of the present version, as long as its texts and columns say, the
// contacts grouped by person.
TEST_F(SampleReport, ContactsPrintListFormatIsKeptForTheirGrid) {
  cData item;
  ASSERT_EQ(dicxGetData(path("CONTACT.YB").c_str(), kSamplePrintList, DIC_PRINT_LAYOUT, item), 1) << message();
  PrintListRecord format;
  ASSERT_EQ(decodePrintList(item.dataptr(), item.size(), format), 1) << message();
  EXPECT_EQ(format.version, kPrintListVersion);
  EXPECT_EQ(format.title, kSamplePrintListTitle);
  EXPECT_EQ(format.flags & 0x0800, 0x0800) << "grouped";
  for (uint16_t margin : format.margins) EXPECT_EQ(margin, 150);
  const char* names[] = {"번호", "일자", "종류", "내용"};
  ASSERT_EQ(format.columns.size(), 4u);
  size_t expectedSize = kPrintListFixedBytes + format.title.size() + format.subTitle.size() + format.printerName.size();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(format.columns[i].name, names[i]);
    EXPECT_EQ(format.columns[i].flags & 0x0001, 0x0001) << "shown";
    EXPECT_EQ((format.columns[i].flags & 0x0004) != 0, i == 0) << "grouped by the person's number";
    expectedSize += kPrintListColumnBytes + format.columns[i].name.size();
  }
  // Read back and written again, the item's bytes; the block store may
  // keep the data with a byte more than the item.
  const std::string again = encodePrintList(format);
  EXPECT_EQ(again.size(), expectedSize);
  ASSERT_GE(static_cast<size_t>(item.size()), again.size());
  EXPECT_TRUE(std::string(item.dataptr(), again.size()) == again);
  EXPECT_EQ(format.titleStyle.font.lfWeight, 700);
}

}  // namespace

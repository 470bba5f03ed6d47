// Charts of every kind drawn into memory bitmaps (read back by pixel and
// written as PNG files to look at) and onto printed PDF pages (read back
// with poppler's tools), and drawings of bad data and rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "outside/qochart/chart_draw.h"
#include "platform/print/printer_types.h"
#include "platform/testkit/temp_folder.h"
#include "platform/text/cp949.h"
#include "tests/qochart/chart_entry_points.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/pdf_text.h"

using qochart::Chart;
using qochart::Kind;

namespace {

// Draws charts into bitmaps and a PDF and judges them by measuring, not by comparing with stored
// pictures. The two colours here belong to the first and second palette entries, and counting
// their pixels tells how much of a series or slice was drawn. Most charts come from one sample
// builder, while the tests of proportion build bare ones with fixed bounds so that sizes can be
// predicted. PNG files are written along the way for a person to look at; the tests check only
// that writing them worked.
constexpr COLORREF kFirst = RGB(200, 30, 30), kSecond = RGB(30, 30, 200);

struct KindCase {
  Kind kind;
  const char* name;
};
// The printing test puts these on pages two at a time and expects 4 pages, so adding a kind may
// change that number.
constexpr KindCase kKinds[] = {
    {Kind::Bar, "bar"},     {Kind::Line, "line"},
    {Kind::Pie, "pie"},     {Kind::Area, "area"},
    {Kind::Point, "point"}, {Kind::HorizontalBar, "horizontal_bar"},
    {Kind::StackedBar, "stacked_bar"}, {Kind::Doughnut, "doughnut"},
};

// Two series of six months, with titles and value labels.
Chart salesChart(Kind kind) {
  Chart c;
  c.kind = kind;
  // Added to the default flags, not put in their place, so the other default parts of a chart are
  // drawn too.
  c.flags |= qochart::kValueLabels;
  c.palette = {kFirst, kSecond, RGB(30, 160, 30), RGB(220, 160, 0), RGB(130, 60, 160), RGB(0, 150, 150)};
  c.title = "월별 매출";
  c.xTitle = "월";
  c.yTitle = "만원";
  c.values = {120, 90, 150, 80, 170, 60, 60, 110, 40, 130, 90, 100};
  c.labels = {"1월", "2월", "3월", "4월", "5월", "6월"};
  c.legends = {"서울", "부산"};
  // Without legends the twelve values form one series, so a pie gets a slice for each value and
  // the second colour shows up as the second slice.
  if (kind == Kind::Pie || kind == Kind::Doughnut) c.legends.clear();
  return c;
}

std::string pngOf(const std::string& name) { return std::string(QO_TEST_BINARY_DIR) + "/chart_" + name + ".png"; }

TEST(ChartDrawing, EveryKindDrawsItsSeriesInTheirColoursWithinItsRectangle) {
  for (const KindCase& k : kKinds) {
    qotest::MemoryCanvas canvas(520, 340);
    RECT box{10, 10, 510, 330};
    qochart::drawChart(salesChart(k.kind), canvas.dc(), box);
    EXPECT_TRUE(canvas.writePng(pngOf(k.name))) << k.name;
    EXPECT_GT(canvas.count(kFirst, box), 100) << k.name;
    // Points are only small marks, so they cover far fewer pixels than bars, areas or slices.
    EXPECT_GT(canvas.count(kSecond, box), k.kind == Kind::Point ? 20 : 100) << k.name;
    // Nothing outside the rectangle.
    for (int x = 0; x < 520; x += 3) {
      // Rows 5 and 335 lie in the 10-pixel margins above and below the box, so any ink there has
      // left the rectangle.
      EXPECT_EQ(canvas.pixel(x, 5), RGB(255, 255, 255)) << k.name << " " << x;
      EXPECT_EQ(canvas.pixel(x, 335), RGB(255, 255, 255)) << k.name << " " << x;
    }
  }
}

TEST(ChartDrawing, ABarChartsBarsStandOnZeroInProportionToTheirValues) {
  Chart c;
  // No flags, so no optional parts take space or add pixels that would upset the measuring.
  c.flags = 0;
  c.palette = {kFirst};
  c.values = {50, 100};
  // Both bounds are fixed: 50 then reaches half the plot's height and 100 all of it.
  c.setLimit(qochart::kYMin, 0);
  c.setLimit(qochart::kYMax, 100);
  qotest::MemoryCanvas canvas(300, 300);
  qochart::drawChart(c, canvas.dc(), canvas.all());
  // The tallest column of each bar: the second is twice the first.
  auto height = [&](int fromX, int toX) {
    int best = 0;
    for (int x = fromX; x < toX; ++x) best = std::max(best, canvas.count(kFirst, RECT{x, 0, x + 1, 300}));
    return best;
  };
  int first = height(0, 150), second = height(150, 300);
  EXPECT_GT(first, 50);
  // Three pixels allow for rounding: a first bar of 120 accepts a second from 237 to 243.
  EXPECT_NEAR(second, 2 * first, 3);
}

TEST(ChartDrawing, APieSharesTheCircleByValueAndSkipsWhatIsNotPositive) {
  Chart c;
  c.kind = Kind::Pie;
  c.flags = 0;
  c.palette = {kFirst, RGB(0, 200, 0), kSecond};
  c.values = {1, -5, 3};  // the negative slice is left out
  qotest::MemoryCanvas canvas(200, 200);
  qochart::drawChart(c, canvas.dc(), canvas.all());
  double first = canvas.count(kFirst, canvas.all()), third = canvas.count(kSecond, canvas.all());
  EXPECT_EQ(canvas.count(RGB(0, 200, 0), canvas.all()), 0);
  // Only 1 and 3 share the circle, a quarter and three quarters, so the areas stand 3 to 1. The
  // skipped slice still uses up its palette entry: the value 3 keeps the third colour.
  EXPECT_NEAR(third / first, 3.0, 0.15);
}

TEST(ChartDrawing, BadDataAndRectanglesDrawWhatMakesSenseAndNeverFault) {
  Chart extremes = salesChart(Kind::Line);
  // The span from INT_MIN to INT_MAX is 4294967295, too large for a 32-bit int, so scaling needs
  // wider arithmetic.
  extremes.values = {INT_MAX, INT_MIN, 0, INT_MAX};
  Chart bounded = salesChart(Kind::Bar);
  // Sets all six bounds to extremes, INT_MAX for odd codes and INT_MIN for even ones.
  for (int code = 1; code <= 6; ++code) bounded.setLimit(code, code % 2 ? INT_MAX : INT_MIN);
  Chart one = salesChart(Kind::Area);
  one.values = {7};
  Chart none = salesChart(Kind::Pie);
  none.values.clear();
  Chart many = salesChart(Kind::StackedBar);
  // 500 legends against 12 values: far more series than there is data for.
  many.legends.assign(500, "x");
  Chart longTexts = salesChart(Kind::HorizontalBar);
  longTexts.title.assign(5000, 'T');
  longTexts.labels.assign(6, std::string(3000, 'L'));
  const Chart charts[] = {extremes, bounded, one, none, many, longTexts};
  // In turn: a plain box, one with its corners swapped, an empty one, one 3 pixels wide, one far
  // larger than the canvas, and one whose width is exactly INT_MAX.
  const RECT boxes[] = {{0, 0, 300, 200}, {300, 200, 0, 0}, {5, 5, 5, 5}, {0, 0, 3, 400},
                        {-100000, -100000, 100000, 100000}, {INT_MIN / 2, 0, INT_MAX / 2, 10}};
  for (const Chart& c : charts)
    for (const RECT& box : boxes) {
      // Nothing is checked for these 36 drawings; the test passes them if drawing returns.
      qotest::MemoryCanvas canvas(300, 200);
      qochart::drawChart(c, canvas.dc(), box);
    }
  qotest::MemoryCanvas canvas(300, 200);
  qochart::drawChart(extremes, canvas.dc(), canvas.all());
  EXPECT_TRUE(canvas.writePng(pngOf("extremes")));
  // With a sensible rectangle the extreme values must still give a visible line, not just avoid a
  // crash.
  EXPECT_GT(canvas.count(kFirst, canvas.all()), 50);
}

TEST(ChartDrawing, AThousandPointsCrowdedIntoFewerPixelsStillShowTheirShape) {
  for (Kind kind : {Kind::Bar, Kind::Line, Kind::Area, Kind::HorizontalBar}) {
    Chart c;
    c.kind = kind;
    c.palette = {kFirst};
    // A thousand points on 400 pixels put more than two on each pixel column, so neighbours must
    // merge without losing the step from 100 to 50.
    for (int i = 0; i < 1000; ++i) c.values.push_back(i < 500 ? 100 : 50);
    c.setLimit(qochart::kYMin, 0);
    c.setLimit(qochart::kYMax, 100);
    qotest::MemoryCanvas canvas(400, 300);
    qochart::drawChart(c, canvas.dc(), canvas.all());
    std::string name = "thousand_" + std::to_string(static_cast<int>(kind));
    EXPECT_TRUE(canvas.writePng(pngOf(name)));
    // A line has no filled area to measure, so only its picture is written.
    if (kind == Kind::Line) continue;
    // A line across the first half and one across the second: the first
    // crosses twice as much of the fill as the second.
    bool across = kind == Kind::HorizontalBar;
    // Takes the fill colour from the picture itself, at a spot near the base that both halves
    // cover, then counts that colour along the whole strip. No shade needs to be known beforehand.
    auto filled = [&](int at) {
      COLORREF fill = across ? canvas.pixel(60, at) : canvas.pixel(at, 250);
      return canvas.count(fill, across ? RECT{0, at, 400, at + 1} : RECT{at, 0, at + 1, 300});
    };
    double first = filled(across ? 80 : 120), second = filled(across ? 220 : 300);
    // The lower limit keeps a nearly empty strip from passing by its ratio alone.
    EXPECT_GT(second, 80) << name;
    EXPECT_NEAR(first / second, 2.0, 0.1) << name;
  }
}

TEST(ChartDrawing, TheDefaultPictureShowsSampleValuesInTheChartsKind) {
  Chart empty;
  empty.kind = Kind::Line;
  empty.palette = {kFirst, kSecond};
  uint32_t chart = qotest::makeChart(empty);
  qotest::MemoryCanvas shown(300, 200), sample(300, 200);
  // The chart has no values: the plain call must draw no series, while the other fills in samples
  // using the same kind and palette.
  showchart1(chart, shown.dc(), shown.all());
  dshowchart1(chart, sample.dc(), sample.all());
  EXPECT_EQ(shown.count(kFirst, shown.all()), 0);
  EXPECT_GT(sample.count(kFirst, sample.all()), 50);
  EXPECT_TRUE(sample.writePng(pngOf("default_line")));
  deleteChart(chart);
}

TEST(ChartPrinting, EveryKindPrintsAsVectorsWithItsTextsKeptAsText) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  qoplat::testkit::TempFolder folder;
  std::string output = folder / "charts.pdf";
  HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), nullptr);
  ASSERT_TRUE(dc);
  DOCINFOA doc{sizeof(DOCINFOA), "charts", output.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  for (size_t i = 0; i < std::size(kKinds); i += 2) {
    StartPage(dc);
    // Two charts a page, each 6 by 4 inches at 600 dots an inch.
    for (size_t j = i; j < i + 2 && j < std::size(kKinds); ++j) {
      // At 600 dots an inch the tops are 300 and 3000, so charts 2400 high leave half an inch
      // between them.
      int top = 300 + static_cast<int>(j - i) * 2700;
      qochart::drawChart(salesChart(kKinds[j].kind), dc, RECT{300, top, 3900, top + 2400});
    }
    EndPage(dc);
  }
  // The document is finished and its context deleted before the tools below open the file.
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_EQ(qotest::pdfInfo(output, "Pages"), "4");
  std::string text = qotest::pdfText(output);
  // The chart texts are in code page 949 and the extracted text is UTF-8, so the expected words
  // are converted first.
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("월별 매출")), std::string::npos) << text;
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("서울")), std::string::npos);
  EXPECT_NE(text.find(qoplat::cp949ToUtf8("6월")), std::string::npos);
  // The shapes are vectors: no picture on the pages.
  std::string images = qotest::commandOutput("pdfimages -list '" + output + "'");
  // The tool lists each embedded picture on a row with the type "image"; its heading row does not
  // contain that word.
  EXPECT_EQ(images.find("image "), std::string::npos) << images;
  qotest::commandOutput("pdftoppm -png -r 50 '" + output + "' '" + std::string(QO_TEST_BINARY_DIR) + "/chart_page'");
}

}  // namespace

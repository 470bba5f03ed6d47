// The chart library's stored block and its entry points: what a block
// keeps, damaged blocks refused, handles that find nothing, and the data,
// labels and axis bounds the run time feeds a chart.
#include <gtest/gtest.h>

#include <climits>

#include "outside/qochart/chart_model.h"
#include "outside/qochart/chart_plot.h"
#include "outside/qochart/chart_table.h"
#include "tests/qochart/chart_entry_points.h"

using qochart::Chart;
using qochart::Kind;

namespace {

// Checks the chart model from three sides: its byte form, the handle functions that own charts,
// and the view and value axis worked out from its data. The chart built here is the common input.
// The block test writes and reads it back, then spoils copies of the bytes; the handle test sends
// it through the C entry points. Those create charts in a table shared by the process, so a test
// deletes the handles it made. The last test needs no handle and works on plain chart objects.
Chart fullChart() {
  Chart c;
  c.kind = Kind::Area;
  c.flags = qochart::kValueLabels;
  c.background = RGB(1, 2, 3);
  c.palette = {RGB(255, 0, 0), RGB(0, 0, 255)};
  c.title = "매출";
  c.xTitle = "월";
  c.yTitle = "원";
  // The two extremes check that the whole 32-bit range survives storage, sign included.
  c.values = {1, -2, INT_MAX, INT_MIN};
  c.labels = {"일월", "이월"};
  c.legends = {"A", "B"};
  return c;
}

TEST(ChartBlock, KeepsEverythingThroughAWriteAndARead) {
  Chart c = fullChart();
  std::string bytes = qochart::writeBlock(c);
  EXPECT_EQ(bytes.substr(0, 4), "QOCH");
  std::optional<Chart> back = qochart::readBlock(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, Kind::Area);
  EXPECT_EQ(back->flags, c.flags);
  EXPECT_EQ(back->background, c.background);
  EXPECT_EQ(back->palette, c.palette);
  EXPECT_EQ(back->title, c.title);
  EXPECT_EQ(back->xTitle, c.xTitle);
  EXPECT_EQ(back->yTitle, c.yTitle);
  EXPECT_EQ(back->values, c.values);
  EXPECT_EQ(back->labels, c.labels);
  EXPECT_EQ(back->legends, c.legends);
}

TEST(ChartBlock, AnEmptyBlockIsANewBarChartAndDamagedOnesAreRefused) {
  // No bytes at all is a valid input and gives a default chart, unlike a block that is merely too
  // short.
  std::optional<Chart> empty = qochart::readBlock("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->kind, Kind::Bar);
  EXPECT_TRUE(empty->values.empty());

  std::string good = qochart::writeBlock(fullChart());
  std::string wrongKind = good, hugeCount = good, wrongVersion = good;
  // Byte 4 belongs to the version and byte 6 to the kind, so each copy differs from the good block
  // in one field only.
  wrongKind[6] = 9;
  wrongVersion[4] = 2;
  // The value count sits after the header, palette and three titles.
  size_t countAt = 28 + 2 + 8 + (2 + 4) + (2 + 2) + (2 + 2);
  // The sum above is 52: 28 of header, 2 for the palette count, 8 for two colours, then 6, 4 and 4
  // for titles with 2-byte lengths. Byte 55 is the last of the count; low byte first, 4 becomes
  // 0x7F000004, far more values than there are bytes left.
  hugeCount[countAt + 3] = 0x7F;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"other magic", "QOCX" + good.substr(4)},
      {"kind 9", wrongKind},
      {"version 2", wrongVersion},
      {"value count past the end", hugeCount},
      {"cut in the labels", good.substr(0, good.size() - 5)},
      {"three bytes", "QOC"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(qochart::readBlock(c.bytes)) << c.name;
    // The result is ignored on purpose: a cut of 0 is the empty block, which is accepted. These
    // calls only have to return.
    for (size_t cut = 0; cut < c.bytes.size(); cut += 7) qochart::readBlock(c.bytes.substr(0, cut));
  }
  // Starts at 1 because length 0 means a new chart. Every shorter prefix must fail, so the reader
  // may not treat the last parts as optional.
  for (size_t cut = 1; cut < good.size(); ++cut) EXPECT_FALSE(qochart::readBlock(good.substr(0, cut))) << cut;
}

TEST(ChartEntryPoints, MakeCopyAndDeleteChartsByHandle) {
  uint32_t chart = qotest::makeChart(fullChart());
  ASSERT_NE(chart, 0u);
  uint32_t copy = copyChart(chart);
  ASSERT_NE(copy, 0u);
  EXPECT_NE(copy, chart);
  // The original goes first, so the title read below proves that the copy holds its own data.
  deleteChart(chart);
  EXPECT_EQ(qochart::chartOf(chart), nullptr);
  ASSERT_NE(qochart::chartOf(copy), nullptr);
  EXPECT_EQ(qochart::chartOf(copy)->title, "매출");
  deleteChart(copy);

  // Null block: a new chart; damaged block: none.
  uint32_t fresh = createChart(nullptr);
  EXPECT_NE(fresh, 0u);
  deleteChart(fresh);
  EXPECT_EQ(createChart(qotest::sizedBlock("QOCX").data()), 0u);
  // Handles that were never made, or are gone, do nothing.
  EXPECT_EQ(copyChart(0), 0u);
  // This handle was deleted above, so a stale handle must miss just as 0 does.
  EXPECT_EQ(copyChart(copy), 0u);
  deleteChart(copy);
  // The count of 1 comes with a null pointer: the handle has to be looked up before the values are
  // touched.
  setData1(copy, 1, nullptr);
  setAxisMinMax1(12345678, 1, 1);
  EXPECT_EQ(CreatePropertySheet(HWND(), 987654), 0);
}

TEST(ChartEntryPoints, TakeDataLabelsLegendsAndAxisBounds) {
  uint32_t chart = createChart(nullptr);
  Chart* c = qochart::chartOf(chart);
  ASSERT_TRUE(c);
  const int32_t values[] = {5, -7, 9};
  setData1(chart, 3, values);
  EXPECT_EQ(c->values, (std::vector<int32_t>{5, -7, 9}));
  // A negative count empties the data even though the pointer is good.
  setData1(chart, -1, values);
  EXPECT_TRUE(c->values.empty());

  // The one-letter text a and the two-letter text bc.
  const unsigned char labels[] = {1, 0, 0, 0, 0x61, 2, 0, 0, 0, 0x62, 0x63};
  // Each length takes four bytes, low byte first, and no zero byte ends a text: 1 then "a", 2 then
  // "bc".
  setAxisName1(chart, 2, labels);
  EXPECT_EQ(c->labels, (std::vector<std::string>{"a", "bc"}));
  // An empty text is still an entry, packed as four zero bytes, and must not be dropped or end the
  // list.
  std::vector<unsigned char> names = qotest::packed({"", "나"});
  setLegendName1(chart, 2, names.data());
  EXPECT_EQ(c->legends, (std::vector<std::string>{"", "나"}));
  setLegendName1(chart, 0, nullptr);
  EXPECT_TRUE(c->legends.empty());

  // Codes run from 1 to 6 and land one slot lower: code 4 fills limits[3]. Codes 0 and 7 lie just
  // outside and must change nothing.
  setAxisMinMax1(chart, 4, 100);
  setAxisMinMax1(chart, 1, 2);
  setAxisMinMax1(chart, 0, 7);
  setAxisMinMax1(chart, 7, 7);
  EXPECT_EQ(c->limits[3], 100);
  EXPECT_EQ(c->limits[0], 2);
  for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_FALSE(c->limits[i]) << i;
  deleteChart(chart);
}

TEST(ChartView, BoundsPickPointsAndSeriesAndTheValueAxisRoundsOutward) {
  Chart c;
  c.values = {10, 20, 30, 40, 5, 15, 25, 35};  // two series of four points
  c.legends = {"A", "B"};
  // The legend count splits the values: 8 values over 2 legends give 4 points each. Series 1,
  // point 2 is then item 1 * 4 + 2 = 6, which is 25.
  qochart::DataView v = qochart::viewOf(c);
  EXPECT_EQ(v.seriesCount, 2u);
  EXPECT_EQ(v.pointCount, 4u);
  EXPECT_EQ(v.value(1, 2), 25);
  qochart::Axis a = qochart::valueAxis(c, v);
  EXPECT_EQ(a.low, 0);
  EXPECT_EQ(a.high, 40);
  EXPECT_EQ(a.step, 10);

  c.setLimit(qochart::kXMin, 1);
  c.setLimit(qochart::kXMax, 99);  // beyond the data: the last point
  c.setLimit(qochart::kZMin, 1);
  // The view is taken again because the bounds are applied when it is made. Points count from 0,
  // so a lower bound of 1 drops the first.
  v = qochart::viewOf(c);
  EXPECT_EQ(v.firstPoint, 1u);
  EXPECT_EQ(v.lastPoint, 3u);
  EXPECT_EQ(v.firstSeries, 1u);
  EXPECT_EQ(v.shownSeries(), 1u);

  // Y bounds the wrong way round are ignored; data all 0 spans 0 to 1.
  c.setLimit(qochart::kYMin, 50);
  c.setLimit(qochart::kYMax, 10);
  // The values now in view are 15, 25 and 35, and the axis still rounds out to 0 and 40.
  a = qochart::valueAxis(c, qochart::viewOf(c));
  EXPECT_EQ(a.low, 0);
  EXPECT_EQ(a.high, 40);
  Chart zeros;
  zeros.values = {0, 0};
  a = qochart::valueAxis(zeros, qochart::viewOf(zeros));
  EXPECT_EQ(a.low, 0);
  EXPECT_EQ(a.high, 1);
  // More legends than values: one value each.
  zeros.legends = {"a", "b", "c"};
  // Two values cannot fill three series, so the series count drops to 2 instead of leaving series
  // with no points.
  EXPECT_EQ(qochart::viewOf(zeros).seriesCount, 2u);
}

}  // namespace

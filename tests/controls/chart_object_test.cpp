// The chart object over the chart library loaded by name: the labels and
// axis bounds it passes across, charts made, copied and drawn, and the
// settings sheet answered as a person would.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/chart_library.h"
#include "core/data_block.h"
#include "platform/controls/dialog.h"
#include "platform/testkit/dialog_loop.h"
#include "tests/support/memory_canvas.h"

namespace {

// Puts recording stand-ins in for the entry points the run time calls and
// the real ones back afterwards.
class RecordedChartEntries : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bindChartLibrary());
    saved = chartEntries();
    calls.clear();
    chartEntries().setAxisMinMax1 = [](uint32_t, int code, int32_t value) { calls.push_back({code, value}); };
    chartEntries().setAxisName1 = [](uint32_t, int count, const unsigned char* labels) {
      calls.push_back({count, 0});
      size_t total = 0;
      for (int i = 0; i < count; ++i) {
        uint32_t n;
        std::memcpy(&n, labels + total, 4);
        total += 4 + n;
      }
      passed.assign(labels, labels + total);
    };
  }
  void TearDown() override { chartEntries() = saved; }
  struct Call {
    int first;
    int32_t second;
  };
  static inline std::vector<Call> calls;
  static inline std::vector<unsigned char> passed;
  cChartEntries saved{};
};

TEST_F(RecordedChartEntries, LabelsGoPackedAndAxisBoundsByLimitCode) {
  cChart chart{cData()};
  ASSERT_TRUE(chart.isValid());
  cArrayStr texts;
  texts.append("a");
  texts.append("bc");
  chart.setDataLabel(&texts);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, 2);
  EXPECT_EQ(passed, (std::vector<unsigned char>{1, 0, 0, 0, 0x61, 2, 0, 0, 0, 0x62, 0x63}));
  chart.setDataLabel(nullptr);
  EXPECT_EQ(calls.size(), 1u);

  calls.clear();
  chart.setMax(1, 100);
  chart.setMin(3, 0);
  chart.setMin(-1, 5);
  chart.setMin(0, -4);
  chart.setMax(2, 9);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, 4);
  EXPECT_EQ(calls[0].second, 100);
  EXPECT_EQ(calls[1].first, 1);
  EXPECT_EQ(calls[1].second, -4);
  EXPECT_EQ(calls[2].first, 6);
}

TEST(ChartObject, AChartOfAStoredBlockDrawsAndACopyGoesItsOwnWay) {
  cChart chart{cData()};
  ASSERT_TRUE(chart.isValid());
  cArrayInt values;
  for (int32_t v : {10, 40, 25}) values.append(v);
  chart.setData(&values);
  cChart copy(chart);
  ASSERT_TRUE(copy.isValid());
  EXPECT_NE(copy.handle(), chart.handle());
  cArrayInt none;
  copy.setData(&none);

  qotest::MemoryCanvas drawn(240, 160), emptied(240, 160), sample(240, 160);
  chart.draw(drawn.dc(), drawn.all());
  copy.draw(emptied.dc(), emptied.all());
  copy.drawDefault(sample.dc(), sample.all());
  const COLORREF firstColour = RGB(52, 101, 164);
  EXPECT_GT(drawn.count(firstColour, drawn.all()), 500);
  EXPECT_EQ(emptied.count(firstColour, emptied.all()), 0);
  EXPECT_GT(sample.count(firstColour, sample.all()), 200);
  EXPECT_TRUE(drawn.writePng(std::string(QO_TEST_BINARY_DIR) + "/chart_object.png"));

  // A damaged block makes no chart, and such a chart does nothing.
  cData damaged;
  damaged.copyIn("QOCX", 4);
  cChart none2(damaged);
  EXPECT_FALSE(none2.isValid());
  none2.setData(&values);
  none2.draw(drawn.dc(), drawn.all());
}
}  // namespace

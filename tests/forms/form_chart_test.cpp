// A chart object on a running form: made from its stored block when the
// form starts, fed by a procedure on each record the form shows, and drawn
// by the form in its frame; the chart methods of the language on other
// objects.
#include <gtest/gtest.h>

#include "controls/chart_library.h"
#include "core/error_state.h"
#include "language/host/language_host.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

constexpr COLORREF kBarColour = RGB(52, 101, 164);

class FormChart : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
    chart = add(ITEM_CHART, "Ages", RECT{180, 60, 420, 260});
    chart->borderStyle = BORDER_SINGLE;
    root->eventSetAction(EVENT_RECORDMOVED, "Proc", "Feed;1");
  }
  // Bar pixels drawn in the chart's rectangle of the form's window.
  int barPixels(cFormView* view) {
    ui.runUntilIdle();
    int n = 0;
    for (int y = chart->rect.top; y <= chart->rect.bottom; ++y)
      for (int x = chart->rect.left; x <= chart->rect.right; ++x) n += ui.pixel(view->wnd(), x, y) == kBarColour;
    return n;
  }
  void run(cFormView* view, const char* source) {
    ASSERT_TRUE(view->procSet(1, DIC_PROC, "Step", source)) << message();
    cAction action("Proc", "Step;1");
    SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action));
    ui.runUntilIdle();
  }
  cUserItem* chart = nullptr;
};

TEST_F(FormChart, TheChartFollowsTheFormsRecord) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_NE(chart->control(), nullptr) << "the chart is made when the form starts";
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Feed",
                            "ints v; strs s; v.add(AGE); s.add(NAME); Ages.setData(v); Ages.setDataLabel(s); "
                            "Ages.setYMin(0); Ages.setYMax(100);"))
      << message();
  // Lee, Kim, Park: each move fires the record event.
  std::vector<int> heights;
  for (long record : {1L, 0L, 2L}) {
    view->binding.moveRecord(record, 0);
    ui.runUntilIdle();
    heights.push_back(barPixels(view));
    ui.writePng(view->wnd(), std::string(QO_TEST_BINARY_DIR) + "/form_chart_" + std::to_string(record) + ".png");
  }
  // Lee 42, Kim 31, Park 27: the bar's area follows the age.
  ASSERT_GT(heights[0], 100);
  EXPECT_NEAR(double(heights[1]) / heights[0], 31.0 / 42, 0.04);
  EXPECT_NEAR(double(heights[2]) / heights[0], 27.0 / 42, 0.04);
}

TEST_F(FormChart, ChartMethodsCutValuesToThirtyTwoBitsAndLeaveOtherObjectsAlone) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  std::vector<int32_t> fed;
  static std::vector<int32_t>* sink;
  sink = &fed;
  cChartEntries saved = chartEntries();
  chartEntries().setData1 = [](uint32_t, int count, const int32_t* values) { sink->assign(values, values + count); };
  run(view, "ints v; v.add(4294967297); v.add(-1); Ages.setData(v);");
  chartEntries() = saved;
  EXPECT_EQ(fed, (std::vector<int32_t>{1, -1})) << message();

  // A name of an object that is no chart finds no chart and leaves no
  // message; a name of no object leaves the lookup's.
  qoErrorClear();
  EXPECT_EQ(languageHost().chartAccess(view, "Count"), nullptr);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(languageHost().chartAccess(view, "Nobody"), nullptr);
  EXPECT_NE(message(), "");
}

}  // namespace
}  // namespace formtest

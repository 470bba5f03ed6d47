// The chart's settings sheet, answered as a person would: the kind picked
// with the keys, a title typed, a switch clicked, then confirmed or
// cancelled.
#include <gtest/gtest.h>

#include "outside/qochart/chart_table.h"
#include "platform/controls/dialog.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "tests/support/dialog_typing.h"
#include "tests/qochart/chart_entry_points.h"

namespace {

class ChartSheet : public testing::Test {
 protected:
  void SetUp() override { chart = createChart(nullptr); }
  void TearDown() override { deleteChart(chart); }
  qoplat::testkit::UiDriver ui;
  uint32_t chart = 0;
};

TEST_F(ChartSheet, ConfirmedSettingsChangeTheChartAndCancelledOnesDoNot) {
  ui.whenWaiting([&] {
    HWND dialog = GetActiveWindow();
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/chart_sheet.png");
    SetFocus(GetDlgItem(dialog, 101));
    ui.pressKey(VK_DOWN);
    ui.pressKey(VK_DOWN);
    qotest::typeOverItem(ui, dialog, 102, "Sales 2026");
    qotest::clickItem(ui, dialog, 105);  // the legend switch, on at first
    ui.pressKey(VK_RETURN);
  });
  EXPECT_EQ(CreatePropertySheet(HWND(), chart), 1);
  qochart::Chart* c = qochart::chartOf(chart);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, qochart::Kind::Pie);
  EXPECT_EQ(c->title, "Sales 2026");
  EXPECT_FALSE(c->flags & qochart::kShowLegend);

  ui.whenWaiting([&] {
    HWND dialog = GetActiveWindow();
    qotest::typeOverItem(ui, dialog, 102, "x");
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(CreatePropertySheet(HWND(), chart), 0);
  EXPECT_EQ(c->title, "Sales 2026");
}

}  // namespace

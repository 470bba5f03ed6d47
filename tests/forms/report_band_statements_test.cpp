// A report band's statements while page composition fills it: initial
// values computed from the band's record, assignments summed over the
// band's record range, the values copied into every band instance, and
// failures: a failing text names its band and task, and only the first
// failure after a layout is kept to be shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "forms/report_band_statements.h"
#include "tests/forms/report_sales_fixture.h"

namespace {

cUserItem* numberBox(const char* name, RECT r) {
  cUserItem* box = reportObject(ITEM_VAR, name, r);
  box->name = name;
  box->dataType = TYPE_INT;
  return box;
}

class ReportBandStatements : public ReportPages {
 protected:
  void SetUp() override {
    ReportPages::SetUp();
    record.assign(256, 0);
    pages.runBandStatements = [this](cUserItem& band, long n, long first, long last) {
      cReportBandRun run{nullptr, &table, record.data()};
      runReportBandStatements(band, run, n, first, last, [&](const char* task) {
        failures.push_back(str(band.getName()) + " : " + task + " / " + str(qoErrorGetMsg()));
      });
    };
  }
  // The value texts of the first element of every instance of the sub-band
  // on page 0.
  std::vector<std::string> valuesOf(int subBand, int printable = 400) {
    cUserItem* page = pages.composePage(layout, &table, 0, 0, 0, printable);
    std::vector<std::string> out;
    const cUserItem* band = layout.subBand(subBand);
    for (int i = 0; page && i < page->childCount(); ++i) {
      const cUserItem* instance = page->child(i);
      if (str(instance->getName()) == str(band->getName()) && instance->childCount() > 0)
        out.push_back(str(instance->child(0)->valueText));
    }
    return out;
  }

  std::vector<char> record;
  std::vector<std::string> failures;
};

// Each detail row computes its box from its own record; the group footer
// sums its group's records; the report footer sums the whole table.
TEST_F(ReportBandStatements, InitialValuesAndAssignmentsFillTheBoxes) {
  makeSales(kSales);
  layout.subBand(SUBBAND_GROUPHEADER1)->source = "REGION";
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  detail->appendChild(numberBox("두배", {0, 0, 60, 16}));
  detail->eventSetAction(EVENT_OPEN, "", "두배 = AMOUNT * 2;");
  cUserItem* footer = layout.subBand(SUBBAND_GROUPFOOTER1);
  footer->appendChild(numberBox("합계", {0, 0, 60, 16}));
  footer->eventSetAction(EVENT_RECORDMOVED, "", "합계 = 합계 + AMOUNT;");
  cUserItem* total = layout.subBand(SUBBAND_REPORTFOOTER);
  total->appendChild(numberBox("총계", {0, 0, 60, 16}));
  total->eventSetAction(EVENT_OPEN, "", "총계 = 1000;");
  total->eventSetAction(EVENT_RECORDMOVED, "", "총계 = 총계 + AMOUNT;");
  setHeight(SUBBAND_DETAIL, 16);
  setHeight(SUBBAND_GROUPFOOTER1, 16);
  setHeight(SUBBAND_REPORTFOOTER, 16);
  ASSERT_EQ(paginate(400), "8:0 13:0-0 8:1 8:2 8:3 13:1-3 8:4 8:5 13:4-5 15:0-5|");

  // Sorted by region: East (9), North (1, 2, 3), South (5, 6).
  EXPECT_EQ(valuesOf(SUBBAND_DETAIL), (std::vector<std::string>{"18", "2", "4", "6", "10", "12"}));
  EXPECT_EQ(valuesOf(SUBBAND_GROUPFOOTER1), (std::vector<std::string>{"9", "6", "11"}));
  EXPECT_EQ(valuesOf(SUBBAND_REPORTFOOTER), (std::vector<std::string>{"1026"}));
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_FALSE(qoErrorPending());
}

// A band without statements keeps its boxes cleared ("0" for a number).
TEST_F(ReportBandStatements, BandWithoutStatementsShowsClearedBoxes) {
  makeSales(kSales);
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  cUserItem* box = numberBox("값", {0, 0, 60, 16});
  box->valueText = "77";
  detail->appendChild(box);
  setHeight(SUBBAND_DETAIL, 16);
  paginate(400);
  EXPECT_EQ(valuesOf(SUBBAND_DETAIL), std::vector<std::string>(6, "0"));
}

// A failing text is reported with its band and task for every instance;
// deferBandFailure keeps only the first one and posts nothing without a
// window.
TEST_F(ReportBandStatements, FailuresNameTheBandAndTheTask) {
  makeSales(kSales);
  cUserItem* detail = layout.subBand(SUBBAND_DETAIL);
  detail->appendChild(numberBox("값", {0, 0, 60, 16}));
  detail->eventSetAction(EVENT_OPEN, "", "값 = 없는항목 + 1;");
  detail->eventSetAction(EVENT_RECORDMOVED, "", "값 = 값 / ;");
  setHeight(SUBBAND_DETAIL, 16);
  paginate(400);
  valuesOf(SUBBAND_DETAIL);
  ASSERT_EQ(failures.size(), 12u);
  const std::string band = str(detail->getName());
  EXPECT_EQ(failures[0].rfind(band + " : " + kMsgTaskBandInitialValues + " / ", 0), 0u) << failures[0];
  EXPECT_EQ(failures[1].rfind(band + " : " + kMsgTaskBandAssignments + " / ", 0), 0u) << failures[1];
  EXPECT_FALSE(qoErrorPending());

  int32_t shown = 0;
  cString deferred;
  qoErrorSetMsg("첫 오류");
  deferBandFailure(*detail, kMsgTaskBandInitialValues, shown, deferred, nullptr);
  qoErrorClear();
  qoErrorSetMsg("둘째 오류");
  deferBandFailure(*detail, kMsgTaskBandAssignments, shown, deferred, nullptr);
  qoErrorClear();
  EXPECT_EQ(shown, 1);
  const std::string kept = str(deferred);
  EXPECT_EQ(kept.rfind("첫 오류", 0), 0u) << kept;
  EXPECT_NE(kept.find(band + " : " + kMsgTaskBandInitialValues), std::string::npos) << kept;
  EXPECT_EQ(kept.find("둘째"), std::string::npos) << kept;
}

}  // namespace

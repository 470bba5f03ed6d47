// A report's automation in its view: band statements computing values from
// their records and ranges (on the screen and on paper), element methods
// hiding and changing the band's elements, one failure shown per layout,
// the view's actions (own, shared, refused) and macros with their jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/chart_library.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/image.h"
#include "core/messages.h"
#include "forms/report_pages.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "core/notification.h"
#include "tests/forms/picture_files.h"
#include "tests/forms/report_automation_fixture.h"
#include "tests/support/pdf_text.h"

namespace formtest {
namespace {

using Strings = std::vector<std::string>;

// Each row's box from its record, the page number from the view, the
// report footer's count, sum and running total over the whole range; the
// same values printed.
TEST_F(ReportAutomation, BandStatementsFillThePageOnScreenAndPaper) {
  numberBox(SUBBAND_DETAIL, "두배", {200, 5, 260, 25});
  detail()->eventSetAction(EVENT_OPEN, "", "두배 = AGE * 2;");
  cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
  numberBox(SUBBAND_PAGEFOOTER, "page", {0, 5, 60, 25});
  footer->eventSetAction(EVENT_OPEN, "", "page = page();");
  cUserItem* total = layout.subBand(SUBBAND_REPORTFOOTER);
  numberBox(SUBBAND_REPORTFOOTER, "명수", {0, 5, 60, 25});
  numberBox(SUBBAND_REPORTFOOTER, "합", {70, 5, 130, 25});
  numberBox(SUBBAND_REPORTFOOTER, "누계", {140, 5, 200, 25});
  total->eventSetAction(EVENT_OPEN, "", "명수 = Entries(); 합 = Sum(AGE) + 1000;");
  total->eventSetAction(EVENT_RECORDMOVED, "", "누계 = 누계 + AGE;");

  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(shown(v, "두배"), (Strings{"62", "84", "54", "110"}));
  EXPECT_EQ(shown(v, "page"), Strings{"1"});
  EXPECT_EQ(shown(v, "명수"), Strings{"4"});
  EXPECT_EQ(shown(v, "합"), Strings{"1155"});
  EXPECT_EQ(shown(v, "누계"), Strings{"155"});
  EXPECT_TRUE(boxes.shown().empty());
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/report_band_values.png"));

  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
  ASSERT_EQ(v->print(0), 1) << message();
  ASSERT_TRUE(server->waitForJobs()) << "the job did not end";
  const std::string paper = qotest::pdfText(pdf());
  for (const char* value : {"Choi", "110", "1155", "155"}) EXPECT_NE(paper.find(value), std::string::npos) << value;
}

// Hiding an element in one row's initial values removes it from that row
// and every later row; showing it again brings it back from then on.
TEST_F(ReportAutomation, HiddenElementStaysHiddenInLaterInstances) {
  detail()->eventSetAction(EVENT_OPEN, "", "if (NAME == \"Lee\") objHide(\"AGE\"); if (NAME == \"Choi\") objShow(\"AGE\");");
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(shown(v, "NAME"), (Strings{"Kim", "Lee", "Park", "Choi"}));
  EXPECT_EQ(shown(v, "AGE"), (Strings{"31", "55"}));
  EXPECT_TRUE(boxes.shown().empty());
}

// Texts and colours set by the language show in the instance filled after
// the statements; a picture method on a field is refused with its message.
TEST_F(ReportAutomation, ElementMethodsChangeTheBandBeingFilled) {
  cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
  footer->appendChild(element(ITEM_LABEL, "제목", {0, 5, 200, 25}));
  cUserItem* press = element(ITEM_BUTTON, "누름", {210, 5, 260, 25});
  press->caption = "확인";
  footer->appendChild(press);
  footer->eventSetAction(EVENT_OPEN, "", "objSetText(\"제목\", \"끝 \" + objGetText(\"제목\")); objSetTextColor(\"제목\", 255);");
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(shown(v, "제목"), Strings{"끝 제목"});
  // The footer is the band filled last.
  cString out;
  EXPECT_EQ(v->objGetText("제목", out), 1);
  EXPECT_EQ(text(out), "끝 제목");
  EXPECT_EQ(v->objColor("제목", 0), 255u);
  EXPECT_EQ(v->objColor("제목", 7), 0u);
  // A button answers its caption and keeps it.
  EXPECT_EQ(v->objGetText("누름", out), 1);
  EXPECT_EQ(text(out), "확인");
  EXPECT_EQ(v->objSetText("누름", "바꿈"), 1);
  EXPECT_EQ(v->objGetText("누름", out), 1);
  EXPECT_EQ(text(out), "확인");
  EXPECT_EQ(v->objSetImage("제목", cImage()), 0);
  EXPECT_EQ(message(), "그림상자가 아닙니다.");
  qoErrorClear();
  EXPECT_EQ(v->objGetText("NAME", out), 0) << "a detail element is not in the footer";
  EXPECT_EQ(message(), "'NAME' 이름을 가진 요소를 찾을 수 없습니다.");
  qoErrorClear();
}

// A chart element of a band is fed by the band's statements: each row's
// values reach the chart the row is filled with.
TEST_F(ReportAutomation, BandStatementsFeedTheChartOfTheirBand) {
  detail()->appendChild(element(ITEM_CHART, "Ages", {200, 0, 300, 40}));
  detail()->eventSetAction(EVENT_OPEN, "",
                           "ints v; v.add(AGE); v.add(4294967297); Ages.setData(v); Ages.setYMax(100);");
  static std::vector<std::vector<int32_t>>* sink;
  std::vector<std::vector<int32_t>> fed;
  sink = &fed;
  cChartEntries saved = chartEntries();
  chartEntries().setData1 = [](uint32_t, int count, const int32_t* values) { sink->emplace_back(values, values + count); };
  cReportView* v = open();
  chartEntries() = saved;
  ASSERT_NE(v, nullptr) << message();
  // Every layout of the page fills the rows in their order.
  const std::vector<std::vector<int32_t>> rows{{31, 1}, {42, 1}, {27, 1}, {55, 1}};
  ASSERT_GE(fed.size(), rows.size());
  EXPECT_EQ(std::vector<std::vector<int32_t>>(fed.begin(), fed.begin() + 4), rows);
  EXPECT_TRUE(boxes.shown().empty());
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/report_band_chart.png"));
}

// Before any band has been filled nothing is found; null names and null
// elements are refused.
TEST(ReportElements, NothingIsFoundBeforeABandIsFilled) {
  qoErrorClear();
  cReportView v;
  qoErrorClear();
  EXPECT_EQ(v.objHide("AGE"), 0);
  EXPECT_EQ(text(qoErrorGetMsg()), "'AGE' 이름을 가진 요소를 찾을 수 없습니다.");
  qoErrorClear();
  EXPECT_EQ(v.findObject(nullptr), nullptr);
  EXPECT_EQ(text(qoErrorGetMsg()), "찾는 요소의 이름이 지정되지 않았습니다.");
  qoErrorClear();
  EXPECT_EQ(v.objShowItem(nullptr), 0);
  EXPECT_EQ(text(qoErrorGetMsg()), "Object not specified.");
  qoErrorClear();
}

// A failing statement is shown once per layout, after the page is
// painted; composing for the printer tells nothing.
TEST_F(ReportAutomation, FailingStatementIsShownOncePerLayout) {
  numberBox(SUBBAND_DETAIL, "값", {200, 5, 260, 25});
  detail()->eventSetAction(EVENT_RECORDMOVED, "", "값 = 값 + 없는것;");
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  const std::string shownText = boxes.shown()[0].text;
  EXPECT_NE(shownText.find(text(detail()->getName()) + " : 밴드 대입문 실행"), std::string::npos) << shownText;
  EXPECT_EQ(boxes.shown()[0].owner, view);

  v->gotoPage(0, 1);
  ui.runUntilIdle();
  EXPECT_EQ(boxes.shown().size(), 1u) << "once per layout";

  v->printing = 1;
  v->layoutReport(0, 0);
  v->printing = 0;
  ui.runUntilIdle();
  EXPECT_EQ(boxes.shown().size(), 1u) << "pages composed for the printer";
  EXPECT_EQ(v->bandErrorShown, 0);

  v->layoutReport(0, 0);
  ui.runUntilIdle();
  ASSERT_EQ(boxes.shown().size(), 2u) << "a new layout tells again";
  EXPECT_EQ(boxes.shown()[1].text, shownText);
}

cAction step(const char* name, const char* param, const char* jump = "") {
  cAction a(name, param);
  a.setJump(jump);
  return a;
}

// Refused, own and shared actions with their results and messages.
TEST_F(ReportAutomation, ActionsAreRunSharedOrRefused) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  const std::string refused = " : 서식서류에서 사용할 수 없는 기능입니다.";
  struct Case {
    const char* name;
    const char* param;
    int result;
    std::string message;
  } cases[] = {
      {"recGoTo", "-6;1", 0, "*"},
      {"objShow", "AGE", 0, "*"},
      {"menuPopUp", "메뉴", 0, "*"},
      {"progressOpen", "", 0, "*"},
      {"Dial", "", 0, "*"},
      {"PrintReport", "crew.RD", 0, "*"},
      {"Macro", "", 0, "매크로 이름이 지정되지 않았습니다."},
      {"Macro", "F:보고", 0, "Specified macro is not included in the table."},
      {"menuSetMain", "", 0, "No Menu Name."},
      {"StopMacro", "", 1, ""},
      {"Jump", "0", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.param);
    qoErrorClear();
    cAction action(c.name, c.param);
    EXPECT_EQ(v->runAction(&action, 0), c.result);
    const std::string expected = c.message == "*" ? text(action.nameKor()) + refused : c.message;
    EXPECT_EQ(message(), expected);
  }
  qoErrorClear();
  EXPECT_TRUE(boxes.shown().empty());

  // Shown over the view when asked.
  cAction goTo("recGoTo", "-6;1");
  EXPECT_EQ(v->runAction(&goTo, 1), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, text(goTo.nameKor()) + refused);
  EXPECT_EQ(v->runAction(nullptr, 0), 0);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, "No action pointer in runAction().");

  // A shared Jump leaves its jump as the result.
  cAction jump = step("Jump", "0", "끝");
  EXPECT_EQ(v->runAction(&jump, 0), 1);
  EXPECT_EQ(text(jump.resultJump), "끝");

  // A stored procedure runs on every record of the table.
  ASSERT_TRUE(v->procSet(1, 1, "올리기", "AGE = AGE + 1;")) << message();
  cAction proc("Proc", "올리기;0");
  EXPECT_EQ(v->runAction(&proc, 0), 1) << message();
  EXPECT_EQ(stored(0, 1), "32");
  EXPECT_EQ(stored(3, 1), "56");

  // Once the view is closing every action is done at once.
  SendMessageA(view, DOC_CLOSEEVENT, 0, 0);
  EXPECT_EQ(v->runAction(&goTo, 1), 1);
  EXPECT_EQ(v->runAction(nullptr, 1), 1);
  EXPECT_EQ(boxes.shown().size(), 2u);
}

// Jumps to line 0 go on, a jump over a refused step skips it, a missing
// label fails with the line in the trail; progress steps are passed over
// and a closing view ends the macro with success.
TEST_F(ReportAutomation, MacrosFollowTheirJumps) {
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  auto macroOf = [](std::initializer_list<cAction> steps) {
    cMacro m;
    for (const cAction& s : steps) m.append(new cAction(s));
    return m;
  };
  struct Case {
    const char* what;
    cMacro macro;
    int result;
    std::string message;
  } cases[] = {
      {"last step jumps to line 0", macroOf({step("Jump", "0", "0"), step("Jump", "0", "0")}), 1, ""},
      {"jump over a refused step",
       macroOf({step("Jump", "0", "끝"), step("recGoTo", "-6;1"), step("", "", "끝"), step("Jump", "0", "-1"),
                step("recGoTo", "-6;1")}),
       1, ""},
      {"jump to a line", macroOf({step("Jump", "0", "3"), step("recGoTo", "-6;1"), step("StopMacro", "")}), 1, ""},
      {"progress is passed over", macroOf({step("progressOpen", "합계"), step("progressClose", "")}), 1, ""},
      {"missing label", macroOf({step("", "", "끝"), step("Jump", "0", "없는곳")}), 0,
       "점프할 이름 '없는곳'를 찾을 수 없습니다."},
      {"refused step", macroOf({step("Jump", "0", "0"), step("Jump", "0", "0"), step("objHide", "AGE")}), 0, "*"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    qoErrorClear();
    EXPECT_EQ(v->runMacro(c.macro), c.result);
    const std::string all = message();
    if (c.result) {
      EXPECT_EQ(all, "");
      continue;
    }
    const std::string head = c.message == "*" ? text(c.macro.item(2)->nameKor()) + " : 서식서류에서 사용할 수 없는 기능입니다." : c.message;
    EXPECT_EQ(all.rfind(head, 0), 0u) << all;
    const std::string line = c.message == "*" ? "Macro #3" : "Macro #2";
    EXPECT_NE(all.find(line), std::string::npos) << all;
  }
  qoErrorClear();
  SendMessageA(view, DOC_CLOSEEVENT, 0, 0);
  cMacro refusing = macroOf({step("objHide", "AGE")});
  EXPECT_EQ(v->runMacro(refusing), 1);
}

// The layout's menu is the view's bar from the opening on; its commands run
// their actions in the view, a failure shown over it; menuSetMain puts
// another definition in its place, and an unknown one fails.
TEST_F(ReportAutomation, MenuCommandsRunTheirActionsInTheView) {
  auto define = [&](const char* name, std::initializer_list<cMenuItem*> items) {
    cMenu menu;
    for (cMenuItem* item : items) menu.append(item);
    ASSERT_TRUE(dicSetMenu(tablePath().c_str(), name, &menu)) << message();
  };
  auto command = [](const char* caption, const char* proc) {
    auto* item = new cMenuItem;
    item->caption = caption;
    item->action = cAction("Proc", proc);
    return item;
  };
  auto popup = [](const char* name) {
    auto* item = new cMenuItem;
    item->flags = MENUITEM_POPUP;
    item->caption = name;
    item->action.setName(name);
    return item;
  };
  define("main", {popup("작업")});
  define("작업", {command("올리기", "올리기;0"), command("없는 것", "없는것;1")});
  define("other", {popup("작업"), popup("작업")});
  layout.menuName = "main";
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  ASSERT_TRUE(v->procSet(1, 1, "올리기", "AGE = AGE + 1;")) << message();
  HMENU bar = v->menuHandle();
  ASSERT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_NE(std::find(notes.begin(), notes.end(), NOTI_MENUS), notes.end()) << "the bar is handed up";

  SendMessageA(view, WM_COMMAND, 50000, 0);
  EXPECT_EQ(stored(0, 1), "32");
  EXPECT_EQ(stored(2, 1), "28");
  EXPECT_TRUE(boxes.shown().empty());
  SendMessageA(view, WM_COMMAND, 50001, 0);
  ASSERT_EQ(boxes.shown().size(), 1u) << "a failing entry is shown over the view";
  EXPECT_EQ(boxes.shown()[0].owner, view);

  cAction other("menuSetMain", "other;x");
  EXPECT_EQ(v->runAction(&other, 0), 1) << message();
  EXPECT_EQ(GetMenuItemCount(v->menuHandle()), 2);
  cAction unknown("menuSetMain", "없는메뉴");
  EXPECT_EQ(v->runAction(&unknown, 0), 0);
  EXPECT_EQ(message(), "") << "shown already, then cleared";
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(GetMenuItemCount(v->menuHandle()), 2) << "the bar stays";
}

// The language reads the page count through the view and sets the copies
// and margins the view prints with.
TEST_F(ReportAutomation, TheLanguageCountsPagesAndSetsCopiesAndMargins) {
  cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
  numberBox(SUBBAND_PAGEFOOTER, "쪽수", {0, 5, 60, 25});
  footer->eventSetAction(EVENT_OPEN, "", "쪽수 = PageTotal() * 10 + page();");
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(shown(v, "쪽수"), Strings{"11"});
  ASSERT_TRUE(v->procSet(1, 1, "인쇄준비", "printSetCopies(3); printSetMargin(20, 25, 30, 35);")) << message();
  cAction prepare("Proc", "인쇄준비;1");
  EXPECT_EQ(v->runAction(&prepare, 0), 1) << message();
  EXPECT_EQ(v->copies, 3);
  EXPECT_EQ((std::vector<int32_t>(v->layout()->margins, v->layout()->margins + 4)),
            (std::vector<int32_t>{200, 250, 300, 350}));
  EXPECT_TRUE(boxes.shown().empty());
}

// The open request's macro runs before the pages are laid out, so what it
// changes is on the first page; a failing one is shown over the new view,
// which opens all the same; one that is not there is passed over.
TEST_F(ReportAutomation, TheOpeningMacroRunsBeforeThePagesAreLaidOut) {
  cReportView* first = open();
  ASSERT_NE(first, nullptr) << message();
  ASSERT_TRUE(first->procSet(1, 1, "올리기", "AGE = AGE + 1;")) << message();
  DestroyWindow(frameWindow);
  frameWindow = nullptr;
  cMacro raise;
  raise.append(new cAction("Proc", "올리기;0"));
  ASSERT_TRUE(dicSetMacro(tablePath().c_str(), "시작", &raise)) << message();
  cMacro refusing;
  refusing.append(new cAction("recGoTo", "-6;1"));
  ASSERT_TRUE(dicSetMacro(tablePath().c_str(), "실패", &refusing)) << message();

  struct Case {
    const char* macro;
    Strings ages;
    bool told;
  } cases[] = {
      {"시작", {"32", "43", "28", "56"}, false},
      {"실패", {"32", "43", "28", "56"}, true},
      {"없는매크로", {"32", "43", "28", "56"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    boxes.clear();
    cReportView* v = open(0, 0, 0, c.macro);
    ASSERT_NE(v, nullptr) << message();
    EXPECT_EQ(shown(v, "AGE"), c.ages);
    ASSERT_EQ(boxes.shown().size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(boxes.shown()[0].owner, view);
      EXPECT_NE(boxes.shown()[0].text.find(" : 서식서류에서 사용할 수 없는 기능입니다."), std::string::npos)
          << boxes.shown()[0].text;
      EXPECT_NE(boxes.shown()[0].text.find("Macro #1"), std::string::npos) << boxes.shown()[0].text;
    }
    DestroyWindow(frameWindow);
    frameWindow = nullptr;
  }
}

// Labels show on the page and on paper what the band statements made of
// their text.
TEST_F(ReportAutomation, ALabelsTextSetByTheLanguageIsDrawnAndPrinted) {
  cUserItem* footer = layout.subBand(SUBBAND_PAGEFOOTER);
  footer->appendChild(element(ITEM_LABEL, "Closing", {0, 5, 300, 30}));
  footer->eventSetAction(EVENT_OPEN, "", "objSetText(\"Closing\", \"Signed Off\");");
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_EQ(shown(v, "Closing"), Strings{"Signed Off"});
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
  ASSERT_EQ(v->print(0), 1) << message();
  ASSERT_TRUE(server->waitForJobs()) << "the job did not end";
  const std::string paper = qotest::pdfText(pdf());
  EXPECT_NE(paper.find("Signed Off"), std::string::npos) << paper;
  EXPECT_EQ(paper.find("Closing"), std::string::npos) << paper;
}

// A picture file set on a picture box by the language shows from that row
// on: the box takes the file (beside the table) as its source and its
// picture from it; a row before it shows none.
TEST_F(ReportAutomation, APictureFileSetByTheLanguageShowsFromThatRowOn) {
  const std::vector<unsigned char> bmp = twoColourBmp(40, 30);
  folder.write("face.bmp", std::string(bmp.begin(), bmp.end()));
  cUserItem* box = element(ITEM_IMAGEBOX, "사진", {320, 10, 360, 40});
  detail()->appendChild(box);
  detail()->eventSetAction(EVENT_OPEN, "", "if (NAME == \"Lee\") objSetImageFile(\"사진\", \"face.bmp\");");
  cReportView* v = open();
  ASSERT_NE(v, nullptr) << message();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  std::vector<int> heights;
  std::vector<RECT> places;
  cUserItem* tree = v->pageTree();
  for (int b = 0; tree && b < tree->childCount(); ++b)
    for (int i = 0; i < tree->child(b)->childCount(); ++i) {
      const cUserItem* e = tree->child(b)->child(i);
      if (text(e->getName()) != "사진") continue;
      heights.push_back(e->picture.height());
      places.push_back(e->rect);
      if (places.size() == 2) {
        EXPECT_EQ(e->contentState, CONTENT_FILE);
        const std::string source = text(e->source);
        EXPECT_EQ(source.substr(source.size() - 8), "face.bmp");
      }
    }
  EXPECT_EQ(heights, (std::vector<int>{0, 30, 30, 30}));

  // On the screen the picture's red half shows in Lee's row and the rows
  // after it.
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/report_picture_file.png"));
  for (size_t row = 0; row < places.size(); ++row)
    EXPECT_EQ(ui.pixel(view, places[row].left + 8, places[row].top + 8) == RGB(255, 0, 0), row > 0) << "row " << row;
}

}  // namespace
}  // namespace formtest

// A running form's own menus: the bar its open event sets goes up to the
// application's window (which shows it while the form is current), and an
// entry a person chooses in that bar, or in a popup a button opens, runs
// its action in the form; an entry with only a text reaches the form as a
// command event.
#include <gtest/gtest.h>

#include <string>

#include "core/event.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_header.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "platform/window/menus.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/form_menus_fixture.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

using FormMenus = WithFormMenus<RunningForm>;

TEST_F(FormMenus, TheBarOfTheOpenEventIsShownAndItsEntriesRunTheirActions) {
  root->eventSetAction(EVENT_OPEN, "menuSetMain", "main");
  root->eventSetAction(EVENT_COMMAND, "Proc", "Heard;1");
  view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Heard", "Count = Count + 10;")) << message();
  HMENU bar = view->menuHandle();
  ASSERT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenu(top), bar) << "handed up when the form opened";
  char caption[32] = {};
  GetMenuStringA(bar, 0, caption, sizeof caption, MF_BYPOSITION);
  EXPECT_STREQ(caption, "작업");
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/form_menu_bar.png"));

  chooseInBar(50000);
  EXPECT_EQ(shown("Count"), "1.00") << "세기 ran its procedure";
  chooseInBar(50001);
  EXPECT_EQ(shown("Count"), "11.00") << "알리기 reached the form as a command";
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  chooseInBar(50002);
  ASSERT_EQ(boxes.shown().size(), 1u) << "a failing action is shown over the form";
  EXPECT_EQ(boxes.shown()[0].text, std::string(kMsgCanNotFindNameHead) + "Missing");
  EXPECT_EQ(shown("Count"), "11.00");
}

TEST_F(FormMenus, AFormWithoutMenusHasNoBarAndAnUnknownCommandDoesNothing) {
  view = open(0);
  ASSERT_NE(view, nullptr) << message();
  EXPECT_EQ(view->menuHandle(), nullptr);
  view->menuCommand(50000, 0);
  view->menuCommand(1000, 0);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormMenus, AButtonsPopupRunsTheChosenEntryInTheForm) {
  item("Go")->eventSetAction(EVENT_CLICK, "menuPopUp", "작업");
  view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();
  EXPECT_EQ(view->menuHandle(), nullptr) << "a popup is not the form's bar";
  for (int times = 1; times <= 2; ++times) {
    ui.answerMenus({1000});
    clickInto("Go");
    EXPECT_EQ(shown("Count"), times == 1 ? "1.00" : "2.00");
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// Menus, their popups and the procedures their entries run may all be the
// form's own ("F:"): the bar is built from the form's document.
TEST_F(FormMenus, TheFormsOwnMenusRunTheFormsOwnProcedures) {
  cMenu bar;
  bar.append(entry(">F:일"));
  ASSERT_TRUE(form->menus.add("main", bar));
  cMenu work;
  work.append(entry("세기=F:Bump"));
  ASSERT_TRUE(form->menus.add("일", work));
  ASSERT_TRUE(form->procedures.add("Bump", "Count = Count + 1;"));
  root->eventSetAction(EVENT_OPEN, "menuSetMain", "F:main");
  view = open(0);
  ASSERT_NE(view, nullptr) << message();
  HMENU shownBar = view->menuHandle();
  ASSERT_TRUE(IsMenu(shownBar)) << "built from the form's document";
  char caption[32] = {};
  GetMenuStringA(shownBar, 0, caption, sizeof caption, MF_BYPOSITION);
  EXPECT_STREQ(caption, "F:일");
  chooseInBar(50000);
  EXPECT_EQ(shown("Count"), "1.00");
  chooseInBar(50000);
  EXPECT_EQ(shown("Count"), "2.00");
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

}  // namespace
}  // namespace formtest

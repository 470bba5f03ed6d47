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
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "platform/window/menus.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

// An entry: ">name" a popup of that definition, "caption=Proc" a command
// running that procedure, "caption:text" a command with only a text.
cMenuItem* entry(const std::string& spec) {
  auto* item = new cMenuItem;
  if (spec[0] == '>') {
    item->flags = MENUITEM_POPUP;
    item->caption = spec.c_str() + 1;
    item->action.setName(spec.c_str() + 1);
    return item;
  }
  size_t run = spec.find('='), said = spec.find(':');
  if (run != std::string::npos) {
    item->caption = spec.substr(0, run).c_str();
    item->action = cAction("Proc", (spec.substr(run + 1) + ";1").c_str());
  } else {
    item->caption = spec.substr(0, said).c_str();
    item->text = spec.substr(said + 1).c_str();
  }
  return item;
}

class FormMenus : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
    define("main", {">작업"});
    define("작업", {"세기=Bump", "알리기:hello", "없는 것=Missing"});
    // What the application's window does with a form's menus: shows the
    // bar it is handed and gives the bar's commands to the current view.
    windows.setHandler(top, [this](HWND window, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg == DOC_NOTIFY && code == NOTI_MENUS) {
        SetMenu(window, HMENU(static_cast<uint32_t>(reinterpret_cast<cNoti*>(lParam)->value)));
        return 0;
      }
      if (msg == WM_COMMAND && LOWORD(code) >= 50000 && view) {
        view->menuCommand(LOWORD(code), 0);
        return 0;
      }
      return std::nullopt;
    });
  }
  void TearDown() override {
    SetMenu(top, nullptr);
    RunningForm::TearDown();
  }
  void define(const char* name, std::initializer_list<std::string> entries) {
    cMenu menu;
    for (const std::string& e : entries) menu.append(entry(e));
    ASSERT_TRUE(dicSetMenu(tablePath().c_str(), name, &menu)) << message();
  }
  // The person opens the bar's first menu and chooses the command.
  void chooseInBar(UINT command) {
    // A moment after the last click, so that this is not a double click.
    ui.advance(1000);
    ui.answerMenus({command});
    ui.clickScreen(POINT{4 + 10, 4 + 19 + 5});
    ui.runUntilIdle();
  }
  cFormView* view = nullptr;
};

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

}  // namespace
}  // namespace formtest

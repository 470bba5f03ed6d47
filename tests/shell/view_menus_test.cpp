// A view's menus built from the menu definitions of its base table: the
// bar handed up to the main window, a popup tracked over the view, and the
// entry of a chosen command.
#include "shell/view_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/menus.h"
#include "scripted_windows.h"
#include "services/app_info.h"
#include "shell/view.h"
#include "storage/tables/table.h"
#include "view_table.h"

namespace {

// Sets the window, table and kind directly, which is all these tests need for a view that finds
// menu definitions.
class MenuView : public cView {
 public:
  MenuView(HWND window, cTable* base) {
    hwnd = window;
    table = base;
    kind = VIEW_TABLE;
  }
};

// An entry from its shorthand: "-" a separator, ">name" a popup of that
// definition, else a command whose text is the caption in lower case.
cMenuItem* entry(const std::string& shorthand) {
  auto* item = new cMenuItem;
  if (shorthand == "-") {
    item->flags = MENUITEM_SEPARATOR;
  } else if (shorthand[0] == '>') {
    item->flags = MENUITEM_POPUP;
    item->caption = shorthand.c_str() + 1;
    // The action's name is what links a popup to its definition: ">tools" gets both its caption
    // and the name to look up from the text after the sign.
    item->action.setName(shorthand.c_str() + 1);
  } else {
    item->caption = shorthand.c_str();
    // The command text keeps the caption's case, so "Pack" gives "do Pack". The tests look for
    // that text to tell which entry was found.
    item->text = ("do " + shorthand).c_str();
  }
  return item;
}

// The two window handlers stand at both ends of the menu's path: the top window notes each bar it
// is handed, and the view's window notes each command that a popup sends. Definitions are written
// to the table's file with define and read back through the view.
class ViewMenus : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    path = folder / "t.yb";
    ASSERT_TRUE(shelltest::openViewTable(path, table, 0));
    top = windows.top([this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      // The notification carries the menu handle as a 32-bit number in value.
      if (msg == DOC_NOTIFY && code == NOTI_MENUS) menusSent.push_back(reinterpret_cast<cNoti*>(lParam)->value);
      return std::nullopt;
    });
    window = windows.child(top, 1, RECT{0, 0, 200, 100}, [this](HWND, UINT msg, WPARAM wParam, LPARAM)
                                                                -> std::optional<LRESULT> {
      if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
      return std::nullopt;
    });
    view = std::make_unique<MenuView>(window, &table);
  }
  void TearDown() override {
    // The menus are freed while the window and the table still exist. The handlers capture this
    // fixture, so they are taken off before it goes, and the view goes before the table it points
    // to is closed.
    viewFreeMenus(menus);
    windows.setHandler(top, {});
    windows.setHandler(window, {});
    view.reset();
    table.close();
    qoErrorClear();
  }
  void define(const char* name, std::initializer_list<std::string> entries) {
    cMenu menu;
    for (const std::string& e : entries) menu.append(entry(e));
    // A failed assertion here leaves only define and marks the test as failed; the test body
    // itself goes on.
    ASSERT_TRUE(dicSetMenu(path.c_str(), name, &menu)) << qoErrorGetMsg();
  }

  qoplat::testkit::TempFolder folder;
  std::string path;
  cTable table;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  HWND top, window;
  std::unique_ptr<MenuView> view;
  cViewMenus menus;
  std::vector<int32_t> menusSent;
  std::vector<WORD> commands;
};

// Ids are given depth first, and separators and popups use none: Open 50000, Save 50001, then
// inside tools Sort 50002, Find 50003 and Pack 50004, and last Quit 50005.
TEST_F(ViewMenus, CommandIdsRunFrom50000AcrossTheTreeInBuildingOrder) {
  define("main", {"Open", "Save", ">tools", "-", "Quit"});
  define("tools", {"Sort", "-", "Find", "Pack"});
  ASSERT_TRUE(viewSetMenus(view.get(), menus, "main"));
  ASSERT_EQ(menusSent.size(), 1u);
  // The cast through uint32_t keeps a handle with its top bit set from being sign-extended when it
  // is widened.
  HMENU bar(static_cast<uint32_t>(menusSent[0]));
  ASSERT_TRUE(IsMenu(bar));
  ASSERT_EQ(GetMenuItemCount(bar), 5);
  EXPECT_EQ(GetMenuItemID(bar, 0), 50000u);
  EXPECT_EQ(GetMenuItemID(bar, 1), 50001u);
  HMENU tools = GetSubMenu(bar, 2);
  ASSERT_TRUE(tools);
  EXPECT_EQ(GetMenuItemID(tools, 0), 50002u);
  // Position 2, not 1: the separator takes a position in the menu but no id from the sequence.
  EXPECT_EQ(GetMenuItemID(tools, 2), 50003u);
  EXPECT_EQ(GetMenuItemID(tools, 3), 50004u);
  EXPECT_EQ(GetMenuItemID(bar, 4), 50005u);
  cString text;
  cAction action;
  // The last argument chooses where to look: 0 is the bar and 1 the popup. The same id is
  // therefore unknown in the popup below, and 50006 is one past the last id given.
  ASSERT_TRUE(getActionFromMenu(text, &action, menus, 50004, 0));
  EXPECT_STREQ(text, "do Pack");
  EXPECT_FALSE(getActionFromMenu(text, &action, menus, 50004, 1)) << "not a popup command";
  EXPECT_FALSE(getActionFromMenu(text, &action, menus, 50006, 0));
  EXPECT_FALSE(getActionFromMenu(text, nullptr, menus, 50004, 0));
  EXPECT_EQ(std::string(qoErrorGetMsg()).find("No action buffer in getActionFromMenu()."), 0u);
  // Freeing destroys the window menu as well. TearDown frees the same menus again, so a second
  // call must do no harm.
  viewFreeMenus(menus);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ViewMenus, ABrokenDefinitionFailsAsAWholeAndKeepsTheBarThereWas) {
  define("good", {"One"});
  define("lines", {"-", "-"});
  // "One" is a good entry, yet the missing popup after it makes the whole menu fail.
  define("broken", {"One", ">missing"});
  ASSERT_TRUE(viewSetMenus(view.get(), menus, "good"));
  // The handle is kept to show that a failed load leaves the same bar in place, not merely an
  // equal one.
  HMENU kept = menus.bar->menu();
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"lines", "No Menu Item."}, {"broken", "missing"}, {"", "Menu 이름이 지정되지 않았습니다."}};
  for (const Case& c : cases) {
    // Cleared for each case, so the count of 1 shows that a failure puts up a single box, with
    // both the cause and the task in it.
    boxes.clear();
    EXPECT_FALSE(viewSetMenus(view.get(), menus, c.name)) << c.name;
    ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
    EXPECT_NE(boxes.shown()[0].text.find(c.message), std::string::npos) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("Load menu"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(menus.bar->menu(), kept);
  }
  // Only the good menu was handed up; the failures sent the main window nothing.
  EXPECT_EQ(menusSent.size(), 1u);
}

TEST_F(ViewMenus, APopupIsTrackedOverTheViewAndItsChoiceFoundAfterwards) {
  define("context", {"Copy", "Paste", ">more"});
  define("more", {"Clear"});
  menus.popupAt = POINT{40, 30};
  // The answer has to be set before the popup opens, because tracking a menu waits for a choice.
  // Popup ids start at 1000, so Copy is 1000, Paste 1001 and Clear in the nested popup 1002.
  ui.answerMenus({1001});
  ASSERT_TRUE(viewShowPopupMenu(view.get(), menus, "context"));
  // The chosen command may still be waiting in the queue when the call returns, so the queue is
  // run before commands is checked.
  ui.runUntilIdle();
  EXPECT_EQ(commands, (std::vector<WORD>{1001}));
  ASSERT_EQ(ui.menusOpened().size(), 1u);
  EXPECT_FALSE(IsMenu(ui.menusOpened()[0])) << "the popup's window menus are gone";
  cString text;
  cAction action;
  // The entries outlive the window menus. The view learns of the choice by its id after the popup
  // has closed and must still be able to find the action.
  ASSERT_TRUE(getActionFromMenu(text, &action, menus, 1001, 1));
  EXPECT_STREQ(text, "do Paste");
  ASSERT_TRUE(getActionFromMenu(text, &action, menus, 1002, 1));
  EXPECT_STREQ(text, "do Clear");
  EXPECT_TRUE(menusSent.empty());
}

TEST_F(ViewMenus, MenusOfTheDocumentAreNotTheBaseViewsToGive) {
  define("main", {"One"});
  // The prefix F: is refused with a message, while T: reaches the same definition as the plain
  // name does in the other tests.
  EXPECT_FALSE(viewSetMenus(view.get(), menus, "F:main"));
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_EQ(boxes.shown()[0].text.find("Dic position error.\n"), 0u) << boxes.shown()[0].text;
  boxes.clear();
  EXPECT_TRUE(viewSetMenus(view.get(), menus, "T:main"));
  cMenu read;
  // The old entry shows that a read replaces the contents: the count afterwards is 1, not 2.
  read.append(entry("stale"));
  EXPECT_TRUE(view->menuData(1, "main", read, 0));
  ASSERT_EQ(read.count(), 1);
  EXPECT_STREQ(read.item(0)->caption, "One");
  // The last argument is the operation: 0 reads and 2 removes. The read after the removal fails
  // and leaves the menu empty.
  EXPECT_TRUE(view->menuData(1, "main", read, 2));
  EXPECT_FALSE(view->menuData(1, "main", read, 0));
  EXPECT_EQ(read.count(), 0);
}

}  // namespace

namespace {

TEST_F(ViewMenus, MacrosAreReadStoredAndRemovedThroughTheViewToo) {
  cMacro macro;
  macro.append(new cAction("NextRecord", ""));
  macro.append(new cAction("Beep", ""));
  ASSERT_TRUE(view->macroData(1, "steps", macro, 1)) << qoErrorGetMsg();
  cMacro read;
  read.append(new cAction("Beep", ""));
  // Called through cRunView, where the operation can be left out and the macro is read.
  cRunView* asked = view.get();
  ASSERT_TRUE(asked->macroData(1, "steps", read));
  ASSERT_EQ(read.count(), 2);
  EXPECT_STREQ(read.item(0)->name(), "NextRecord");
  ASSERT_TRUE(view->macroData(1, "steps", read, 2));
  EXPECT_FALSE(view->macroData(1, "steps", read, 0));
  EXPECT_EQ(read.count(), 0) << "emptied before the read, even when it fails";
  // Place 0 is refused with a box. The count of 1 below also shows that the missing macro before
  // it failed without one.
  EXPECT_FALSE(view->macroData(0, "steps", read, 0));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("macroData"), std::string::npos) << boxes.shown()[0].text;
}

}  // namespace

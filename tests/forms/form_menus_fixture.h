// A running form whose table holds menu definitions, under an application
// window that does with a form's menus what the main window does: shows the
// bar it is handed and gives the bar's commands to the form.
#pragma once

#include <optional>
#include <string>

#include "core/document_messages.h"
#include "core/notification.h"
#include "forms/form_view.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "platform/window/menus.h"

namespace formtest {

// An entry from its shorthand: ">name" a popup of that definition,
// "caption=Proc" a command running that procedure, "caption:text" a
// command with only a text.
inline cMenuItem* entry(const std::string& shorthand) {
  auto* item = new cMenuItem;
  if (shorthand[0] == '>') {
    item->flags = MENUITEM_POPUP;
    item->caption = shorthand.c_str() + 1;
    item->action.setName(shorthand.c_str() + 1);
    return item;
  }
  size_t run = shorthand.find('='), said = shorthand.find(':');
  if (run != std::string::npos) {
    item->caption = shorthand.substr(0, run).c_str();
    item->action = cAction("Proc", (shorthand.substr(run + 1) + ";1").c_str());
  } else {
    item->caption = shorthand.substr(0, said).c_str();
    item->text = shorthand.substr(said + 1).c_str();
  }
  return item;
}

template <class Running>
class WithFormMenus : public Running {
 protected:
  void SetUp() override {
    Running::SetUp();
    this->buildPeopleForm();
    define("main", {">작업"});
    define("작업", {"세기=Bump", "알리기:hello", "없는 것=Missing"});
    // What the application's window does with a form's menus: shows the
    // bar it is handed and gives the bar's commands to the current view.
    this->windows.setHandler(this->top, [this](HWND window, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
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
    SetMenu(this->top, nullptr);
    Running::TearDown();
  }
  void define(const char* name, std::initializer_list<std::string> entries) {
    cMenu menu;
    for (const std::string& e : entries) menu.append(entry(e));
    ASSERT_TRUE(dicSetMenu(this->tablePath().c_str(), name, &menu)) << this->message();
  }
  // The person opens the bar's first menu and chooses the command.
  void chooseInBar(UINT command) {
    // A moment after the last click, so that this is not a double click.
    this->ui.advance(1000);
    this->ui.answerMenus({command});
    this->ui.clickScreen(POINT{4 + 10, 4 + 19 + 5});
    this->ui.runUntilIdle();
  }
  cFormView* view = nullptr;
};

}  // namespace formtest

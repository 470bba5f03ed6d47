// The main window at the top of the notification chain: the codes it
// answers itself (switching, help, keys, the configuration sheet, login,
// the view's own menus) and the modeless tool dialogs it opens, follows,
// disables and remembers; and a document closed while a modal loop runs
// inside one of its own steps, which waits until that loop is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_settings.h"
#include "app/main_state.h"
#include "app/start_libraries.h"
#include "app/tool_dialogs.h"
#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "shell/dialog_runners.h"
#include "shell/view.h"
#include "tests/app/start_up_fixture.h"
#include "tests/startup/main_window_look.h"

namespace {

using qotest::PackageContents;
using startuptest::barCaptions;

// Tool dialogs standing in for the find, calculator and quick-select
// dialogs: plain pop-ups that tell their place when asked.
class ToolDialogs : public cToolDialogMakers {
 public:
  ToolDialogs() { before = installToolDialogMakers(this); }
  ~ToolDialogs() override { installToolDialogMakers(before); }
  ToolDialogs(const ToolDialogs&) = delete;
  ToolDialogs& operator=(const ToolDialogs&) = delete;

  HWND createFindDialog(HWND owner, int x, int y, HWND document) override {
    return make(owner, "find", x, y, document);
  }
  HWND createCalcDialog(HWND owner, int x, int y) override { return make(owner, "calculator", x, y, nullptr); }
  HWND createQuickSelectDialog(HWND owner, int x, int y, HWND document) override {
    return make(owner, "quick select", x, y, document);
  }

  struct Made {
    std::string what;
    POINT at;
    HWND document;
    HWND window;
  };
  std::vector<Made> made;
  std::vector<std::pair<HWND, HWND>> updates;  // dialog, document of DOC_TOOLUPDATE

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ToolDialogs*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == DOC_MODELESSRECT && lParam) {
      GetWindowRect(window, reinterpret_cast<RECT*>(lParam));
      return 1;
    }
    if (message == DOC_TOOLUPDATE && self) self->updates.emplace_back(window, HWND(static_cast<uint32_t>(wParam)));
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HWND make(HWND owner, const char* what, int x, int y, HWND document) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "qoTestToolDialog";
    RegisterClassA(&wc);
    HWND window =
        CreateWindowExA(0, "qoTestToolDialog", what, WS_POPUP | WS_CAPTION, x ? x : 100, y ? y : 100, 120, 80, owner,
                        nullptr, nullptr, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    made.push_back({what, POINT{x, y}, document, window});
    return window;
  }
  cToolDialogMakers* before = nullptr;
};

class TopNotifications : public qotest::StartUp {
 protected:
  static HWND current() { return mainState().currentDocument; }
  qotest::StandInView* view() const { return views.of(current()); }
  static LRESULT send(WORD code, HWND from = nullptr, int32_t value = 0, void* data = nullptr) {
    cNoti record;
    record.hwndFrom = from;
    record.value = value;
    record.key = value;
    record.data = data;
    return record.sendTop(code);
  }
  int run(std::function<void(HWND)> whileRunning) {
    return start(PackageContents(), [whileRunning](HWND main) {
      whileRunning(main);
      closeMainWindow(main);
    });
  }
  ToolDialogs tools;
};

TEST_F(TopNotifications, SwitchingKeysConfigurationHelpAndLogin) {
  class Settings : public cMainSettings {
   public:
    LRESULT onMainCommand(HWND, WPARAM wParam, LPARAM) override {
      commands.push_back(LOWORD(wParam));
      return 0;
    }
    int showHelp(HWND, int* request) override {
      helpAsked.assign(request, request + 2);
      return 17;
    }
    std::vector<int> commands;
    std::vector<int> helpAsked;
  } settings;
  class Login : public cStartLibraries {
   public:
    bool askLogin(HWND owner) override {
      askedOver = owner;
      return true;
    }
    HWND askedOver = nullptr;
  } login;
  cMainSettings* settingsBefore = installMainSettings(&settings);
  cStartLibraries* loginBefore = installStartLibraries(&login);
  HWND mainWindow = nullptr;
  std::vector<LRESULT> answers;
  std::vector<int> events, keys;
  EXPECT_EQ(run([&](HWND main) {
              mainWindow = main;
              int help[2] = {3, 1234};
              answers.push_back(send(NOTI_QUERYSWITCH));
              answers.push_back(send(NOTI_HELP, nullptr, 0, help));
              answers.push_back(send(NOTI_KEYEVENT, nullptr, 0x71));
              answers.push_back(send(NOTI_CONFIG));
              answers.push_back(send(NOTI_LOGIN));
              answers.push_back(send(NOTI_SPLITMOVED));  // nobody's code at the top
              events = view()->eventCodes;
              keys = view()->eventValues;
            }),
            0);
  installMainSettings(settingsBefore);
  installStartLibraries(loginBefore);
  EXPECT_EQ(answers, (std::vector<LRESULT>{1, 17, 0, 0, 0, 0}));
  EXPECT_EQ(settings.helpAsked, (std::vector<int>{3, 1234}));
  EXPECT_EQ(events, (std::vector<int>{EVENT_KEYDOWN}));
  EXPECT_EQ(keys, (std::vector<int>{0x71}));
  EXPECT_EQ(settings.commands, (std::vector<int>{32794}));
  EXPECT_EQ(login.askedOver, mainWindow);
}

// A view's own menu bar takes the place of the library's while its document
// is current.
TEST_F(TopNotifications, AViewsOwnMenuBarReplacesTheLibrarysBar) {
  std::vector<std::string> own, afterAll;
  HMENU ownBar = nullptr, shown = nullptr;
  EXPECT_EQ(run([&](HWND main) {
              ownBar = CreateMenu();
              HMENU popup = CreatePopupMenu();
              AppendMenuA(popup, MF_STRING, 50000, "보내기");
              AppendMenuA(ownBar, MF_POPUP | MF_STRING, static_cast<UINT_PTR>(static_cast<uint32_t>(popup)), "주문");
              view()->ownMenu = ownBar;
              send(NOTI_MENUS, view()->wnd(), static_cast<int32_t>(static_cast<uint32_t>(ownBar)));
              shown = GetMenu(main);
              own = barCaptions(main);
              send(NOTI_MENUS, view()->wnd(), 0);  // no menu handle: nothing changes
              afterAll = barCaptions(main);
              SetMenu(main, nullptr);
              DestroyMenu(ownBar);
            }),
            0);
  EXPECT_EQ(shown, ownBar);
  EXPECT_EQ(own, (std::vector<std::string>{"주문"}));
  EXPECT_EQ(afterAll, own);
}

// The find dialog opens for the current document where it last stood, the
// documents that offer finding keep it shown and bound, and closing it
// remembers its place; modal dialogs disable every open tool dialog.
TEST_F(TopNotifications, ToolDialogsOpenFollowAndRememberTheirPlace) {
  HWND find = nullptr, again = nullptr, calculator = nullptr, quick = nullptr;
  std::vector<bool> findVisible, enabled, checks;
  EXPECT_EQ(run([&](HWND main) {
              HWND document = current();
              view()->available[32] = 1;
              find = HWND(static_cast<uint32_t>(send(NOTI_FINDDIALOG, document)));
              findVisible.push_back(IsWindowVisible(find));
              view()->available[32] = 0;
              send(NOTI_SYNCDIALOGS, document);
              findVisible.push_back(IsWindowVisible(find));
              view()->available[32] = 1;
              send(NOTI_SYNCDIALOGS, document);
              findVisible.push_back(IsWindowVisible(find));
              MoveWindow(find, 300, 200, 120, 80, FALSE);
              toggleModeless(main, 32790);  // F4 again: closes it
              findVisible.push_back(IsWindow(find));
              again = HWND(static_cast<uint32_t>(send(NOTI_FINDDIALOG, document)));
              send(NOTI_CALCULATOR);
              calculator = mainState().calculator;
              send(NOTI_CALCULATOR);  // open already: only focused
              quick = HWND(static_cast<uint32_t>(send(NOTI_QUICKSELECT, document)));
              // The 그밖에 pop-up checks the calculator while it is open, the
              // record pop-up the find dialog.
              HMENU bar = GetMenu(main);
              SendMessageA(main, WM_INITMENUPOPUP, static_cast<WPARAM>(static_cast<uint32_t>(GetSubMenu(bar, 3))), 0);
              SendMessageA(main, WM_INITMENUPOPUP, static_cast<WPARAM>(static_cast<uint32_t>(GetSubMenu(bar, 2))), 0);
              checks.push_back((GetMenuState(GetSubMenu(bar, 3), 32793, MF_BYCOMMAND) & MF_CHECKED) != 0);
              checks.push_back((GetMenuState(GetSubMenu(bar, 2), 32790, MF_BYCOMMAND) & MF_CHECKED) != 0);
              send(NOTI_MODALBEGIN);
              for (HWND w : {again, calculator, quick}) enabled.push_back(IsWindowEnabled(w));
              send(NOTI_MODALEND);
              for (HWND w : {again, calculator, quick}) enabled.push_back(IsWindowEnabled(w));
              // The calculator closes itself and says so.
              MoveWindow(calculator, 40, 50, 120, 80, FALSE);
              send(NOTI_MODELESSCLOSING, calculator);
              DestroyWindow(calculator);
              EXPECT_EQ(mainState().calculator, nullptr);
              send(NOTI_CALCULATOR);
            }),
            0);
  ASSERT_EQ(tools.made.size(), 5u);
  EXPECT_EQ(tools.made[0].what, "find");
  EXPECT_EQ(tools.made[0].document, tools.made[1].document);
  EXPECT_EQ(tools.made[1].what, "find");
  EXPECT_EQ(tools.made[1].at.x, 300);  // where it stood when it closed
  EXPECT_EQ(tools.made[1].at.y, 200);
  EXPECT_EQ(tools.made[2].what, "calculator");
  EXPECT_EQ(tools.made[3].what, "quick select");
  EXPECT_EQ(tools.made[4].what, "calculator");
  EXPECT_EQ(tools.made[4].at.x, 40);
  EXPECT_EQ(tools.made[4].at.y, 50);
  EXPECT_EQ(findVisible, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true}));
  EXPECT_EQ(checks, (std::vector<bool>{true, true}));
  EXPECT_NE(again, find);
  EXPECT_NE(quick, nullptr);
}

// Without the tool dialogs the user is told which one is missing.
TEST_F(TopNotifications, AMissingToolDialogIsNamed) {
  installToolDialogMakers(nullptr);
  LRESULT answer = -1;
  EXPECT_EQ(run([&](HWND) { answer = send(NOTI_FINDDIALOG, current()); }), 0);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.substr(0, 29), "The find dialog is not built.");
}

// A script's request to close the document arrives while the document runs
// a modal dialog: the document and its windows stay until the dialog has
// ended and the step of the main loop that started it is over.
TEST_F(TopNotifications, ADocumentClosedDuringItsModalDialogClosesAfterIt) {
  DLGPROC dialogProc = [](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(window, IDCANCEL);
    return FALSE;
  };
  HWND stacked = nullptr, under = nullptr;
  bool aliveInDialog = false, currentInDialog = false, aliveAfterDialog = false;
  std::vector<bool> atEnd;
  EXPECT_EQ(start(PackageContents(),
                  [&](HWND main) {
                    under = current();
                    qotest::writeDocumentHeader(folder / "TOP.FD", false);
                    cNoti request;
                    request.docName = "TOP.FD";
                    request.postTop(NOTI_OPENDOCSTACKED);
                    ui.whenWaiting([&, main] {
                      stacked = current();
                      // A button of the stacked form runs a dialog; meanwhile
                      // its script asks to close the form.
                      views.of(stacked)->modal = [&](HWND viewWindow) {
                        qoDialogBox(mainState().libraryInstance, "GETUSERID", viewWindow, dialogProc);
                        aliveAfterDialog = IsWindow(viewWindow) != 0;
                      };
                      PostMessageA(frameGet(stacked)->dataControl(), qotest::StandInView::kRunModal, 0, 0);
                      ui.whenWaiting([&, main] {
                        cNoti close;
                        close.postTop(NOTI_CLOSEDOC);
                        ui.whenWaiting([&, main] {
                          aliveInDialog = IsWindow(stacked) != 0;
                          currentInDialog = current() == stacked;
                          ui.pressKey(VK_ESCAPE);  // the person cancels the dialog
                          ui.whenWaiting([&, main] {
                            atEnd.push_back(IsWindow(stacked) != 0);
                            atEnd.push_back(current() == under);
                            atEnd.push_back(IsWindowVisible(under) != 0);
                            closeMainWindow(main);
                          });
                        });
                      });
                    });
                  }),
            0);
  EXPECT_TRUE(aliveInDialog);
  EXPECT_TRUE(currentInDialog);
  EXPECT_TRUE(aliveAfterDialog);
  EXPECT_EQ(atEnd, (std::vector<bool>{false, true, true}));
}

}  // namespace

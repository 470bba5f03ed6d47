// The main window at the top of the notification chain: the codes it
// answers itself (switching, help, keys, the configuration sheet, login,
// the view's own menus) and the modeless tool dialogs it opens, follows,
// disables and remembers; and a document closed while a modal loop runs
// inside one of its own steps, which waits until that loop is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/find_dialog.h"
#include "app/help_file.h"
#include "app/main_state.h"
#include "app/start_libraries.h"
#include "app/tool_dialogs.h"
#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/media/mci.h"
#include "platform/testkit/media_files.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "services/environment.h"
#include "shell/dialog_runners.h"
#include "shell/view.h"
#include "tests/app/start_up_fixture.h"
#include "tests/startup/main_window_look.h"

namespace {

using qotest::PackageContents;
using startuptest::barCaptions;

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
};

TEST_F(TopNotifications, SwitchingKeysConfigurationHelpAndLogin) {
  class Login : public cStartLibraries {
   public:
    bool askLogin(HWND owner) override {
      askedOver = owner;
      return true;
    }
    HWND askedOver = nullptr;
  } login;
  cStartLibraries* loginBefore = installStartLibraries(&login);
  HWND mainWindow = nullptr, sheetOwner = nullptr;
  std::vector<LRESULT> answers;
  std::vector<int> events, keys;
  EXPECT_EQ(run([&](HWND main) {
              mainWindow = main;
              int help[2] = {kHelpContents, 0};
              answers.push_back(send(NOTI_QUERYSWITCH));
              answers.push_back(send(NOTI_HELP, nullptr, 0, help));
              answers.push_back(send(NOTI_KEYEVENT, nullptr, 0x71));
              // The configuration sheet runs over the main window; the
              // person cancels it.
              ui.whenWaiting([&] {
                sheetOwner = GetWindow(GetActiveWindow(), GW_OWNER);
                ui.pressKey(VK_ESCAPE);
              });
              answers.push_back(send(NOTI_CONFIG));
              answers.push_back(send(NOTI_LOGIN));
              answers.push_back(send(NOTI_SPLITMOVED));  // nobody's code at the top
              events = view()->eventCodes;
              keys = view()->eventValues;
            }),
            0);
  installStartLibraries(loginBefore);
  EXPECT_EQ(answers, (std::vector<LRESULT>{1, 0, 0, 0, 0, 0}));
  // Help is asked of the help command: the program names no help file.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgHelpFileNotSet);
  EXPECT_EQ(events, (std::vector<int>{EVENT_KEYDOWN}));
  EXPECT_EQ(keys, (std::vector<int>{0x71}));
  EXPECT_EQ(sheetOwner, mainWindow);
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
              send(NOTI_MENUS, view()->wnd(),
                   0);  // no menu handle: nothing changes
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
  HWND find = nullptr, again = nullptr, calculator = nullptr, calculatorAfterFocus = nullptr, quick = nullptr,
       calculatorAgain = nullptr, document = nullptr, findBoundTo = nullptr;
  RECT againAt{}, calculatorAgainAt{};
  std::vector<bool> findVisible, enabled, checks;
  auto moveTo = [](HWND window, int x, int y) {
    RECT r{};
    GetWindowRect(window, &r);
    MoveWindow(window, x, y, r.right - r.left, r.bottom - r.top, FALSE);
  };
  EXPECT_EQ(run([&](HWND main) {
              document = current();
              view()->available[32] = 1;
              find = HWND(static_cast<uint32_t>(send(NOTI_FINDDIALOG, document)));
              findVisible.push_back(IsWindowVisible(find));
              view()->available[32] = 0;
              send(NOTI_SYNCDIALOGS, document);
              findVisible.push_back(IsWindowVisible(find));
              view()->available[32] = 1;
              send(NOTI_SYNCDIALOGS, document);
              findVisible.push_back(IsWindowVisible(find));
              moveTo(find, 300, 200);
              toggleModeless(main, 32790);  // F4 again: closes it
              findVisible.push_back(IsWindow(find));
              again = HWND(static_cast<uint32_t>(send(NOTI_FINDDIALOG, document)));
              GetWindowRect(again, &againAt);
              findBoundTo = findDialogState().document;
              send(NOTI_CALCULATOR);
              calculator = mainState().calculator;
              send(NOTI_CALCULATOR);  // open already: only focused
              calculatorAfterFocus = mainState().calculator;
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
              moveTo(calculator, 40, 50);
              send(NOTI_MODELESSCLOSING, calculator);
              DestroyWindow(calculator);
              EXPECT_EQ(mainState().calculator, nullptr);
              send(NOTI_CALCULATOR);
              calculatorAgain = mainState().calculator;
              GetWindowRect(calculatorAgain, &calculatorAgainAt);
            }),
            0);
  EXPECT_EQ(findVisible, (std::vector<bool>{true, false, true, false}));
  // Opened anew where it stood when it closed, for the same document.
  EXPECT_NE(again, find);
  EXPECT_EQ(againAt.left, 300);
  EXPECT_EQ(againAt.top, 200);
  EXPECT_EQ(findBoundTo, document);
  EXPECT_TRUE(calculator);
  EXPECT_EQ(calculatorAfterFocus, calculator);
  EXPECT_TRUE(quick);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true}));
  EXPECT_EQ(checks, (std::vector<bool>{true, true}));
  EXPECT_TRUE(calculatorAgain);
  EXPECT_NE(calculatorAgain, calculator);
  EXPECT_EQ(calculatorAgainAt.left, 40);
  EXPECT_EQ(calculatorAgainAt.top, 50);
  EXPECT_TRUE(boxes.shown().empty());
}

// The main window keeps the sound device it is told of for the environment
// record and closes it when its play ends, so that it can play again.
TEST_F(TopNotifications, TheSoundDeviceIsClosedWhenItsPlayEnds) {
  qoplat::testkit::TempFolder folder;
  folder.write("tone.wav", qoplat::testkit::toneWaveBytes(100));
  std::string open = "open \"" + folder / "tone.wav" + "\" alias myseq";
  run([&](HWND main) {
    ASSERT_EQ(mciSendStringA(open.c_str(), nullptr, 0, nullptr), 0u);
    send(NOTI_SOUNDDEVICE, nullptr, 1);
    EXPECT_EQ(QuerySound(), 1);
    SendMessageA(main, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, LPARAM(mciGetDeviceIDA("myseq")));
    EXPECT_EQ(QuerySound(), 0);
    EXPECT_EQ(mciGetDeviceIDA("myseq"), 0u) << "closed";
  });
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

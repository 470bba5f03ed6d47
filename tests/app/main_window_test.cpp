// The main window at work: its documents are asked before it closes and
// closed with it, a close that comes while a long operation pumps messages
// waits for it, its keys reach its commands, the logo never covers a message
// box, and a second copy of the program brings the first to the front.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/current_document.h"
#include "app/main_state.h"
#include "app/settings_file.h"
#include "core/app_message_box.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "platform/controls/status_bar.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_picture.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"
#include "tests/app/start_up_fixture.h"

namespace {

using qotest::PackageContents;
using qotest::StandInView;
using qotest::StartUp;
using qotest::writeDocumentHeader;

// The commands the main window received, recorded on their way to it.
std::vector<int>* receivedCommands = nullptr;
WNDPROC mainProc = nullptr;

LRESULT CALLBACK recordingCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && receivedCommands) receivedCommands->push_back(LOWORD(wParam));
  return CallWindowProcA(mainProc, window, message, wParam, lParam);
}

class MainWindow : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    writeDocumentHeader(folder / "SECOND.FD", false);
    writeDocumentHeader(folder / "THIRD.FD", false);
  }
  void TearDown() override {
    receivedCommands = nullptr;
    StartUp::TearDown();
  }
  static HWND current() { return mainState().currentDocument; }
  // The current document and those stacked under it, from the bottom.
  static std::vector<HWND> allDocuments() {
    std::vector<HWND> all = mainState().documentStack;
    all.push_back(current());
    return all;
  }
  // Opens the forms stacked over the current document as a program asks
  // for them, one after another, then goes on.
  void openStacked(std::vector<std::string> names, std::function<void()> then) {
    if (names.empty()) {
      then();
      return;
    }
    cNoti request;
    request.docName = names[0].c_str();
    request.postTop(NOTI_OPENDOCSTACKED);
    names.erase(names.begin());
    ui.whenWaiting([this, names, then] { openStacked(names, then); });
  }
  // Records the commands that reach the main window from now on; the main
  // window still runs them.
  void recordCommands(HWND main) {
    receivedCommands = &commands;
    mainProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(main, GWLP_WNDPROC));
    SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingCommands));
  }
  std::vector<int> commands;
};

TEST_F(MainWindow, CloseAsksEveryDocumentFirstAndClosesThemAll) {
  std::vector<HWND> opened;
  std::vector<bool> aliveAfterRefusal;
  RECT documentRect{};
  LRESULT preferred = 0;
  int code = start(PackageContents(), [&](HWND main) {
    openStacked({"SECOND.FD", "THIRD.FD"}, [&, main] {
      opened = allDocuments();
      GetWindowRect(current(), &documentRect);
      preferred = SendMessageA(current(), DOC_PREFSIZE, 0, 0);
      views.of(opened[0])->agreesToClose = 0;  // the bottom one refuses
      SendMessageA(main, WM_CLOSE, 0, 0);
      for (HWND d : opened) aliveAfterRefusal.push_back(IsWindow(d));
      aliveAfterRefusal.push_back(IsWindow(main));
      views.of(opened[0])->agreesToClose = 1;
      closeMainWindow(main);
    });
  });
  EXPECT_EQ(code, 0);
  // The current document got exactly its preferred size.
  EXPECT_EQ(documentRect.right - documentRect.left, LOWORD(preferred));
  EXPECT_EQ(documentRect.bottom - documentRect.top, HIWORD(preferred));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(aliveAfterRefusal, std::vector<bool>(4, true));
  ASSERT_EQ(views.made.size(), 3u);
  for (const auto& view : views.made) EXPECT_EQ(view->closeQuestions, 2) << view->name;
  for (HWND d : opened) EXPECT_FALSE(IsWindow(d));
}

// However the loop ends, the documents stacked under the current one are
// closed with their tables, so the tables' user counters fall back.
TEST_F(MainWindow, EveryDocumentsTableIsClosedWhenTheRunEnds) {
  std::string path = folder / "ADDRESS.YB";
  cFldList fields;
  cFld* field = fields.append();
  field->setName("이름");
  field->type = TYPE_INT;
  ASSERT_TRUE(cTableName(path.c_str()).createTable(fields, nullptr));
  for (const char* form : {"START.FD", "SECOND.FD", "THIRD.FD"})
    writeDocumentHeader(folder / form, false, "ADDRESS.YB");
  std::vector<HWND> opened;
  int usersWhileRunning = 0;
  // Nothing closes the window: the loop ends when no input can come.
  EXPECT_EQ(start(PackageContents(),
                  [&](HWND) {
                    openStacked({"SECOND.FD", "THIRD.FD"}, [&] {
                      opened = allDocuments();
                      usersWhileRunning = tableUserCount(views.of(current())->baseTable()->fileHandle());
                    });
                  }),
            0);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(usersWhileRunning, 3);
  for (HWND d : opened) EXPECT_FALSE(IsWindow(d));
  cTable alone;
  ASSERT_TRUE(alone.open(path.c_str()));
  EXPECT_EQ(tableUserCount(alone.fileHandle()), 1);
}

TEST_F(MainWindow, CloseDuringALongOperationWaitsForIt) {
  HWND document = nullptr;
  bool windowsThroughout = false;
  int code = start(PackageContents(), [&](HWND main) {
    document = current();
    StandInView* view = views.of(document);
    // Pumps as long operations do; a close arriving now must wait.
    view->modal = [&](HWND viewWindow) {
      for (int i = 0; i < 10; ++i) qoMsgProcess();
      windowsThroughout = IsWindow(viewWindow) && IsWindow(GetParent(viewWindow));
    };
    // The operation starts from the loop; the close arrives while it pumps.
    PostMessageA(view->wnd(), StandInView::kRunModal, 0, 0);
    closeMainWindow(main);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(windowsThroughout);  // its windows were all there when it ended
  ASSERT_EQ(views.made.size(), 1u);
  EXPECT_EQ(views.made[0]->closeQuestions, 1);  // then it closed, once
  EXPECT_FALSE(IsWindow(document));
}

// A quit that a long operation's pump takes still ends the main loop, with
// its code, once the operation is over.
TEST_F(MainWindow, QuitTakenByALongOperationEndsTheRun) {
  HWND document = nullptr;
  EXPECT_EQ(start(PackageContents(),
                  [&](HWND) {
                    document = current();
                    StandInView* view = views.of(document);
                    view->modal = [](HWND) {
                      PostQuitMessage(7);
                      for (int i = 0; i < 10; ++i) qoMsgProcess();
                    };
                    PostMessageA(view->wnd(), StandInView::kRunModal, 0, 0);
                  }),
            7);
  EXPECT_FALSE(IsWindow(document));
}

// The modeless tool dialogs see keys before the main window's accelerators.
TEST_F(MainWindow, ToolDialogsTakeTheirKeysFirst) {
  HWND focusAfterTab = nullptr, second = nullptr;
  EXPECT_EQ(start(PackageContents(),
                  [&](HWND main) {
                    recordCommands(main);
                    HWND dialog = CreateWindowExA(WS_EX_CONTROLPARENT, "#32770", "찾기", WS_POPUP | WS_VISIBLE, 0, 0,
                                                  200, 100, main, nullptr, nullptr, nullptr);
                    HWND first = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 20,
                                                 dialog, HMENU(1u), nullptr, nullptr);
                    second = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 30, 80, 20, dialog,
                                             HMENU(2u), nullptr, nullptr);
                    mainState().findDialog = dialog;
                    SetFocus(first);
                    ui.pressKey(VK_TAB);
                    ui.pressKey(VK_F3);  // while it has the focus, even the main
                                         // window's keys are its own
                    ui.whenWaiting([&, main, dialog] {
                      focusAfterTab = GetFocus();
                      mainState().findDialog = nullptr;
                      DestroyWindow(dialog);
                      closeMainWindow(main);
                    });
                  }),
            0);
  EXPECT_EQ(focusAfterTab, second);
  EXPECT_TRUE(commands.empty());
}

// The accelerators become the main window's commands, which reach the
// current document: find next, the focus moves, and F4 opens the find
// dialog over it.
TEST_F(MainWindow, MainKeysReachTheMainCommands) {
  HWND findDialog = nullptr;
  int code = start(PackageContents(), [&](HWND main) {
    recordCommands(main);
    ui.pressKey(VK_F3);
    ui.pressKey(VK_TAB, {VK_CONTROL});
    ui.pressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    ui.pressKey(VK_BACK, {VK_CONTROL});
    ui.pressKey(VK_F4);
    ui.whenWaiting([&, main] {
      findDialog = mainState().findDialog;
      closeMainWindow(main);
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(commands, (std::vector<int>{32797, 32795, 32796, 4, 32790}));
  EXPECT_TRUE(findDialog);
  EXPECT_TRUE(boxes.shown().empty());
}

// A message box announced to the top window closes the logo first.
TEST_F(MainWindow, LogoNeverCoversAMessageBox) {
  // Sees whether the logo is up when a box comes.
  class LogoWatch : public qoplat::testkit::MessageBoxRecorder {
   public:
    int answerBox(HWND owner, const char* text, const char* caption, UINT type) override {
      logoWithBox = FindWindowA("qoproLOGOCLASS", nullptr) != nullptr;
      return MessageBoxRecorder::answerBox(owner, text, caption, type);
    }
    bool logoWithBox = true;
  } watch;
  bool logoBefore = false;
  views.whileMaking = [&](const std::string&) {
    HWND logo = FindWindowA("qoproLOGOCLASS", nullptr);
    logoBefore = logo != nullptr;
    qoplat::writeWindowPng(logo, QO_TEST_BINARY_DIR "/logo.png");
    qoMessageBox(nullptr, "while opening", nullptr, 0, MB_OK);
  };
  PackageContents package;
  package.logo = qotest::bandedPicture(240, 90);
  EXPECT_EQ(start(package, closeMainWindow), 0);
  views.whileMaking = nullptr;
  EXPECT_TRUE(logoBefore);
  ASSERT_EQ(watch.shown().size(), 1u);
  EXPECT_FALSE(watch.logoWithBox);
}

TEST_F(MainWindow, ASecondCopyBringsTheFirstToTheFrontAndEnds) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "qoQOP";
  RegisterClassA(&wc);
  HWND first = CreateWindowExA(0, "qoQOP", "주소록", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                               nullptr);
  ShowWindow(first, SW_MINIMIZE);
  EXPECT_EQ(start(PackageContents()), -1);
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_FALSE(IsIconic(first));
  EXPECT_TRUE(boxes.shown().empty());
  DestroyWindow(first);
  UnregisterClassA("qoQOP", nullptr);
  // Several copies may run when the program allows it.
  PackageContents many;
  many.flags = kProgramManyInstances;
  EXPECT_EQ(start(many, closeMainWindow), 0);
}

// A saved position is used as it was saved; only a maximised show command
// is kept. Without one, or with a fixed frame, the window is centred.
TEST_F(MainWindow, SavedPositionAndShowCommand) {
  struct Case {
    SavedPlacement placement;
    int32_t flags;
    RECT expected;  // left, top, width, height; left -1: centred
    bool maximised;
  } cases[] = {
      {{true, 10, 20, 500, 300, 1}, 0, {10, 20, 500, 300}, false},
      {{true, 10, 20, 500, 300, 2}, 0, {10, 20, 500, 300}, false},
      {{true, 10, 20, 500, 300, 3}, 0, {}, true},
      {{true, 10, 20, 500, 300, 1}, kProgramFixedSize, {-1, 0, 0, 0}, false},
      {{false, 0, 0, 0, 0, 0}, 0, {-1, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement.showCommand + 10 * c.flags);
    PackageContents package;
    package.flags = c.flags;
    // The settings file beside the application, as the last run left it.
    const std::string settingsFile = folder / (std::string(kAppName) + ".INI");
    std::filesystem::remove(settingsFile);
    if (c.placement.hasSize) {
      ASSERT_TRUE(writePositionFile(settingsFile.c_str(), c.placement));
    }
    RECT rect{};
    bool zoomed = false;
    EXPECT_EQ(start(package, [&](HWND main) {
                GetWindowRect(main, &rect);
                zoomed = IsZoomed(main);
                closeMainWindow(main);
              }),
              0);
    EXPECT_EQ(zoomed, c.maximised);
    // Closing saved where the window stood for the next run.
    SavedPlacement saved;
    ASSERT_TRUE(readPositionFile(settingsFile.c_str(), &saved));
    EXPECT_EQ(saved.showCommand, c.maximised ? SW_MAXIMIZE : SW_SHOWNORMAL);
    if (c.maximised) continue;
    EXPECT_EQ(saved.left, rect.left);
    EXPECT_EQ(saved.top, rect.top);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (c.expected.left == -1) {
      EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2);
      EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2);
    } else {
      EXPECT_EQ(rect.left, c.expected.left);
      EXPECT_EQ(rect.top, c.expected.top);
      EXPECT_EQ(width, c.expected.right);
      EXPECT_EQ(height, c.expected.bottom);
    }
  }
}

// The status bar shows a window's comment until that window takes it back.
TEST_F(MainWindow, StatusBarShowsCommentsOnBehalfOfWindows) {
  std::vector<std::string> shown;
  auto statusText = [](HWND main) {
    char text[128] = "";
    SendMessageA(GetDlgItem(main, 3), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  EXPECT_EQ(start(PackageContents(), [&](HWND main) {
              HWND field = CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 1, 1, main, nullptr, nullptr, nullptr);
              HWND other = CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 1, 1, main, nullptr, nullptr, nullptr);
              qoNotifyComment(field, "이름을 입력합니다.");
              shown.push_back(statusText(main));
              qoNotifyCommentFree(other);  // not its comment
              shown.push_back(statusText(main));
              qoNotifyCommentFree(field);
              shown.push_back(statusText(main));
              closeMainWindow(main);
            }),
            0);
  EXPECT_EQ(shown, (std::vector<std::string>{"이름을 입력합니다.", "이름을 입력합니다.", ""}));
}

}  // namespace

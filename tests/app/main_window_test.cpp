// The main window at work: its documents are asked before it closes and
// closed with it, a close that comes while a long operation pumps messages
// waits for it, its keys reach its commands, the logo never covers a message
// box, and a second copy of the program brings the first to the front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/current_document.h"
#include "app/main_documents.h"
#include "app/main_settings.h"
#include "app/main_state.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "platform/controls/status_bar.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_picture.h"
#include "services/app_info.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"
#include "tests/app/start_up_fixture.h"

namespace {

using qotest::PackageContents;
using qotest::StartUp;

// Document windows that answer the main window's questions as the test says.
struct TestDocument {
  HWND window = nullptr;
  cTable* table = nullptr;
  bool agreesToClose = true;
  int asked = 0;
  bool longOperation = false;
};
std::vector<TestDocument>* documents = nullptr;

TestDocument* documentOf(HWND window) {
  for (TestDocument& d : *documents)
    if (d.window == window) return &d;
  return nullptr;
}

constexpr UINT kRunLongOperation = WM_APP + 900;
constexpr UINT kQuitInLongOperation = WM_APP + 901;
constexpr int kPreferredWidth = 320, kPreferredHeight = 180;

LRESULT CALLBACK documentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TestDocument* d = documents ? documentOf(window) : nullptr;
  switch (message) {
    case DOC_QUERYCLOSE:
      if (d) ++d->asked;
      return d && d->agreesToClose;
    case DOC_PREFSIZE: return MAKELONG(kPreferredWidth, kPreferredHeight);
    case DOC_TABLE: return d ? reinterpret_cast<LRESULT>(d->table) : 0;
    case kRunLongOperation:
      // Pumps as long operations do; a close arriving now must wait.
      for (int i = 0; i < 10; ++i) qoMsgProcess();
      if (d) d->longOperation = IsWindow(window) && IsWindow(GetParent(window));
      return 0;
    case kQuitInLongOperation:
      PostQuitMessage(7);
      for (int i = 0; i < 10; ++i) qoMsgProcess();
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Opens the start document and, stacked under it, as many more as asked.
class TestDocuments : public cMainDocuments {
 public:
  explicit TestDocuments(int count, std::string table = "") : count_(count), table_(std::move(table)) {}
  bool openStartDocument(const char*) override {
    cMainState& state = mainState();
    for (int i = 0; i < count_; ++i) {
      if (state.currentDocument) {
        state.documentStack.push_back(state.currentDocument);
        ShowWindow(state.currentDocument, SW_HIDE);
      }
      HWND w = CreateWindowExA(0, "testDocument", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, state.mainWindow, nullptr,
                               nullptr, nullptr);
      cTable* table = nullptr;
      if (!table_.empty()) {
        table = new cTable;
        EXPECT_TRUE(table->open(table_.c_str()));
      }
      documents->push_back(TestDocument{w, table});
      setCurrentDocument(w);
      afterDocumentSwitch();
    }
    return true;
  }

 private:
  int count_;
  std::string table_;
};

class Commands : public cMainSettings {
 public:
  LRESULT onMainCommand(HWND, WPARAM wParam, LPARAM) override {
    received.push_back(LOWORD(wParam));
    return 0;
  }
  std::vector<int> received;
};

class MainWindow : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = documentProc;
    wc.lpszClassName = "testDocument";
    RegisterClassA(&wc);
    documents = &opened;
  }
  void TearDown() override {
    installMainDocuments(documentsBefore);
    installMainSettings(settingsBefore);
    documents = nullptr;
    UnregisterClassA("testDocument", nullptr);
    StartUp::TearDown();
  }
  std::vector<TestDocument> opened;
  // What the library installed, put back after each case.
  cMainDocuments* documentsBefore = installMainDocuments(nullptr);
  cMainSettings* settingsBefore = installMainSettings(nullptr);
};

TEST_F(MainWindow, CloseAsksEveryDocumentFirstAndClosesThemAll) {
  TestDocuments three(3);
  installMainDocuments(&three);
  std::vector<bool> aliveAfterRefusal;
  RECT documentRect{};
  int code = start(PackageContents(), [&](HWND main) {
    GetClientRect(opened.back().window, &documentRect);
    opened[0].agreesToClose = false;  // the bottom one refuses
    SendMessageA(main, WM_CLOSE, 0, 0);
    for (const TestDocument& d : opened) aliveAfterRefusal.push_back(IsWindow(d.window));
    aliveAfterRefusal.push_back(IsWindow(main));
    opened[0].agreesToClose = true;
    closeMainWindow(main);
  });
  EXPECT_EQ(code, 0);
  // The current document got exactly its preferred size.
  EXPECT_EQ(documentRect.right, kPreferredWidth);
  EXPECT_EQ(documentRect.bottom, kPreferredHeight);
  EXPECT_EQ(aliveAfterRefusal, std::vector<bool>(4, true));
  for (const TestDocument& d : opened) {
    EXPECT_EQ(d.asked, 2);
    EXPECT_FALSE(IsWindow(d.window));
  }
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
  TestDocuments three(3, path);
  installMainDocuments(&three);
  int usersWhileRunning = 0;
  // Nothing closes the window: the loop ends when no input can come.
  EXPECT_EQ(start(PackageContents(), [&](HWND) { usersWhileRunning = tableUserCount(opened[0].table->fileHandle()); }), 0);
  EXPECT_EQ(usersWhileRunning, 3);
  for (const TestDocument& d : opened) EXPECT_FALSE(IsWindow(d.window));
  cTable alone;
  ASSERT_TRUE(alone.open(path.c_str()));
  EXPECT_EQ(tableUserCount(alone.fileHandle()), 1);
}

TEST_F(MainWindow, CloseDuringALongOperationWaitsForIt) {
  TestDocuments one(1);
  installMainDocuments(&one);
  int code = start(PackageContents(), [&](HWND main) {
    // The operation starts from the loop; the close arrives while it pumps.
    PostMessageA(opened[0].window, kRunLongOperation, 0, 0);
    closeMainWindow(main);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(opened[0].longOperation);  // its windows were all there when it ended
  EXPECT_EQ(opened[0].asked, 1);  // then it closed, once
  EXPECT_FALSE(IsWindow(opened[0].window));
}

// A quit that a long operation's pump takes still ends the main loop, with
// its code, once the operation is over.
TEST_F(MainWindow, QuitTakenByALongOperationEndsTheRun) {
  TestDocuments one(1);
  installMainDocuments(&one);
  EXPECT_EQ(start(PackageContents(), [&](HWND) { PostMessageA(opened[0].window, kQuitInLongOperation, 0, 0); }), 7);
  EXPECT_FALSE(IsWindow(opened[0].window));
}

// The modeless tool dialogs see keys before the main window's accelerators.
TEST_F(MainWindow, ToolDialogsTakeTheirKeysFirst) {
  Commands commands;
  installMainSettings(&commands);
  HWND focusAfterTab = nullptr, second = nullptr;
  EXPECT_EQ(start(PackageContents(), [&](HWND main) {
              HWND dialog = CreateWindowExA(WS_EX_CONTROLPARENT, "#32770", "찾기", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                                            100, main, nullptr, nullptr, nullptr);
              HWND first = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 20, dialog,
                                           HMENU(1u), nullptr, nullptr);
              second = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 30, 80, 20, dialog,
                                       HMENU(2u), nullptr, nullptr);
              mainState().findDialog = dialog;
              SetFocus(first);
              ui.pressKey(VK_TAB);
              ui.pressKey(VK_F3);  // while it has the focus, even the main window's keys are its own
              ui.whenWaiting([&, main, dialog] {
                focusAfterTab = GetFocus();
                mainState().findDialog = nullptr;
                DestroyWindow(dialog);
                closeMainWindow(main);
              });
            }),
            0);
  EXPECT_EQ(focusAfterTab, second);
  EXPECT_TRUE(commands.received.empty());
}

TEST_F(MainWindow, MainKeysReachTheMainCommands) {
  Commands commands;
  installMainSettings(&commands);
  int code = start(PackageContents(), [&](HWND main) {
    ui.pressKey(VK_F4);
    ui.pressKey(VK_F3);
    ui.pressKey(VK_TAB, {VK_CONTROL});
    ui.pressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    ui.pressKey(VK_BACK, {VK_CONTROL});
    ui.whenWaiting([main] { closeMainWindow(main); });
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(commands.received, (std::vector<int>{32790, 32797, 32795, 32796, 4}));
}

// A message box announced to the top window closes the logo first.
TEST_F(MainWindow, LogoNeverCoversAMessageBox) {
  class BoxWhileOpening : public cMainDocuments {
   public:
    bool openStartDocument(const char*) override {
      HWND logo = FindWindowA("qoproLOGOCLASS", nullptr);
      logoBefore = logo != nullptr;
      qoplat::writeWindowPng(logo, QO_TEST_BINARY_DIR "/logo.png");
      cNoti().sendTop(NOTI_MESSAGEBOX);
      logoAfter = FindWindowA("qoproLOGOCLASS", nullptr) != nullptr;
      return true;
    }
    bool logoBefore = false, logoAfter = true;
  } opening;
  installMainDocuments(&opening);
  PackageContents package;
  package.logo = qotest::bandedPicture(240, 90);
  EXPECT_EQ(start(package, closeMainWindow), 0);
  EXPECT_TRUE(opening.logoBefore);
  EXPECT_FALSE(opening.logoAfter);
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
  class Saved : public cMainSettings {
   public:
    bool readWindowPosition(const char*, SavedPlacement* placement) override {
      *placement = value;
      return value.hasSize || value.showCommand;
    }
    SavedPlacement value;
  } saved;
  installMainSettings(&saved);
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
    saved.value = c.placement;
    PackageContents package;
    package.flags = c.flags;
    RECT rect{};
    bool zoomed = false;
    EXPECT_EQ(start(package, [&](HWND main) {
                GetWindowRect(main, &rect);
                zoomed = IsZoomed(main);
                closeMainWindow(main);
              }),
              0);
    EXPECT_EQ(zoomed, c.maximised);
    if (c.maximised) continue;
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

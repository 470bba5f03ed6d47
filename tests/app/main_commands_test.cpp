#include "app/main_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "app/help_file.h"
#include "app/main_documents.h"
#include "app/main_state.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/view.h"
#include "tests/app/start_up_fixture.h"

namespace {

std::vector<std::pair<HWND, UINT>>* heard = nullptr;

// The document's view: what the commands asked of it.
class RecordingView : public cView {
 public:
  int print(int how) override {
    asked.push_back(1000 + how);
    return 1;
  }
  int printSetup() override {
    asked.push_back(2000);
    return 1;
  }
  void zoom() override { asked.push_back(3000); }
  void menuCommand(uint16_t command, int data) override { asked.push_back(command + data); }
  std::vector<int> asked;
};

RecordingView* documentView = nullptr;

LRESULT CALLBACK listening(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == DOC_VIEWCLASS && documentView && GetParent(window)) return reinterpret_cast<LRESULT>(documentView);
  if (heard && (message == WM_CLOSE || message == WM_UNDO || message == WM_CUT || message == WM_COPY ||
                message == WM_PASTE || message == WM_CLEAR || message >= WM_APP)) {
    heard->push_back({window, message});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class MainCommands : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = listening;
    wc.lpszClassName = "commandListener";
    RegisterClassA(&wc);
    main = CreateWindowExA(0, "commandListener", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                           nullptr, nullptr);
    document = CreateWindowExA(0, "commandListener", "", WS_CHILD, 0, 0, 100, 100, main, nullptr, nullptr, nullptr);
    heard = &messages;
  }
  void TearDown() override {
    heard = nullptr;
    documentView = nullptr;
    mainState().currentDocument = nullptr;
    DestroyWindow(main);
    UnregisterClassA("commandListener", nullptr);
  }
  HWND main = nullptr;
  HWND document = nullptr;
  std::vector<std::pair<HWND, UINT>> messages;
};

TEST_F(MainCommands, EditAndFocusCommandsGoToTheCurrentDocumentAndNowhereWithoutOne) {
  const std::pair<int, UINT> cases[] = {
      {32777, WM_UNDO},        {32778, WM_CUT},        {32779, WM_COPY},       {32780, WM_PASTE}, {32781, WM_CLEAR},
      {32782, DOC_UNDORECORD}, {32795, DOC_FOCUSNEXT}, {32796, DOC_FOCUSPREV}, {32797, DOC_FINDNEXT},
  };
  for (const auto& [command, message] : cases) {
    SCOPED_TRACE(command);
    messages.clear();
    mainState().currentDocument = document;
    EXPECT_EQ(runMainCommand(main, command), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, document);
    EXPECT_EQ(messages[0].second, message);

    messages.clear();
    mainState().currentDocument = nullptr;
    EXPECT_EQ(runMainCommand(main, command), 0);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(MainCommands, ExitClosesTheMainWindowAndUnknownCommandsDoNothing) {
  mainState().currentDocument = document;
  runMainCommand(main, 32775);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, main);
  EXPECT_EQ(messages[0].second, static_cast<UINT>(WM_CLOSE));

  messages.clear();
  for (int command : {4, 32771, 32776, 32800}) runMainCommand(main, command);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainCommands, ViewCommandsGoToTheCurrentViewAndNeedOne) {
  RecordingView view;
  documentView = &view;
  mainState().currentDocument = document;
  for (int command : {32772, 32774, 32787, 50000, 50123}) runMainCommand(main, command);
  EXPECT_EQ(view.asked, (std::vector<int>{2000, 1001, 3000, 50000, 50123}));

  view.asked.clear();
  mainState().currentDocument = nullptr;
  for (int command : {32772, 32774, 32787, 50000}) runMainCommand(main, command);
  EXPECT_TRUE(view.asked.empty());
}

// The main window running, with one document of a view type the test
// chooses: the commands are sent to the main window as the menus send them.
struct CommandLog {
  std::vector<std::string> seen;
};
CommandLog* commandLog = nullptr;

class RowFrame : public cWnd {
 public:
  void deleteRow(int row) override { commandLog->seen.push_back("deleteRow " + std::to_string(row)); }
};

class TypedView : public cView {
 public:
  void setType(uint16_t type) { kind = type; }
};

RowFrame rowFrame;
TypedView typedView;

LRESULT CALLBACK typedDocument(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(&rowFrame);
    case DOC_VIEWCLASS: return reinterpret_cast<LRESULT>(&typedView);
    case DOC_PREVIEWENTER: commandLog->seen.push_back("enter preview"); return 1;
    case DOC_PREVIEWLEAVE: commandLog->seen.push_back("leave preview"); return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class OneDocument : public cMainDocuments {
 public:
  bool openStartDocument(const char*) override {
    HWND w = CreateWindowExA(0, "typedDocument", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, mainState().mainWindow,
                             nullptr, nullptr, nullptr);
    mainState().currentDocument = w;
    return true;
  }
  void refreshMenusAndToolbar() override { commandLog->seen.push_back("refresh"); }
  void goBack() override { commandLog->seen.push_back("back"); }
};

class RunningCommands : public qotest::StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    commandLog = &log;
    WNDCLASSA wc{};
    wc.lpfnWndProc = typedDocument;
    wc.lpszClassName = "typedDocument";
    RegisterClassA(&wc);
    realDocuments = installMainDocuments(&documents);
  }
  void TearDown() override {
    installMainDocuments(realDocuments);
    commandLog = nullptr;
    qoplat::setProcessLauncher({});
    UnregisterClassA("typedDocument", nullptr);
    StartUp::TearDown();
  }
  // Starts the application, sends the commands to its main window and
  // closes it.
  void run(std::initializer_list<int> commands, const char* helpFile = "") {
    qotest::PackageContents package;
    package.helpFile = helpFile;
    EXPECT_EQ(start(package, [&](HWND main) {
                for (int command : commands) SendMessageA(main, WM_COMMAND, command, 0);
                closeMainWindow(main);
              }),
              0);
  }
  CommandLog log;
  OneDocument documents;
  cMainDocuments* realDocuments = nullptr;
};

TEST_F(RunningCommands, PreviewTakesAFormIntoPrintPreviewAndAPreviewBackOthersNot) {
  const std::pair<uint16_t, std::vector<std::string>> cases[] = {
      {VIEW_FORM, {"enter preview", "refresh"}},
      {VIEW_FORM_PREVIEW, {"leave preview", "refresh"}},
      {VIEW_REPORT, {}},
      {VIEW_TABLE, {}},
  };
  for (const auto& [type, expected] : cases) {
    SCOPED_TRACE(type);
    typedView.setType(type);
    log.seen.clear();
    run({32773});
    EXPECT_EQ(log.seen, expected);
  }
}

TEST_F(RunningCommands, RowCommandsDeleteThroughTheDocumentsFrameAndBackGoesBack) {
  typedView.setType(VIEW_FORM);
  run({32784, 32785, 32788});
  EXPECT_EQ(log.seen, (std::vector<std::string>{"deleteRow 1", "deleteRow 0", "back"}));
}

TEST_F(RunningCommands, HelpNamesWhatIsMissingAndHandsAnExistingFileToItsViewer) {
  std::vector<std::vector<std::string>> started;
  qoplat::setProcessLauncher([&](const std::vector<std::string>& argv, bool) {
    started.push_back(argv);
    return 0;
  });
  folder.holdUserFolders();
  folder.write("mime/globs2", "50:text/html:*.htm\n");
  folder.write("ADDR.HTM", "<p>help</p>");
  folder.write("ADDR.ZZZ", "help nobody can show");
  // Help files on shared folders often carry an execute bit: still shown, never run.
  chmod((folder / "ADDR.HTM").c_str(), 0755);
  chmod((folder / "ADDR.ZZZ").c_str(), 0755);
  const int contents[2] = {kHelpContents, 0};
  const int topic[2] = {kHelpContext, 12};
  const int quit[2] = {kHelpQuit, 0};
  struct Case {
    const char* helpFile;
    const int* request;
    int answer;
    const char* message;  // the start of the message shown; null: none
    int viewersStarted;
  };
  const Case cases[] = {
      {"", contents, 0, "도움말 서류가 지정되어 있지 않습니다.", 0},
      {"NOHELP.HTM", contents, 0, "도움말 서류를 찾을 수 없습니다.", 0},
      {"ADDR.HTM", quit, 1, nullptr, 0},
      {"ADDR.HTM", contents, 1, nullptr, 1},
      {"ADDR.HTM", topic, 1, nullptr, 1},
      {"ADDR.ZZZ", contents, 0, "도움말 서류를 열 수 없습니다.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.helpFile) + " " + std::to_string(c.request[0]));
    boxes.clear();
    started.clear();
    int answer = -1;
    qotest::PackageContents package;
    package.helpFile = c.helpFile;
    EXPECT_EQ(start(package, [&](HWND main) {
                answer = showHelp(main, c.request);
                closeMainWindow(main);
              }),
              0);
    EXPECT_EQ(answer, c.answer);
    if (c.message) {
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].text.rfind(c.message, 0), 0u) << boxes.shown()[0].text;
    } else {
      EXPECT_TRUE(boxes.shown().empty());
    }
    ASSERT_EQ(started.size(), static_cast<size_t>(c.viewersStarted));
    if (c.viewersStarted) {
      // The file is one argument of the viewer, whatever its name holds.
      EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", folder / "ADDR.HTM"}));
    }
  }
}

// The top window answers a help request with what the help command answered.
TEST_F(RunningCommands, AHelpRequestReachingTheTopWindowShowsHelp) {
  installMainDocuments(realDocuments);
  LRESULT answer = -1;
  qotest::PackageContents package;
  EXPECT_EQ(start(package, [&](HWND main) {
              int request[2] = {kHelpContents, 0};
              cNoti help;
              help.data = request;
              answer = help.sendTop(NOTI_HELP);
              closeMainWindow(main);
            }),
            0);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "도움말 서류가 지정되어 있지 않습니다.");
}

}  // namespace

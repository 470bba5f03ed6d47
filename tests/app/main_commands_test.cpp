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
#include "tests/startup/main_window_look.h"

namespace {

// Points into the running fixture's own vector. It is set only after both windows exist and
// cleared before they are destroyed, so neither step adds entries.
std::vector<std::pair<HWND, UINT>>* heard = nullptr;

// The document's view: what the commands asked of it.
class RecordingView : public cView {
 public:
  // The offset keeps the argument readable in the record: print(1) becomes 1001, distinct from
  // 2000 for the set-up and 3000 for the zoom.
  int print(int how) override {
    asked.push_back(1000 + how);
    return 1;
  }
  int printSetup() override {
    asked.push_back(2000);
    return 1;
  }
  void zoom() override { asked.push_back(3000); }
  // The sum exposes unexpected data: 50123 arriving with data 1 would be recorded as 50124.
  void menuCommand(uint16_t command, int data) override { asked.push_back(command + data); }
  std::vector<int> asked;
};

RecordingView* documentView = nullptr;

LRESULT CALLBACK listening(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the child window has a parent, so the main window never offers the view. Returning here
  // also keeps this query out of the heard messages while a view is set.
  if (message == DOC_VIEWCLASS && documentView && GetParent(window)) return reinterpret_cast<LRESULT>(documentView);
  // Heard messages stop here. WM_CLOSE in particular must not reach DefWindowProcA, which would
  // destroy the window while the test still uses it.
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
    // Takes the child document with it. The class can be unregistered only when no window of it is
    // left, hence the order.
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

    // Both windows record into the same list, so an empty list also shows that the main window did
    // not get the message in the document's place.
    messages.clear();
    mainState().currentDocument = nullptr;
    EXPECT_EQ(runMainCommand(main, command), 0);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(MainCommands, ExitClosesTheMainWindowAndUnknownCommandsDoNothing) {
  // With a document present, the check of the receiver tells closing the main window apart from
  // closing the document.
  mainState().currentDocument = document;
  runMainCommand(main, 32775);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, main);
  EXPECT_EQ(messages[0].second, static_cast<UINT>(WM_CLOSE));

  messages.clear();
  // The document is still current, so silence here comes from the numbers themselves and not from
  // a missing receiver.
  for (int command : {4, 32771, 32776, 32800}) runMainCommand(main, command);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainCommands, ViewCommandsGoToTheCurrentViewAndNeedOne) {
  RecordingView view;
  documentView = &view;
  mainState().currentDocument = document;
  for (int command : {32772, 32774, 32787, 50000, 50123}) runMainCommand(main, command);
  // In order: 32772 asks for the print set-up (2000), 32774 prints with 1 (1001), 32787 zooms
  // (3000), and the numbers from 50000 reach menuCommand unchanged.
  EXPECT_EQ(view.asked, (std::vector<int>{2000, 1001, 3000, 50000, 50123}));

  view.asked.clear();
  // documentView stays set, so the missing current document is the only thing that keeps the view
  // from being asked.
  mainState().currentDocument = nullptr;
  for (int command : {32772, 32774, 32787, 50000}) runMainCommand(main, command);
  EXPECT_TRUE(view.asked.empty());
}

// The main window running with its start form (a stand-in view whose type
// the test chooses): the commands are sent to the main window as the menus
// send them.
class RunningCommands : public qotest::StartUp {
 protected:
  void TearDown() override {
    // The help test's launcher refers to that test's local variables, which are gone by now, so it
    // must not stay installed.
    qoplat::setProcessLauncher({});
    StartUp::TearDown();
  }
  static HWND current() { return mainState().currentDocument; }
  // Looked up anew at each call, because a command may have changed the current document in
  // between.
  qotest::StandInView* view() const { return views.of(current()); }
  // Starts the application, runs `before` once it waits for input, then
  // (once it waits again) sends the commands to its main window, runs
  // `after` and closes it.
  void run(std::initializer_list<int> commands, std::function<void(HWND)> before = {},
           std::function<void(HWND)> after = {}, const char* helpFile = "") {
    qotest::PackageContents package;
    package.helpFile = helpFile;
    std::vector<int> sent(commands);
    EXPECT_EQ(start(package,
                    [&, sent](HWND main) {
                      if (before) before(main);
                      // The outer callback has returned by the time this step runs, so main and
                      // the command list are captured by value. Waiting again lets whatever
                      // `before` posted be handled first.
                      ui.whenWaiting([&, sent, main] {
                        // Sent, not posted: each command has been handled before the next one goes
                        // out and before `after` looks.
                        for (int command : sent) SendMessageA(main, WM_COMMAND, command, 0);
                        if (after) after(main);
                        closeMainWindow(main);
                      });
                    }),
              0);
  }
};

TEST_F(RunningCommands, PreviewTakesAFormOrAGridIntoPrintPreviewAndAPreviewBackOthersNot) {
  const std::vector<std::string> formBar{"서류(&F)", "편집(&E)", "자료(&R)", "그밖에(&O)"};
  const std::vector<std::string> previewBar{"서류(&F)", "보기(&V)", "그밖에(&O)"};
  struct Case {
    uint16_t type;
    int enters, leaves;
    const std::vector<std::string>* barAfter;  // null: the bar stays as it was
  };
  const Case cases[] = {
      {VIEW_FORM, 1, 0, &previewBar},
      {VIEW_FORM_PREVIEW, 0, 1, &formBar},
      {VIEW_REPORT, 0, 0, nullptr},
      // A grid and its preview both have the document menu alone.
      {VIEW_TABLE, 1, 0, nullptr},
      {VIEW_QUERY, 1, 0, nullptr},
      {VIEW_QUERY_PREVIEW, 0, 1, nullptr},
      {VIEW_RICH_TEXT, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // No case expects -1, so a callback that never ran fails the comparison.
    int enters = -1, leaves = -1;
    std::vector<std::string> before, after;
    run(
        {32773},
        [&](HWND main) {
          view()->setType(c.type);
          // The type changes while the document is already open, so the menus are refreshed before
          // the starting captions are read.
          refreshMenusAndToolbar();
          before = startuptest::barCaptions(main);
        },
        [&](HWND main) {
          enters = view()->previewEnters;
          leaves = view()->previewLeaves;
          after = startuptest::barCaptions(main);
        });
    EXPECT_EQ(enters, c.enters);
    EXPECT_EQ(leaves, c.leaves);
    EXPECT_EQ(after, c.barAfter ? *c.barAfter : before);
  }
}

TEST_F(RunningCommands, RowCommandsDeleteThroughTheDocumentsFrameAndBackGoesBack) {
  qotest::writeDocumentHeader(folder / "SECOND.FD", false);
  std::vector<int> deleted;
  std::string stacked, afterBack;
  HWND second = nullptr;
  run(
      {32784, 32785, 32788},
      [&](HWND) {
        cNoti request;
        request.docName = "SECOND.FD";
        // Only posted here; the form opens once the loop goes on, and run() sends the commands
        // when it waits again, with SECOND.FD on top.
        request.postTop(NOTI_OPENDOCSTACKED);
      },
      [&](HWND) {
        afterBack = view()->name;
        // After the back command view() is START.FD's again, so the second view is reached through
        // the list of views made, which still holds it.
        qotest::StandInView* secondView = views.made.back().get();
        stacked = secondView->name;
        deleted = secondView->deletedRows;
        second = secondView->wnd();
      });
  EXPECT_EQ(stacked, "SECOND.FD");
  // 32784 is recorded as 1 and 32785 as 0.
  EXPECT_EQ(deleted, (std::vector<int>{1, 0}));
  EXPECT_EQ(afterBack, "START.FD");
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(RunningCommands, HelpNamesWhatIsMissingAndHandsAnExistingFileToItsViewer) {
  std::vector<std::vector<std::string>> started;
  // Stands in for starting a process: it notes the arguments and reports 0, so no real viewer
  // opens.
  qoplat::setProcessLauncher([&](const std::vector<std::string>& argv, bool) {
    started.push_back(argv);
    return 0;
  });
  folder.holdUserFolders();
  // The only pattern is lower case, yet ADDR.HTM is expected to find its viewer. ADDR.ZZZ matches
  // nothing here and is expected to be refused.
  folder.write("mime/globs2", "50:text/html:*.htm\n");
  folder.write("ADDR.HTM", "<p>help</p>");
  folder.write("ADDR.ZZZ", "help nobody can show");
  // Help files on shared folders often carry an execute bit: still shown, never
  // run.
  chmod((folder / "ADDR.HTM").c_str(), 0755);
  chmod((folder / "ADDR.ZZZ").c_str(), 0755);
  const int contents[2] = {kHelpContents, 0};
  // A request is a command followed by its data. The viewer is expected to get the same arguments
  // for topic 12 as for the contents, so the topic number is not passed on.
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
      // rfind from position 0 matches only at the beginning, so the box may say more after the
      // expected words.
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
  LRESULT answer = -1;
  qotest::PackageContents package;
  EXPECT_EQ(start(package, [&](HWND main) {
              int request[2] = {kHelpContents, 0};
              cNoti help;
              // A local array is enough, since sendTop returns the answer before the callback
              // ends.
              help.data = request;
              answer = help.sendTop(NOTI_HELP);
              closeMainWindow(main);
            }),
            0);
  // The package names no help file, so the answer is showHelp's 0; the initial -1 would mean that
  // none came.
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "도움말 서류가 지정되어 있지 않습니다.");
}

}  // namespace

/*
 * Runs menu command numbers through runMainCommand and checks which window or view they reach. A
 * main window and a child document share one window procedure, listening, which notes messages in
 * the running test's list through the global heard and answers DOC_VIEWCLASS with the test's
 * RecordingView through documentView. mainState().currentDocument decides where document and view
 * commands go, so every test sets it, and TearDown resets all three.
 */
#include "shell/main_commands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/document_messages.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/main_state.h"
#include "shell/view.h"

namespace {

std::vector<std::pair<HWND, UINT>>* heard = nullptr;

// The document's view: what the commands asked of it.
class RecordingView : public cView {
 public:
  // The offsets keep the calls apart in one list: print(1) is noted as 1001, printSetup as 2000,
  // zoom as 3000. menuCommand adds data, so the expected 50000 also shows that data was 0.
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
  // GetParent limits the answer to the child document, as the main window has no parent.
  if (message == DOC_VIEWCLASS && documentView && GetParent(window)) return reinterpret_cast<LRESULT>(documentView);
  if (heard && (message == WM_CLOSE || message == WM_UNDO || message == WM_CUT || message == WM_COPY ||
                message == WM_PASTE || message == WM_CLEAR || message >= WM_APP)) {
    // Noting WM_CLOSE instead of handing it to DefWindowProcA keeps the main window alive, which
    // that call would destroy.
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
    // Cleared first, so that the messages of the destruction are not noted and documentView no
    // longer points at a test's local view.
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

    // The same command without a document: still 0, and nothing may fall back to the main window.
    messages.clear();
    mainState().currentDocument = nullptr;
    EXPECT_EQ(runMainCommand(main, command), 0);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(MainCommands, ExitClosesTheMainWindowAndUnknownCommandsDoNothing) {
  mainState().currentDocument = document;
  // A document is current, yet WM_CLOSE must arrive at main.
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

}  // namespace

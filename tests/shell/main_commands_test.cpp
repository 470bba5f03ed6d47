#include "shell/main_commands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/document_messages.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/main_state.h"

namespace {

std::vector<std::pair<HWND, UINT>>* heard = nullptr;

LRESULT CALLBACK listening(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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

}  // namespace

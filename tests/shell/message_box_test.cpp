// The run time's message box over the application's top window: announced
// first, owned by the top window when no owner is given, answered by the
// script or by the person, and pictured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "services/app_info.h"
#include "services/message_boxes.h"
#include "tests/shell/scripted_windows.h"

namespace {

class TopWindowBoxes : public testing::Test {
 protected:
  void SetUp() override {
    nameBefore = qoApp()->appName();
    qoApp()->setAppName("주소록");
    top = windows.top([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == DOC_NOTIFY)
        seen.push_back("noti " + std::to_string(wParam) + " with " + std::to_string(boxes.shown().size()) +
                       " boxes");
      return std::nullopt;
    });
  }
  void TearDown() override { qoApp()->setAppName(nameBefore.c_str()); }

  std::string nameBefore;
  std::vector<std::string> seen;  // outlives the windows that write it
  qoplat::testkit::MessageBoxRecorder boxes;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top{};
};

TEST_F(TopWindowBoxes, TheTopWindowHearsOfTheBoxBeforeItShowsAndOwnsIt) {
  boxes.script({IDNO});
  EXPECT_EQ(MbYN(nullptr, "지울까요?"), IDNO);
  EXPECT_EQ(seen, (std::vector<std::string>{"noti 400 with 0 boxes"}));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, top);
  EXPECT_EQ(boxes.shown()[0].caption, "주소록");
}

TEST_F(TopWindowBoxes, APersonAnswersTheShownBoxWithTheKeyboard) {
  boxes.showDialogs();
  ui.whenWaiting([this] {
    HWND box = GetActiveWindow();
    ui.writePng(box, std::string(QO_TEST_BINARY_DIR) + "/message_box.png");
    ui.pressKey('N');  // the key of "아니요(&N)"
  });
  EXPECT_EQ(MbYNC(top, "바뀐 내용을 보관할까요?"), IDNO);
  EXPECT_EQ(seen, (std::vector<std::string>{"noti 400 with 0 boxes"}));
}

}  // namespace

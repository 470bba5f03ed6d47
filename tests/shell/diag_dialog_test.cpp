// The choice of repairs of a table diagnosis, driven as a person would.
#include "shell/diag_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"

namespace {

// One test runs the diagnosis dialog three times and compares what DlgGetDiagFlags returns with
// the boxes left ticked. Each whenWaiting step is handed over before the modal call, because that
// call does not return until the step has pressed Enter or Escape. The nested steps let one click
// be dealt with before the next, so the state of OK is read after the box has changed.
TEST(DiagDialog, OpensWithTheFileAndIndexBoxesAndOkNeedsABox) {
  HMODULE library = LoadLibraryA("qo.11");
  ASSERT_TRUE(library);
  qoplat::testkit::UiDriver ui;
  HWND shown = nullptr;
  UINT opened[4] = {};
  // Both start as the opposite of what is expected, so a step that never ran fails the test.
  BOOL okWithNone = TRUE, okWithOne = FALSE;
  const int boxes[4] = {2040, 2041, 2037, 2038};
  auto clickBox = [&](int id) { ui.click(GetDlgItem(shown, id), 4, 4); };
  ui.whenWaiting([&] {
    shown = GetActiveWindow();
    for (int i = 0; i < 4; ++i) opened[i] = IsDlgButtonChecked(shown, boxes[i]);
    ui.writePng(shown, std::string(QO_TEST_BINARY_DIR) + "/diag_dialog.png");
    clickBox(2040);
    ui.whenWaiting([&] {
      clickBox(2041);
      ui.whenWaiting([&] {
        okWithNone = IsWindowEnabled(GetDlgItem(shown, IDOK));
        clickBox(2038);
        ui.whenWaiting([&] {
          okWithOne = IsWindowEnabled(GetDlgItem(shown, IDOK));
          ui.pressKey(VK_RETURN);
        });
      });
    });
  });
  // Boxes 2040 and 2041 were clicked off and 2038 on, which leaves 8.
  EXPECT_EQ(DlgGetDiagFlags(nullptr), 8);
  EXPECT_EQ(opened[0], static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(opened[1], static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(opened[2], static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(opened[3], static_cast<UINT>(BST_UNCHECKED));
  EXPECT_FALSE(okWithNone);
  EXPECT_TRUE(okWithOne);
  // Cancelling chooses nothing; the first two boxes are what Enter takes.
  ui.whenWaiting([&] { ui.pressKey(VK_ESCAPE); });
  EXPECT_EQ(DlgGetDiagFlags(nullptr), 0);
  ui.whenWaiting([&] { ui.pressKey(VK_RETURN); });
  EXPECT_EQ(DlgGetDiagFlags(nullptr), 1 | 2);
  FreeLibrary(library);
}

}  // namespace

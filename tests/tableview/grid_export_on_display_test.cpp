// Copying a grid's records to a delimited text file on a desktop as a
// person does it: the copy dialog comes up on the screen, the person
// picks the delimited kind and the semicolon with the keyboard, types the
// file's name and presses Enter ("복사후 서류보기"); the file holds the
// records and goes to the desktop's program for it.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/document_messages.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/x11/x11_start.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {
namespace {

using qoplat::testkit::XPerson;

constexpr int kScreenCx = 1024, kScreenCy = 768;

class GridExportOnDisplay : public formtest::OnDisplay<GridAlone> {};

TEST_F(GridExportOnDisplay, APersonCopiesTheRecordsToADelimitedFileAndItHoldsThem) {
  desktopOpens("50:text/plain:*.txt\n");
  ASSERT_NE(open(), nullptr) << message();
  ShowWindow(top, SW_SHOW);
  qoplat::testkit::settleDisplay();

  const POINT middle{kScreenCx / 2, kScreenCy / 2};
  std::vector<uint32_t> dialogSeen;
  bool dialogShown = false, dialogGone = false;
  std::atomic<bool> finished{false};
  XPerson hands(server.name());
  // What is under the middle before the copy starts: taken here, not on the
  // person's thread, which a busy machine may start after the dialog is up.
  const ::Window underMiddle = hands.windowAt(middle);
  std::thread person([&] {
    dialogShown = qotest::waitUntil([&] { return hands.windowAt(middle) != underMiddle; }) &&
                  qotest::readyForKeys(hands, middle);
    // The target's edit has the focus: Tab past ".." to the kinds, four
    // down to "Text (Delimited)", Tab to the separators, three down to
    // ";", back to the target and the name typed.
    hands.tap(XK_Tab);
    hands.tap(XK_Tab);
    for (int i = 0; i < 4; ++i) hands.tap(XK_Down);
    hands.tap(XK_Tab);
    for (int i = 0; i < 3; ++i) hands.tap(XK_Down);
    for (int i = 0; i < 3; ++i) {
      hands.key(XK_Shift_L, true);
      hands.tap(XK_Tab);
      hands.key(XK_Shift_L, false);
    }
    for (KeySym k : {XK_m, XK_o, XK_v, XK_e, XK_d}) hands.tap(k);
    qotest::screenStill(hands, qotest::windowRectAt(hands, middle));
    dialogSeen = hands.grab(RECT{0, 0, kScreenCx, kScreenCy});
    hands.tap(XK_Return);
    dialogGone = qotest::waitUntil([&] { return finished.load() || hands.windowAt(middle) == underMiddle; });
  });
  const LRESULT copied = send(DOC_COPYRECORDS);
  finished = true;
  person.join();
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/grid_export_dialog_on_display.png", dialogSeen, kScreenCx,
                      kScreenCy);
  EXPECT_TRUE(dialogShown);
  EXPECT_TRUE(dialogGone);
  ASSERT_EQ(copied, 1) << message();
  std::ifstream in(folder / "moved.TXT", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, "\"Kim\";31;0\r\n\"Lee\";42;0\r\n\"Park\";27;0\r\n");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", folder / "moved.TXT"}));
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace gridtest

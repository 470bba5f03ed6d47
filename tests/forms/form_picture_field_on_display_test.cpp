// A picture field of a running form on a real X server, used as a person
// would: a right click opens the field's menu, its first command opens the
// picture chooser, the person types the file's name and presses Enter, the
// picture shows in the field, the next record shows none, and the way back
// shows it again from the table.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "controls/image_window.h"
#include "platform/x11/x11_start.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "tests/forms/picture_files.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"

namespace {

using qoplat::testkit::XPerson;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

class FormPictureFieldOnDisplay : public formtest::RunningFormOnDisplay {
 protected:
  void SetUp() override {
    formtest::RunningFormOnDisplay::SetUp();
    if (!displayOpen) return;
    previousWorkDir = qoApp()->workDir();
    // The chooser starts in the work folder, where the picture is.
    qoApp()->setWorkDir(folder.path().c_str());
  }
  void TearDown() override {
    if (displayOpen) qoApp()->setWorkDir(previousWorkDir.c_str());
    formtest::RunningFormOnDisplay::TearDown();
  }
  HWND photo() const { return item("Photo")->window; }
  bool photoShown() const {
    cUserItem* field = item("Photo");
    return field->wndType() == ITEMWND_IMAGE && !static_cast<cImageWnd*>(field->control())->image().isEmpty();
  }
  int32_t storedPhoto(long rno) {
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    return table.records().recRead(buffer.data(), rno) ? blobOffsetIn(buffer.data(), *table.getFld(4)) : -1;
  }
  // Red and blue pixels of the field as the screen shows it.
  std::pair<int, int> redAndBlueOnScreen(XPerson& person) {
    RECT client{};
    GetClientRect(photo(), &client);
    POINT corner = onScreen(photo(), 0, 0);
    std::vector<uint32_t> pixels =
        person.grab(RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom});
    int red = 0, blue = 0;
    for (uint32_t p : pixels) {
      red += p == 0xFF0000;
      blue += p == 0x0000FF;
    }
    return {red, blue};
  }
  std::string png(const char* name) const { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }
  std::string previousWorkDir;
};

TEST_F(FormPictureFieldOnDisplay, APictureChosenFromTheFieldsMenuIsShownStoredAndShownAgain) {
  std::vector<unsigned char> bmp = formtest::twoColourBmp(60, 40);
  FILE* out = std::fopen((folder / "face.bmp").c_str(), "wb");
  ASSERT_TRUE(out);
  std::fwrite(bmp.data(), 1, bmp.size(), out);
  std::fclose(out);
  buildPeopleForm();
  cUserItem* field = addFieldItem("Photo", "PHOTO", RECT{260, 50, 380, 150});
  field->pictureZoom = 0;
  field->textLayout = 2;  // centred
  ShowWindow(top, SW_SHOW);
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(item("Photo")->wndType(), ITEMWND_IMAGE);
  qoplat::testkit::settleDisplay();
  ASSERT_FALSE(photoShown());

  // The person works while the form runs the menu's and the chooser's own
  // loops: each step waits until the screen shows what it needs.
  const POINT clicked = onScreen(photo(), 60, 50);
  const POINT inMenu{clicked.x + 30, clicked.y + 10};
  // The chooser stands over the middle of the form's window.
  RECT formAt{};
  GetWindowRect(top, &formAt);
  const POINT middle{(formAt.left + formAt.right) / 2, (formAt.top + formAt.bottom) / 2};
  const ::Window form = qoplat::x11::xWindowOf(top);
  std::vector<uint32_t> menuSeen, chooserSeen;
  bool menuShown = false, chooserShown = false, chooserGone = false;
  std::atomic<bool> finished{false};
  // The connection is opened and closed here: only its use is the thread's.
  XPerson hands(server.name());
  std::thread person([&] {
    const ::Window underMiddle = hands.windowAt(middle);
    hands.click(clicked, 3);
    menuShown = qotest::waitUntil([&] { return hands.windowAt(inMenu) != form; }, 600);
    // Off the menu, so that the keys choose from the top.
    hands.moveTo(POINT{clicked.x - 30, clicked.y});
    qotest::screenStill(hands, qotest::windowRectAt(hands, inMenu));
    menuSeen = hands.grab(RECT{0, 0, kScreenWidth, kScreenHeight});
    hands.tap(XK_Down);
    hands.tap(XK_Return);
    chooserShown = qotest::waitUntil([&] { return hands.windowAt(middle) != underMiddle; }, 600) &&
                   qotest::readyForKeys(hands, middle);
    chooserSeen = hands.grab(RECT{0, 0, kScreenWidth, kScreenHeight});
    for (KeySym k : {XK_f, XK_a, XK_c, XK_e, XK_period, XK_b, XK_m, XK_p}) hands.tap(k);
    hands.tap(XK_Return);
    chooserGone = qotest::waitUntil([&] { return hands.windowAt(middle) == underMiddle; }, 600);
    finished = true;
  });
  const bool done = qoplat::testkit::pumpUntil([&] { return finished.load(); }, 60000);
  person.join();
  qotest::writePixels(png("form_picture_menu_on_display.png"), menuSeen, kScreenWidth, kScreenHeight);
  qotest::writePixels(png("form_picture_chooser_on_display.png"), chooserSeen, kScreenWidth, kScreenHeight);
  ASSERT_TRUE(done);
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(chooserShown);
  EXPECT_TRUE(chooserGone);
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return photoShown(); }, 5000));
  qoplat::testkit::settleDisplay();

  std::pair<int, int> shown = redAndBlueOnScreen(hands);
  EXPECT_GT(shown.first, 2000);
  EXPECT_GT(shown.second, 2000);
  qotest::writePixels(png("form_picture_loaded_on_display.png"), hands.grab(RECT{0, 0, 640, 480}), 640, 480);

  // The next record: the form writes the picture into the first one.
  clickButton(hands, frameGet(frameWindow)->control(FRAME_NEXT));
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return table.curRno() == 1; }, 5000));
  EXPECT_GT(storedPhoto(0), 0);
  EXPECT_FALSE(photoShown());
  qoplat::testkit::settleDisplay();
  EXPECT_EQ(redAndBlueOnScreen(hands), (std::pair<int, int>{0, 0}));

  // Back: the stored picture is on the screen again.
  clickButton(hands, frameGet(frameWindow)->control(FRAME_PREVIOUS));
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return table.curRno() == 0 && photoShown(); }, 5000));
  qoplat::testkit::settleDisplay();
  EXPECT_EQ(redAndBlueOnScreen(hands), shown);
  qotest::writePixels(png("form_picture_back_on_display.png"), hands.grab(RECT{0, 0, 640, 480}), 640, 480);
}

}  // namespace

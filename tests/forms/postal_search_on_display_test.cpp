// A person on a real X server presses a form's button whose procedure
// searches the post table for a district: two addresses match, the choice
// comes up on the screen, the person moves to the second line and confirms
// it, and the form shows the part of the address chosen and its number.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/modules.h"
#include "platform/testkit/x_server.h"
#include "services/app_info.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"
#include "tests/support/post_table_file.h"

namespace {

using qoplat::testkit::XPerson;

class PostalSearchOnDisplay : public formtest::RunningFormOnDisplay {
 protected:
  // The postal built-ins come with the library's start.
  void SetUp() override {
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    formtest::RunningFormOnDisplay::SetUp();
  }
  void TearDown() override {
    qoApp()->setPostFile(nullptr);
    formtest::RunningFormOnDisplay::TearDown();
    if (library) FreeLibrary(library);
  }
  HMODULE library = nullptr;
};

TEST_F(PostalSearchOnDisplay, APersonPicksOneOfTheAddressesOfADistrict) {
  std::string post = folder / "ZIP.YB";
  ASSERT_TRUE(qotest::writePostTable(post, qotest::seoulAndBusan())) << message();
  ASSERT_EQ(qoApp()->setPostFile(post.c_str()), 1) << message();
  buildPeopleForm();
  item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Press;1");
  ShowWindow(top, SW_SHOW);
  cFormView* view = open();
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Press", "Count = zipSearch(\"강남구\"); NAME = zipAddress3(Count);"))
      << message();
  qoplat::testkit::settleDisplay();

  XPerson person(server.name());
  XPerson hands(server.name());
  constexpr int kCx = 1024, kCy = 768;
  qotest::DialogAnswered choice =
      qotest::answerWithKeys(hands, POINT{kCx / 2, kCy / 2}, RECT{0, 0, kCx, kCy}, {XK_Down, XK_Return}, [&] {
        clickButton(person, item("Go")->window);
        qoplat::testkit::pumpUntil([&] { return shown("Count") == "3.00"; }, 8000);
      });
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/postal_choice_on_display.png", choice.seen, kCx, kCy);
  EXPECT_TRUE(choice.shown);
  EXPECT_TRUE(choice.gone);
  EXPECT_EQ(shown("Count"), "3.00") << message();
  EXPECT_EQ(shown("Name"), "삼성동");
}

}  // namespace

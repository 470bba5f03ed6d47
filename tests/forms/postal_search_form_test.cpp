// A form's procedure searches the post table for a district and shows the
// part of the address the user chose in the choice that comes up.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/modules.h"
#include "platform/testkit/message_boxes.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/support/post_table_file.h"

namespace {

class PostalSearchForm : public formtest::RunningForm {
 protected:
  // The postal built-ins come with the library's start.
  void SetUp() override {
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    formtest::RunningForm::SetUp();
  }
  void TearDown() override {
    qoApp()->setPostFile(nullptr);
    formtest::RunningForm::TearDown();
    if (library) FreeLibrary(library);
  }
  HMODULE library = nullptr;
};

TEST_F(PostalSearchForm, TheChosenAddressOfADistrictIsShown) {
  std::string post = folder / "ZIP.YB";
  ASSERT_TRUE(qotest::writePostTable(post, qotest::seoulAndBusan())) << message();
  ASSERT_EQ(qoApp()->setPostFile(post.c_str()), 1) << message();
  buildPeopleForm();
  cFormView* view = open();
  ASSERT_NE(view, nullptr) << message();
  qoplat::testkit::MessageBoxRecorder boxes;
  std::string caption;
  ui.whenWaiting([&] {
    char text[64] = {};
    GetWindowTextA(GetActiveWindow(), text, sizeof text);
    caption = text;
    ui.pressKey(VK_DOWN);
    ui.pressKey(VK_RETURN);
  });
  runStep(view, "Count = zipSearch(\"강남구\"); NAME = zipAddress3(Count);");
  EXPECT_EQ(caption, "주소 찾기");
  for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
  EXPECT_EQ(shown("Count"), "3.00") << message();
  EXPECT_EQ(shown("Name"), "삼성동");
}

}  // namespace

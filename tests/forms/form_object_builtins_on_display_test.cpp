// A person on a real X server presses a form's button whose procedure
// works on the form's objects by name: it writes a label, colours two
// objects, moves the button, hides a field and counts what it did; the
// screen shows the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testkit/x_server.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"

namespace {

using qoplat::testkit::XPerson;

class ObjectBuiltinsOnDisplay : public formtest::RunningFormOnDisplay {};

TEST_F(ObjectBuiltinsOnDisplay, AButtonsProcedureChangesTheFormsObjects) {
  buildPeopleForm();
  item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Press;1");
  ShowWindow(top, SW_SHOW);
  cFormView* view = open();
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Press",
                            "Label1.글은(\"합계:\"); "
                            "Count = objSetBkColor(\"Label1; Age\", RGB(255, 255, 0)) * 100; "
                            "objSetFrameColor(\"Age\", RGB(255, 0, 0)); "
                            "Go.위치는(260, 120); "
                            "Count = Count + objGetX(\"Go\") / 10 + objHide(\"Name,Nobody\") * 1000;"))
      << message();
  qoplat::testkit::settleDisplay();

  XPerson person(server.name());
  person.click(onScreen(item("Go")->window, 20, 10));
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "1226.00"; }, 5000)) << shown("Count");
  qoplat::testkit::settleDisplay();
  EXPECT_FALSE(IsWindowVisible(item("Name")->window));
  EXPECT_EQ(item("Go")->rect.left, 260);

  HWND form = item("Go")->window ? GetParent(item("Go")->window) : nullptr;
  ASSERT_TRUE(form);
  POINT corner = onScreen(form, 0, 0);
  RECT area{corner.x, corner.y, corner.x + 420, corner.y + 200};
  std::vector<uint32_t> pixels = person.grab(area);
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/form_object_builtins_on_display.png", pixels, 420, 200);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 420 + static_cast<size_t>(x)] & 0xFFFFFF; };
  EXPECT_EQ(at(120, 56), 0xFFFF00u) << "the age box is filled yellow";
  EXPECT_EQ(at(64, 30), 0xFFFF00u) << "so is the label";
  EXPECT_EQ(at(150, 22), 0xC0C0C0u) << "the name box is gone: the form's own grey shows";
}

}  // namespace

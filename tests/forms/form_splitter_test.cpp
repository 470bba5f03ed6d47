// A split bar of a running form moved to a new place: the objects it names
// on its near side stretch to it, those beyond it follow it and hear that
// they moved.
#include <gtest/gtest.h>

#include "core/event.h"
#include "core/notification.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormSplitter : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  cUserItem* bar(const char* name, RECT at, const char* moves, bool across) {
    cUserItem* item = add(ITEM_SPLITTER, name, at);
    item->propertyText[0] = moves;
    if (across) item->addFlag(ITEMF_STYLE1);
    return item;
  }
  static int width(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
  }
};

TEST_F(FormSplitter, NamedObjectsStretchToTheBarOrFollowIt) {
  bar("Upright", RECT{250, 0, 254, 200}, "Name;Go;name;Nobody", false);
  bar("Across", RECT{0, 70, 420, 74}, "Age;Count", true);
  // Only an object that follows the bar hears that it moved.
  item("Go")->eventSetAction(EVENT_MOVED, "Proc", "Bump;1");
  item("Name")->eventSetAction(EVENT_MOVED, "Proc", "Bump;1");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();

  view->surface.moveSplitter(item("Upright"), 270);
  EXPECT_EQ(item("Upright")->rect.left, 270);
  EXPECT_EQ(item("Upright")->rect.right, 274);
  EXPECT_EQ(item("Name")->rect.left, 80);
  EXPECT_EQ(item("Name")->rect.right, 260);
  EXPECT_EQ(width(item("Name")->window), 181);
  EXPECT_EQ(item("Go")->rect.left, 280);
  EXPECT_EQ(item("Go")->rect.right, 340);
  EXPECT_EQ(width(item("Go")->window), 61);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "1.00") << "the move of Go, once";

  view->surface.moveSplitter(item("Across"), 60);
  EXPECT_EQ(item("Age")->rect.top, 44);
  EXPECT_EQ(item("Age")->rect.bottom, 58);
  EXPECT_EQ(item("Count")->rect.top, 70);
  EXPECT_EQ(item("Count")->rect.bottom, 104);
  EXPECT_EQ(item("Across")->rect.top, 60);
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace formtest

// What scripts do to a running form's objects besides their values: move
// and size them, load a picture box from a file, open another form inside
// an object and close it again, and post a text command to the parent.
#include <gtest/gtest.h>

#include <string>

#include "controls/frame.h"
#include "core/messages.h"
#include "core/notification.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/form_builder.h"
#include "tests/forms/form_file_fixture.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class ObjectOperations : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  static std::string slashed(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
      if (c == '\\') c = '/';
    return s;
  }
  RECT windowRect(HWND window) const {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

// A moved object takes its control along and reports the move; a focused
// one hands the focus on while it moves. Sizing keeps the corner; the root
// stays where it is.
TEST_F(ObjectOperations, MovingAndSizingTakeTheControlAlong) {
  cUserItem* name = item("Name");
  name->eventSetAction(EVENT_MOVED, "Proc", "Moved;1");
  cFormView* view = open();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Moved", "AGE = 99;")) << message();
  EXPECT_EQ(view->objects.objMoveTo("Name", 90, 120), 1);
  EXPECT_EQ(name->rect.left, 90);
  EXPECT_EQ(name->rect.top, 120);
  EXPECT_EQ(name->rect.right, 250);
  EXPECT_EQ(name->rect.bottom, 144);
  RECT placed = windowRect(name->window);
  EXPECT_EQ(placed.left, 90);
  EXPECT_EQ(placed.top, 120);
  EXPECT_TRUE(IsWindowVisible(name->window));
  ui.runUntilIdle();
  EXPECT_EQ(shown("Age"), "99") << "the move's event ran";

  ASSERT_TRUE(view->objects.objSetFocus("Age"));
  ui.runUntilIdle();
  ASSERT_EQ(view->focusedItem(), item("Age"));
  EXPECT_EQ(view->objects.objSetSize("Age", 120, 30), 1);
  EXPECT_EQ(item("Age")->rect.right, 200);
  EXPECT_EQ(item("Age")->rect.bottom, 74);
  EXPECT_EQ(windowRect(item("Age")->window).right - windowRect(item("Age")->window).left, 121);
  EXPECT_NE(view->focusedItem(), item("Age")) << "the focus went on while it was hidden";
  EXPECT_TRUE(IsWindowVisible(item("Age")->window));

  EXPECT_EQ(view->objects.objMoveTo("Panel", 5, 5), 0);
  EXPECT_EQ(root->rect.left, 0);
  EXPECT_EQ(view->objects.objMoveTo("Name", 90, 120), 1) << "already there";
  EXPECT_EQ(view->objects.objSetSize("Nobody", 1, 1), 0);
  EXPECT_EQ(message(), "'Nobody' 이름을 가진 Object를 찾을 수 없습니다.");
}

// A picture box loads a picture file found beside the base table; a file
// that is not there leaves the old picture, and other objects say they
// are no picture box.
TEST_F(ObjectOperations, APictureBoxLoadsAFileBesideTheBaseTable) {
  cUserItem* photo = add(ITEM_IMAGEBOX, "Photo", RECT{260, 60, 300, 100});
  folder.write("face.bmp", formfiletest::bitmapFile(3, 2, 0x40));
  cFormView* view = open();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->objects.objSetImageFile("Photo", "face.bmp"), 1) << message();
  EXPECT_EQ(photo->picture.width(), 3);
  EXPECT_EQ(photo->picture.height(), 2);
  qoErrorClear();
  EXPECT_EQ(view->objects.objSetImageFile("Photo", "gone.bmp"), 0);
  EXPECT_NE(message(), "");
  EXPECT_EQ(photo->picture.width(), 3) << "the old picture stays";
  EXPECT_EQ(view->objects.objSetImageFile("Name", "face.bmp"), 0);
  EXPECT_EQ(message(), "'Name'는 그림상자가 아닙니다.");
}

// Another form opens inside an object over its own base table and shows
// its first record; opening it again changes nothing, a table or a text
// document does not open, and closing takes the window away.
TEST_F(ObjectOperations, AnotherFormOpensInsideAnObjectAndClosesAgain) {
  FormsInside makers;
  FormBuilder inner(200, 80);
  inner.field("Who", "NAME", RECT{10, 10, 150, 34});
  inner.save((folder / "inner.fd").c_str(), tablePath().c_str());
  folder.write("notes.txt", "plain text");
  cUserItem* box = add(ITEM_LABEL, "Box", RECT{200, 110, 400, 190});
  cFormView* view = open();
  ASSERT_TRUE(view);

  ASSERT_EQ(view->objects.objOpen("Box", "inner.fd"), 1) << message();
  EXPECT_EQ(makers.formsMade, 1);
  ASSERT_TRUE(box->window);
  EXPECT_EQ(box->wndType(), ITEMWND_DOCUMENT);
  cFrame* frame = frameGet(box->window);
  ASSERT_TRUE(frame);
  EXPECT_EQ(slashed(frame->docfile()), folder / "inner.fd");
  RECT placed = windowRect(box->window);
  EXPECT_EQ(placed.left, 200);
  EXPECT_EQ(placed.right - placed.left, 201);
  ui.runUntilIdle();
  cView* shown = DocViewClass(box->window);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(shown->baseTable());
  EXPECT_NE(shown->baseTable(), &table) << "the inner form works on a table of its own";
  EXPECT_EQ(slashed(shown->baseTable()->path()), tablePath());
  cUserItem* who = shown->uiTop()->findChild("Who");
  ASSERT_TRUE(who && who->window);
  EXPECT_EQ(text(editOf(who->window)->text()), "Kim");
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_inside_object.png"));

  HWND first = box->window;
  EXPECT_EQ(view->objects.objOpen("Box", (folder / "INNER.FD").c_str()), 1);
  EXPECT_EQ(box->window, first);
  EXPECT_EQ(makers.formsMade, 1);
  qoErrorClear();
  EXPECT_EQ(view->objects.objOpen("Box", "people.yb"), 0);
  EXPECT_EQ(view->objects.objOpen("Box", "notes.txt"), 0);
  EXPECT_EQ(message(), "") << "refused without a message";
  EXPECT_EQ(box->window, first);

  EXPECT_EQ(view->objects.objClose("Box"), 1);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(box->window, nullptr);
  EXPECT_EQ(box->wndType(), ITEMWND_NONE);
  EXPECT_EQ(view->objects.objClose("Box"), 1);
  EXPECT_EQ(view->objects.objClose("Nobody"), 1);
  EXPECT_EQ(view->objects.objPrint("Box", 0), 1) << "nothing inside to print";

  // Opened again, the form going away takes the inner one along.
  ASSERT_EQ(view->objects.objOpen("Box", "inner.fd"), 1);
  closeForm();
}

// A text command a script posts reaches the form's parent as a command
// notification carrying the text.
TEST_F(ObjectOperations, ATextCommandIsPostedToTheParent) {
  cFormView* view = open();
  ASSERT_TRUE(view);
  notes.clear();
  texts.clear();
  values.clear();
  view->postCommand("다음 자료");
  EXPECT_TRUE(notes.empty()) << "posted, not sent";
  ui.runUntilIdle();
  bool seen = false;
  for (size_t i = 0; i < notes.size(); ++i)
    if (notes[i] == NOTI_TEXTCOMMAND && texts[i] == "다음 자료") seen = true;
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace formtest

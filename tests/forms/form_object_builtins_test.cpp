// Procedures of a running form act on its objects by name through the
// objects' methods and their global twins: lists of objects shown, hidden,
// enabled and coloured, texts set and read, objects moved, sized, focused,
// timed and reset, pictures loaded, a form opened inside an object, and
// each refusal with its message.
#include <gtest/gtest.h>

#include <string>

#include "controls/splitter.h"
#include "core/messages.h"
#include "forms/form_binding_items.h"
#include "shell/doc_functions.h"
#include "shell/wnd.h"
#include "tests/forms/form_builder.h"
#include "tests/forms/form_file_fixture.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class ObjectBuiltins : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
    cUserItem* typed = add(ITEM_VAR, "Limit", RECT{170, 80, 240, 104});
    typed->source = "Typed";
    typed->dataType = TYPE_STR;
    add(ITEM_SPLITTER, "Bar", RECT{350, 60, 356, 190});
    add(ITEM_IMAGEBOX, "Photo", RECT{260, 110, 330, 180});
  }
  std::string count() const { return shown("Count"); }
  std::string windowText(HWND window) const {
    char buffer[64] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
  }
};

// Lists of names: every piece is looked up, the found ones counted; an
// unknown name leaves the lookup's message; the enabling twins trim their
// pieces.
TEST_F(ObjectBuiltins, ListsOfObjectsAreShownHiddenAndEnabled) {
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  runStep(view, "Count = objHide(\"Label1;Go,Age\");");
  EXPECT_EQ(count(), "3.00") << message();
  for (const char* name : {"Label1", "Go", "Age"}) EXPECT_TRUE(item(name)->hasFlag(ITEMF_HIDDEN)) << name;
  EXPECT_FALSE(IsWindowVisible(item("Go")->window));
  EXPECT_FALSE(IsWindowVisible(item("Age")->window));

  qoErrorClear();
  runStep(view, "Count = objShow(\"Go;Nobody\") * 10 + Go.보이면() + objIsVisible(\"Age\") * 100;");
  EXPECT_EQ(count(), "11.00");
  EXPECT_EQ(message(), "'Nobody' 이름을 가진 Object를 찾을 수 없습니다.");
  EXPECT_TRUE(IsWindowVisible(item("Go")->window));
  EXPECT_FALSE(item("Go")->hasFlag(ITEMF_HIDDEN));

  runStep(view, "Count = objDisable(\"Name, Age\") * 10 + Age.쓰면();");
  EXPECT_EQ(count(), "20.00");
  EXPECT_TRUE(item("Name")->isDisabled());
  EXPECT_TRUE(item("Age")->isDisabled());
  runStep(view, "Count = Age.쓰고() * 10 + Age.isEnabled() + Label1.보이고() * 100;");
  EXPECT_EQ(count(), "111.00");
  EXPECT_FALSE(item("Age")->isDisabled());
  EXPECT_FALSE(item("Label1")->hasFlag(ITEMF_HIDDEN));
}

// A selection by condition on the form's document runs the condition with
// the form: it reads the form's objects.
TEST_F(ObjectBuiltins, ASelectionByConditionReadsTheFormsObjects) {
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  runStep(view, "Label1.글은(\"Lee\");");
  long count = 0;
  qoErrorClear();
  EXPECT_EQ(DocSelectIf(view->wnd(), "NAME == objGetText(\"Label1\")", &count), 1) << message();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(table.entries(), 1);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// Texts go into labels and controls and come back; colours change the
// item or its control, the fill colour's list trimmed; places are read
// from the rectangles.
TEST_F(ObjectBuiltins, TextsColoursAndPlaces) {
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  runStep(view, "Label1.글은(\"합계:\"); Go.setText(\"다시\"); Count = objGetX(\"Age\") * 1000 + objGetCy(\"Age\");");
  EXPECT_EQ(count(), "80024.00") << message();
  EXPECT_EQ(text(item("Label1")->valueText), "합계:");
  EXPECT_EQ(windowText(item("Go")->window), "다시");
  runStep(view, "NAME = objGetText(\"Label1\");");
  EXPECT_EQ(shown("Name"), "합계:");
  runStep(view, "NAME = Go.글();");
  EXPECT_EQ(shown("Name"), "다시");

  runStep(view, "Count = objSetFrameColor(\"Label1;Age\", RGB(255, 0, 0)) * 10 + "
                "objSetBkColor(\" Label1 , Age\", RGB(0, 0, 255)) + Go.글색은(RGB(0, 128, 0)) * 100;");
  EXPECT_EQ(count(), "122.00") << message();
  EXPECT_EQ(item("Label1")->borderColor, COLORREF(0x0000FF));
  EXPECT_EQ(item("Label1")->fillColor, COLORREF(0xFF0000));
  EXPECT_EQ(itemWindowObject(item("Age"))->fillColor(), COLORREF(0xFF0000));
  EXPECT_EQ(itemWindowObject(item("Age"))->borderColor(), COLORREF(0x0000FF));
  EXPECT_EQ(itemWindowObject(item("Go"))->textColor(), COLORREF(0x008000));
  runStep(view, "Count = Label1.바탕색() / 65536 + Age.테색() * 10 + Go.글색() / 256 * 1000;");
  EXPECT_EQ(count(), "130805.00") << "255 * 1000 / 2 + 2550 + 255";
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_object_builtins_colours.png"));
}

// Focus, place, size, free values, descriptions, text limits and the range
// of a split bar; what cannot take the focus says so.
TEST_F(ObjectBuiltins, FocusPlacesSizesValuesAndLimits) {
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  runStep(view, "Count = Age.setFocus();");
  EXPECT_EQ(count(), "1.00") << message();
  EXPECT_EQ(view->focusedItem(), item("Age"));
  runStep(view, "Count = 5 + Label1.setFocus() + Age.isFocused() * 10;");
  EXPECT_EQ(count(), "15.00");
  EXPECT_EQ(message(), "Specified object 'Label1' is not accessable.");

  runStep(view, "Count = Go.위치는(300, 120) + objSetSize(\"Go\", 90, 30) * 10;");
  EXPECT_EQ(count(), "11.00");
  EXPECT_EQ(item("Go")->rect.left, 300);
  EXPECT_EQ(item("Go")->rect.top, 120);
  EXPECT_EQ(item("Go")->rect.right, 390);
  EXPECT_EQ(item("Go")->rect.bottom, 150);
  RECT placed{};
  GetWindowRect(item("Go")->window, &placed);
  MapWindowPoints(nullptr, GetParent(item("Go")->window), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 300);
  EXPECT_EQ(placed.top, 120);
  runStep(view, "Count = Go.x() + Go.y() * 1000 + objGetCx(\"Go\") * 1000000;");
  EXPECT_EQ(count(), "90120300.00");

  runStep(view, "Label1.값은(42); Photo.setValue(7); Count = Label1.값() + Photo.값() * 100;");
  EXPECT_EQ(count(), "742.00");
  EXPECT_EQ(item("Label1")->intValue, 42);
  runStep(view, "cSplitter s; s = \"Age\"; Limit.setMaxLength(3); Go.설명은(\"눌러 보세요\"); Count = Bar.setRange(20, 80) + s.setRange(1, 2) * 10;");
  EXPECT_EQ(count(), "1.00");
  EXPECT_EQ(static_cast<cEdit*>(item("Limit")->control())->textLimit(), 3);
  EXPECT_EQ(text(item("Go")->description), "눌러 보세요");
  auto* bar = static_cast<cSplitter*>(item("Bar")->control());
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->rangeLow(), 20);
  EXPECT_EQ(bar->rangeHigh(), 80);
  // A person types into the limited box: the fourth letter is refused.
  clickInto("Limit");
  type("abcd");
  EXPECT_EQ(shown("Limit"), "abc");
}

// A timer runs the object's timer event until the procedure stops it. A
// reset shows the stored value again: the procedure's start stored what the
// person typed.
TEST_F(ObjectBuiltins, TimersAndResets) {
  item("Go")->eventSetAction(EVENT_TIMER, "Proc", "Tick;1");
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Tick", "Count = Count + 1; if (Count >= 13) objKillTimer(\"Go\");"));
  runStep(view, "Count = objSetTimer(\"Go\", 40) * 10;");
  EXPECT_EQ(count(), "10.00") << message();
  for (int i = 0; i < 6; ++i) ui.advance(50);
  ui.runUntilIdle();
  EXPECT_EQ(count(), "13.00") << "three ticks, then the timer is stopped";

  clickInto("Age");
  press(VK_END);
  type("9");
  runStep(view, "Count = objReset(\"Age\") * 5 + objReset(\"Nobody\");");
  EXPECT_EQ(count(), "5.00");
  EXPECT_EQ(message(), "'Nobody' 이름을 가진 Object를 찾을 수 없습니다.");
  EXPECT_EQ(shown("Age"), "319");
}

// A picture box loads a file found beside the form's document and is
// cleared again; another object is no picture box.
TEST_F(ObjectBuiltins, PicturesLoadedAndCleared) {
  folder.write("face.bmp", formfiletest::bitmapFile(3, 2, 0x40));
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  runStep(view, "Count = Photo.loadFile(\"face.bmp\");");
  EXPECT_EQ(count(), "1.00") << message();
  EXPECT_EQ(item("Photo")->picture.width(), 3);
  runStep(view, "Count = 5 + objSetImageFile(\"Label1\", \"face.bmp\");");
  EXPECT_EQ(count(), "5.00");
  EXPECT_EQ(message(), "'Label1'는 그림상자가 아닙니다.");
  runStep(view, "Count = Photo.지우고() * 2;");
  EXPECT_EQ(count(), "2.00");
  EXPECT_TRUE(item("Photo")->picture.isEmpty());
}

// A sub-form frame shows another form, which a command reaches and which
// closes again; with nothing inside, printing has nothing to do.
TEST_F(ObjectBuiltins, AFormOpensInsideAnObjectAndCloses) {
  FormsInside makers;
  FormBuilder inner(200, 80);
  inner.field("Who", "NAME", RECT{10, 10, 150, 34});
  inner.save((folder / "inner.fd").c_str(), tablePath().c_str());
  add(ITEM_FORM, "Sub", RECT{10, 200, 300, 290});
  cFormView* view = open();
  ASSERT_TRUE(view) << message();
  runStep(view, "Count = Sub.열고(\"inner.fd\") + Sub.open(\"people.yb\") * 10;");
  EXPECT_EQ(count(), "1.00") << message();
  HWND inside = item("Sub")->window;
  ASSERT_TRUE(inside);
  EXPECT_EQ(item("Sub")->wndType(), ITEMWND_DOCUMENT);
  runStep(view, "Sub.command(\"hello\"); Sub.닫고(); Count = Sub.print(0) + Sub.printSetup() * 10;");
  EXPECT_EQ(count(), "11.00");
  EXPECT_FALSE(IsWindow(inside));
  EXPECT_EQ(item("Sub")->window, nullptr);
}

}  // namespace
}  // namespace formtest

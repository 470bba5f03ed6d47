// The choice objects of a running form as a person uses them: a check box
// and a group of radio buttons clicked, lists and combos filled from a
// lookup table and chosen from, an old combo whose choice copies fields of
// the lookup row into the record, which is written on leaving it; and what
// bad lookup input shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/check_box.h"
#include "controls/column_combo.h"
#include "controls/combo_edit.h"
#include "controls/list_box.h"
#include "controls/updown.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "core/messages.h"
#include "language/actions/action.h"
#include "platform/controls/combo_box.h"
#include "platform/window/keys.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/records/table_records.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

// Drives check boxes, radio buttons, lists, combos and a spin on a running people form with clicks
// and keys, then compares the control, the values the form shows and the stored record. Objects
// are added before the form is opened, and the procedures their events name are stored in the
// opened view. Lookup rows go through makeKinds into a table that old combos and the list action
// read. A changed record is written when the navigator leaves it, so tests move on before reading
// the stored value.
struct Kind {
  const char* name;
  int code;
};

class ChoiceControls : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
  }
  // The lookup table "kinds.yb": KIND (text 10), CODE (integer), NOTE (long
  // text), with the rows given.
  void makeKinds(const std::vector<Kind>& rows) {
    cFldList list;
    addField(list, "KIND", TYPE_STR, 10);
    addField(list, "CODE", TYPE_INT);
    addField(list, "NOTE", TYPE_TEXT);
    std::string path = folder / "kinds.yb";
    cTableName name(path.c_str());
    int bad = -1;
    ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    cTable kinds;
    ASSERT_TRUE(kinds.open(path.c_str())) << message();
    std::vector<char> buffer(static_cast<size_t>(kinds.recSize()));
    for (const Kind& row : rows) {
      // One buffer serves all rows, so it is made new for each. Otherwise a row with code 0, whose
      // CODE is not set below, would carry the code of the row before it.
      kinds.records().recNew(buffer.data());
      setText(kinds, buffer.data(), 0, row.name);
      if (row.code) setText(kinds, buffer.data(), 1, std::to_string(row.code));
      uint32_t flags = 0;
      ASSERT_TRUE(kinds.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }
  // An old combo over the lookup table: shows KIND and CODE, copies the
  // sources into the destinations.
  cUserItem* oldCombo(const char* sources, const char* destinations, const char* file = "kinds.yb") {
    cUserItem* combo = add(ITEM_COMBOOLD, "Kind", RECT{180, 44, 300, 66});
    combo->source = "KindText";
    combo->dataType = TYPE_STR;
    // Slots 0 to 3 hold the lookup file, the fields listed, the source fields and the destination
    // fields. Sources and destinations must agree in number and type, as CODE and AGE do; the bad
    // input test shows the refusals.
    combo->propertyText[0] = file;
    combo->propertyText[1] = "KIND;CODE";
    combo->propertyText[2] = sources;
    combo->propertyText[3] = destinations;
    combo->propertyText[4] = "1";  // the text is only chosen
    return combo;
  }
  // The cast is unchecked, so the name must be that of an old combo, and the form must be open for
  // its control to exist.
  cComboEdit* comboEdit(const char* name) { return static_cast<cComboEdit*>(item(name)->control()); }
  std::vector<std::string> boxTexts() {
    std::vector<std::string> out;
    for (const auto& b : boxes.shown()) out.push_back(b.text);
    return out;
  }
};

TEST_F(ChoiceControls, ACheckBoxClickMarksItsValueAndItsProcedureChangesTheRecordWrittenOnLeavingIt) {
  cUserItem* married = add(ITEM_CHECKBOX, "Married", RECT{180, 80, 300, 98});
  married->caption = "기혼";
  married->source = "Married";
  married->dataType = TYPE_STR;
  married->eventSetAction(EVENT_UPDATED, "Proc", "Mark;1");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // The value is "*" when checked and empty when not. Both results differ from the age of 31 the
  // record starts with, so either branch shows that the procedure ran.
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Mark", "if (Married == \"*\") AGE = 77; else AGE = 11;"))
      << message();
  auto* box = static_cast<cCheckControl*>(married->control());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(married->wndType(), ITEMWND_CHECK);
  ui.click(married->window, 4, 4);
  ui.runUntilIdle();
  EXPECT_EQ(box->isChecked(), 1);
  EXPECT_EQ(text(married->valueText), "*");
  EXPECT_EQ(shown("Age"), "77") << (boxTexts().empty() ? message() : boxTexts()[0]);
  // Leaving the record writes it: field 1 of record 0 is the age. Coming back then shows the value
  // as stored.
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(0, 1), "77");
  navigate(FRAME_PREVIOUS);
  EXPECT_EQ(shown("Age"), "77");
  // The second click takes the else branch, so the empty value gives 11.
  ui.click(married->window, 4, 4);
  ui.runUntilIdle();
  EXPECT_EQ(box->isChecked(), 0);
  EXPECT_EQ(text(married->valueText), "");
  EXPECT_EQ(shown("Age"), "11");
  // The space key toggles the box as a click does, here from off to on, and runs the same
  // procedure.
  press(VK_SPACE);
  EXPECT_EQ(box->isChecked(), 1);
  EXPECT_EQ(shown("Age"), "77");
}

TEST_F(ChoiceControls, ARadioButtonTurnsTheOthersOfItsGroupOffAndReportsItsClick) {
  const char* names[] = {"Seoul", "Busan", "Other"};
  for (int i = 0; i < 3; ++i) {
    cUserItem* radio = add(ITEM_RADIO, names[i], RECT{180, 110 + i * 20, 300, 128 + i * 20});
    radio->caption = names[i];
    // Slot 0 names the group: Seoul and Busan share City, while Other stands alone and must keep
    // its check when Busan is clicked.
    radio->propertyText[0] = i < 2 ? "City" : "Elsewhere";
    radio->eventSetAction(EVENT_CLICK, "Proc", "Count1;1");
  }
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Count1", "Count = Count + 1;")) << message();
  // Checks set from code send no click event. If they did, Count would stand above 1.00 after the
  // one click below.
  ASSERT_TRUE(view->objSetCheck("Seoul", 1));
  ASSERT_TRUE(view->objSetCheck("Other", 1));
  ui.click(item("Busan")->window, 4, 4);
  ui.runUntilIdle();
  EXPECT_EQ(view->objIsChecked("Busan"), 1);
  EXPECT_EQ(view->objIsChecked("Seoul"), 0);
  EXPECT_EQ(view->objIsChecked("Other"), 1) << "another group";
  EXPECT_EQ(shown("Count"), "1.00");
  ui.click(item("Busan")->window, 4, 4);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "1.00") << "a checked radio button sends nothing";
}

// A procedure reads and sets the checks of radio buttons and check boxes
// by name lists: all must be checked, and setting counts the objects set;
// a label has no check.
TEST_F(ChoiceControls, ProceduresReadAndSetChecksByName) {
  const char* names[] = {"Seoul", "Busan"};
  for (int i = 0; i < 2; ++i) {
    cUserItem* radio = add(ITEM_RADIO, names[i], RECT{180, 110 + i * 20, 300, 128 + i * 20});
    radio->caption = names[i];
    radio->propertyText[0] = "City";
  }
  cUserItem* married = add(ITEM_CHECKBOX, "Married", RECT{180, 160, 300, 178});
  married->caption = "기혼";
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // setCheck answers the number of objects set and isChecked answers 0 or 1. Busan gives 100,
  // Married 10 and the unchecked Seoul 0, together 110.
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Checks",
                            "Count = Busan.setCheck(1) * 100 + Married.setCheck(1) * 10 + Seoul.isChecked();"))
      << message();
  cAction action("Proc", "Checks;1");
  // SendMessageA returns only after the message is handled, so a pointer to the local action is
  // enough. The action holds just the procedure's name, and the second send therefore runs the
  // source stored in between.
  SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action));
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "110.00");
  EXPECT_EQ(static_cast<cCheckControl*>(item("Busan")->control())->isChecked(), 1);
  EXPECT_EQ(static_cast<cCheckControl*>(item("Married")->control())->isChecked(), 1);
  EXPECT_EQ(text(item("Married")->valueText), "*");
  // Married is still checked and gives 10, and setting Seoul counts one object, together 11.
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Checks", "Count = Married.isChecked() * 10 + Seoul.setCheck(1);"))
      << message();
  SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action));
  ui.runUntilIdle();
  EXPECT_EQ(shown("Count"), "11.00");
  EXPECT_EQ(view->objIsChecked("Busan"), 0) << "the group's other button went off";
  // A label is refused with a result of 0 and a message in the error state.
  EXPECT_EQ(view->objSetCheck("Label1", 1), 0);
  EXPECT_EQ(message(), "The 'setCheck' function has no meaning for the specified object.");
}

TEST_F(ChoiceControls, AnOldComboListsTheLookupTableAndItsChoiceIsCopiedIntoTheRecord) {
  // The blank row takes record position 1. The list leaves it out, yet 친구 keeps position 2
  // although it is the second item.
  makeKinds({{"가족", 10}, {"", 0}, {"친구", 20}, {"회사", 30}});
  oldCombo("CODE", "AGE");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(item("Kind")->wndType(), ITEMWND_COMBOEDIT);
  cComboEdit* combo = comboEdit("Kind");
  ui.click(item("Kind")->window, 10, 8);
  ui.runUntilIdle();
  cCombo* list = combo->wndList();
  ASSERT_TRUE(list->isDropped()) << message();
  EXPECT_EQ(list->count(), 3) << "the blank row is left out";
  EXPECT_EQ(list->valueOf(1), 2) << "an item keeps its record's position";
  EXPECT_TRUE(ui.writePng(frameWindow, QO_TEST_BINARY_DIR "/form_old_combo.png"));
  // The dropped list is a window of its own, so it gets its own picture.
  EXPECT_TRUE(ui.writePng(qoplat::controls::ComboBox::of(list->wnd())->list,
                          QO_TEST_BINARY_DIR "/form_old_combo_dropped_list.png"));
  // Nothing is chosen at first: the first key reaches 가족, the second 친구, and Return takes it,
  // copying its CODE of 20 into the age.
  press(VK_DOWN);
  press(VK_DOWN);
  press(VK_RETURN);
  EXPECT_FALSE(list->isDropped());
  EXPECT_EQ(text(combo->text()), "친구");
  EXPECT_EQ(shown("Age"), "20");
  EXPECT_TRUE(boxes.shown().empty());
  navigate(FRAME_NEXT);
  EXPECT_EQ(stored(0, 1), "20");
  navigate(FRAME_PREVIOUS);
  EXPECT_EQ(shown("Age"), "20");
}

TEST_F(ChoiceControls, BadLookupInputShowsItsMessageAndWritesNothing) {
  makeKinds({{"가족", 10}, {"친구", 20}});
  // Each case spoils one part of the lookup: the file, a listed field, the number of sources, a
  // source type or a destination. An empty message means that only the number of boxes is checked.
  struct Case {
    const char* file;
    const char* fields;
    const char* sources;
    const char* destinations;
    std::string message;
  } cases[] = {
      {"nowhere.yb", "KIND;CODE", "CODE", "AGE", ""},
      {"kinds.yb", "KIND;COLOUR", "CODE", "AGE", std::string(kMsgInvalidFieldNameHead) + "COLOUR"},
      {"kinds.yb", "KIND;CODE", "CODE;KIND", "AGE", kMsgTransferCountMismatch},
      {"kinds.yb", "KIND;CODE", "KIND", "AGE", kMsgTransferTypeMismatch},
      {"kinds.yb", "KIND;CODE", "NOTE", "AGE", kMsgTransferTypeRefusedTail},
      {"kinds.yb", "KIND;CODE", "CODE", "SHOESIZE", std::string(kMsgInvalidDestinationHead) + "SHOESIZE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sources) + " > " + c.destinations);
    // oldCombo adds an object named Kind every round, so each case starts from a fresh form.
    freshPeopleForm();
    cUserItem* combo = oldCombo(c.sources, c.destinations, c.file);
    combo->propertyText[1] = c.fields;
    cFormView* view = open(0);
    ASSERT_NE(view, nullptr) << message();
    // Only boxes raised by the click or the choice may count towards the single one expected.
    boxes.clear();
    ui.click(item("Kind")->window, 10, 8);
    ui.runUntilIdle();
    cCombo* list = comboEdit("Kind")->wndList();
    // Some bad input may show up when the list is dropped and some only when a row is chosen. The
    // choice is made only if the list opened, and either way exactly one message must come.
    if (list->isDropped()) {
      press(VK_DOWN);
      press(VK_RETURN);
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    if (!c.message.empty()) {
      EXPECT_NE(boxes.shown()[0].text.find(c.message), std::string::npos) << boxes.shown()[0].text;
    }
    EXPECT_EQ(shown("Age"), "31");
    navigate(FRAME_NEXT);
    EXPECT_EQ(stored(0, 1), "31");
    closeForm();
  }
}

TEST_F(ChoiceControls, ListsAndCombosAreFilledFromATableByTheAction) {
  makeKinds({{"가족", 10}, {"", 0}, {"친구", 20}});
  cUserItem* list = add(ITEM_LISTBOX, "Kinds", RECT{180, 80, 400, 150});
  cUserItem* combo = add(ITEM_COMBOBOX, "Pick", RECT{180, 160, 400, 182});
  cUserItem* button = add(ITEM_BUTTON, "Fill", RECT{10, 120, 70, 140});
  // The semicolons separate the action's arguments: the object, the table, an empty third one, the
  // field shown and the value field. A list of several fields therefore uses commas, as in the
  // direct call below.
  button->eventSetAction(EVENT_CLICK, "objSetList", "Kinds;kinds.yb;;KIND;CODE");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ui.click(button->window, 5, 5);
  ui.runUntilIdle();
  auto* box = static_cast<cListbox*>(list->control());
  ASSERT_EQ(box->count(), 2) << message();
  EXPECT_EQ(text(box->text(1)), "친구");
  EXPECT_EQ(box->value(1), 20) << "the integer value field";
  // Twelve fields are asked for. Ten columns are kept, which makes nine tabs in an item's text.
  ASSERT_TRUE(view->actionRunner.objSetList("Pick", "kinds.yb", "", "KIND,CODE,NOTE,KIND,KIND,KIND,KIND,KIND,KIND,KIND,KIND,KIND",
                               ""))
      << message();
  auto* choices = static_cast<cCombo*>(combo->control());
  ASSERT_EQ(choices->count(), 2);
  std::string first = text(choices->textOf(0));
  EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 9) << "ten columns at most";
  // The blank row still counts in the numbering: 친구 is record 2 counted from zero, so its value is
  // 3.
  EXPECT_EQ(choices->valueOf(1), 3) << "without a value field, the physical number + 1";
  // A refused call must leave the list as it was. The field list is therefore checked before the
  // old items are removed, which the count of 2 below confirms.
  EXPECT_FALSE(view->actionRunner.objSetList("Name", "kinds.yb", "", "KIND", ""));
  EXPECT_EQ(message(), kMsgNotListOrCombo);
  EXPECT_FALSE(view->actionRunner.objSetList("Kinds", "kinds.yb", "", "", ""));
  EXPECT_EQ(message(), kMsgNoSourceFields);
  EXPECT_EQ(box->count(), 2) << "nothing emptied";
  // Half an item's height down lies within the first row, hence index 0.
  ui.click(list->window, 10, box->itemHeight() / 2);
  ui.runUntilIdle();
  EXPECT_EQ(box->curIndex(), 0);
  ui.click(combo->window, 200, 8);
  ui.runUntilIdle();
  EXPECT_TRUE(choices->isDropped());
  EXPECT_TRUE(ui.writePng(frameWindow, QO_TEST_BINARY_DIR "/form_list_and_combo.png"));
  press(VK_ESCAPE);
}

TEST_F(ChoiceControls, ASpinSendsItsUpAndDownEvents) {
  cUserItem* spin = add(ITEM_UPDOWN, "Step", RECT{170, 44, 186, 68});
  spin->eventSetAction(EVENT_UPCLICK, "Proc", "Up;1");
  spin->eventSetAction(EVENT_DOWNCLICK, "Proc", "Down;1");
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Up", "AGE = AGE + 1;")) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Down", "AGE = AGE - 1;")) << message();
  ASSERT_EQ(spin->wndType(), ITEMWND_UPDOWN);
  // The spin is 24 high, so a click at 4 falls in the upper half and one at 20 in the lower. Two
  // ups and one down take the age from 31 to 32.
  ui.click(spin->window, 8, 4);
  ui.runUntilIdle();
  ui.click(spin->window, 8, 4);
  ui.runUntilIdle();
  ui.click(spin->window, 8, 20);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Age"), "32");
}

}  // namespace
}  // namespace formtest

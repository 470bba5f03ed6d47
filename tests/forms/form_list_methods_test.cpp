// The list box and combo box methods of the language run from compiled
// procedures of a running form: items added and found by position from 1,
// their columns and values read back, a combo's own text.
#include <gtest/gtest.h>

#include "controls/column_combo.h"
#include "controls/list_box.h"
#include "core/event.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

// Language source is run against a list box and a combo added to the people form, and the outcome
// is read from the Count and Said boxes or from the controls themselves. The language counts items
// and columns from 1 while the controls count from 0, so select(4) shows as curIndex() 3. Contents
// and selection carry over from one run to the next, so the order of the steps matters.
class ListMethods : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    buildPeopleForm();
    add(ITEM_LISTBOX, "Kinds", RECT{180, 80, 400, 150});
    add(ITEM_COMBOBOX, "Pick", RECT{180, 160, 400, 182});
    cUserItem* said = add(ITEM_VAR, "Said", RECT{10, 150, 170, 174});
    said->source = "Said";
    said->dataType = TYPE_STR;
  }
  // What an object's edit shows, "" for nothing.
  std::string showing(const char* name) const { return text(edit(name)->text()); }
  void run(cFormView* view, const char* source) { runStep(view, source); }
};

TEST_F(ListMethods, AListBoxIsFilledSearchedAndReadByPosition) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // Tabs split an item into columns, so the last one has "kim", "010" and "Seoul". Its add()
  // returns its position, 4.
  run(view, "Kinds.add(\"ab\"); Kinds.add(\"abc\"); Kinds.add(\"b\"); Count = Kinds.add(\"kim\t010\tSeoul\");");
  EXPECT_EQ(showing("Count"), "4.00") << message();
  auto* list = static_cast<cListbox*>(item("Kinds")->control());
  ASSERT_EQ(list->count(), 4);
  // One number carries four answers: 0 * 1000 + 1 * 100 + 2 * 10 + 3 = 123. The start of
  // findFirst() counts from 0 and the search begins after it: -1 finds "ab" at 1, and 0 finds
  // "abc" at 2 by its beginning.
  run(view, "Count = Kinds.index() * 1000 + Kinds.findFirst(-1, \"ab\") * 100 + Kinds.findFirst(0, \"ab\") * 10 + "
            "Kinds.find(\"B\");");
  EXPECT_EQ(showing("Count"), "123.00") << "no current item, 1, 2 and the search without case";
  run(view, "Kinds.select(4); Kinds.setValue(4, 77);");
  EXPECT_EQ(list->curIndex(), 3);
  // These read the item selected above. A column past the last and position 0 both give empty
  // text.
  struct Step {
    const char* source;
    const char* name;
    const char* shows;
  } steps[] = {{"Said = Kinds.text2();", "Said", "010"},      {"Said = Kinds.textOfColumn(3);", "Said", "Seoul"},
               {"Said = Kinds.textOfColumn(4);", "Said", ""}, {"Said = Kinds.textOf(0);", "Said", ""},
               {"Said = Kinds.text();", "Said", "kim"},       {"Count = Kinds.value();", "Count", "77.00"},
               {"Count = Kinds.countSelected();", "Count", "1.00"}};
  for (const Step& step : steps) {
    run(view, step.source);
    EXPECT_EQ(showing(step.name), step.shows) << step.source;
  }
  // Count is taken between the removal and the insertion, hence 3 although the list ends with four
  // items again.
  run(view, "Kinds.remove(1); Count = Kinds.count(); Kinds.insert(1, \"first\"); Kinds.setColumnWidth(2, 0);");
  EXPECT_EQ(showing("Count"), "3.00");
  EXPECT_EQ(text(list->text(0)), "first");
  EXPECT_EQ(list->columnSet().width(1), 0);
  run(view, "Kinds.removeAll(); Count = Kinds.count() + Kinds.index() + 5;");
  EXPECT_EQ(showing("Count"), "5.00");
}

TEST_F(ListMethods, AComboSearchesItsWholeListAndKeepsItsOwnText) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  // The search after index 1 passes "lee" and wraps round to "ab", giving 1; selectText() gives 3,
  // so Count is 13. With the value 5 it becomes 13 * 10 + 5 = 135.
  run(view, "Pick.add(\"ab\"); Pick.add(\"abc\"); Pick.add(\"lee\t02\tBusan\"); Count = Pick.findFirst(1, \"ab\") * 10 "
            "+ Pick.selectText(\"lee\t02\tBusan\"); Said = Pick.text3() + Pick.text2(); Pick.setValue(3, 5); "
            "Count = Count * 10 + Pick.value(); Pick.setListWidth(300); Pick.align(2, 1);");
  EXPECT_EQ(showing("Count"), "135.00") << message();
  EXPECT_EQ(showing("Said"), "Busan02");
  auto* combo = static_cast<cCombo*>(item("Pick")->control());
  EXPECT_EQ(combo->curSel(), 2);
  EXPECT_EQ(combo->columnSet().alignment(1), 1);
  // Setting a text equal to an item's also makes that item current, so the index moves from 3 to
  // 1.
  run(view, "Pick.setText(\"ab\"); Said = Pick.text(); Count = Pick.index();");
  EXPECT_EQ(showing("Said"), "ab");
  EXPECT_EQ(showing("Count"), "1.00");
}

}  // namespace
}  // namespace formtest

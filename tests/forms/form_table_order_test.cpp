// A running form and the order of its base table as a whole: dropping the
// selections made on it (a grid form hands that to its grid), shuffling the
// records from the Shuffle action after the record being edited is saved,
// sorting them by a named sort, and the path the form's document stands at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_arrays.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/forms/form_document_fixture.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormTableOrder : public RunningForm {
 protected:
  bool heard(int code) const {
    for (int note : notes)
      if (note == code) return true;
    return false;
  }
  // Forty people, so that a shuffle never gives the order back.
  void makeManyPeople() {
    table.close();
    cTableName(tablePath().c_str()).kill();
    std::vector<Person> many;
    for (int i = 0; i < kMany; ++i) many.push_back({"P" + std::to_string(i), i});
    makePeople(table, many);
  }
  static std::vector<int> identity() {
    std::vector<int> out;
    for (int i = 0; i < kMany; ++i) out.push_back(i);
    return out;
  }
  static constexpr int kMany = 40;
  // The form open at the sixth record with an "x" typed at the end of its
  // name and not yet saved; nullptr when it did not open.
  cFormView* openedWithSixthNameEdited() {
    buildPeopleForm();
    cFormView* view = open(5);
    if (!view) return nullptr;
    clickInto("Name");
    press(VK_END);
    type("x");
    return view;
  }
  // Runs the action on the form opened by openedWithSixthNameEdited and
  // what it started; the name being edited is saved first.
  void ranAfterSavingTheEdit(cFormView* view, cAction& action) {
    EXPECT_EQ(SendMessageA(view->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&action)), 1) << message();
    ui.runUntilIdle();
    EXPECT_EQ(stored(5, 0), "P5x") << "the edit was saved first";
  }
  // The table in the order it is shown: the physical record numbers.
  std::vector<int> order() const {
    const cArrayInt* index = table.order().logicalIndex();
    std::vector<int> out;
    for (int i = 0; index && i < index->count(); ++i) out.push_back((*index)[i]);
    return out;
  }
};

TEST_F(FormTableOrder, UnselectDropsTheTopSelectionOrAllOfThemAndSaysSo) {
  buildPeopleForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  long count = 0;
  ASSERT_TRUE(table.selection().recSelectRange(1, 2, &count)) << message();
  ASSERT_TRUE(table.selection().recSelectRange(1, 1, &count)) << message();
  SendMessageA(view->wnd(), DOC_RESET, 0, 0);
  ui.runUntilIdle();
  EXPECT_EQ(shown("Name"), "Park");
  notes.clear();
  EXPECT_EQ(view->unselect(0), 1) << message();
  EXPECT_EQ(table.order().selected(), 1);
  EXPECT_EQ(view->entries(), 2);
  EXPECT_TRUE(heard(NOTI_ENTRIES));
  EXPECT_TRUE(heard(NOTI_SELECTED));
  notes.clear();
  EXPECT_EQ(view->unselect(1), 1) << message();
  EXPECT_EQ(table.order().selected(), 0);
  EXPECT_EQ(SendMessageA(view->wnd(), DOC_QUERYCOUNT, 0, 0), 3);
  EXPECT_TRUE(heard(NOTI_SELECTED));
  notes.clear();
  EXPECT_EQ(view->unselect(1), 0);
  EXPECT_EQ(message(), kMsgCollected);
  EXPECT_FALSE(heard(NOTI_SELECTED));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// A grid form shows its records in its grid: the grid drops the selection.
TEST_F(FormTableOrder, AGridFormHandsUnselectToItsGrid) {
  form->formStyle = FORMSTYLE_GRID;
  add(ITEM_BASETABLE, "Grid", RECT{0, 0, 400, 180});
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(grids.made.size(), 1u);
  EXPECT_EQ(view->unselect(1), 1) << message();
  EXPECT_EQ(view->unselect(0), 1) << message();
  EXPECT_EQ(grids.made[0]->unselects, (std::vector<int>{1, 0}));
  closeForm();

  // Without its grid object there is nothing to hand it to.
  SetUpForm();
  form->formStyle = FORMSTYLE_GRID_WITH_FIELDS;
  buildPeopleForm();
  view = open(0);
  ASSERT_NE(view, nullptr) << message();
  EXPECT_EQ(view->unselect(1), 0);
  EXPECT_EQ(message(), kMsgFormNoBaseTableObject);
}

// The Shuffle action of a form saves the record being edited, shuffles
// the table and shows the first record of the new order.
TEST_F(FormTableOrder, TheShuffleActionSavesTheRecordAndShufflesTheTable) {
  makeManyPeople();
  cFormView* view = openedWithSixthNameEdited();
  ASSERT_NE(view, nullptr) << message();
  cAction shuffle("Shuffle", "");
  ranAfterSavingTheEdit(view, shuffle);
  const std::vector<int> shuffled = order();
  ASSERT_EQ(shuffled.size(), 40u);
  EXPECT_NE(shuffled, identity());
  EXPECT_EQ(view->curRno(), 0);
  const int first = shuffled[0];
  EXPECT_EQ(shown("Name"), first == 5 ? std::string("P5x") : "P" + std::to_string(first));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// The Sort action (as a menu entry runs it) saves the record being edited
// and puts the records in the sort's order; the form then shows the first
// record of that order: the position it stood at names another person now.
TEST_F(FormTableOrder, TheSortActionShowsTheFirstRecordOfTheNewOrder) {
  makeManyPeople();
  cSort oldestFirst;
  auto* byAge = new cSortItem;
  byAge->name = "AGE";
  byAge->order = -1;
  oldestFirst.append(byAge);
  ASSERT_TRUE(dicSetSort(tablePath().c_str(), "oldest", &oldestFirst)) << message();
  cFormView* view = openedWithSixthNameEdited();
  ASSERT_NE(view, nullptr) << message();
  cAction sort("Sort", "oldest;0");
  ranAfterSavingTheEdit(view, sort);
  ASSERT_EQ(order().size(), static_cast<size_t>(kMany));
  EXPECT_EQ(order()[0], kMany - 1);
  EXPECT_EQ(order()[5], kMany - 6);
  EXPECT_EQ(view->curRno(), 0);
  EXPECT_EQ(shown("Name"), "P" + std::to_string(kMany - 1));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// A procedure of the form shuffles through the form as well.
TEST_F(FormTableOrder, TheShuffleBuiltInShufflesTheFormsRecords) {
  makeManyPeople();
  buildPeopleForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  runStep(view, "tableShuffle();");
  EXPECT_NE(order(), identity());
  EXPECT_EQ(shown("Name"), "P" + std::to_string(order()[0]));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

using FormDocumentPlace = FormDocument;

// Names relative to the form stand beside its base table; a form without
// one beside its document, or its temporary copy while never saved.
TEST_F(FormDocumentPlace, TheDocumentsPathIsTheTablesOrTheDocumentsOwn) {
  writePeopleForm();
  ASSERT_TRUE(openForm()) << message();
  EXPECT_EQ(text(view()->docPath()), openTable->path());
  DestroyWindow(frameWindow);

  FormBuilder b = peopleForm(nullptr);
  b.save(formPath(), nullptr);
  ASSERT_TRUE(openForm(false)) << message();
  EXPECT_EQ(text(view()->docPath()), formPath());
  EXPECT_EQ(view()->shuffle(), 1) << "nothing to shuffle";
  cFrame* frame = frameGet(frameWindow);
  frame->SetNew(1);
  const std::string copy = folder / "copy.fd";
  frame->SetTempFile(copy.c_str());
  EXPECT_EQ(text(view()->docPath()), copy);
}

}  // namespace
}  // namespace formtest

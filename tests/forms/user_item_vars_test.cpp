// Form objects as the variables of a procedure: the list a form or band
// gives the language (value boxes as typed values, every object as an
// object variable, itself last), the values written back, the values reset.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "core/value_type.h"
#include "forms/user_item.h"
#include "language/variables/variables.h"

namespace {

// The tests build a small tree of form objects under one root, take the variable list from it or
// clear its values, and compare the results with what each object should give. The add helper
// appends children in call order, and the tests rely on that order when they look up variables and
// children by index. Each list is held by a smart pointer whose deleter is deleteVarList, so it is
// released even when an assertion ends a test early.
struct FreeVars {
  void operator()(cVarList* list) const { deleteVarList(list); }
};
using Vars = std::unique_ptr<cVarList, FreeVars>;

class ItemVars : public testing::Test {
 protected:
  void SetUp() override {
    root.kind = ITEM_BACKGROUND;
    root.name = "Panel";
  }
  cUserItem* add(uint16_t kind, const char* name, const char* source, uint16_t dataType, const char* value) {
    auto* item = new cUserItem();
    item->kind = kind;
    item->name = name;
    item->source = source;
    item->dataType = dataType;
    item->valueText = value;
    root.appendChild(item);
    return item;
  }
  // A variable without a name reads as an empty string, because building std::string from a null
  // pointer is undefined.
  static std::string name(const cVar* var) { return var->name() ? var->name() : ""; }

  cUserItem root;
};

TEST_F(ItemVars, ValueBoxesThenEveryObjectThenTheFormItself) {
  cUserItem* count = add(ITEM_VAR, "Count", "합계", TYPE_INT, "12");
  add(ITEM_VAR, "NoSource", "", TYPE_INT, "5");
  // Shares its source with Count, yet each box is expected to get a variable of its own: equal
  // names are not merged.
  cUserItem* check = add(ITEM_CHECKBOX, "Check", "합계", TYPE_BOOL, "1");
  add(ITEM_FIELD, "Name", "NAME", TYPE_STR, "Kim");  // bound to a field: no value variable
  add(ITEM_LABEL, "Label", "", 0, "");
  add(ITEM_BUTTON, "Go", "", 0, "");
  add(ITEM_SUBTABLE, "Sub", "x.yb", TYPE_INT, "");  // in the range of codes, bearing no value
  cUserItem* word = add(ITEM_VAR, "Word", "글", TYPE_STR, "가나다");

  Vars list(root.GetVarList());
  ASSERT_TRUE(list);
  struct Expected {
    const char* name;
    unsigned short type;
    const cUserItem* item;
  } expected[] = {
      {"합계", TYPE_INT, count},         {"합계", TYPE_BOOL, check},       {"글", TYPE_STR, word},
      {"Count", TYPE_EDIT, count},       {"NoSource", TYPE_EDIT, nullptr}, {"Check", TYPE_CHECK, check},
      {"Name", TYPE_OBJECT, nullptr},    {"Label", TYPE_LABEL, nullptr},   {"Go", TYPE_BUTTON, nullptr},
      {"Sub", TYPE_OBJECT, nullptr},     {"Word", TYPE_EDIT, word},        {"Panel", TYPE_OBJECT, &root},
  };
  // Three value variables, eight object variables and the root make 12. The assertion ends the
  // test on a mismatch, so the loop cannot index past the expected table.
  ASSERT_EQ(list->count(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < list->count(); ++i) {
    const cVar* var = list->get(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(name(var), expected[i].name);
    EXPECT_EQ(var->type(), expected[i].type);
    // A null item in the table means that only the presence of an object pointer is checked, not
    // which object it is.
    if (expected[i].item) {
      EXPECT_EQ(var->extra(), expected[i].item);
    }
    EXPECT_NE(var->extra(), nullptr);
  }
  int32_t stored = 0;
  std::memcpy(&stored, list->get(0)->dataPtr(), sizeof stored);
  EXPECT_EQ(stored, 12);
  EXPECT_EQ(*static_cast<const char*>(list->get(1)->dataPtr()), 1);
  EXPECT_STREQ(static_cast<const char*>(list->get(2)->dataPtr()), "가나다");
  // Building the list also leaves the box's text from before the script in valueBeforeScript.
  EXPECT_STREQ(static_cast<const char*>(count->valueBeforeScript), "12");
}

TEST_F(ItemVars, ValuesGoBackTextVerbatimAndNumbersFormatted) {
  cUserItem* real = add(ITEM_VAR, "Real", "r", TYPE_DOUBLE, "1");
  real->decimals = 2;
  cUserItem* word = add(ITEM_VAR, "Word", "w", TYPE_STR, "");
  cUserItem* blank = add(ITEM_VAR, "Blank", "b", TYPE_INT, "3");
  blank->addFlag(ITEMF_FORMATTED);
  cUserItem* plain = add(ITEM_VAR, "Plain", "p", TYPE_INT, "3");
  Vars list(root.GetVarList());
  ASSERT_TRUE(list);
  double value = 3.14159;
  // Value variables precede object variables, so indexes 0 to 3 are Real, Word, Blank and Plain in
  // the order they were added.
  list->get(0)->setData(&value);
  list->get(1)->setData("  그대로  ");
  // The empty value: blank where the box asks for it, else the mark.
  int32_t empty = QO_EMPTY_INT;
  list->get(2)->setData(&empty);
  list->get(3)->setData(&empty);
  // An object variable names its object and is never written back.
  root.name = "Renamed";
  varListToItems(list.get());
  // A null list must be accepted and change nothing.
  varListToItems(nullptr);
  EXPECT_STREQ(static_cast<const char*>(real->valueText), "3.14");
  EXPECT_STREQ(static_cast<const char*>(word->valueText), "  그대로  ");
  // Converted only when there is content, so the check does not depend on what an empty cString
  // yields as a pointer.
  EXPECT_EQ(std::string(blank->valueText.hasContent() ? static_cast<const char*>(blank->valueText) : ""),
            std::string(""));
  EXPECT_STREQ(static_cast<const char*>(plain->valueText), "?");
}

TEST_F(ItemVars, ClearingPutsZeroInNumberBoxesAndEmptiesTheRest) {
  // Kind decides before type: a label or field typed TYPE_INT keeps its text, while a TYPE_INT
  // variable box becomes 0.
  struct Case {
    uint16_t kind;
    uint16_t type;
    const char* after;
  } cases[] = {
      {ITEM_VAR, TYPE_INT, "0"},       {ITEM_VAR, TYPE_DOUBLE, "0"}, {ITEM_VAR, TYPE_BIGINT, "0"},
      {ITEM_VAR, TYPE_DATE, ""},       {ITEM_VAR, TYPE_STR, ""},     {ITEM_CHECKBOX, TYPE_BOOL, ""},
      {ITEM_COMBOOLD, TYPE_STR, ""},   {ITEM_BARCODE, TYPE_STR, ""}, {ITEM_LABEL, TYPE_INT, "kept"},
      {ITEM_FIELD, TYPE_INT, "kept"},
  };
  // Every object starts with the same text, so one left untouched can be told from one that was
  // cleared.
  for (const Case& c : cases) add(c.kind, "x", "s", c.type, "kept");
  clearItemValues(&root);
  for (int i = 0; i < root.childCount(); ++i) {
    const cString& text = root.child(i)->valueText;
    EXPECT_EQ(std::string(text.hasContent() ? static_cast<const char*>(text) : ""), cases[i].after) << i;
  }
}

}  // namespace

// The designed form in memory: its initial and cleared values, copies that
// share the item tree, and the names of the form's own entries.
#include "forms/form_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/user_item.h"

namespace {

// Headers are exercised directly here, with no window opened. Plain values are overwritten by
// clear() and copy(), the item tree hangs on a root pointer that two headers may hold at once, and
// the procedure list is touched by neither call. Because of the sharing, one of two holders has to
// give up the root before it is destroyed. The last test reads the form's own lists back by kind.
TEST(FormHeader, NewFormPrintsPortraitOnPaperNine) {
  cFormHeader* form = newFormHeader();
  EXPECT_EQ(form->orientation, kFormPortrait);
  EXPECT_EQ(form->paperSize, 9);
  EXPECT_EQ(form->paperLength, 0);
  EXPECT_EQ(form->formStyle, 0);
  EXPECT_EQ(form->formFlags, 0u);
  EXPECT_EQ(form->recordsAcross, 0);
  EXPECT_TRUE(form->baseTable.isBlank());
  EXPECT_TRUE(form->projectStamp.isBlank());
  EXPECT_EQ(form->root(), nullptr);
  deleteFormHeader(form);
  deleteFormHeader(nullptr);
}

// A cleared form is not a new one: the paper size ends at 0 here, where newFormHeader() gives 9.
TEST(FormHeader, ClearZeroesValuesFreesTheRootAndKeepsTheLists) {
  cFormHeader form;
  form.baseTable = "/app/ADDR.YB";
  form.formStyle = FORMSTYLE_GRID;
  form.formFlags = FORMF_NO_VSCROLL;
  form.marginLeft = form.marginBottom = 100;
  form.gapX = form.gapY = 5;
  form.recordsAcross = form.recordsDown = 2;
  form.orientation = kFormLandscape;
  form.paperLength = form.paperWidth = 2970;
  form.designerText = "designer";
  form.designerValue = 7;
  form.projectStamp = "STAMP";
  form.procedures.add("load", "x = 1");
  // The test never deletes this object; the form owns it from here on, and clear() has to dispose
  // of it.
  form.setRoot(newObject());

  form.clear();

  EXPECT_TRUE(form.baseTable.isBlank());
  EXPECT_EQ(form.formStyle, 0);
  EXPECT_EQ(form.formFlags, 0u);
  EXPECT_EQ(form.marginLeft, 0);
  EXPECT_EQ(form.marginBottom, 0);
  EXPECT_EQ(form.gapY, 0);
  EXPECT_EQ(form.recordsDown, 0);
  EXPECT_EQ(form.orientation, 0);
  EXPECT_EQ(form.paperSize, 0);
  EXPECT_EQ(form.paperWidth, 0);
  EXPECT_TRUE(form.designerText.isBlank());
  EXPECT_EQ(form.designerValue, 0);
  EXPECT_TRUE(form.projectStamp.isBlank());
  EXPECT_EQ(form.root(), nullptr);
  EXPECT_EQ(form.procedures.count(), 1);
}

TEST(FormHeader, CopySharesTheTreeAndAHolderThatGivesItUpLeavesItIntact) {
  cFormHeader form;
  form.baseTable = "/app/ADDR.YB";
  form.marginTop = 150;
  form.paperSize = 256;
  form.designerText = "d";
  form.projectStamp = "S";
  form.procedures.add("p", "x = 1");
  cUserItem* root = newObject();
  root->setType(ITEM_BACKGROUND);
  root->appendChild(newObject());
  form.setRoot(root);

  auto* setup = new cFormHeader();
  setup->copy(form);
  EXPECT_STREQ(setup->baseTable, "/app/ADDR.YB");
  EXPECT_EQ(setup->marginTop, 150);
  EXPECT_EQ(setup->paperSize, 256);
  EXPECT_STREQ(setup->designerText, "d");
  EXPECT_STREQ(setup->projectStamp, "S");
  EXPECT_EQ(setup->root(), root);
  // The source holds one procedure, yet the copy has none: copy() carries values and the root, not
  // this list.
  EXPECT_EQ(setup->procedures.count(), 0);

  setup->marginTop = 200;
  // Both headers already hold the same root, so copy() must not free the target's old tree first,
  // as that is the very tree it is taking over.
  form.copy(*setup);  // values back on confirmation, the same tree
  EXPECT_EQ(form.marginTop, 200);
  EXPECT_EQ(form.root(), root);

  // Must come before the delete, so that form is the one remaining holder and the child read below
  // is still alive.
  setup->releaseRoot();
  delete setup;
  ASSERT_EQ(form.root(), root);
  EXPECT_EQ(form.root()->childCount(), 1);
}

TEST(FormHeader, DicNameListByKindWithAndWithoutThePrefix) {
  cFormHeader form;
  form.procedures.add("load", "x = 1");
  form.procedures.add("save", "x = 2");
  form.conditions.add("big", "x > 1");
  struct Case {
    uint16_t kind;
    int prefix;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {FORMDIC_PROCEDURE, 0, {"load", "save"}},
      {FORMDIC_PROCEDURE, 1, {"F:load", "F:save"}},
      {FORMDIC_CONDITION, 1, {"F:big"}},
      {FORMDIC_MACRO, 0, {}},
      {FORMDIC_MENU, 0, {}},
      {4, 0, {}},
      {0, 1, {}},
  };
  for (const Case& c : cases) {
    cArrayStr names;
    // The leftover entry shows that the array is emptied first, even for a kind with no names:
    // otherwise the count would be 1 instead of 0.
    names.append("stale");
    form.dicNameList(names, c.kind, c.prefix);
    ASSERT_EQ(names.count(), static_cast<int>(c.names.size())) << c.kind;
    for (int i = 0; i < names.count(); ++i) EXPECT_EQ(names[i], c.names[i]) << c.kind;
  }
}

}  // namespace

// A child-table object of a running form shows the child records of the
// record the form shows: it follows the record navigator, shows nothing on
// the new-record row, and writes its own row before it is linked again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/relations/relation_links.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

// OWNER.YB: ID (text 4, key), NAME (text 8). PETS.YB: PETID (text 4,
// key), PID (text 4, the owner's ID), PET (text 8).
class FormChildTable : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    table.close();
    makeTable("OWNER.YB", {{"ID", 4, FLD_PRIMARY}, {"NAME", 8, 0}});
    makeTable("PETS.YB", {{"PETID", 4, FLD_PRIMARY}, {"PID", 4, 0}, {"PET", 8, 0}});
    appendTexts("OWNER.YB", {{"A1", "Kim"}, {"A2", "Lee"}, {"A3", "Park"}});
    appendTexts("PETS.YB", {{"P1", "A1", "cat"}, {"P2", "A2", "dog"}, {"P3", "A1", "fish"}});
    cTable pets;
    ASSERT_TRUE(pets.open((folder / "PETS.YB").c_str())) << message();
    cSetRelation link;
    link.fields.append(1);
    link.parent = (folder / "OWNER.YB").c_str();
    long count = 0, marked = 0;
    ASSERT_TRUE(dbSetRelation(&pets, &link, &count, &marked)) << message();
    pets.close();
    ASSERT_TRUE(table.open((folder / "OWNER.YB").c_str())) << message();

    addFieldItem("Name", "NAME", RECT{80, 10, 200, 34});
    cUserItem* pets_ = add(ITEM_CHILDTABLE, "Pets", RECT{10, 50, 400, 190});
    pets_->source = "PETS.YB";
  }

  struct Field {
    const char* name;
    uint16_t width;
    uint16_t flags;
  };
  void makeTable(const char* name, std::initializer_list<Field> fields) {
    cFldList list;
    for (const Field& f : fields) {
      cFld* fld = list.append();
      fld->setName(f.name);
      fld->type = TYPE_STR;
      fld->width = f.width;
      fld->flags = f.flags;
    }
    int bad = -1;
    ASSERT_TRUE(cTableName((folder / name).c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad))
        << message();
    ASSERT_EQ(fiRebuildIndexesOfFile((folder / name).c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1)
        << message();
  }
  void appendTexts(const char* name, std::initializer_list<std::vector<const char*>> rows) {
    cTable t;
    ASSERT_TRUE(t.open((folder / name).c_str())) << message();
    std::vector<char> r(static_cast<size_t>(t.recSize()));
    for (const auto& row : rows) {
      t.records().recNewDef(r.data());
      for (size_t i = 0; i < row.size(); ++i) setText(t, r.data(), static_cast<int>(i), row[i]);
      cPasteFromFile counters;
      uint32_t flags = 0;
      ASSERT_TRUE(t.records().recAppend(r.data(), 1, 0, &counters, &flags)) << message();
    }
  }
  ChildGrid* grid() const { return grids.made.empty() ? nullptr : grids.made.back().get(); }
  // The PET values of the grid's records in its order.
  std::vector<std::string> petsShown() const {
    std::vector<std::string> out;
    cTable* pets = grid()->baseTable();
    std::vector<char> r(static_cast<size_t>(pets->recSize()));
    for (long i = 0; i < pets->entries(); ++i)
      if (pets->records().recRead(r.data(), i))
        out.push_back(static_cast<const char*>(pets->values().fldValueStr(r.data(), 2)));
    return out;
  }
};

TEST_F(FormChildTable, TheChildGridFollowsTheFormsRecord) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(petsShown(), (std::vector<std::string>{"cat", "fish"}));
  ASSERT_FALSE(grid()->resets.empty());
  EXPECT_EQ(grid()->resets.back(), 0x18 | 1);
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_child_table.png"));

  navigate(FRAME_NEXT);
  EXPECT_EQ(shown("Name"), "Lee");
  EXPECT_EQ(petsShown(), (std::vector<std::string>{"dog"}));
  EXPECT_EQ(grid()->entries(), 1);

  navigate(FRAME_LAST);
  EXPECT_TRUE(petsShown().empty());

  // The new-record row links to an empty owner: no pets.
  navigate(FRAME_NEW);
  EXPECT_EQ(view->curRno(), 3);
  EXPECT_TRUE(petsShown().empty());
}

TEST_F(FormChildTable, TheGridWritesItsRowBeforeItIsLinkedAgain) {
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  int before = grid()->queriedClose;
  EXPECT_EQ(view->binding.linkChildTable(item("Pets"), 0), 1);
  EXPECT_EQ(grid()->queriedClose, before + 1);
  EXPECT_EQ(grid()->resets.back(), 0x18 | 2);
  // Only child-table objects with a view link.
  EXPECT_EQ(view->binding.linkChildTable(item("Name"), 1), 0);
}

}  // namespace
}  // namespace formtest

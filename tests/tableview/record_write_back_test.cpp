// Writing the record being edited back, as the grid and the form both do
// it: a write the table refuses (a full disk under an append, a key that
// another record holds) says why once, keeps the edit as the user made it
// with the record still in edit, and leaving the record again once the
// cause is gone writes it. The same table of failures runs against both
// views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/typed_edit.h"
#include "core/value_arrays.h"
#include "forms/form_view.h"
#include "platform/files/write_faults.h"
#include "platform/window/keys.h"
#include "storage/indexes/primary_key.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tableview/table_view.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

// Where the edit is made: the second record (Lee) or the new-record row.
enum class EditedRow { Existing, New };

struct WriteBackFailure {
  const char* what;
  EditedRow row;
  const char* typed;  // the name typed
  void (*arrange)(cTable& table);
  // The cause taken away, and the name typed over the refused one (null:
  // the edit is left as it was).
  void (*mend)(cTable& table);
  const char* corrected;
};

void nothing(cTable&) {}
// The disk is found full when the written bytes go to it (the flush that
// ends the write fails).
void diskFull(cTable&) { qoplat::armFlushFault(1); }
void diskFreed(cTable&) { qoplat::armFlushFault(0); }
// NAME becomes the primary key: a second "Kim" is refused.
void nameIsTheKey(cTable& table) {
  cArrayInt key;
  key.append(0);
  ASSERT_TRUE(table.key().setKey(key));
}

const WriteBackFailure kFailures[] = {
    {"append on a full disk", EditedRow::New, "Jung", diskFull, diskFreed, nullptr},
    {"update to a key another record holds", EditedRow::Existing, "Kim", nameIsTheKey, nothing, "Choi"},
};

// The name the record of the row should hold once written, and the
// number of records then.
std::string finalName(const WriteBackFailure& c) { return c.corrected ? c.corrected : c.typed; }
long finalCount(const WriteBackFailure& c) { return c.row == EditedRow::New ? 4 : 3; }
long editedRecord(const WriteBackFailure& c) { return c.row == EditedRow::New ? 3 : 1; }

class GridWriteBack : public gridtest::GridAlone {
 protected:
  void TearDown() override {
    qoplat::armFlushFault(0);
    GridAlone::TearDown();
  }
};

class FormWriteBack : public formtest::RunningForm {
 protected:
  void TearDown() override {
    qoplat::armFlushFault(0);
    RunningForm::TearDown();
  }
};

TEST_F(GridWriteBack, ARefusedWriteKeepsTheEditAndLeavingAgainWritesIt) {
  for (const WriteBackFailure& c : kFailures) {
    SCOPED_TRACE(c.what);
    if (frameWindow) DestroyWindow(frameWindow);
    frameWindow = nullptr;
    table.close();
    cTableName(tablePathText.c_str()).kill();
    ASSERT_NE(open(), nullptr) << message();
    boxes.clear();
    c.arrange(table);
    grid->setFocus();
    if (c.row == EditedRow::New) key(VK_END, {VK_CONTROL});
    key(VK_DOWN);
    ASSERT_EQ(current(), editedRecord(c));
    type(c.typed);
    // Leaving the record: the write is refused, said once, and the cursor
    // stays on the record, which is still in edit with its change.
    key(VK_UP);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(current(), editedRecord(c));
    EXPECT_EQ(table.entries(), 3);
    EXPECT_EQ(grid->recStatus(), REC_WRITING);
    EXPECT_TRUE(recflagHas(grid->recordBuffer(), RECFLAG_CHANGED));
    EXPECT_EQ(grid->cellEdit.cellValue(grid->recordBuffer(), 0), c.typed);
    // The cause gone, leaving again writes the record.
    c.mend(table);
    if (c.corrected) type(c.corrected);  // the parked editor's first key starts the cell anew
    key(VK_UP);
    EXPECT_EQ(current(), editedRecord(c) - 1);
    EXPECT_EQ(table.entries(), finalCount(c));
    EXPECT_EQ(names().at(static_cast<size_t>(editedRecord(c))), finalName(c));
    EXPECT_EQ(grid->recStatus(), REC_IDLE);
    EXPECT_EQ(boxes.shown().size(), 1u);
  }
}

TEST_F(FormWriteBack, ARefusedWriteKeepsTheEditAndLeavingAgainWritesIt) {
  for (const WriteBackFailure& c : kFailures) {
    SCOPED_TRACE(c.what);
    if (frameWindow) closeForm();
    makePeopleAgain();
    freshPeopleForm();
    cFormView* view = open(c.row == EditedRow::New ? 3 : 1);
    ASSERT_NE(view, nullptr) << message();
    boxes.clear();
    c.arrange(table);
    clickInto("Name");
    edit("Name")->selectAll();
    type(c.typed);
    // Leaving the record through the navigator: refused, said once, the
    // form stays on the record, which keeps its change.
    navigate(FRAME_PREVIOUS);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(view->curRno(), editedRecord(c));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(view->recStatus(), REC_WRITING);
    EXPECT_TRUE(recflagHas(view->recordBuffer(), RECFLAG_CHANGED));
    EXPECT_EQ(shown("Name"), c.typed);
    c.mend(table);
    if (c.corrected) {
      clickInto("Name");
      edit("Name")->selectAll();
      type(c.corrected);
    }
    navigate(FRAME_PREVIOUS);
    EXPECT_EQ(view->curRno(), editedRecord(c) - 1);
    EXPECT_EQ(storedCount(), finalCount(c));
    EXPECT_EQ(stored(editedRecord(c), 0), finalName(c));
    EXPECT_EQ(view->recStatus(), REC_IDLE);
    EXPECT_EQ(boxes.shown().size(), 1u);
  }
}

}  // namespace

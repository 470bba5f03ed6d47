// The record base of designed views: writing the record being edited back
// as an update or an append with the parent's vetoes, reading it again,
// the edit rights, and procedure text run on the record or over the table.
#include "forms/record_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "controls/rich_text_library.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "form_table_fixture.h"
#include "forms/user_item.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"

namespace {

using formtest::FormTable;

// Opens cFR for the tests. The edit buffer `record` sits between the person and the table:
// readCurRecord fills it, type() changes it, and writeCurRecord sends it back. field() shows the
// buffer while the fixture's stored() shows the table, so comparing the two tells an edit still
// pending from one already written.
class RecordView : public cFR {
 public:
  void place(HWND window, cTable* base) {
    hwnd = window;
    table = base;
    // The buffer is sized from the table, so the table must have its fields before place() is
    // called. With a null table no buffer is allocated, and field() and type() must not be used.
    if (table) record.alloc(table->recSize() + 1);
  }
  void setNoModify(int flag) { noModify = flag; }
  void setNoAppend(int flag) { noAppend = flag; }
  std::string field(int i) const { return formtest::text(table->values().fldValueStrFormatted(record, i, 0)); }
  // What a person's typing does to the buffer: the record is taken for
  // editing first.
  bool type(int i, const char* text) {
    // When the record cannot be taken for editing the buffer stays untouched and false comes back,
    // so callers assert on the result before they test the write.
    if (!setRecStatus(REC_WRITING)) return false;
    int changed = 0;
    return dbSetFldValueFromStr(table, text, curRno(), record, i, &changed) == 1;
  }
};

class RecordBaseTest : public FormTable {
 protected:
  // The order matters: the people table exists before place() asks its record size, and the
  // current record is set before it is read. The notes are cleared last so that each test sees
  // just the notifications of its own steps. Every test starts on record 1, "Lee" aged 42.
  void SetUp() override {
    FormTable::SetUp();
    makePeople(table);
    viewWindow = windows.child(top, 1, RECT{0, 0, 200, 100});
    view.place(viewWindow, &table);
    table.setCurRno(1);
    view.readCurRecord();
    notes.clear();
  }
  void TearDown() override {
    // Some tests end with the record still in REC_WRITING, so the view lets it go before the base
    // fixture takes its own things down.
    view.setRecStatus(REC_IDLE);
    FormTable::TearDown();
  }

  cTable table;
  HWND viewWindow{};
  // Declared after the table because the view keeps a pointer to it: members are destroyed in
  // reverse order, so the view goes first.
  RecordView view;
};

TEST_F(RecordBaseTest, UpdateIsWrittenBetweenItsNotifications) {
  EXPECT_EQ(view.field(0), "Lee");
  ASSERT_TRUE(view.type(0, "Lim"));
  // A start value the write has to replace; the check below proves that the changes were reported
  // without fixing which bits are set.
  uint32_t changes = 0xFFFF;
  EXPECT_EQ(view.writeCurRecord(&changes), 1);
  EXPECT_EQ(notes, (std::vector<int>{NOTI_BEFOREUPDATE, NOTI_UPDATED}));
  EXPECT_NE(changes, 0xFFFFu);
  EXPECT_EQ(view.recStatus(), REC_IDLE);
  EXPECT_EQ(stored(1, 0), "Lim");
  EXPECT_EQ(view.field(0), "Lim");
}

TEST_F(RecordBaseTest, UnchangedRecordOnlyLetsTheLockGo) {
  // Taking the record for editing locks it in the table. Nothing is typed, so the write has only
  // the lock to release and the parent is not asked.
  ASSERT_EQ(view.setRecStatus(REC_WRITING), 1);
  EXPECT_EQ(table.records().recIsLocked(1), 1);
  EXPECT_EQ(view.writeCurRecord(), 1);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(view.recStatus(), REC_IDLE);
  EXPECT_EQ(table.records().recIsLocked(1), 0);
}

// Refusals write nothing, say nothing and show the stored record again.
TEST_F(RecordBaseTest, RefusedUpdatesShowTheStoredRecordAgain) {
  struct Case {
    const char* what;
    bool veto;
    int noModifyFlag;
    int32_t viewFlags;
    std::vector<int> expectedNotes;
  };
  // Each row refuses in one way only. The parent's veto comes as its answer to NOTI_BEFOREUPDATE,
  // so that note is recorded; the two flags refuse before the parent is asked, so their rows
  // expect no notes.
  const Case cases[] = {
      {"parent vetoes", true, 0, 0, {NOTI_BEFOREUPDATE}},
      {"view flag 0x100", false, 0, VIEW_NO_MODIFY, {}},
      {"form's own no-modify", false, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notes.clear();
    // Vetoes and both flags are set afresh on each pass, since the same view serves all rows and
    // an earlier refusal would hide the one under test.
    vetoes = c.veto ? std::set<int>{NOTI_BEFOREUPDATE} : std::set<int>{};
    view.setNoModify(c.noModifyFlag);
    view.setViewFlags(c.viewFlags);
    // Typing succeeds even where modifying is barred; the refusal comes at the write.
    ASSERT_TRUE(view.type(1, "99"));
    // A refusal still returns 1, because the record is settled and the view may move on. 0 is the
    // answer for a write that failed, as in FailedUpdateKeepsTheEditAndSaysWhy.
    EXPECT_EQ(view.writeCurRecord(), 1);
    EXPECT_EQ(notes, c.expectedNotes);
    EXPECT_EQ(stored(1, 1), "42");
    EXPECT_EQ(view.field(1), "42");
    EXPECT_EQ(view.recStatus(), REC_IDLE);
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST_F(RecordBaseTest, AppendFromTheNewRecordRow) {
  // The table holds records 0 to 2, so number 3, one past the last, is the new-record row and
  // reads as empty fields.
  table.setCurRno(3);
  view.readCurRecord();
  EXPECT_EQ(view.field(0), "");
  ASSERT_TRUE(view.type(0, "Choi"));
  EXPECT_EQ(view.writeCurRecord(), 1);
  EXPECT_EQ(notes, (std::vector<int>{NOTI_BEFOREAPPEND, NOTI_APPENDED, NOTI_ENTRIES}));
  EXPECT_EQ(storedCount(), 4);
  EXPECT_EQ(stored(3, 0), "Choi");
  EXPECT_EQ(view.recStatus(), REC_IDLE);
}

TEST_F(RecordBaseTest, NewRecordRowAppendsNothingWhenRefusedOrUntouched) {
  struct Case {
    const char* what;
    const char* typed;  // null: the record taken for editing, nothing typed
    bool veto;
    int noAppendFlag;
    std::vector<int> expectedNotes;
  };
  const Case cases[] = {
      {"nothing differs from new", nullptr, false, 0, {}},
      {"parent vetoes", "Choi", true, 0, {NOTI_BEFOREAPPEND}},
      {"form's own no-append", "Choi", false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notes.clear();
    vetoes = c.veto ? std::set<int>{NOTI_BEFOREAPPEND} : std::set<int>{};
    view.setNoAppend(c.noAppendFlag);
    table.setCurRno(3);
    view.readCurRecord();
    if (c.typed) {
      ASSERT_TRUE(view.type(0, c.typed));
    } else {
      ASSERT_EQ(view.setRecStatus(REC_WRITING), 1);
      // The flag claims a change although the values still equal those of a new record. The write
      // must append nothing and send no notification all the same.
      recflagAdd(view.recordBuffer(), RECFLAG_CHANGED);
    }
    EXPECT_EQ(view.writeCurRecord(), 1);
    EXPECT_EQ(notes, c.expectedNotes);
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(view.field(0), "");
    EXPECT_EQ(view.recStatus(), REC_IDLE);
  }
}

TEST_F(RecordBaseTest, FailedUpdateKeepsTheEditAndSaysWhy) {
  // NAME becomes the primary key: a second "Kim" is refused by the table.
  cArrayInt key;
  // Field 0 is NAME. Record 0 already holds "Kim", so renaming record 1 to it breaks the key.
  key.append(0);
  ASSERT_TRUE(table.key().setKey(key)) << message();
  view.readCurRecord();
  ASSERT_TRUE(view.type(0, "Kim"));
  EXPECT_EQ(view.writeCurRecord(), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_FALSE(boxes.shown()[0].text.empty());
  EXPECT_EQ(stored(1, 0), "Lee");
  EXPECT_EQ(view.field(0), "Kim");
  // Unlike a refusal, a failure leaves the typed value, the changed flag and the editing state in
  // place, so the person can correct the entry and write again.
  EXPECT_EQ(view.recStatus(), REC_WRITING);
  EXPECT_TRUE(recflagHas(view.recordBuffer(), RECFLAG_CHANGED));
  // Counted one by one rather than compared as a whole list, so other notifications may occur
  // without failing the test.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), NOTI_BEFOREUPDATE), 1);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), NOTI_UPDATED), 0);
}

TEST_F(RecordBaseTest, EditRightsFollowTheRowAndTheFlags) {
  EXPECT_EQ(view.canEditCurrent(), 1);
  view.setViewFlags(VIEW_NO_MODIFY);
  EXPECT_EQ(view.canModify(), 0);
  EXPECT_EQ(view.canEditCurrent(), 0);
  // VIEW_NO_MODIFY is still set here, which shows that the modify right plays no part on the
  // new-record row.
  table.setCurRno(3);
  EXPECT_EQ(view.canEditCurrent(), 1);  // the new-record row asks the append right
  view.setViewFlags(VIEW_NO_APPEND);
  EXPECT_EQ(view.canAppend(), 0);
  EXPECT_EQ(view.canEditCurrent(), 0);
}

TEST_F(RecordBaseTest, ProcedureOnTheCurrentRecordLeavesItInEdit) {
  // With 0 as first argument the procedure runs on the edit buffer: 42 becomes 43 there, while the
  // table keeps 42 until writeCurRecord.
  ASSERT_EQ(view.runProcText(0, "AGE = AGE + 1;", nullptr), 1) << message();
  EXPECT_EQ(view.field(1), "43");
  EXPECT_EQ(view.recStatus(), REC_WRITING);
  EXPECT_EQ(stored(1, 1), "42");
  EXPECT_EQ(view.writeCurRecord(), 1);
  EXPECT_EQ(stored(1, 1), "43");
}

TEST_F(RecordBaseTest, ProcedureOverAllRecordsShowsWhatItWrote) {
  // With 1 the procedure runs over the table and writes each record itself: 31 becomes 62 and 27
  // becomes 54. The view shows 84 for its own record without the test reading it again, and
  // nothing is left in edit.
  ASSERT_EQ(view.runProcText(1, "AGE = AGE * 2;", nullptr), 1) << message();
  EXPECT_EQ(stored(0, 1), "62");
  EXPECT_EQ(stored(2, 1), "54");
  EXPECT_EQ(view.field(1), "84");
  EXPECT_EQ(view.recStatus(), REC_IDLE);
}

TEST_F(RecordBaseTest, ProcedureThatDoesNotCompileIsShown) {
  // The text fails before the record is taken for editing, so the status stays REC_IDLE and the
  // single box is the only effect.
  EXPECT_EQ(view.runProcText(0, "AGE = ;", nullptr), 0);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(view.recStatus(), REC_IDLE);
}

TEST_F(RecordBaseTest, ViewWithoutTableReadsAndWritesNothing) {
  RecordView bare;
  // Without a table, reading does nothing, and writing or running an empty procedure counts as
  // success.
  bare.place(viewWindow, nullptr);
  bare.readCurRecord();
  EXPECT_EQ(bare.writeCurRecord(), 1);
  EXPECT_EQ(bare.runProcText(1, "", nullptr), 1) << message();
  EXPECT_TRUE(notes.empty());
}

// A field item filled for drawing from a long-text field: by the kind of
// the blob the field holds, its text, the linked file's name or the
// rich-text block.
TEST_F(RecordBaseTest, LongTextFieldItemTakesWhatItsBlobHolds) {
  struct Case {
    const char* what;
    uint16_t blobKind;  // 0xFFFF: no blob
    std::string bytes;
    uint16_t state;
    std::string valueText;
    std::string source;
    int dataSize;
  };
  // Each kind fills its own member: plain text goes to valueText, a linked file's name to source,
  // and rich text to the richText block, whose 9 bytes are the length of "{\rtf1 x}".
  const Case cases[] = {
      {"no blob", 0xFFFF, "", CONTENT_TEXT, "", "", 0},
      {"plain text", 0, "hello", CONTENT_TEXT, "hello", "", 0},
      {"linked file", 2, "notes.txt", CONTENT_FILE, "", "notes.txt", 0},
      {"rich text", 5, "{\\rtf1 x}", CONTENT_RICHTEXT, "", "", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Field 3 holds the offset of a blob, not its text; an offset left at 0 stands for no blob.
    int32_t offset = 0;
    if (c.blobKind != 0xFFFF)
      offset = table.blobs().blobNew(c.blobKind, c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    ASSERT_TRUE(view.setRecStatus(REC_WRITING));
    int changed = 0;
    ASSERT_TRUE(table.values().fldSetValue(1, view.recordBuffer(), 3, &offset, &changed)) << message();
    cUserItem item;
    item.kind = ITEM_FIELD;
    item.fieldNo = 3;
    // A leftover value, so the rows that expect an empty valueText prove that loading clears it.
    item.valueText = "old";
    view.loadItemValue(&item, 0);
    EXPECT_EQ(item.contentState, c.state);
    EXPECT_EQ(formtest::text(item.valueText), c.valueText);
    EXPECT_EQ(formtest::text(item.source), c.source);
    EXPECT_EQ(item.richText.size(), c.dataSize);
    // The record is let go without writeCurRecord; the offset was set only in the view's buffer.
    view.setRecStatus(REC_IDLE);
  }
}

TEST_F(RecordBaseTest, OtherFieldItemsShowTheFieldsText) {
  cUserItem age;
  age.kind = ITEM_FIELD;
  age.fieldNo = 1;
  age.rect = RECT{0, 0, 100, 20};
  view.loadItemValue(&age, 0);
  EXPECT_EQ(formtest::text(age.valueText), "42");
  // Items of other kinds are left alone.
  cUserItem label;
  label.kind = ITEM_LABEL;
  label.valueText = "as designed";
  view.loadItemValue(&label, 0);
  EXPECT_EQ(formtest::text(label.valueText), "as designed");
}

// A rich-text item of any content becomes stored rich text through the
// hidden view, with the item's looks; stored rich text stays as it is.
TEST_F(RecordBaseTest, RichTextItemsBecomeStoredRichText) {
  const std::string linked = folder.path() + "/linked.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // prepareWordItem reads it. Binary mode keeps the bytes as given.
  std::ofstream(linked, std::ios::binary) << "from a file";
  struct Case {
    uint16_t state;
    const char* value;
    const char* source;
    const char* plain;
  } cases[] = {
      {CONTENT_TEXT, "첫 줄\r\n둘째", "", "첫 줄\r\n둘째"},
      {CONTENT_NONE, "", "", ""},
      {CONTENT_FILE, "", linked.c_str(), "from a file"},
  };
  for (const Case& c : cases) {
    cUserItem item;
    item.kind = ITEM_WORD;
    item.contentState = c.state;
    item.valueText = c.value;
    item.source = c.source;
    item.textColor = 0x0000FF;
    ASSERT_EQ(view.prepareWordItem(&item), 1) << message();
    EXPECT_EQ(item.contentState, CONTENT_RICHTEXT);
    EXPECT_EQ(formtest::text(item.valueText), "");
    // Built from pointer and size, so the check does not depend on a closing zero byte in the
    // block.
    std::string stored(static_cast<const char*>(item.richText.dataptr()), static_cast<size_t>(item.richText.size()));
    // rfind from position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(stored.rfind("{\\rtf", 0), 0u) << stored;
    cString plain;
    ASSERT_TRUE(richTextPlain(stored.data(), static_cast<int>(stored.size()), &plain));
    // An empty result may have a null pointer, which std::string must not be given. The loop below
    // drops line breaks at the end only, so a closing paragraph mark does not count while the
    // break inside "첫 줄\r\n둘째" is still compared.
    std::string seen = plain.data() ? plain.data() : "";
    while (!seen.empty() && (seen.back() == '\n' || seen.back() == '\r')) seen.pop_back();
    EXPECT_EQ(seen, c.plain) << c.state;
    // Prepared once, the block is left alone.
    cData before;
    // Copied before the second call, which works on the same item and could otherwise change the
    // block being compared against.
    before.copyIn(item.richText);
    EXPECT_EQ(view.prepareWordItem(&item), 1);
    EXPECT_EQ(item.richText.size(), before.size());
  }
}
}  // namespace

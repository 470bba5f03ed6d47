// Copying the grid's records into another table as a person does it: the
// copy dialog answered, the marked rows or all of them, a new target, an
// existing one added to, and the grid's own table refused as a new target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/files/write_faults.h"
#include "platform/window/keys.h"
#include "shell/copy_to_file_dialogs.h"
#include "shell/resources/dialog_ids.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/table_copies.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/support/dialog_typing.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

using namespace qo::dlg;

class GridCopy : public gridtest::GridAlone {
 protected:
  // The copy dialog given a target name, then the answer to the second
  // dialog when the target exists (0: none shown).
  int copyTo(const char* name, int existingChoice = 0) {
    std::vector<std::function<void()>> steps = {
        [this, name] { qotest::typeOverItem(ui, GetActiveWindow(), kCopyTarget, name); },
        [this] { qotest::clickItem(ui, GetActiveWindow(), IDOK); }};
    if (existingChoice)
      steps.push_back([this, existingChoice] {
        HWND dialog = GetActiveWindow();
        if (existingChoice != kCopyAppend) qotest::clickItem(ui, dialog, existingChoice);
        qotest::clickItem(ui, dialog, IDOK);
      });
    shelltest::inSteps(ui, steps);
    return static_cast<int>(send(DOC_COPYRECORDS));
  }
  std::string copiedPath() const {
    auto at = std::find(notes.rbegin(), notes.rend(), int(NOTI_RECORDSCOPIED));
    return at == notes.rend() ? "" : texts[static_cast<size_t>(notes.rend() - at - 1)];
  }
};

// The names of a folder's files, in order.
std::vector<std::string> filesOf(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(GridCopy, MarkedRowsMakeANewTableAndAllRowsAreAddedToIt) {
  ASSERT_NE(open(), nullptr) << message();
  // Rows 1 and 2 marked in the selector strip.
  ui.click(grid->wnd(), 5, grid->painter.rowTop(1) + 4);
  ui.keyDown(VK_SHIFT);
  ui.click(grid->wnd(), 5, grid->painter.rowTop(2) + 4);
  ui.keyUp(VK_SHIFT);
  ui.runUntilIdle();
  ASSERT_TRUE(grid->selection.isRecSelected());
  EXPECT_EQ(copyTo("copied"), 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:2");
  const std::string target = copiedPath();
  ASSERT_FALSE(target.empty());
  EXPECT_EQ(namesIn(target), (std::vector<std::string>{"Lee", "Park"}));

  // Without marks every record is copied; the existing target is added to.
  SendMessageA(grid->wnd(), DOC_UNCHECKALL, 0, 0);
  boxes.clear();
  EXPECT_EQ(copyTo("copied", kCopyAppend), 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:3");
  EXPECT_EQ(namesIn(target), (std::vector<std::string>{"Lee", "Park", "Kim", "Lee", "Park"}));

  // Made anew: the old records go, and nothing is left beside the table.
  boxes.clear();
  const std::vector<std::string> files = filesOf(folder.path());
  EXPECT_EQ(copyTo("copied", kCopyNewTable), 1);
  EXPECT_EQ(namesIn(target), (std::vector<std::string>{"Kim", "Lee", "Park"}));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:3");
  EXPECT_EQ(filesOf(folder.path()), files);
}

TEST_F(GridCopy, TheGridsOwnTableIsNoNewTargetAndACancelWritesNothing) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_EQ(copyTo("people", kCopyNewTable), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "자기 서류입니다.");
  EXPECT_EQ(storedCount(), 3);
  EXPECT_EQ(stored(2, 0), "Park");
  // Cancelled in the first dialog: nothing said, nothing written.
  boxes.clear();
  shelltest::inSteps(ui, {[this] { qotest::clickItem(ui, GetActiveWindow(), IDCANCEL); }});
  EXPECT_EQ(send(DOC_COPYRECORDS), 0);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(copiedPath().empty());
}

// Files of the folder whose names begin so, whatever their case.
std::vector<std::string> filesNamed(const std::string& folder, std::string start) {
  std::vector<std::string> found;
  for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind(start, 0) == 0) found.push_back(name);
  }
  return found;
}

TEST_F(GridCopy, AFullDiskLeavesNoHalfTableAndKeepsTheTargetItWouldReplace) {
  ASSERT_NE(open(), nullptr) << message();
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  int copied = copyTo("copied");
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(boxes.shown().size(), 1u) << "the failure is shown";
  EXPECT_EQ(filesNamed(folder.path(), "copied"), std::vector<std::string>{});

  // A whole target made anew fails part-way: the old one stays as it was.
  boxes.clear();
  ASSERT_EQ(copyTo("copied"), 1) << message();
  SendMessageA(grid->wnd(), DOC_UNCHECKALL, 0, 0);
  ui.click(grid->wnd(), 5, grid->painter.rowTop(2) + 4);
  ui.runUntilIdle();
  boxes.clear();
  const std::vector<std::string> files = filesOf(folder.path());
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  copied = copyTo("copied", kCopyNewTable);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(namesIn(folder / "copied.YB"), (std::vector<std::string>{"Kim", "Lee", "Park"}));
  EXPECT_EQ(filesOf(folder.path()), files);
  EXPECT_EQ(storedCount(), 3);
}

TEST_F(GridCopy, ReplacingTheRecordsOfATableLeavesOnlyTheCopiedOnes) {
  ASSERT_NE(open(), nullptr) << message();
  ASSERT_EQ(copyTo("copied"), 1) << message();
  // The marked row replaces the target's three records.
  const std::string target = folder / "copied.YB";
  ui.click(grid->wnd(), 5, grid->painter.rowTop(2) + 4);
  ui.runUntilIdle();
  boxes.clear();
  EXPECT_EQ(copyTo("copied", kCopyReplace), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:1");
  EXPECT_EQ(namesIn(target), (std::vector<std::string>{"Park"}));
  EXPECT_EQ(storedCount(), 3) << "the grid's own records stay";
}

TEST_F(GridCopy, CopiedOntoItsOwnTableTheGridReadsTheAddedRecords) {
  ASSERT_NE(open(), nullptr) << message();
  EXPECT_EQ(copyTo("people", kCopyAppend), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:3");
  EXPECT_EQ(storedCount(), 6);
  EXPECT_EQ(grid->entries(), 6) << "the grid read its table again";
  EXPECT_EQ(names(), (std::vector<std::string>{"Kim", "Lee", "Park", "Kim", "Lee", "Park"}));
  EXPECT_EQ(current(), 0);
}

TEST_F(GridCopy, RecordsTheTargetsKeyRefusesAreCountedAndTheOthersAdded) {
  ASSERT_NE(open(), nullptr) << message();
  // keyed.yb: NAME is its primary key and already holds Kim and Park.
  const std::string keyed = folder / "keyed.yb";
  {
    cFldList list;
    addField(list, "NAME", TYPE_STR, 12);
    addField(list, "AGE", TYPE_INT);
    list.item(0)->flags = FLD_PRIMARY;
    int bad = -1;
    ASSERT_TRUE(cTableName(keyed.c_str()).createTableEx(list, 0, 0, nullptr, &bad)) << message();
    cTable target;
    ASSERT_TRUE(target.open(keyed.c_str())) << message();
    std::vector<char> buffer(static_cast<size_t>(target.recSize()));
    for (const char* name : {"Kim", "Park"}) {
      target.records().recNew(buffer.data());
      setText(target, buffer.data(), 0, name);
      uint32_t flags = 0;
      ASSERT_TRUE(target.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }
  EXPECT_EQ(copyTo("keyed", kCopyAppend), 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:1\n복사하지 못한 레코드:2\n기본항목이 중복되는 레코드:2");
  EXPECT_EQ(namesIn(keyed), (std::vector<std::string>{"Kim", "Park", "Lee"}));
}

TEST_F(GridCopy, CopyAndViewHandsTheNewTableToTheTopWindowToOpen) {
  ASSERT_NE(open(), nullptr) << message();
  qoAppIdentity().setAppTopWindow(top);
  std::vector<std::pair<std::string, HWND>> opened;
  windows.setHandler(top, [&](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg != DOC_NOTIFY) return std::nullopt;
    auto* noti = reinterpret_cast<cNoti*>(lParam);
    if (code == NOTI_OPENDOC) opened.emplace_back(formtest::text(noti->docName), noti->hwndFrom);
    endNotiWay(noti);
    return 0;
  });
  shelltest::inSteps(ui, {[this] { qotest::typeOverItem(ui, GetActiveWindow(), kCopyTarget, "seen"); },
                          [this] { qotest::clickItem(ui, GetActiveWindow(), kCopyAndOpen); }});
  EXPECT_EQ(send(DOC_COPYRECORDS), 1) << message();
  ui.runUntilIdle();
  qoAppIdentity().setAppTopWindow(HWND());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(namesIn(opened[0].first), (std::vector<std::string>{"Kim", "Lee", "Park"}));
  EXPECT_EQ(opened[0].second, grid->wnd());
  EXPECT_EQ(boxes.shown().size(), 1u) << "the report still comes first";
}

// The first two fields of each record of a table file (a name and a
// note kept in the blob store), read through its own opening.
std::vector<std::string> namesWithNotesIn(const std::string& path) {
  cTable other;
  if (!other.open(path.c_str())) return {"(cannot open)"};
  std::vector<std::string> found;
  std::vector<char> buffer(static_cast<size_t>(other.recSize()));
  for (long r = 0; r < other.entries(); ++r)
    if (other.records().recRead(buffer.data(), r))
      found.push_back(formtest::text(other.values().fldValueStrFormatted(buffer.data(), 0, 0)) + ":" +
                      formtest::text(other.values().fldText(buffer.data(), 1)));
  return found;
}

class GridCopyOverOldTarget : public GridCopy {
 protected:
  // people.yb of Kim with a note kept in its blob store and Lee without
  // one, in its grid.
  void SetUp() override {
    GridCopy::SetUp();
    cFldList list;
    addField(list, "NAME", TYPE_STR, 12);
    addField(list, "MEMO", TYPE_TEXT);
    makeOneRecord(list, {"Kim"});
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    ASSERT_TRUE(table.records().recRead(buffer.data(), 0));
    ASSERT_TRUE(dbStoreBlob(&table, 0, buffer.data(), 1, BLOB_TEXT, "a long note", 11)) << message();
    ASSERT_TRUE(table.records().recWriteP(buffer.data(), 0, 1)) << message();
    table.records().recNew(buffer.data());
    setText(table, buffer.data(), 0, "Lee");
    uint32_t flags = 0;
    ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    ASSERT_NE(openView(), nullptr) << message();
  }
  // copied.yb made anew of Kim alone, through the grid.
  void makeOldTarget() {
    if (folder.exists("copied.YB")) {
      ASSERT_TRUE(cTableName(target.c_str()).kill()) << message();
    }
    ui.click(grid->wnd(), 5, grid->painter.rowTop(0) + 4);
    ui.runUntilIdle();
    ASSERT_EQ(copyTo("copied"), 1) << message();
    SendMessageA(grid->wnd(), DOC_UNCHECKALL, 0, 0);
    ASSERT_EQ(namesWithNotesIn(target), kOld);
    boxes.clear();
  }

  const std::string target = folder / "copied.YB";
  const std::vector<std::string> kOld{"Kim:a long note"};
  const std::vector<std::string> kNew{"Kim:a long note", "Lee:"};
};

// An old target that cannot be replaced (another user has it open) stays
// as it was, the reason is shown, and nothing is made beside it.
TEST_F(GridCopyOverOldTarget, AnOldTargetInUseStaysAndTheReasonIsShown) {
  makeOldTarget();
  const std::vector<std::string> files = filesOf(folder.path());
  cTable other;
  ASSERT_TRUE(other.open(target.c_str())) << message();
  const auto copiedNotes = std::count(notes.begin(), notes.end(), int(NOTI_RECORDSCOPIED));
  EXPECT_EQ(copyTo("copied", kCopyNewTable), 0);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), int(NOTI_RECORDSCOPIED)), copiedNotes);
  EXPECT_EQ(filesOf(folder.path()), files);
  other.close();
  EXPECT_EQ(namesWithNotesIn(target), kOld);
}

// Whichever change of a file's name fails on the way (a virus scanner
// holding the file for a moment), the target made anew is the old table
// whole with its note or the new one whole, never gone, and nothing is
// left beside it.
TEST_F(GridCopyOverOldTarget, AFailedRenameAnywhereLeavesTheOldTargetOrTheNewOneWhole) {
  bool reachedTheEnd = false;
  for (int nth = 1; nth < 100 && !reachedTheEnd; ++nth) {
    SCOPED_TRACE("name change " + std::to_string(nth) + " fails");
    makeOldTarget();
    const std::vector<std::string> files = filesOf(folder.path());
    qoplat::armNameChangeFault(nth);
    const int copied = copyTo("copied", kCopyNewTable);
    qoplat::armNameChangeFault(0);
    reachedTheEnd = qoplat::nameChangesSinceArmed() < nth;
    const std::vector<std::string> found = namesWithNotesIn(target);
    if (copied) {
      EXPECT_EQ(found, kNew);
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:2");
    } else {
      EXPECT_FALSE(reachedTheEnd) << "nothing failed, yet the copy was refused: " << message();
      EXPECT_EQ(boxes.shown().size(), 1u) << "the failure is shown";
      EXPECT_TRUE(found == kOld || found == kNew) << (found.empty() ? "no record" : found[0]);
    }
    // The one leftover allowed: the new dictionary's passing name, when
    // its deletion was the change that failed (it is the target's
    // dictionary under a second name; the next replacement drops it).
    std::vector<std::string> left = filesOf(folder.path());
    std::erase(left, "~copied.ED");
    EXPECT_EQ(left, files);
    EXPECT_EQ(names(), (std::vector<std::string>{"Kim", "Lee"}));
  }
  EXPECT_TRUE(reachedTheEnd);
}

TEST(GridCopyReport, SaysTheRefusedRecordsOnlyWhenThereAreAnyAndEachReasonAboveZero) {
  struct Case {
    int copied, duplicateKey, noParent, condition;
    const char* text;
  } cases[] = {
      {7, 0, 0, 0, "복사된 레코드:7"},
      {4, 2, 0, 1, "복사된 레코드:4\n복사하지 못한 레코드:3\n기본항목이 중복되는 레코드:2\n조건에 맞지 않는 레코드:1"},
      {0, 0, 5, 0, "복사된 레코드:0\n복사하지 못한 레코드:5\n연결할 수 없는 레코드:5"},
  };
  for (const Case& c : cases) {
    cCopyToFile copy;
    copy.appended = c.copied;
    copy.refusedKey = c.duplicateKey;
    copy.refusedLink = c.noParent;
    EXPECT_EQ(recordsCopiedReport(copy, c.condition), c.text);
  }
}

}  // namespace

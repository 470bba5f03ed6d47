// Copies of records into new and existing tables, pasting from another
// table file and projections: the bytes of the tables made and appended
// to, text values carried into the target's own blob store, fields matched
// by name and type, copies into the table itself, and copies that fail on
// a full disk or are cancelled leaving the target as it was and the source
// untouched.
#include "storage/rewrites/table_copies.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/value_arrays.h"
#include "platform/files/write_faults.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "storage/files/any_file_kinds.h"
#include "storage/files/block_store.h"
#include "storage/files/table_documents.h"
#include "storage/records/paste_counters.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table_format.h"
#include "tests/storage/disk_images.h"
#include "tests/storage/keyed_table_fixture.h"
#include "tests/storage/kill_points.h"

namespace storage_test {
namespace {

// A table file read back: its counts and records.
struct Stored {
  int32_t count = 0, deleted = 0;
  std::vector<std::vector<char>> records;
};

int pumpsBeforeCancel = -1;
// The message pump of the tests: asks the running operation to stop once
// it has been called the given number of times.
int cancellingPump() {
  if (pumpsBeforeCancel >= 0 && pumpsBeforeCancel-- == 0) progressAskCancel();
  return 0;
}

class Copies : public KeyedTable {
 protected:
  void TearDown() override {
    qoApp()->setPumpCallback(nullptr);
    qoplat::refuseSecondNames(false);
    qoApp()->clearUserCancel();
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    KeyedTable::TearDown();
  }

  struct Row {
    int32_t n;
    const char* name;
    const char* memo;  // null: no value
    unsigned char flags = 0;
  };
  // "t.yb" of the fixture (N int at 5, NAME text 8 at 9, MEMO at 17) with
  // the rows, their memos in "t.ED"; opened.
  void makeSource(const std::vector<Row>& rows) {
    makeTable();
    writeRows("t.yb", rows);
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  }
  void writeRows(const std::string& file, const std::vector<Row>& rows) {
    std::vector<unsigned char> b = bytes(file);
    int size = u16(b, 10);
    int32_t start = i32(b, 12);
    int32_t have = i32(b, 4);
    int deleted = i32(b, TH_OFFSET_DELETED_COUNT);
    for (size_t i = 0; i < rows.size(); ++i) {
      std::vector<unsigned char> r(static_cast<size_t>(size), 0);
      r[0] = rows[i].flags;
      putI32(r, 5, rows[i].n);
      std::memcpy(&r[9], rows[i].name, std::strlen(rows[i].name));
      if (rows[i].memo) putI32(r, 17, newMemo(file, rows[i].memo));
      if (rows[i].flags & RECFLAG_DELETED) ++deleted;
      patch(file, static_cast<size_t>(start) + (have + i) * static_cast<size_t>(size), r);
    }
    patch(file, 4, le32(have + static_cast<int32_t>(rows.size())));
    patch(file, TH_OFFSET_DELETED_COUNT, le32(deleted));
  }
  int32_t newMemo(const std::string& file, const char* text) {
    HFILE store = openED(path(file).c_str(), 1, 1);
    EXPECT_NE(store, nullptr) << message();
    int32_t at = BdNewData(store, BLOB_TEXT, text, static_cast<int32_t>(std::strlen(text)));
    BdClose(store);
    return at;
  }
  // A table of the given fields at the file name.
  void makeOther(const std::string& file, cFldList& list) {
    cTableName name(path(file).c_str());
    int bad = -1;
    ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
  }
  void makeLikeSource(const std::string& file) {
    cFldList list;
    addField(list, "N", TYPE_INT);
    addField(list, "NAME", TYPE_STR, 8);
    addField(list, "MEMO", TYPE_TEXT);
    makeOther(file, list);
  }
  Stored read(const std::string& file) const {
    std::vector<unsigned char> b = bytes(file);
    Stored s;
    s.count = i32(b, 4);
    s.deleted = i32(b, TH_OFFSET_DELETED_COUNT);
    int size = u16(b, 10);
    int32_t start = i32(b, 12);
    for (int32_t p = 0; p < s.count; ++p) {
      auto at = b.begin() + start + static_cast<long>(p) * size;
      s.records.emplace_back(at, at + size);
    }
    return s;
  }
  // The text of the blob at the offset of a table's store.
  std::string memoOf(const std::string& file, int32_t offset) {
    if (!offset) return "";
    HFILE store = openED(path(file).c_str(), 0, 0);
    if (!store) return "<no store>";
    int32_t length = BdGetDataSize(store, offset);
    std::string text(static_cast<size_t>(std::max(0, length)), '\0');
    uint16_t kind = 0;
    if (length <= 0 || !BdGetData(store, offset, &kind, text.data())) text = "<unreadable>";
    BdClose(store);
    return kind == BLOB_TEXT ? text : "<kind>";
  }
  int copy(int32_t mode, const std::string& target, int32_t first = -1, int32_t last = -1) {
    request.clearOutput();
    request.mode = mode;
    request.target = path(target).c_str();
    request.first = first;
    request.last = last;
    return table.rewrites().copyToFile(request);
  }
  std::vector<std::string> otherFiles(const std::vector<std::string>& expected) const {
    std::vector<std::string> odd;
    for (const std::string& name : files())
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) odd.push_back(name);
    return odd;
  }

  int fullDiskChild();

  // A source of one record with a text, and a target "u.yb" of one other
  // record with its own text and an index file the new one will not have;
  // their files are kept to be put back by restoreReplacedTarget.
  // The target as the next open finds it (opened first, so that a table
  // left mid-swap is finished or rolled back): one record either way.
  void reopenTarget(Stored* s) {
    cTable u;
    ASSERT_EQ(u.open(path("u.yb").c_str()), 1) << message();
    u.close();
    *s = read("u.yb");
    ASSERT_EQ(s->count, 1);
  }
  void makeReplacedTarget() {
    makeSource({{1, "a", "memo a"}});
    makeLikeSource("u.yb");
    writeRows("u.yb", {{9, "old", "old memo"}});
    writeBytes("u.F0", {'o', 'l', 'd'});
    for (const std::string& name : replacedKept) replacedStart[name] = bytes(name);
  }
  // The folder as makeReplacedTarget left it: other files removed.
  void restoreReplacedTarget() {
    for (const std::string& name : otherFiles(replacedKept)) std::filesystem::remove(path(name));
    for (const auto& [name, content] : replacedStart) writeBytes(name, content);
  }
  const std::vector<std::string> replacedKept = {"t.ED", "t.yb", "u.ED", "u.F0", "u.yb"};
  std::map<std::string, std::vector<unsigned char>> replacedStart;

  cCopyToFile request;
};

TEST_F(Copies, ACreatingCopyTakesEveryRecordWithItsDeletedMarkAndItsTexts) {
  makeSource({{1, "one", "first memo"}, {2, "two", "gone", RECFLAG_DELETED}, {3, "three", nullptr, RECFLAG_LOCKED}});
  std::vector<unsigned char> sourceBefore = bytes("t.yb"), storeBefore = bytes("t.ED");
  ASSERT_EQ(copy(COPY_CREATE, "u.yb"), 1) << message();
  EXPECT_EQ(request.appended, 3);
  Stored u = read("u.yb");
  ASSERT_EQ(u.count, 3);
  EXPECT_EQ(u.deleted, 1);
  std::vector<int> flags, ns;
  for (const auto& r : u.records) {
    flags.push_back(static_cast<unsigned char>(r[0]));
    ns.push_back(intAt(r.data(), 5));
  }
  // The lock mark of the source's user does not travel.
  EXPECT_EQ(flags, (std::vector<int>{0, RECFLAG_DELETED, 0}));
  EXPECT_EQ(ns, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(std::string(u.records[0].data() + 9), "one");
  EXPECT_EQ(memoOf("u.yb", intAt(u.records[0].data(), 17)), "first memo");
  EXPECT_EQ(memoOf("u.yb", intAt(u.records[1].data(), 17)), "gone");
  EXPECT_EQ(intAt(u.records[2].data(), 17), 0);
  EXPECT_EQ(bytes("t.yb"), sourceBefore);
  EXPECT_EQ(bytes("t.ED"), storeBefore);
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb"}).empty());
  // The copy opens as a table of its own.
  cTable u2;
  ASSERT_EQ(u2.open(path("u.yb").c_str()), 1) << message();
  EXPECT_EQ(u2.entries(), 3);
}

TEST_F(Copies, ModeTwoCreatesAMissingTargetAndModeFourReplacesAnExistingOne) {
  makeSource({{1, "a", nullptr}, {2, "b", "memo b"}, {3, "c", nullptr}});
  ASSERT_EQ(copy(COPY_APPEND_OR_CREATE, "u.yb"), 1) << message();
  EXPECT_EQ(read("u.yb").count, 3);
  cFldList other;
  addField(other, "X", TYPE_INT);
  makeOther("v.yb", other);
  ASSERT_EQ(copy(COPY_CREATE, "v.yb", 1, 1), 1) << message();
  Stored v = read("v.yb");
  ASSERT_EQ(v.count, 1);
  EXPECT_EQ(intAt(v.records[0].data(), 5), 2);
  EXPECT_EQ(memoOf("v.yb", intAt(v.records[0].data(), 17)), "memo b");
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb", "v.ED", "v.yb"}).empty());
}

TEST_F(Copies, ChosenFieldsMakeATargetOfThoseFieldsWithoutKeys) {
  makeSource({{7, "seven", "memo"}, {8, "eight", nullptr}});
  int32_t chosen[] = {2, 0};
  request.fields = chosen;
  request.fieldCount = 2;
  ASSERT_EQ(copy(COPY_CREATE, "u.yb"), 1) << message();
  cTable u;
  ASSERT_EQ(u.open(path("u.yb").c_str()), 1) << message();
  ASSERT_EQ(u.fldCount(), 2);
  cString name;
  u.fldName(0, name);
  EXPECT_EQ(std::string(name.data()), "MEMO");
  EXPECT_EQ(u.fldPrimeCount(), 0);
  Stored s = read("u.yb");
  ASSERT_EQ(s.count, 2);
  // MEMO at 5, N at 9.
  EXPECT_EQ(intAt(s.records[1].data(), 9), 8);
  EXPECT_EQ(memoOf("u.yb", intAt(s.records[0].data(), 5)), "memo");
}

TEST_F(Copies, ACopyNeverDeletesItsSource) {
  makeSource({{1, "a", "memo"}});
  std::vector<unsigned char> before = bytes("t.yb");
  for (int32_t mode : {COPY_CREATE, COPY_EMPTY_APPEND}) {
    EXPECT_EQ(copy(mode, "T.YB"), 0) << mode;
    EXPECT_EQ(head(), "자신의 서류는 자료 삭제를 할 수 없습니다.") << mode;
    EXPECT_EQ(bytes("t.yb"), before);
    EXPECT_TRUE(exists("t.ED"));
  }
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb"}).empty());
}

TEST_F(Copies, AppendingMatchesFieldsByNameAndTypeAndCutsNarrowerTexts) {
  makeSource({{1, "abc\xB0\xA1", "memo 1"}, {2, "ab\xB0\xA1", nullptr}});
  cFldList list;
  addField(list, "N", TYPE_DOUBLE);
  addField(list, "NAME", TYPE_STR, 4);
  addField(list, "MEMO", TYPE_TEXT);
  makeOther("u.yb", list);
  ASSERT_EQ(copy(COPY_APPEND, "u.yb"), 1) << message();
  EXPECT_EQ(request.appended, 2);
  Stored u = read("u.yb");
  ASSERT_EQ(u.count, 2);
  // N is a real in the target: not copied. NAME (at 13) keeps whole
  // characters only; MEMO at 17.
  EXPECT_EQ(std::vector<char>(u.records[0].begin() + 5, u.records[0].begin() + 13), std::vector<char>(8, 0));
  EXPECT_EQ(std::string(u.records[0].data() + 13, 4), std::string("abc\0", 4));
  EXPECT_EQ(std::string(u.records[1].data() + 13, 4), "ab\xB0\xA1");
  EXPECT_EQ(memoOf("u.yb", intAt(u.records[0].data(), 17)), "memo 1");

  cFldList none;
  addField(none, "X", TYPE_INT);
  makeOther("w.yb", none);
  EXPECT_EQ(copy(COPY_APPEND, "w.yb"), 0);
  EXPECT_EQ(head(), "같은 항목이 없습니다.");
  EXPECT_EQ(read("w.yb").count, 0);
}

TEST_F(Copies, NothingToCopyFailsUnlessAllowed) {
  makeSource({{1, "a", nullptr}});
  makeLikeSource("u.yb");
  EXPECT_EQ(copy(COPY_APPEND, "u.yb", 5, 9), 0);
  EXPECT_EQ(head(), "해당 자료가 없습니다.");
  request.successWhenEmpty = 1;
  EXPECT_EQ(copy(COPY_APPEND, "u.yb", 5, 9), 1) << message();
  EXPECT_EQ(copy(COPY_CREATE, "v.yb", 5, 9), 1) << message();
  EXPECT_EQ(read("v.yb").count, 0);
}

TEST_F(Copies, AKeyedTableIsNotCopiedIntoItself) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<unsigned char> before = bytes("t.yb");
  EXPECT_EQ(copy(COPY_APPEND, "t.yb"), 0);
  EXPECT_EQ(head(), "기본항목이 설정된 서류는 자기 자신의 자료를 자기의 서류에 복사할 수 없습니다.");
  EXPECT_EQ(bytes("t.yb"), before);
}

TEST_F(Copies, CopyingIntoItselfCopiesTheTextBlocksWithinItsStore) {
  makeSource({{1, "a", "memo a"}, {2, "b", "memo b"}});
  ASSERT_EQ(copy(COPY_APPEND, "t.yb"), 1) << message();
  EXPECT_EQ(table.entries(), 4);
  Stored t = read("t.yb");
  ASSERT_EQ(t.count, 4);
  for (int i : {0, 1}) {
    int32_t old = intAt(t.records[i].data(), 17), copied = intAt(t.records[i + 2].data(), 17);
    EXPECT_NE(old, copied);
    EXPECT_EQ(memoOf("t.yb", copied), memoOf("t.yb", old));
    EXPECT_EQ(intAt(t.records[i + 2].data(), 5), i + 1);
  }
}

TEST_F(Copies, EmptyingTheTargetFirstReplacesItsRecords) {
  makeSource({{1, "a", "memo a"}});
  makeLikeSource("u.yb");
  writeRows("u.yb", {{8, "old", "old memo"}, {9, "old", nullptr}});
  ASSERT_EQ(copy(COPY_EMPTY_APPEND, "u.yb"), 1) << message();
  Stored u = read("u.yb");
  ASSERT_EQ(u.count, 1);
  EXPECT_EQ(intAt(u.records[0].data(), 5), 1);
  EXPECT_EQ(memoOf("u.yb", intAt(u.records[0].data(), 17)), "memo a");
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb"}).empty());
}

// Every write of a copy into an existing keyed target failing in turn, as
// on a full disk: each failure leaves the target's records, counts and
// texts as they were, its indexes agreeing with them, and the source
// untouched.
TEST_F(Copies, AFullDiskAtAnyWriteLeavesTheTargetAsItWas) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  cFldList list;
  addField(list, "ID", TYPE_STR, 8);
  addField(list, "N", TYPE_INT);
  makeOther("s.yb", list);
  for (int i = 0; i < 3; ++i) {
    std::vector<unsigned char> r(17, 0);
    std::string id = "s" + std::to_string(i);
    std::memcpy(&r[5], id.data(), id.size());
    putI32(r, 13, 10 + i);
    patch("s.yb", static_cast<size_t>(i32(bytes("s.yb"), 12)) + static_cast<size_t>(i) * 17, r);
  }
  patch("s.yb", 4, le32(3));
  table.close();
  std::vector<unsigned char> target = bytes("t.yb"), source = bytes("s.yb");
  int points = 0;
  {
    qoplat::armWriteFault(1000000, qoplat::WriteFault::DiskFull);
    cTable s;
    ASSERT_EQ(s.open(path("s.yb").c_str()), 1) << message();
    request.target = tablePath().c_str();
    ASSERT_EQ(s.rewrites().copyToFile(request), 1) << message();
    points = qoplat::writesSinceArmed();
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  }
  ASSERT_GT(points, 0);
  for (int nth = 1; nth <= points; ++nth) {
    writeBytes("t.yb", target);
    ASSERT_EQ(fiRebuildIndexesOfFile(tablePath().c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1) << message();
    cTable s;
    ASSERT_EQ(s.open(path("s.yb").c_str()), 1) << message();
    qoplat::armWriteFault(nth, qoplat::WriteFault::DiskFull);
    request.clearOutput();
    int ok = s.rewrites().copyToFile(request);
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    s.close();
    EXPECT_EQ(bytes("s.yb"), source) << nth;
    if (ok) continue;
    EXPECT_EQ(bytes("t.yb"), target) << nth;
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << nth << " " << message();
    EXPECT_EQ(table.entries(), 2) << nth;
    table.close();
    expectIndexesMatchTheTable(nth);
  }
}

TEST_F(Copies, AFullDiskLeavesAnExistingTargetOfACreatingCopyAndNoNewFile) {
  makeSource({{1, "a", "memo a"}, {2, "b", "memo b"}});
  makeLikeSource("u.yb");
  writeRows("u.yb", {{9, "old", "old memo"}});
  std::vector<unsigned char> target = bytes("u.yb"), store = bytes("u.ED");
  int nth = 1;
  for (;; ++nth) {
    qoplat::armWriteFault(nth, qoplat::WriteFault::DiskFull);
    int ok = copy(COPY_CREATE, "u.yb");
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    if (ok) break;
    EXPECT_EQ(bytes("u.yb"), target) << nth;
    EXPECT_EQ(bytes("u.ED"), store) << nth;
    EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb"}).empty()) << nth;
  }
  // The writes of the new table and its texts could each fail.
  EXPECT_GT(nth, 3);
  EXPECT_EQ(read("u.yb").count, 2);
}

// Runs in a child process with its own mount table: the target's folder is
// a file system of 128 KB that the copies fill up. Answers 0, a check's
// number when it failed, or 77 where no private mount table can be had.
int Copies::fullDiskChild() {
  std::string full = path("full");
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (mount("none", full.c_str(), "tmpfs", 0, "size=128k") != 0) return 77;
  makeLikeSource("full/u.yb");
  writeRows("full/u.yb", {{9, "old", "old memo"}});
  std::vector<unsigned char> target = bytes("full/u.yb"), store = bytes("full/u.ED");
  for (int32_t mode : {COPY_APPEND, COPY_CREATE}) {
    for (const char* name : {"full/u.yb", "full/v.yb"}) {
      qoErrorClear();
      if (copy(mode, name) != 0) return 1;
      if (bytes("full/u.yb") != target || bytes("full/u.ED") != store) return 2;
      std::vector<std::string> left;
      for (auto& e : std::filesystem::directory_iterator(full)) left.push_back(e.path().filename().string());
      std::sort(left.begin(), left.end());
      if (left != std::vector<std::string>{"u.ED", "u.yb"}) return 3;
    }
  }
  cTable u;
  if (!u.open((full + "/u.yb").c_str())) return 4;
  return u.entries() == 1 ? 0 : 5;
}

TEST_F(Copies, AFullFileSystemLeavesTheTargetAsItWas) {
  makeTable();
  // 8,000 records of 21 bytes, some with texts: more than the target's
  // file system holds.
  std::vector<unsigned char> file = bytes("t.yb");
  file.resize(static_cast<size_t>(dataStart) + 8000u * 21u, 0);
  for (int i = 0; i < 8000; ++i) {
    std::vector<unsigned char> r(21, 0);
    putI32(r, 5, i);
    std::copy(r.begin(), r.end(), file.begin() + dataStart + i * 21);
  }
  std::vector<unsigned char> count = le32(8000);
  std::copy(count.begin(), count.end(), file.begin() + 4);
  writeBytes("t.yb", file);
  for (int i = 0; i < 8000; i += 1000)
    patch("t.yb", static_cast<size_t>(dataStart) + i * 21u + 17, le32(newMemo("t.yb", "a memo of some length")));
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  std::filesystem::create_directory(path("full"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(fullDiskChild());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount table here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Copies, ACancelledAppendLeavesTheTargetAsItWas) {
  makeSource({{1, "a", "memo a"}, {2, "b", nullptr}});
  makeLikeSource("u.yb");
  writeRows("u.yb", {{9, "old", "old memo"}});
  std::vector<unsigned char> target = bytes("u.yb"), store = bytes("u.ED");
  qoApp()->setPumpCallback(cancellingPump);
  pumpsBeforeCancel = 0;
  ASSERT_EQ(copy(COPY_APPEND, "u.yb"), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  EXPECT_EQ(bytes("u.yb"), target);
  EXPECT_EQ(bytes("u.ED"), store);

  // Emptying first: the old records and texts come back.
  pumpsBeforeCancel = 0;
  ASSERT_EQ(copy(COPY_EMPTY_APPEND, "u.yb"), 0);
  EXPECT_EQ(bytes("u.yb"), target);
  EXPECT_EQ(bytes("u.ED"), store);
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb"}).empty());
  cTable u;
  ASSERT_EQ(u.open(path("u.yb").c_str()), 1) << message();
  EXPECT_EQ(u.entries(), 1);
}

TEST_F(Copies, ACancelledCreatingCopyLeavesNoTarget) {
  makeSource({{1, "a", "memo a"}});
  qoApp()->setPumpCallback(cancellingPump);
  pumpsBeforeCancel = 0;
  EXPECT_EQ(copy(COPY_CREATE, "u.yb"), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb"}).empty());
}

// Kills at every change of names of a copy that makes the target anew
// and of one that empties it first, and at every write of the latter
// (the former writes only the table it makes, beside the target): the
// next open finds the old target with its own store and index file, or
// the new record with its own text, never a mix and never no table.
TEST_F(Copies, ACopyReplacingTheTargetKilledAnywhereLeavesTheOldOrTheNewWhole) {
  makeReplacedTarget();
  std::map<std::string, std::vector<unsigned char>>& start = replacedStart;
  auto restore = [&] { restoreReplacedTarget(); };
  auto expectOldOrNew = [&](const std::string& where) {
    SCOPED_TRACE(where);
    Stored s;
    ASSERT_NO_FATAL_FAILURE(reopenTarget(&s));
    std::string memo = std::to_string(intAt(s.records[0].data(), 5)) + " " +
                       memoOf("u.yb", intAt(s.records[0].data(), 17));
    bool old = memo == "9 old memo";
    EXPECT_EQ(memo, old ? "9 old memo" : "1 memo a");
    EXPECT_EQ(exists("u.F0"), old);
    EXPECT_EQ(old ? bytes("u.F0") : start["u.F0"], start["u.F0"]);
  };
  struct Sweep {
    int32_t mode;
    const char* what;
    void (*arm)(int);
  };
  for (Sweep sweep : {Sweep{COPY_CREATE, "name change", qoplat::armNameChangeKill},
                      Sweep{COPY_EMPTY_APPEND, "name change", qoplat::armNameChangeKill},
                      Sweep{COPY_EMPTY_APPEND, "write", armKillAt}}) {
    std::string what = "mode " + std::to_string(sweep.mode) + " " + sweep.what;
    int points = sweepKillPoints(
        restore,
        [&](int n) {
          sweep.arm(n);
          return copy(sweep.mode, "u.yb") == 1;
        },
        [&](int n) { expectOldOrNew(what + " " + std::to_string(n)); }, 300);
    EXPECT_GT(points, 3) << what;
    // Run through, the copy leaves the new record and no other file.
    restore();
    ASSERT_EQ(copy(sweep.mode, "u.yb"), 1) << message();
    expectOldOrNew(what + " returned");
    EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb"}).empty()) << what;
  }
}

// The forms (".fdoc") and reports (".rdoc") of the folder, each naming its
// table by the file name it holds (whatever its case).
class NamedBaseDocuments : public cTableDocuments {
 public:
  explicit NamedBaseDocuments(const std::string& folder) : folder(folder) {}
  std::vector<cString> find(const char* tablePath, uint16_t kind) override {
    namespace fs = std::filesystem;
    std::string table = lower(tablePath);
    table = table.substr(table.find_last_of("/\\") + 1);
    std::vector<cString> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != (kind == ANYFILE_FORM ? ".fdoc" : ".rdoc")) continue;
      std::ifstream in(entry.path());
      std::string base;
      std::getline(in, base);
      if (lower(base) == table) found.emplace_back(entry.path().string().c_str());
    }
    return found;
  }

 private:
  static std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  std::string folder;
};

// A table replaced by a copy loses its forms and reports with it: killed
// anywhere, the copy leaves the old table with its documents or the new
// one without them (the documents of another table stay either way).
TEST_F(Copies, ACopyReplacingTheTargetKilledAnywhereLeavesItsDocumentsWithTheOldTableOnly) {
  NamedBaseDocuments documents(folder);
  struct Installed {
    explicit Installed(cTableDocuments* documents) : before(setTableDocuments(documents)) {}
    ~Installed() { setTableDocuments(before); }
    cTableDocuments* before;
  } installed(&documents);
  makeReplacedTarget();
  const std::map<std::string, std::string> kept = {{"u1.fdoc", "U.YB"}, {"u2.rdoc", "u.yb"}, {"v.fdoc", "v.yb"}};
  auto restore = [&] {
    restoreReplacedTarget();
    for (const auto& [name, base] : kept) writeBytes(name, std::vector<unsigned char>(base.begin(), base.end()));
  };
  auto expectOldWithDocumentsOrNewWithout = [&](const std::string& where) {
    SCOPED_TRACE(where);
    Stored s;
    ASSERT_NO_FATAL_FAILURE(reopenTarget(&s));
    const bool old = intAt(s.records[0].data(), 5) == 9;
    EXPECT_EQ(exists("u1.fdoc"), old);
    EXPECT_EQ(exists("u2.rdoc"), old);
    EXPECT_TRUE(exists("v.fdoc"));
  };
  int points = sweepKillPoints(
      restore,
      [&](int n) {
        qoplat::armNameChangeKill(n);
        return copy(COPY_CREATE, "u.yb") == 1;
      },
      [&](int n) { expectOldWithDocumentsOrNewWithout("kill " + std::to_string(n)); }, 300);
  EXPECT_GT(points, 3);
  restore();
  ASSERT_EQ(copy(COPY_CREATE, "u.yb"), 1) << message();
  expectOldWithDocumentsOrNewWithout("returned");
  EXPECT_EQ(intAt(read("u.yb").records[0].data(), 5), 1);
  const std::vector<std::string> left = otherFiles({"t.ED", "t.yb", "u.ED", "u.yb", "v.fdoc"});
  EXPECT_TRUE(left.empty()) << left[0];
}

// A change of a file's name refused once anywhere in a replacement (a
// virus scanner holding the file for a moment): the target is found old
// or new at its next open, and no second name of a file is left beside
// it, also when the open finishes a replacement whose companions were
// already put in place.
TEST_F(Copies, ARenameRefusedOnceAnywhereLeavesTheOldOrTheNewAndNoSecondName) {
  makeReplacedTarget();
  bool ranThrough = false;
  for (int nth = 1; nth < 100 && !ranThrough; ++nth) {
    SCOPED_TRACE(nth);
    restoreReplacedTarget();
    qoplat::armNameChangeFault(nth);
    copy(COPY_CREATE, "u.yb");
    qoplat::armNameChangeFault(0);
    ranThrough = qoplat::nameChangesSinceArmed() < nth;
    Stored s;
    ASSERT_NO_FATAL_FAILURE(reopenTarget(&s));
    const std::string memo = memoOf("u.yb", intAt(s.records[0].data(), 17));
    EXPECT_TRUE(memo == "old memo" || memo == "memo a") << memo;
    // The pending dictionary stays only when dropping it was the refused
    // change; the next replacement of the target drops it.
    std::vector<std::string> left = otherFiles(replacedKept);
    std::erase(left, "~u.ED");
    EXPECT_TRUE(left.empty()) << left[0];
  }
  EXPECT_TRUE(ranThrough);
}

// A replacement cut short belongs to its own table: another table of the
// same folder opened first stays as it was, and the cut one is found old
// or new at its own open.
TEST_F(Copies, AReplacementCutShortIsFinishedIntoItsOwnTableOnly) {
  makeReplacedTarget();
  makeLikeSource("v.yb");
  writeRows("v.yb", {{7, "other", "v memo"}});
  const std::vector<std::string> others = {"v.yb", "v.ED"};
  std::map<std::string, std::vector<unsigned char>> otherStart;
  for (const std::string& name : others) otherStart[name] = bytes(name);
  auto restore = [&] {
    restoreReplacedTarget();
    for (const auto& [name, content] : otherStart) writeBytes(name, content);
  };
  int points = sweepKillPoints(
      restore,
      [&](int n) {
        qoplat::armNameChangeKill(n);
        return copy(COPY_CREATE, "u.yb") == 1;
      },
      [&](int n) {
        SCOPED_TRACE(n);
        cTable v;
        ASSERT_EQ(v.open(path("v.yb").c_str()), 1) << message();
        v.close();
        for (const std::string& name : others) EXPECT_EQ(bytes(name), otherStart[name]) << name;
        cTable u;
        ASSERT_EQ(u.open(path("u.yb").c_str()), 1) << message();
        u.close();
        ASSERT_EQ(read("u.yb").count, 1);
        EXPECT_NE(intAt(read("u.yb").records[0].data(), 5), 7) << "the other table's record";
      },
      300);
  EXPECT_GT(points, 3);
}

// On a file system without second names for a file (FAT, some network
// shares) the copies that replace a target put copies of their files in
// place instead: the target is replaced, and given back when the copy
// that emptied it first is cancelled.
TEST_F(Copies, WithoutSecondNamesForFilesACopyStillReplacesOrGivesBackTheTarget) {
  makeReplacedTarget();
  std::map<std::string, std::vector<unsigned char>>& start = replacedStart;
  auto restore = [&] { restoreReplacedTarget(); };
  qoplat::refuseSecondNames(true);
  for (int32_t mode : {COPY_CREATE, COPY_EMPTY_APPEND}) {
    SCOPED_TRACE(mode);
    restore();
    ASSERT_EQ(copy(mode, "u.yb"), 1) << message();
    Stored u = read("u.yb");
    ASSERT_EQ(u.count, 1);
    EXPECT_EQ(intAt(u.records[0].data(), 5), 1);
    EXPECT_EQ(memoOf("u.yb", intAt(u.records[0].data(), 17)), "memo a");
    EXPECT_FALSE(exists("u.F0"));
    EXPECT_TRUE(otherFiles({"t.ED", "t.yb", "u.ED", "u.yb"}).empty());
  }
  restore();
  qoApp()->setPumpCallback(cancellingPump);
  pumpsBeforeCancel = 0;
  EXPECT_EQ(copy(COPY_EMPTY_APPEND, "u.yb"), 0);
  qoplat::refuseSecondNames(false);
  EXPECT_EQ(bytes("u.yb"), start["u.yb"]);
  EXPECT_EQ(bytes("u.ED"), start["u.ED"]);
  EXPECT_TRUE(otherFiles(replacedKept).empty());
}

class Projections : public Copies {
 protected:
  int project(const std::string& file, std::vector<int> fields, int options) {
    cArrayInt chosen;
    for (int f : fields) chosen.append(f);
    return table.rewrites().projectFileEx(path(file).c_str(), chosen, options);
  }
};

TEST_F(Projections, RecordNumbersInFileOrderIncludeDeletedRecords) {
  makeSource({{1, "a", nullptr}, {2, "b", nullptr, RECFLAG_DELETED}, {3, "c", nullptr}});
  ASSERT_EQ(project("p.yb", {0}, PROJECT_RECNO | PROJECT_PHYSICAL), 1) << message();
  Stored p = read("p.yb");
  ASSERT_EQ(p.count, 3);
  EXPECT_EQ(p.deleted, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.records[i][0], 0) << i;  // never marked deleted
    EXPECT_EQ(intAt(p.records[i].data(), 5), i + 1);
    EXPECT_EQ(intAt(p.records[i].data(), 9), i);
  }
}

TEST_F(Projections, OptionsLeaveOutDeletedAndEmptyRecordsAndWidenInts) {
  makeSource({{1, "a", nullptr}, {2, "", nullptr, RECFLAG_DELETED}, {QO_EMPTY_INT, "c", nullptr}, {4, "", nullptr}});
  ASSERT_EQ(project("p.yb", {0, 1}, PROJECT_NO_DELETED | PROJECT_BIGINT | PROJECT_PHYSICAL), 1) << message();
  Stored p = read("p.yb");
  ASSERT_EQ(p.count, 3);
  int64_t wide = 0;
  std::memcpy(&wide, p.records[1].data() + 5, 8);
  EXPECT_EQ(wide, QO_EMPTY_BIGINT);
  std::memcpy(&wide, p.records[2].data() + 5, 8);
  EXPECT_EQ(wide, 4);
  ASSERT_EQ(project("q.yb", {0, 1}, PROJECT_NO_EMPTY | PROJECT_PHYSICAL), 1) << message();
  Stored q = read("q.yb");
  ASSERT_EQ(q.count, 1);
  EXPECT_EQ(intAt(q.records[0].data(), 5), 1);
}

TEST_F(Projections, TextsGoIntoTheProjectionsOwnStore) {
  makeSource({{1, "a", "memo a"}, {2, "b", nullptr}});
  ASSERT_EQ(project("p.yb", {2}, 0), 1) << message();
  Stored p = read("p.yb");
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(memoOf("p.yb", intAt(p.records[0].data(), 5)), "memo a");
  EXPECT_EQ(intAt(p.records[1].data(), 5), 0);
}

// A power cut right after the projection returned: its records and the
// texts they name are on the disk (the projection's files are new: the
// disk holds nothing of them but what was flushed).
TEST_F(Projections, APowerCutRightAfterTheProjectionFindsItsTexts) {
  makeSource({{1, "a", "memo a"}, {2, "b", "memo b"}});
  std::vector<DiskImages::Cut> cuts;
  {
    DiskImages disk({{"p.yb", {}}, {"p.ED", {}}}, "p.yb");
    ASSERT_EQ(project("p.yb", {2}, 0), 1) << message();
    ++disk.returned;
    disk.cutAfterReturn();
    cuts = std::move(disk.cuts);
  }
  ASSERT_FALSE(cuts.empty());
  for (const auto& [name, content] : cuts.back().files) writeBytes(name, content);
  Stored p = read("p.yb");
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(memoOf("p.yb", intAt(p.records[0].data(), 5)), "memo a");
  EXPECT_EQ(memoOf("p.yb", intAt(p.records[1].data(), 5)), "memo b");
}

TEST_F(Projections, AnExistingTargetIsLeftAlone) {
  makeSource({{1, "a", nullptr}});
  writeBytes("p.yb", {1, 2, 3});
  EXPECT_EQ(table.rewrites().projectStructEx(path("p.yb").c_str(), 0), 0);
  EXPECT_EQ(head(), "같은 이름의 서류가 있습니다.");
  EXPECT_EQ(bytes("p.yb"), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(project("q.yb", {5}, 0), 0);
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
  EXPECT_FALSE(exists("q.yb"));
}

TEST_F(Projections, AFailedOrCancelledProjectionLeavesNoFile) {
  makeSource({{1, "a", "memo"}, {2, "b", nullptr}});
  qoplat::armWriteFault(3, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(project("p.yb", {0, 2}, 0), 0);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb"}).empty());
  qoApp()->setPumpCallback(cancellingPump);
  pumpsBeforeCancel = 0;
  EXPECT_EQ(project("p.yb", {0, 2}, 0), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  EXPECT_TRUE(otherFiles({"t.ED", "t.yb"}).empty());
}

class Pasting : public Copies {
 protected:
  void SetUp() override {
    Copies::SetUp();
    // The conditions of these tests: "N > k" on the N field at 5.
    language.condition = [](cTable*, const char* text, long, char* record, int* result) {
      int k = std::strlen(text) > 4 ? std::atoi(text + 4) : -2;
      if (k == -2) *result = 1;
      if (k == -2) return 1;
      if (k < 0) return qoErrorSetMsg("stand-in run-time error");
      *result = intAt(record, 5) > k;
      return 1;
    };
  }
  StandInLanguage language;
};

TEST_F(Pasting, RecordsTheConditionHoldsForComeInUndeletedWithTheirTexts) {
  makeSource({{1, "old", nullptr}});
  makeLikeSource("s.yb");
  writeRows("s.yb", {{5, "five", "memo 5"}, {6, "six", "memo 6", RECFLAG_DELETED}, {1, "one", "memo 1"}});
  std::vector<unsigned char> source = bytes("s.yb");
  cPasteFromFile counters;
  long out = 0;
  ASSERT_EQ(table.rewrites().pasteFromFile(path("s.yb").c_str(), "N > 2", nullptr, 0, &counters, &out), 1) << message();
  EXPECT_EQ(out, -1);
  EXPECT_EQ(counters.appended, 2);
  EXPECT_EQ(counters.excluded, 1);
  Stored t = read("t.yb");
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(t.deleted, 0);
  EXPECT_EQ(t.records[2][0], 0);
  EXPECT_EQ(intAt(t.records[2].data(), 5), 6);
  EXPECT_EQ(memoOf("t.yb", intAt(t.records[1].data(), 17)), "memo 5");
  EXPECT_EQ(memoOf("t.yb", intAt(t.records[2].data(), 17)), "memo 6");
  EXPECT_EQ(bytes("s.yb"), source);
  EXPECT_EQ(table.entries(), 3);
}

// A power cut right after the paste returned: the disk holds what the
// paste's flushes made durable, and every record pasted finds its text
// there (the store went to the disk before the records naming it).
TEST_F(Pasting, APowerCutRightAfterThePasteFindsThePastedTexts) {
  makeSource({{1, "old", "old memo"}});
  makeLikeSource("s.yb");
  writeRows("s.yb", {{5, "five", "memo 5"}, {6, "six", "memo 6"}});
  std::vector<DiskImages::Cut> cuts;
  {
    DiskImages disk({{"t.yb", bytes("t.yb")}, {"t.ED", bytes("t.ED")}}, "t.yb");
    ASSERT_EQ(table.rewrites().pasteFromFile(path("s.yb").c_str(), nullptr, nullptr, 0, nullptr, nullptr), 1)
        << message();
    ++disk.returned;
    disk.cutAfterReturn();
    cuts = std::move(disk.cuts);
  }
  table.close();
  ASSERT_FALSE(cuts.empty());
  ASSERT_EQ(cuts.back().returned, 1);
  const std::vector<std::string> memos = {"old memo", "memo 5", "memo 6"};
  for (const DiskImages::Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    for (const auto& [name, content] : cut.files) writeBytes(name, content);
    Stored t = read("t.yb");
    if (cut.returned) {
      ASSERT_EQ(t.count, 3);
    }
    for (int32_t p = 0; p < t.count; ++p) EXPECT_EQ(memoOf("t.yb", intAt(t.records[p].data(), 17)), memos[p]) << p;
  }
}

TEST_F(Pasting, ALockedSourceOrAFailingConditionChangesNothing) {
  makeSource({{1, "old", "old memo"}});
  makeLikeSource("s.yb");
  writeRows("s.yb", {{5, "five", "memo 5"}});
  std::vector<unsigned char> target = bytes("t.yb"), store = bytes("t.ED");
  patch("s.yb", 16, {1});
  EXPECT_EQ(table.rewrites().pasteFromFile(path("s.yb").c_str(), nullptr, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(head(), "서류가 잠겨 있습니다.");
  patch("s.yb", 16, {0});
  EXPECT_EQ(table.rewrites().pasteFromFile(path("s.yb").c_str(), "N > -1", nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(head(), "stand-in run-time error");
  EXPECT_EQ(bytes("t.yb"), target);
  EXPECT_EQ(bytes("t.ED"), store);
  EXPECT_EQ(table.entries(), 1);
}

}  // namespace
}  // namespace storage_test

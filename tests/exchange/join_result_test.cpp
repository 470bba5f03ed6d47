// The result table of a join: its fields and records, the blobs of both
// sides, a name clash, and a build that fails halfway (a cancel, a full
// disk at any write) leaving no result and the sources as they were.
#include <algorithm>
#include <filesystem>

#include "core/error_state.h"
#include "join_tables.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "tests/storage/kill_points.h"

namespace exchange_test {
namespace {

// A: K int, NAME text 8, MEMO text blob. B: K int, V text 6, PIC picture.
// A's keys in physical order 2, 1, 1; B's 3, 1, 1.
class JoinResult : public JoinTables {
 protected:
  void SetUp() override {
    JoinTables::SetUp();
    a = make("A.YB", {{"K", TYPE_INT}, {"NAME", TYPE_STR, 8}, {"MEMO", TYPE_TEXT}},
             {{int64_t{2}, std::string("two"), std::string("memo two")},
              {int64_t{1}, std::string("one-a"), Empty{}},
              {int64_t{1}, std::string("one-b"), std::string("memo one-b")}});
    b = make("B.YB", {{"K", TYPE_INT}, {"V", TYPE_STR, 6}, {"PIC", TYPE_IMAGE}},
             {{int64_t{3}, std::string("three"), std::string("picture 3")},
              {int64_t{1}, std::string("x"), std::string("picture x")},
              {int64_t{1}, std::string("y"), Empty{}}});
    result = path("R.TMP");
  }

  struct Record {
    int32_t ka;
    std::string name, memo;
    int32_t kb;
    std::string v, pic;
    bool operator==(const Record&) const = default;
  };
  // The result's records, read from its file.
  std::vector<Record> records() {
    cTable r;
    EXPECT_EQ(r.open(result.c_str()), 1) << message();
    std::vector<Record> out;
    std::vector<char> buffer(static_cast<size_t>(r.recSize()));
    for (long i = 0; i < r.entries(); ++i) {
      EXPECT_EQ(r.records().recRead(buffer.data(), i), 1) << message();
      const char* rec = buffer.data();
      out.push_back(
          {i32(bytesOf(rec, 5), 0), r.values().fldValueStr(rec, 1).data() ? r.values().fldValueStr(rec, 1).data() : "",
           blob(r, rec, 2), i32(bytesOf(rec, 21), 0),
           r.values().fldValueStr(rec, 4).data() ? r.values().fldValueStr(rec, 4).data() : "", blob(r, rec, 5)});
    }
    return out;
  }
  static std::vector<unsigned char> bytesOf(const char* rec, int at) {
    return std::vector<unsigned char>(rec + at, rec + at + 4);
  }
  static std::string blob(cTable& t, const char* rec, int field) {
    int32_t offset = i32(bytesOf(rec, t.getFld(field)->offset), 0);
    if (!offset) return "";
    cBlobData data;
    EXPECT_TRUE(t.blobs().blobRead(offset, data)) << message();
    return std::string(reinterpret_cast<const char*>(data.value.dataptr()), static_cast<size_t>(data.value.size()));
  }

  // The records of option 3: the four pairs of key 1, A's key 2 alone,
  // B's key 3 alone; a missing side's fields are zero bytes.
  static std::vector<Record> allPairs() {
    return {{1, "one-a", "", 1, "x", "picture x"},     {1, "one-a", "", 1, "y", ""},
            {1, "one-b", "memo one-b", 1, "x", "picture x"}, {1, "one-b", "memo one-b", 1, "y", ""},
            {2, "two", "memo two", 0, "", ""},         {0, "", "", 3, "three", "picture 3"}};
  }

  cTable* a = nullptr;
  cTable* b = nullptr;
  std::string result;
};

TEST_F(JoinResult, TheResultHoldsAsFieldsThenBsRenamed) {
  cJoin join(result.c_str(), a, fields({0}), 0, b, fields({0}), 0, 5);
  ASSERT_EQ(join.run(), 1) << message();
  EXPECT_EQ(join.pairCount(), 1);
  cTable r;
  ASSERT_EQ(r.open(result.c_str()), 1) << message();
  struct Field {
    std::string name;
    int type, size, width, offset;
    bool operator==(const Field&) const = default;
  };
  std::vector<Field> got;
  for (int i = 0; i < r.fldCount(); ++i) {
    const cFld* f = r.getFld(i);
    got.push_back({f->name.data(), f->type, f->size, f->width, f->offset});
    EXPECT_EQ(f->flags, 0);
  }
  EXPECT_EQ(got, (std::vector<Field>{{"K", TYPE_INT, 4, 10, 5},
                                     {"NAME", TYPE_STR, 8, 8, 9},
                                     {"MEMO", TYPE_TEXT, 4, 4, 17},
                                     {"_K", TYPE_INT, 4, 10, 21},
                                     {"_V", TYPE_STR, 6, 6, 25},
                                     {"_PIC", TYPE_IMAGE, 4, 4, 31}}));
  ASSERT_EQ(r.entries(), 1);
  // Option 5: the A record with key 2 alone, its B fields all zero bytes.
  std::vector<char> rec(static_cast<size_t>(r.recSize()));
  ASSERT_EQ(r.records().recRead(rec.data(), 0), 1);
  std::vector<unsigned char> stored(rec.begin(), rec.end());
  std::vector<unsigned char> expected(35, 0);
  expected[5] = 2;
  std::memcpy(&expected[9], "two", 3);
  stored[17] = stored[18] = stored[19] = stored[20] = 0;  // the blob offset of the copy
  EXPECT_EQ(stored, expected);
  r.close();
  EXPECT_EQ(records(), (std::vector<Record>{{2, "two", "memo two", 0, "", ""}}));
}

TEST_F(JoinResult, EveryPairBecomesARecordWithTheBlobsOfBothSides) {
  cJoin join(result.c_str(), a, fields({0}), 1, b, fields({0}), 0, 3);
  ASSERT_EQ(join.run(), 1) << message();
  EXPECT_EQ(join.pairCount(), 6);
  EXPECT_EQ(records(), allPairs());
  // The sources keep their own blobs.
  std::vector<char> rec(static_cast<size_t>(a->recSize()));
  ASSERT_EQ(a->records().recRead(rec.data(), 0), 1);
  EXPECT_EQ(blob(*a, rec.data(), 2), "memo two");
}

TEST_F(JoinResult, AnAFieldNamedLikeARenamedBFieldFailsTheCreation) {
  cTable* ta = make("NA.YB", {{"K", TYPE_INT}, {"_K", TYPE_INT}}, {{int64_t{1}, int64_t{1}}});
  cTable* tb = make("NB.YB", {{"K", TYPE_INT}}, {{int64_t{1}}});
  cJoin join(result.c_str(), ta, fields({0}), 0, tb, fields({0}), 0, 0);
  EXPECT_EQ(join.run(), 0);
  EXPECT_EQ(head(), "같은 이름의 항목이 있습니다.");
  EXPECT_FALSE(std::filesystem::exists(result));
  // The pair file stays until the engine goes.
  EXPECT_EQ(pairsOf(join), (Pairs{{0, 0}}));
  EXPECT_EQ(ta->order().selected(), 0);
  EXPECT_EQ(tb->order().selected(), 0);
}

TEST_F(JoinResult, AResultPathThatIsTakenIsLeftAlone) {
  writeBytes("R.TMP", {'k', 'e', 'e', 'p'});
  cJoin join(result.c_str(), a, fields({0}), 0, b, fields({0}), 0, 0);
  EXPECT_EQ(join.run(), 0);
  EXPECT_EQ(bytes("R.TMP"), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
}

// Kills at every write, then at every change of names, of a build: the
// result is missing or whole, its records naming their own texts and
// pictures (the open finishes a result that had taken its pending name).
TEST_F(JoinResult, ABuildKilledAnywhereLeavesNoResultOrAWholeOne) {
  std::vector<std::string> start = files();
  auto restore = [&] {
    for (const std::string& name : files())
      if (std::find(start.begin(), start.end(), name) == start.end()) std::filesystem::remove(path(name));
  };
  auto check = [&](const std::string& where) {
    SCOPED_TRACE(where);
    cTable r;
    int opened = r.open(result.c_str());
    r.close();
    qoErrorClear();
    if (!opened) {
      EXPECT_FALSE(std::filesystem::exists(result));
      return;
    }
    EXPECT_EQ(records(), allPairs());
  };
  // The pairing's own writes and renames are passed over: the kills fall
  // in the build.
  int pairingWrites = 0, pairingNameChanges = 0;
  {
    cJoin join(result.c_str(), a, fields({0}), 1, b, fields({0}), 0, 3);
    qoplat::armWriteFault(1 << 30, qoplat::WriteFault::DiskFull);
    qoplat::armNameChangeFault(1 << 30);
    ASSERT_EQ(join.match(), 1) << message();
    pairingWrites = qoplat::writesSinceArmed();
    pairingNameChanges = qoplat::nameChangesSinceArmed();
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    qoplat::armNameChangeFault(0);
  }
  struct Sweep {
    const char* what;
    void (*arm)(int);
    int passedOver;
  };
  for (Sweep sweep : {Sweep{"write", storage_test::armKillAt, pairingWrites},
                      Sweep{"name change", qoplat::armNameChangeKill, pairingNameChanges}}) {
    int points = storage_test::sweepKillPoints(
        restore, [&](int n) {
          cJoin join(result.c_str(), a, fields({0}), 1, b, fields({0}), 0, 3);
          sweep.arm(sweep.passedOver + n);
          return join.run() == 1;
        },
        [&](int n) { check(std::string(sweep.what) + " " + std::to_string(n)); }, 300);
    EXPECT_GT(points, 3) << sweep.what;
  }
}

int pumpCalls = 0;
std::string cancelOnceThere;

// Whether the file is there; for a folder, whether a table is being made
// in it (under a free name, "T" and a number).
bool made(const std::string& name) {
  if (!std::filesystem::is_directory(name)) return std::filesystem::exists(name);
  for (const auto& entry : std::filesystem::directory_iterator(name)) {
    std::string file = entry.path().filename().string();
    if (file[0] == 'T' && file.size() > 3 && file.substr(file.size() - 3) == ".YB") return true;
  }
  return false;
}

// The user clicks the progress bar: at once, or once the file is there.
int cancellingPump() {
  ++pumpCalls;
  if (cancelOnceThere.empty() || made(cancelOnceThere)) progressAskCancel();
  return 1;
}

class JoinCancel : public JoinResult {
 protected:
  void SetUp() override {
    JoinResult::SetUp();
    std::vector<Row> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back({int64_t{i % 10}, std::string("r"), Empty{}});
    big = make("BIG.YB", {{"K", TYPE_INT}, {"V", TYPE_STR, 6}, {"PIC", TYPE_IMAGE}}, rows);
    pumpCalls = 0;
    qoApp()->setPumpCallback(cancellingPump);
  }
  void TearDown() override {
    qoApp()->setPumpCallback(nullptr);
    qoApp()->clearUserCancel();
    cancelOnceThere.clear();
    JoinResult::TearDown();
  }
  cTable* big = nullptr;
};

TEST_F(JoinCancel, ACancelDuringThePairingKeepsThePairsWrittenBeforeIt) {
  cancelOnceThere = path("BIG.YB");
  cJoin join(nullptr, a, fields({0}), 1, big, fields({0}), 0, 0);
  EXPECT_EQ(join.match(), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  // The first look at the messages comes after that many pairs.
  EXPECT_EQ(join.pairCount(), cUserCancelTest::kStepsPerPump);
  Pairs written = pairsOf(join);
  ASSERT_EQ(written.size(), static_cast<size_t>(cUserCancelTest::kStepsPerPump));
  EXPECT_EQ(written[0], (std::pair<int32_t, int32_t>{1, 1}));
}

TEST_F(JoinCancel, ACancelDuringTheBuildLeavesNoResultAndDropsTheLevels) {
  cancelOnceThere = std::filesystem::path(result).parent_path().string();
  cJoin join(result.c_str(), a, fields({0}), 0, big, fields({0}), 0, 0);
  EXPECT_EQ(join.run(), 0);
  EXPECT_EQ(head(), "실행이 취소되었습니다 !!");
  EXPECT_FALSE(std::filesystem::exists(result));
  EXPECT_FALSE(std::filesystem::exists(path("R.ED")));
  EXPECT_FALSE(made(cancelOnceThere));
  EXPECT_EQ(a->order().selected(), 0);
  EXPECT_EQ(big->order().selected(), 0);
  EXPECT_EQ(order(a), (std::vector<long>{0, 1, 2}));
  // A's records meet the 100 records of BIG with their key.
  EXPECT_EQ(pairsOf(join).size(), 300u);
}

TEST_F(JoinResult, AFullDiskAtAnyWriteLeavesNoResultAndTheSourcesWhole) {
  qoplat::testkit::MessageBoxRecorder boxes;
  cTable* fa = make("FA.YB", {{"K", TYPE_INT}, {"NAME", TYPE_STR, 8}},
                    {{int64_t{2}, std::string("two")}, {int64_t{1}, std::string("one")}});
  cTable* fb = make("FB.YB", {{"K", TYPE_INT}, {"V", TYPE_STR, 6}},
                    {{int64_t{3}, std::string("three")}, {int64_t{1}, std::string("x")}});
  std::vector<unsigned char> sourceA = bytes("FA.YB"), sourceB = bytes("FB.YB");
  std::vector<std::string> before = files();
  int failures = 0;
  for (int nth = 1; nth < 100; ++nth) {
    SCOPED_TRACE(nth);
    qoErrorClear();
    size_t shown = boxes.shown().size();
    int ok = 0;
    {
      cJoin join(result.c_str(), fa, fields({0}), 0, fb, fields({0}), 0, 3);
      qoplat::armWriteFault(nth, qoplat::WriteFault::DiskFull);
      ok = join.run();
      qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    }
    EXPECT_EQ(fa->order().selected(), 0);
    EXPECT_EQ(fb->order().selected(), 0);
    EXPECT_EQ(bytes("FA.YB"), sourceA);
    EXPECT_EQ(bytes("FB.YB"), sourceB);
    if (ok) {
      // K, NAME, _K, _V: the pair of key 1, then 2 and 3 alone.
      std::vector<unsigned char> stored = bytes("R.TMP");
      int32_t start = i32(stored, 12);
      ASSERT_EQ(i32(stored, 4), 3);
      std::vector<unsigned char> expected(3 * 27, 0);
      auto put = [&](int record, int at, std::initializer_list<unsigned char> value) {
        std::copy(value.begin(), value.end(), expected.begin() + record * 27 + at);
      };
      put(0, 5, {1});
      put(0, 9, {'o', 'n', 'e'});
      put(0, 17, {1});
      put(0, 21, {'x'});
      put(1, 5, {2});
      put(1, 9, {'t', 'w', 'o'});
      put(2, 17, {3});
      put(2, 21, {'t', 'h', 'r', 'e', 'e'});
      EXPECT_EQ(std::vector<unsigned char>(stored.begin() + start, stored.end()), expected);
      break;
    }
    ++failures;
    // The failure is pending, or the file layer has shown it at once.
    EXPECT_TRUE(qoErrorPending() || boxes.shown().size() > shown);
    EXPECT_EQ(files(), before);
  }
  // The level files, the pair file and the result all met the fault.
  EXPECT_GE(failures, 4);
}

}  // namespace
}  // namespace exchange_test

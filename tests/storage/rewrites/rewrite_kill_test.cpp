// Operations that move or rewrite a table's records and then build its
// indexes anew (a kept sort, a new key, a pack, a reorder along the logical
// order, a procedure writing an indexed and a link field): a process killed
// at any of their writes leaves indexes that agree with the records, or
// that the open finds out and builds again, and no record is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "storage/relations/relation_links.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_selection.h"
#include "tests/storage/disk_point_files.h"
#include "tests/storage/kill_points.h"
#include "tests/storage/open_table_fixture.h"

namespace storage_test {
namespace {

constexpr char kRebuiltNote[] = "인덱스 서류가 이상하여 다시 만들었습니다.";

struct Operation {
  const char* name;
  std::function<bool(cTable&)> run;
};

bool runProcedure(cTable& t, const char* text) {
  cStoredRunTable run(t);
  cRunContext context;
  context.table = &run;
  int32_t position = -1;
  return procRunTextAll(text, &context, &position) == 1;
}

const std::vector<Operation>& operations() {
  static const std::vector<Operation> all = {
      {"kept sort",
       [](cTable& t) {
         cSorti keys;
         keys.append(2, -1);
         return t.selection().sortFile(keys) == 1;
       }},
      {"new key",
       [](cTable& t) {
         cArrayInt key;
         key.append(2);
         return t.key().setKey(key) == 1;
       }},
      {"pack", [](cTable& t) { return t.rewrites().pack() == 1; }},
      {"reorder", [](cTable& t) { return t.selection().invert() && t.selection().reorderWithSI() == 1; }},
      {"procedure", [](cTable& t) { return runProcedure(t, "N = 100 - N; PID = \"p3\";"); }},
  };
  return all;
}

// P.YB: ID text 4 (key). C.YB: CID text 4 (key, offset 5), PID text 4
// (offset 9, the link to P), N int (offset 13, indexed); six records out
// of order, two of them deleted.
class RewriteKill : public OpenTable {
 protected:
  void SetUp() override {
    OpenTable::SetUp();
    cFldList parentFields;
    addField(parentFields, "ID", TYPE_STR, 4, FLD_PRIMARY);
    make("P.YB", parentFields);
    cFldList childFields;
    addField(childFields, "CID", TYPE_STR, 4, FLD_PRIMARY);
    addField(childFields, "PID", TYPE_STR, 4);
    addField(childFields, "N", TYPE_INT, 0, FLD_INDEX);
    make("C.YB", childFields);
    {
      cTable parent;
      ASSERT_EQ(parent.open(path("P.YB").c_str()), 1) << message();
      for (const char* id : {"p1", "p2", "p3"}) ASSERT_EQ(append(parent, id, "", 0), 1) << message();
    }
    cTable child;
    ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
    const std::vector<std::pair<const char*, int32_t>> records = {{"c5", 5}, {"c2", 2}, {"c7", 7},
                                                                  {"c1", 1}, {"c4", 4}, {"c3", 3}};
    for (size_t i = 0; i < records.size(); ++i)
      ASSERT_EQ(append(child, records[i].first, i % 2 ? "p2" : "p1", records[i].second), 1) << message();
    cSetRelation request;
    request.fields.append(1);
    request.parent = path("P.YB").c_str();
    long count = 0, marked = 0;
    ASSERT_EQ(dbSetRelation(&child, &request, &count, &marked), 1) << message();
    ASSERT_EQ(child.records().recDelete(2), 1) << message();
    ASSERT_EQ(child.records().recDelete(4), 1) << message();
    child.close();
    for (const auto& e : std::filesystem::directory_iterator(folder))
      start[e.path().filename().string()] = bytes(e.path().filename().string());
    live = childKeys(true);
    all = childKeys(false);
  }
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::Kill);
    qoplat::armFlushFault(0);
    qoplat::observeWrites(nullptr);
    OpenTable::TearDown();
  }

  void make(const char* name, cFldList& list) {
    cTableName table(path(name).c_str());
    int bad = -1;
    ASSERT_TRUE(table.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_EQ(fiRebuildIndexesOfFile(path(name).c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1) << message();
  }
  static int append(cTable& t, const char* id, const char* link, int32_t n) {
    std::vector<char> r(static_cast<size_t>(t.recSize()), 0);
    t.records().recNewDef(r.data());
    std::memcpy(&r[5], id, std::strlen(id));
    if (t.recSize() > 9) {
      std::memcpy(&r[9], link, std::strlen(link));
      std::memcpy(&r[13], &n, 4);
    }
    cPasteFromFile counters;
    uint32_t flags = 0;
    return t.records().recAppend(r.data(), 1, 0, &counters, &flags);
  }
  void restore(const std::map<std::string, std::vector<unsigned char>>& files) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    for (const auto& [name, content] : files) writeBytes(name, content);
  }
  void restore() { restore(start); }
  // The keys of the child's records: of the live ones, and of them all.
  std::multiset<std::string> childKeys(bool liveOnly) const {
    std::vector<unsigned char> b = bytes("C.YB");
    int32_t records = i32(b, 4), at = i32(b, 12);
    int size = u16(b, 10);
    std::multiset<std::string> keys;
    for (int32_t i = 0; i < records; ++i) {
      const unsigned char* r = b.data() + at + static_cast<size_t>(i) * size;
      if (!liveOnly || !(r[0] & 1)) keys.insert(std::string(reinterpret_cast<const char*>(r + 5), 2));
    }
    return keys;
  }

  bool opensWhole(const Operation& op, const std::string& at);

  std::map<std::string, std::vector<unsigned char>> start;
  std::multiset<std::string> live, all;
  qoplat::testkit::MessageBoxRecorder boxes;
};

// The folder's files as they stand before each write of an operation: what
// a kill at that write would leave.
using Files = std::map<std::string, std::vector<unsigned char>>;

struct Moments {
  std::string folder;
  std::vector<Files> taken;
};

Moments& moments() {
  static Moments m;
  return m;
}

Files filesOf(const std::string& folder) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

void takeMoment(int) { moments().taken.push_back(filesOf(moments().folder)); }

// Whether two moments differ in a file an open reads: files being written
// beside the table (an index's "~" file, a temporary copy) are not.
bool sameToAnOpen(const Files& a, const Files& b) {
  auto scratch = [](const std::string& name) {
    return name.back() == '~' || name.find(".TMP") != std::string::npos || name.find(".~YB") != std::string::npos;
  };
  auto settled = [&](const Files& files) {
    Files kept;
    for (const auto& [name, content] : files)
      if (!scratch(name)) kept[name] = content;
    return kept;
  };
  return settled(a) == settled(b);
}

// Whether an index file of the child's stands marked (its count
// unsettled): the open's check builds it anew without a word, as nobody
// who marked it is there any more.
bool childIndexMarked(const std::string& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.rfind("C.F", 0) != 0 || name.back() == '~') continue;
    std::ifstream in(e.path(), std::ios::binary);
    unsigned char count[8] = {};
    if (in.read(reinterpret_cast<char*>(count), 8) && count[4] == 0xFF && count[5] == 0xFF && count[6] == 0xFF &&
        count[7] == 0x7F)
      return true;
  }
  return false;
}

// What the open and the checks find after a stop: the child opens (its
// indexes built anew when found out), every index entry names a record
// that holds its key and every record that belongs has its entry, and the
// records are all there (a pack drops the deleted ones or none). Whether
// the open built indexes anew.
bool RewriteKill::opensWhole(const Operation& op, const std::string& at) {
  size_t before = boxes.shown().size();
  bool marked = childIndexMarked(folder);
  cTable child;
  EXPECT_EQ(child.open(path("C.YB").c_str()), 1) << at << " " << message();
  EXPECT_EQ(fiCheckIndexEntries(&child), 1) << at << " " << message();
  child.close();
  bool told = boxes.shown().size() > before;
  if (told) {
    EXPECT_NE(boxes.shown().back().text.find(kRebuiltNote), std::string::npos) << at;
  }
  bool rebuilt = told || marked;
  EXPECT_EQ(childKeys(true), live) << at;
  std::multiset<std::string> kept = childKeys(false);
  EXPECT_TRUE(kept == all || (std::string(op.name) == "pack" && kept == live)) << at;
  return rebuilt;
}

// Stopped before any of its writes, from the first to the last: the disk
// as it stands at each (taken while the operation runs through once, which
// is what a kill there leaves, at a fraction of a killed process's cost).
// On a crowded disk each operation looks at as many stops, spread over all
// of its writes, as its share of time allows.
constexpr int kSecondsPerOperation = 10;
constexpr int kStopsAtLeast = 12;

TEST_F(RewriteKill, AStopAtAnyWriteLeavesIndexesThatAgreeOrAreRebuiltAtOpen) {
  for (const Operation& op : operations()) {
    restore();
    moments() = {folder, {}};
    {
      cTable child;
      ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
      qoplat::observeWrites(&takeMoment);
      bool done = op.run(child);
      qoplat::observeWrites(nullptr);
      ASSERT_TRUE(done) << op.name << " " << message();
    }
    std::vector<Files> taken = std::move(moments().taken);
    int rebuilt = 0, looked = 0;
    SweepTime time(kSecondsPerOperation, kStopsAtLeast);
    for (size_t n : spreadOrder(taken.size())) {
      if (!time.goOn(looked)) break;
      // A write that left the files an open reads as the one before it
      // leaves nothing new to find.
      if (n > 0 && sameToAnOpen(taken[n], taken[n - 1])) continue;
      restore(taken[n]);
      ++looked;
      if (opensWhole(op, std::string(op.name) + ", before write " + std::to_string(n + 1))) ++rebuilt;
    }
    EXPECT_GT(taken.size(), 3u) << op.name;
    // The stops between the records' change and the last index's rename
    // leave indexes that only their marks give away.
    EXPECT_GT(rebuilt, 0) << op.name;
  }
}

// A real kill half way through each operation leaves what the stops above
// find.
TEST_F(RewriteKill, AKilledProcessLeavesIndexesThatAgreeOrAreRebuiltAtOpen) {
  for (const Operation& op : operations()) {
    restore();
    int writes = 0;
    {
      cTable child;
      ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
      qoplat::armWriteFault(1000000, qoplat::WriteFault::Kill);
      ASSERT_TRUE(op.run(child)) << op.name << " " << message();
      writes = qoplat::writesSinceArmed();
      qoplat::armWriteFault(0, qoplat::WriteFault::Kill);
    }
    restore();
    KillOutcome outcome = runKilledAt(
        [&](int n) {
          cTable child;
          if (!child.open(path("C.YB").c_str())) return false;
          armKillAt(n);
          return op.run(child);
        },
        writes / 2);
    std::string at = std::string(op.name) + ", kill " + std::to_string(writes / 2);
    ASSERT_EQ(outcome, KillOutcome::Killed) << at;
    opensWhole(op, at);
  }
}

// Each operation run through: its indexes agree with the records at once,
// in this process, and no index is found out at the next open.
TEST_F(RewriteKill, EachOperationLeavesIndexesThatAgreeWithTheRecords) {
  for (const Operation& op : operations()) {
    restore();
    cTable child;
    ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << op.name << " " << message();
    ASSERT_TRUE(op.run(child)) << op.name << " " << message();
    EXPECT_EQ(fiCheckIndexEntries(&child), 1) << op.name << " " << message();
    child.close();
    size_t before = boxes.shown().size();
    ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << op.name << " " << message();
    EXPECT_EQ(boxes.shown().size(), before) << op.name;
    child.close();
  }
}

// A flush refused (a file system out of room) at any point: an operation
// that fails before the table changed leaves its indexes in use at once,
// their marks taken back; after the change, what the open finds out it
// builds anew.
TEST_F(RewriteKill, AFailedFlushAnywhereLeavesIndexesInUseOrFoundOut) {
  for (const Operation& op : operations()) {
    // The reorder fails as the kept sort does (one rewrite serves both).
    if (std::string(op.name) == "reorder") continue;
    int keptAsItWas = 0;
    for (int n = 1;; ++n) {
      std::string at = std::string(op.name) + ", flush " + std::to_string(n);
      restore();
      cTable child;
      ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << at << " " << message();
      std::vector<unsigned char> before = bytes("C.YB");
      qoplat::armFlushFault(n);
      bool done = op.run(child);
      bool reached = qoplat::flushesSinceArmed() >= n;
      qoplat::armFlushFault(0);
      qoErrorClear();
      if (!done && bytes("C.YB") == before) {
        ++keptAsItWas;
        EXPECT_EQ(fiCheckIndexEntries(&child), 1) << at << " " << message();
      }
      child.close();
      ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << at << " " << message();
      EXPECT_EQ(fiCheckIndexEntries(&child), 1) << at << " " << message();
      child.close();
      EXPECT_EQ(childKeys(true), live) << at;
      if (!reached) break;
      ASSERT_LT(n, 200) << at;
    }
    // A new key writes the field descriptors before anything can fail.
    if (std::string(op.name) != "new key") {
      EXPECT_GT(keptAsItWas, 0) << op.name;
    }
  }
}

// Every index file built anew is on the disk before it takes its name.
std::vector<std::string>& flushedNames() {
  static std::vector<std::string> names;
  return names;
}

void keepFlushedName(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
  std::string name = fileNameOf(fd);
  if (point == qoplat::DiskPoint::Flushed && name.back() == '~') flushedNames().push_back(name);
}

TEST_F(RewriteKill, AnIndexBuiltAnewIsFlushedBeforeItsRename) {
  cTable child;
  ASSERT_EQ(child.open(path("C.YB").c_str()), 1) << message();
  flushedNames().clear();
  qoplat::observeDiskPoints(&keepFlushedName);
  int ok = dbRebuildIndexFiles(&child, FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS);
  qoplat::observeDiskPoints(nullptr);
  ASSERT_EQ(ok, 1) << message();
  std::vector<std::string> flushed = flushedNames();
  std::sort(flushed.begin(), flushed.end());
  EXPECT_EQ(flushed, (std::vector<std::string>{"C.F2~", "C.FF0~", "C.FX~"}));
  child.close();
}

}  // namespace
}  // namespace storage_test

// Dictionary changes cut short: killed at each of their writes, out of disk
// room at each write, with a failing flush, and without power at each
// flush (also with only some of the pages of that flush on the disk). The
// dictionary must always open and hold every item whole: the item being
// changed in its old form or its new one, every other item as it was.
#include "storage/dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "platform/testkit/temp_folder.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/files/block_store.h"
#include "storage/relations/parent_list.h"
#include "tests/storage/disk_point_files.h"
#include "tests/storage/kill_points.h"
#include "tests/storage/temp_folder.h"
#include "tests/support/case_names.h"

namespace {

using storage_test::TempFolder;

// A change of one item in a dictionary of `items` procedures "P0".."Pn-1":
// `name` gets a text of `textLength` bytes. Replacing rewrites one entry;
// the 101st item makes the directory move to a larger block; the first one
// makes the dictionary.
struct Change {
  const char* what;
  int items;
  const char* name;
  int textLength;
};

const Change kChanges[] = {
    {"replace", 5, "P2", 6000},
    {"replace the first of many", 100, "P0", 30},
    {"add with room", 5, "P5", 30},
    {"add the 101st", 100, "P100", 30},
    {"add the first", 0, "P0", 30},
    // The entries after it move up, over a page boundary of the file.
    {"delete the first of many", 100, "P0", 0},
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.what; }

std::string textOf(int i) { return "text of P" + std::to_string(i) + std::string(static_cast<size_t>(i % 7) * 50, '.'); }

class DictionaryCut : public TempFolder, public testing::WithParamInterface<Change> {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    table = path("cust.yb");
    const Change& c = GetParam();
    newText = std::string(static_cast<size_t>(c.textLength), 'n');
    if (c.items > 0) {
      HFILE dic = dicOpen(t(), 1, 1);
      ASSERT_TRUE(dic);
      for (int i = 0; i < c.items; ++i) {
        std::string text = textOf(i);
        ASSERT_GT(BdnAppendData(dic, ("P" + std::to_string(i)).c_str(), DIC_PROC, text.data(),
                                static_cast<int32_t>(text.size())),
                  0);
      }
      BdClose(dic);
    }
    start = bytes("cust.DIC");
  }
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    qoplat::armFlushFault(0);
    TempFolder::TearDown();
  }
  const char* t() const { return table.c_str(); }
  int change() { return dicSetProc(t(), GetParam().name, newText.c_str()); }
  void restore() {
    if (start.empty())
      std::filesystem::remove(path("cust.DIC"));
    else
      writeBytes("cust.DIC", start);
  }

  // Every item whole; the changed one old or new (absent when new or when
  // deleted). True when it is new or gone.
  bool expectWhole(const std::string& where) {
    const Change& c = GetParam();
    bool changed = false;
    cString text;
    for (int i = 0; i < c.items; ++i) {
      std::string name = "P" + std::to_string(i);
      bool found = dicGetProc(t(), name.c_str(), text);
      if (name == c.name && (found ? !newText.empty() && str(text) == newText : newText.empty())) {
        changed = true;
        continue;
      }
      EXPECT_TRUE(found) << where << " " << name << " " << message();
      EXPECT_EQ(str(text), textOf(i)) << where << " " << name;
    }
    if (std::stoi(c.name + 1) >= c.items && dicGetProc(t(), c.name, text)) {
      EXPECT_EQ(str(text), newText) << where;
      changed = true;
    }
    // Nothing counted in the directory but the items.
    cDicInfo all;
    for (int i = 0; i < all.getList(t(), DIC_ANY_KIND); ++i)
      EXPECT_NE(all.item(i)->name[0], 0) << where << " entry " << i;
    return changed;
  }
  // The dictionary takes further changes and keeps every item through them
  // (an end offset that a cut left behind the items would show here).
  void expectStillWritable(const std::string& where) {
    ASSERT_TRUE(dicSetProc(t(), "Z", "zz")) << where << " " << message();
    expectWhole(where + ", then written");
    cString text;
    EXPECT_TRUE(dicGetProc(t(), "Z", text)) << where;
    EXPECT_EQ(str(text), "zz") << where;
  }

  std::string table, newText;
  std::vector<unsigned char> start;
};

TEST_P(DictionaryCut, KilledAtEachWriteKeepsEveryItemWhole) {
  int points = storage_test::sweepKillPoints(
      [&] { restore(); },
      [&](int n) {
        storage_test::armKillAt(n);
        return change() != 0;
      },
      [&](int n) {
        std::string where = "killed at write " + std::to_string(n);
        expectWhole(where);
        expectStillWritable(where);
      });
  EXPECT_GE(points, 4);
  restore();
  ASSERT_TRUE(change()) << message();
  EXPECT_TRUE(expectWhole("whole"));
}

TEST_P(DictionaryCut, OutOfRoomAtEachWriteFailsAndKeepsTheOldItem) {
  for (int n = 1;; ++n) {
    restore();
    qoErrorClear();
    qoplat::armWriteFault(n, qoplat::WriteFault::DiskFull);
    int done = change();
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    std::string failure = message();
    std::string where = "out of room from write " + std::to_string(n);
    bool changed = expectWhole(where);
    if (done) {
      EXPECT_TRUE(changed) << where;
      break;
    }
    EXPECT_EQ(failure.rfind("디스크 공간이 부족합니다.", 0), 0u) << where << " " << failure;
    EXPECT_FALSE(changed) << where;
    expectStillWritable(where);
  }
}

TEST_P(DictionaryCut, AFailedFlushFailsTheChange) {
  for (int n = 1;; ++n) {
    restore();
    qoErrorClear();
    qoplat::armFlushFault(n);
    int done = change();
    qoplat::armFlushFault(0);
    std::string where = "flush " + std::to_string(n) + " failed";
    if (qoplat::flushesSinceArmed() < n) {
      EXPECT_TRUE(done) << where;
      EXPECT_TRUE(expectWhole(where));
      EXPECT_GE(n, 3);
      break;
    }
    EXPECT_FALSE(done) << where;
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << where << " " << message();
    qoErrorClear();
    expectWhole(where);
    expectStillWritable(where);
  }
}

// What the disk holds of the dictionary at each of its flushes, and what a
// power failure during a flush may leave: of the pages that flush was to
// write, each one alone kept and each one alone lost.
class DicFlushes {
 public:
  using Image = std::vector<unsigned char>;
  explicit DicFlushes(Image start) : last(std::move(start)) {
    current() = this;
    qoplat::observeDiskPoints(&reached);
  }
  ~DicFlushes() {
    qoplat::observeDiskPoints(nullptr);
    current() = nullptr;
  }
  DicFlushes(const DicFlushes&) = delete;
  DicFlushes& operator=(const DicFlushes&) = delete;

  struct Cut {
    Image bytes;
    std::string what;
  };
  std::vector<Cut> cuts;
  Image last;

 private:
  static constexpr size_t kPage = 4096;
  static DicFlushes*& current() {
    static DicFlushes* flushes = nullptr;
    return flushes;
  }
  // `to` with page `index` as `from` has it (zeros beyond its end).
  static Image withPage(Image to, const Image& from, size_t index) {
    for (size_t i = index * kPage; i < to.size() && i < (index + 1) * kPage; ++i) to[i] = i < from.size() ? from[i] : 0;
    return to;
  }
  static void reached(int fd, qoplat::DiskPoint point, int64_t, int64_t) {
    if (point != qoplat::DiskPoint::Flushed || storage_test::fileNameOf(fd) != "cust.DIC") return;
    DicFlushes* self = current();
    Image now = storage_test::contentOf(fd);
    std::string flush = "flush " + std::to_string(self->cuts.size());
    Image before = self->last;
    // The file system orders a new file's length after its bytes: a new
    // file comes back empty or as flushed.
    if (before.empty()) self->cuts.push_back({Image(), flush + ": the new file empty"});
    before.resize(now.size());
    for (size_t index = 0; !self->last.empty() && index * kPage < now.size(); ++index) {
      if (withPage(before, now, index) == before) continue;
      std::string page = " page " + std::to_string(index);
      self->cuts.push_back({withPage(before, now, index), flush + " torn: only" + page + " kept"});
      self->cuts.push_back({withPage(now, before, index), flush + " torn:" + page + " lost"});
    }
    self->cuts.push_back({now, flush});
    self->last = std::move(now);
  }
};

TEST_P(DictionaryCut, PowerCutAtEachFlushKeepsEveryItemWhole) {
  std::vector<DicFlushes::Cut> cuts;
  {
    DicFlushes disk(start);
    ASSERT_TRUE(change()) << message();
    // Durable on return: the disk holds what the file holds.
    EXPECT_EQ(disk.last, bytes("cust.DIC"));
    cuts = disk.cuts;
  }
  ASSERT_FALSE(cuts.empty());
  for (const DicFlushes::Cut& cut : cuts) {
    writeBytes("cust.DIC", cut.bytes);
    expectWhole(cut.what);
    expectStillWritable(cut.what);
  }
}

// A relation lives in the child's parent list: adding a second parent
// saves the list again, and a kill at any point must leave the first
// relation in place (with or without the second).
TEST(ParentListCut, SavedAgainAndKilledAtEachWriteKeepsTheRelations) {
  std::string folder = qoplat::testkit::makeTemporaryFolder("qo_storage_");
  ASSERT_FALSE(folder.empty());
  std::string child = folder + "/C.yb";
  auto parent = [](const char* name, int index, const char* field) {
    auto* item = new cParentItem;
    item->name = name;
    item->indexNo = index;
    item->linkFields.append(field);
    return item;
  };
  auto listed = [&] {
    cParentList list;
    EXPECT_TRUE(list.load(child.c_str())) << message();
    std::string names;
    for (int i = 0; i < list.count(); ++i) names += str(list.item(i)->name) + ";";
    return names;
  };
  {
    cParentList one;
    one.append(parent("A.YB", 0, "AK"));
    ASSERT_TRUE(one.save(child.c_str())) << message();
    ASSERT_TRUE(dicSetProc(child.c_str(), "P", "p = 1"));
  }
  std::vector<unsigned char> start;
  {
    std::ifstream in(folder + "/C.DIC", std::ios::binary);
    start.assign(std::istreambuf_iterator<char>(in), {});
  }
  int points = storage_test::sweepKillPoints(
      [&] {
        std::ofstream out(folder + "/C.DIC", std::ios::binary);
        out.write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
      },
      [&](int n) {
        cParentList two;
        two.append(parent("A.YB", 0, "AK"));
        two.append(parent("B.YB", 1, "BK"));
        storage_test::armKillAt(n);
        return two.save(child.c_str()) != 0;
      },
      [&](int n) {
        std::string names = listed();
        EXPECT_TRUE(names == "A.YB;" || names == "A.YB;B.YB;") << "killed at write " << n << ": " << names;
        cString text;
        EXPECT_TRUE(dicGetProc(child.c_str(), "P", text)) << n;
      });
  EXPECT_GE(points, 4);
  EXPECT_EQ(listed(), "A.YB;B.YB;");
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Changes, DictionaryCut, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) { return caseName(info.param.what); });

}  // namespace

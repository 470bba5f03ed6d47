// Room ahead of the records: single appends make the table file longer by
// 64 KB steps of zero bytes (whole steps from the data start), the appends
// that follow land in it at the count, and the table's last user cuts the
// room off at close. Bytes past the count left by a killed writer or a full
// disk never show as records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_records.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

constexpr int64_t kStep = 64 * 1024;

class TableGrowth : public KeyedTable {
 protected:
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    KeyedTable::TearDown();
  }

  static std::string key(int i) {
    char b[9];
    std::snprintf(b, sizeof b, "k%05d", i);
    return b;
  }
  static std::vector<std::vector<char>> records(int count) {
    std::vector<std::vector<char>> all;
    for (int i = 0; i < count; ++i) all.push_back(rec(key(i).c_str(), i));
    return all;
  }
  // Appends records first ... first + count - 1 with one call (one batch).
  int append(int first, int count = 1) {
    std::vector<char> buffer;
    for (int i = first; i < first + count; ++i) {
      std::vector<char> r = rec(key(i).c_str(), i);
      buffer.insert(buffer.end(), r.begin(), r.end());
    }
    cPasteFromFile counters;
    return table.records().recAppend(buffer.data(), static_cast<uint16_t>(count), 0, &counters, nullptr);
  }
  int64_t length() const { return static_cast<int64_t>(bytes("t.yb").size()); }
  int64_t recordsEnd(long count) const { return dataStart + static_cast<int64_t>(count) * recordSize; }
  // Whether every byte from `from` to the file's end is zero.
  bool zerosFrom(int64_t from) const {
    std::vector<unsigned char> b = bytes("t.yb");
    for (size_t i = static_cast<size_t>(from); i < b.size(); ++i)
      if (b[i]) return false;
    return true;
  }
  // Every record is where its key says, the count is the header's, and
  // the next append lands at the count.
  void expectWholeAndAppendable(int count, const std::string& what) {
    ASSERT_TRUE(table.open(tablePath().c_str())) << what << " " << message();
    EXPECT_EQ(table.entries(), count) << what;
    table.close();
    expectIndexesMatchTheTable(count);
    ASSERT_TRUE(table.open(tablePath().c_str())) << what << " " << message();
    ASSERT_TRUE(append(count)) << what << " " << message();
    EXPECT_EQ(keyEntry(key(count).c_str()), count) << what;
    EXPECT_EQ(stored(count)[5], 'k') << what;
    table.close();
  }
};

TEST_F(TableGrowth, SmallAppendsGrowTheFileAheadByWholeStepsAndTheLastUserCutsItBack) {
  struct Case {
    int start;            // records in the file, which ends at them
    int appended;         // records of the one append
    int64_t grownTo;      // the file's length after it, from the data start
    int64_t nextGrownTo;  // the same after one more record
  };
  // 1984 records end 64 bytes before the step boundary, 1985 end 31 bytes
  // before it, so that the append or the one after runs past it. An
  // append of many makes no room ahead; one record after it does.
  const Case cases[] = {
      {0, 1, kStep, kStep},
      {1984, 1, kStep, 2 * kStep},
      {1985, 1, 2 * kStep, 2 * kStep},
      {5, 10, 15 * 33, kStep},
  };
  for (const Case& c : cases) {
    std::string what = std::to_string(c.start) + " + " + std::to_string(c.appended);
    table.close();
    std::filesystem::remove(tablePath());
    makeKeyed(records(c.start));
    ASSERT_EQ(length(), recordsEnd(c.start)) << what;
    ASSERT_TRUE(append(c.start, c.appended)) << what << " " << message();
    int count = c.start + c.appended;
    EXPECT_EQ(header32(TH_OFFSET_RECORD_COUNT), count) << what;
    EXPECT_EQ(length(), dataStart + c.grownTo) << what;
    EXPECT_TRUE(zerosFrom(recordsEnd(count))) << what;
    // The next append lands at the count, in the room when there is room.
    ASSERT_TRUE(append(count)) << what << " " << message();
    EXPECT_EQ(length(), dataStart + c.nextGrownTo) << what;
    EXPECT_TRUE(zerosFrom(recordsEnd(count + 1))) << what;
    EXPECT_EQ(keyEntry(key(count).c_str()), count) << what;
    table.close();
    EXPECT_EQ(length(), recordsEnd(count + 1)) << what;
    std::vector<unsigned char> file = bytes("t.yb");
    for (int p : {0, count - 1, count}) {
      std::string stored(reinterpret_cast<const char*>(file.data()) + recordsEnd(p) + 5, 6);
      EXPECT_EQ(stored, key(p)) << what << " record " << p;
    }
  }
}

TEST_F(TableGrowth, BytesPastTheCountThatAreNoGrowthStayAtClose) {
  // An emptied table keeps its length: what lies past its count is not
  // room made ahead, and closing leaves it.
  makeKeyed(records(3));
  std::vector<unsigned char> tail(100, 0);
  patch("t.yb", static_cast<size_t>(recordsEnd(3)), tail);
  int64_t before = length();
  ASSERT_TRUE(append(3)) << message();
  EXPECT_EQ(length(), before);
  table.close();
  EXPECT_EQ(length(), before);
  EXPECT_EQ(header32(TH_OFFSET_RECORD_COUNT), 4);
  expectWholeAndAppendable(4, "past the count");
}

TEST_F(TableGrowth, TheRoomStaysWhileAnotherUserHasTheTableOpenAndGoesWithTheLast) {
  makeKeyed(records(2));
  ASSERT_TRUE(append(2)) << message();
  {
    auto other = anotherUserOf(tablePath());
    table.close();
    EXPECT_EQ(length(), dataStart + kStep);
  }
  // The last user cuts room that another user made.
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  table.close();
  EXPECT_EQ(length(), recordsEnd(3));
}

TEST_F(TableGrowth, AKilledWriterLeavesZerosPastTheCountThatTheNextAppendTakes) {
  makeKeyed(records(2));
  table.close();
  {
    std::string file = tablePath();
    Child writer([&] {
      static cTable* held = new cTable;
      if (!held->open(file.c_str())) return 0;
      std::vector<char> r = rec(key(2).c_str(), 2);
      cPasteFromFile counters;
      return held->records().recAppend(r.data(), 1, 0, &counters, nullptr);
    });
    ASSERT_EQ(writer.result(), 1);
    writer.kill();
  }
  EXPECT_EQ(length(), dataStart + kStep);
  EXPECT_EQ(header32(TH_OFFSET_RECORD_COUNT), 3);
  qoplat::testkit::MessageBoxRecorder boxes;
  expectWholeAndAppendable(3, "after the kill");
  EXPECT_EQ(length(), recordsEnd(4));
}

TEST_F(TableGrowth, AFullDiskAtAnyWriteOfAGrowingAppendLeavesNoHalfRoom) {
  makeKeyed(records(2));
  table.close();
  const char* files[] = {"t.yb", "t.FX", "t.F1"};
  std::vector<std::vector<unsigned char>> start;
  for (const char* f : files) start.push_back(bytes(f));
  bool refused = false, wentInWithoutRoom = false, grew = false;
  for (int point = 1; point < 40 && !grew; ++point) {
    for (size_t i = 0; i < start.size(); ++i) writeBytes(files[i], start[i]);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    qoplat::armWriteFault(point, qoplat::WriteFault::DiskFull);
    int ok = append(2);
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    std::string what = "full from write " + std::to_string(point);
    if (!ok) {
      EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << what << " " << message();
    }
    int count = ok ? 3 : 2;
    EXPECT_EQ(header32(TH_OFFSET_RECORD_COUNT), count) << what;
    // The file ends at its records or at a whole step, nowhere between.
    grew = length() == dataStart + kStep;
    EXPECT_TRUE(grew || length() == recordsEnd(count)) << what << " " << length();
    refused = refused || !ok;
    wentInWithoutRoom = wentInWithoutRoom || (ok && !grew);
    table.close();
    expectWholeAndAppendable(count, what);
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(wentInWithoutRoom);
  EXPECT_TRUE(grew);
}

// The room ahead is the append's own business: when the disk has none
// for it, the append that went in says nothing, and above all does not
// show a message that was pending from something else (a date a form
// checked while it drew) as if the save had failed for it.
TEST_F(TableGrowth, AnAppendThatFindsNoRoomAheadShowsNoBox) {
  makeKeyed(records(2));
  table.close();
  const char* files[] = {"t.yb", "t.FX", "t.F1"};
  std::vector<std::vector<unsigned char>> start;
  for (const char* f : files) start.push_back(bytes(f));
  bool met = false;
  for (int point = 1; point < 40 && !met; ++point) {
    for (size_t i = 0; i < start.size(); ++i) writeBytes(files[i], start[i]);
    ASSERT_TRUE(table.open(tablePath().c_str())) << message();
    qoplat::testkit::MessageBoxRecorder boxes;
    qoErrorSetMsg("날짜값은 음수를 사용할 수 없습니다.");
    qoplat::armWriteFault(point, qoplat::WriteFault::DiskFull);
    int ok = append(2);
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    met = ok && length() == recordsEnd(3);
    if (met) {
      EXPECT_TRUE(boxes.shown().empty()) << "full from write " << point << ": " << boxes.shown()[0].text;
      EXPECT_EQ(stored(2)[5], 'k');
    }
    qoErrorClear();
    table.close();
  }
  EXPECT_TRUE(met) << "no write point where the record went in and its room did not";
}

}  // namespace
}  // namespace storage_test

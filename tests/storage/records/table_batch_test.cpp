// One operation over many records: rewrites held in memory and appends
// beyond the file's count, read back as written and taken in at the end
// with the count, the append lock held from the first append to the end,
// stored lock marks of other users kept, and a full disk met by an append
// or at the end, or a flush that fails, that counts nothing.
#include "storage/records/table_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "platform/files/write_faults.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/pending_records.h"
#include "tests/storage/keyed_table_fixture.h"

namespace storage_test {
namespace {

class TableBatch : public KeyedTable {
 protected:
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    qoplat::armFlushFault(0);
    KeyedTable::TearDown();
  }
  int appendOne(const std::string& id, int32_t n) {
    std::vector<char> r = rec(id.c_str(), n);
    cPasteFromFile counters;
    return table.records().recAppend(r.data(), 1, 0, &counters, nullptr);
  }
  std::vector<char> readLogical(long logical) {
    std::vector<char> r(static_cast<size_t>(recordSize));
    EXPECT_TRUE(table.records().recRead(r.data(), logical)) << message();
    return r;
  }
};

TEST_F(TableBatch, AppendsReachTheFileTogetherWhenTheBatchEnds) {
  makeKeyed({rec("a", 1)});
  size_t sizeBefore = bytes("t.yb").size();
  {
    cTableBatch batch(&table);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(appendOne("b" + std::to_string(i), 100 + i)) << i << message();
    // Beyond the file's count, where no one reads them yet, but read and
    // counted as written.
    EXPECT_EQ(header32(4), 1);
    EXPECT_EQ(bytes("t.yb").size(), sizeBefore + 40u * recordSize);
    EXPECT_EQ(table.entriesFile(), 41);
    EXPECT_EQ(table.entries(), 41);
    EXPECT_EQ(text(readLogical(40).data(), 5), "b39");
    // A record of the batch rewritten is written once, as it ends up.
    std::vector<char> changed = rec("b7", 7, "again");
    ASSERT_TRUE(table.records().recUpdate(changed.data(), 8, nullptr)) << message();
    EXPECT_EQ(batch.commit(), 1) << message();
  }
  EXPECT_EQ(header32(4), 41);
  EXPECT_EQ(bytes("t.yb").size(), sizeBefore + 40u * recordSize);
  EXPECT_EQ(text(stored(40).data(), 5), "b39");
  EXPECT_EQ(text(stored(8).data(), 17), "again");
  EXPECT_EQ(keyEntry("b39"), 40);
  EXPECT_EQ(fieldEntries(7), std::vector<int>{8});
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 41);
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 41);
  table.close();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_EQ(table.entries(), 41);
}

// A durable change that moves entries a leaf held (a key appended inside
// the order, a record deleted) flushes once, the index's bytes travelling
// with the table's flush, once the disk holds the user counter with this
// open counted in (after the table's first flush): an open after a power
// cut then finds the counter raised and checks every entry. Before that,
// the index's marked header is flushed on its own first.
TEST_F(TableBatch, ChangesInsideTheOrderFlushOnceAfterTheTablesFirstFlush) {
  std::vector<std::vector<char>> records;
  for (int i = 0; i < 10; ++i) records.push_back(rec(("k" + std::to_string(10 + 2 * i)).c_str(), 100 + i));
  makeKeyed(records);
  auto flushesOf = [&](const std::function<int()>& change) {
    qoplat::armFlushFault(1 << 30);
    EXPECT_EQ(change(), 1) << message();
    int n = qoplat::flushesSinceArmed();
    qoplat::armFlushFault(0);
    return n;
  };
  auto appendInside = [&](const char* id) {
    return [this, id] {
      std::vector<char> r = rec(id, 200);
      return table.records().recAppend(r.data(), 1, 0, nullptr, nullptr);
    };
  };
  EXPECT_EQ(flushesOf(appendInside("k11")), 2);
  EXPECT_EQ(flushesOf(appendInside("k13")), 1);
  EXPECT_EQ(flushesOf([this] { return table.records().recDelete(3); }), 1);
  EXPECT_EQ(keyEntry("k11"), 10);
  EXPECT_EQ(keyEntry("k13"), 11);
  EXPECT_EQ(keyEntry("k16"), -1);
  table.close();
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  EXPECT_EQ(fiCheckIndexEntries(&table), 1) << message();
}

TEST_F(TableBatch, OtherAppendersWaitUntilTheBatchEnds) {
  makeKeyed({rec("a", 1)});
  std::string file = tablePath();
  // Whether another user could take the append lock at the end of the
  // file as its header counts it then (the table itself is not opened: an
  // open waits for the indexes that a batch holds).
  auto otherCanAppend = [this, file] {
    int64_t end = dataStart + static_cast<int64_t>(header32(4)) * recordSize;
    Child other([file, end, this] {
      HFILE f = qoOpenFile(file.c_str());
      return f && LockFile(f, static_cast<DWORD>(end), 0, static_cast<DWORD>(recordSize), 0) ? 1 : 0;
    });
    int result = other.result();
    other.finish();
    return result;
  };
  cTableBatch batch(&table);
  EXPECT_EQ(otherCanAppend(), 1);
  ASSERT_TRUE(appendOne("b", 2)) << message();
  EXPECT_EQ(otherCanAppend(), 0);
  ASSERT_EQ(batch.commit(), 1) << message();
  EXPECT_EQ(otherCanAppend(), 1);
}

TEST_F(TableBatch, ARewriteKeepsTheLockMarkAnotherUserSetMeanwhile) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3), rec("d", 4)});
  std::string file = tablePath();
  cTableBatch batch(&table);
  // Two runs apart from each other: records 0 and 1, and record 3.
  std::vector<char> first = readLogical(0), changed = readLogical(1), last = readLogical(3);
  std::memcpy(changed.data() + 17, "new", 3);
  std::memcpy(last.data() + 17, "last", 4);
  ASSERT_TRUE(recWriteLogical(&table, first.data(), 0, 1)) << message();
  ASSERT_TRUE(recWriteLogical(&table, changed.data(), 1, 1)) << message();
  ASSERT_TRUE(recWriteLogical(&table, last.data(), 3, 1)) << message();
  Child owner([file] {
    static cTable* t = new cTable;
    return t->open(file.c_str()) && t->records().recLock(1) && t->records().recLock(3);
  });
  ASSERT_EQ(owner.result(), 1);
  ASSERT_EQ(batch.commit(), 1) << message();
  EXPECT_EQ(text(stored(1).data(), 17), "new");
  EXPECT_EQ(text(stored(3).data(), 17), "last");
  EXPECT_EQ(storedFlags(1), RECFLAG_LOCKED);
  EXPECT_EQ(storedFlags(3), RECFLAG_LOCKED);
  EXPECT_EQ(storedFlags(0), 0);
  EXPECT_EQ(storedFlags(2), 0);
}

// Updates in one batch each replace the record as the one before left
// it, also when the record was read only before the first of them.
TEST_F(TableBatch, UpdatesOfOneRecordInARowReplaceEachOther) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  {
    cTableBatch batch(&table);
    std::vector<char> r = readLogical(1);
    for (int32_t n : {20, 30}) {
      std::memcpy(r.data() + 13, &n, 4);
      std::memcpy(r.data() + 5, n == 20 ? "x\0" : "y\0", 2);
      ASSERT_TRUE(table.records().recUpdate(r.data(), 1, nullptr)) << n << " " << message();
    }
    ASSERT_EQ(batch.commit(), 1) << message();
  }
  EXPECT_EQ(intAt(stored(1).data(), 13), 30);
  EXPECT_EQ(fieldEntries(2), std::vector<int>{});
  EXPECT_EQ(fieldEntries(20), std::vector<int>{});
  EXPECT_EQ(fieldEntries(30), std::vector<int>{1});
  EXPECT_EQ(keyEntry("b"), -1);
  EXPECT_EQ(keyEntry("x"), -1);
  EXPECT_EQ(keyEntry("y"), 1);
}

TEST_F(TableBatch, RunsJoinedOverAShortGapKeepWhatAnotherUserWroteThere) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3), rec("d", 4), rec("e", 5)});
  std::string file = tablePath();
  cTableBatch batch(&table);
  // Records 0 and 2 rewritten, record 1 between them left alone.
  std::vector<char> first = readLogical(0), third = readLogical(2);
  std::memcpy(first.data() + 17, "one", 3);
  std::memcpy(third.data() + 17, "three", 5);
  ASSERT_TRUE(recWriteLogical(&table, first.data(), 0, 1)) << message();
  ASSERT_TRUE(recWriteLogical(&table, third.data(), 2, 1)) << message();
  // Meanwhile another user rewrites record 1 and locks it.
  Child other([file] {
    static cTable* t = new cTable;
    if (!t->open(file.c_str())) return 0;
    std::vector<char> r(static_cast<size_t>(t->recSize()));
    if (!t->records().recRead(r.data(), 1)) return 0;
    std::memcpy(r.data() + 17, "theirs", 6);
    return t->records().recWriteP(r.data(), 1, 1) && t->records().recLock(1) ? 1 : 0;
  });
  ASSERT_EQ(other.result(), 1);
  ASSERT_EQ(batch.commit(), 1) << message();
  EXPECT_EQ(text(stored(0).data(), 17), "one");
  EXPECT_EQ(text(stored(1).data(), 17), "theirs");
  EXPECT_EQ(storedFlags(1), RECFLAG_LOCKED);
  EXPECT_EQ(text(stored(2).data(), 17), "three");
  EXPECT_EQ(text(stored(3).data(), 17), "");
}

TEST_F(TableBatch, ReadsMixTheFileWithWhatTheBatchHolds) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3), rec("d", 4)});
  cTableBatch batch(&table);
  std::vector<char> changed = rec("c", 30);
  ASSERT_TRUE(recWriteLogical(&table, changed.data(), 2, 1)) << message();
  ASSERT_TRUE(appendOne("e", 5)) << message();
  std::vector<char> all(static_cast<size_t>(recordSize) * 5);
  ASSERT_EQ(table.records().recRead(all.data(), 1, 5), 5) << message();
  std::vector<int32_t> seen;
  for (long i = 0; i < 4; ++i) seen.push_back(intAt(table.recPtr(all.data(), i), 13));
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 30, 4, 5}));
  EXPECT_EQ(intAt(table.recPtr(all.data(), 4), 13), 0);
}

TEST_F(TableBatch, AFullDiskMetByAnAppendRefusesItAndKeepsTheOthers) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  {
    cTableBatch batch(&table);
    ASSERT_TRUE(appendOne("c", 3)) << message();
    qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
    EXPECT_EQ(appendOne("d", 4), 0);
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
    EXPECT_EQ(table.entries(), 3);
    EXPECT_EQ(batch.commit(), 1) << message();
  }
  EXPECT_EQ(header32(4), 3);
  EXPECT_EQ(keyEntry("c"), 2);
  EXPECT_EQ(keyEntry("d"), -1);
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 3);
  EXPECT_EQ(fieldEntries(4), std::vector<int>{});
  table.close();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_TRUE(appendOne("d", 4)) << message();
  EXPECT_EQ(keyEntry("d"), 3);
}

TEST_F(TableBatch, AFullDiskAtTheEndCountsNothingAndKeepsWhatWasStored) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  {
    cTableBatch batch(&table);
    // Enough keys to split the index's one leaf: the end of the batch then
    // makes the index file longer, the write a full disk refuses.
    std::vector<char> many;
    for (int i = 0; i < 2000; ++i) {
      std::vector<char> r = rec(("c" + std::to_string(i)).c_str(), 3 + i);
      many.insert(many.end(), r.begin(), r.end());
    }
    cPasteFromFile counters;
    ASSERT_TRUE(table.records().recAppend(many.data(), 2000, 0, &counters, nullptr)) << message();
    ASSERT_EQ(counters.appended, 2000);
    qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
    EXPECT_EQ(batch.commit(), 0);
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  }
  EXPECT_EQ(header32(4), 2);
  EXPECT_EQ(table.entries(), 2);
  EXPECT_EQ(table.entriesFile(), 2);
  table.close();
  // Entries of records that never went in are found out and built anew.
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 2);
  EXPECT_EQ(keyEntry("b"), 1);
  EXPECT_EQ(keyEntry("c0"), -1);
  EXPECT_TRUE(appendOne("c0", 3)) << message();
}

// Appends of many records at once refused by a full disk: each says the
// disk is full, and while it stays full the table opens and reads what it
// held; with room again the index needed no repair, and the appends go in.
TEST_F(TableBatch, AManyRecordAppendOnAFullDiskSaysSoAndTheTableStillOpens) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  std::vector<char> many;
  for (int i = 0; i < 2000; ++i) {
    std::vector<char> r = rec(("c" + std::to_string(i)).c_str(), 3 + i);
    many.insert(many.end(), r.begin(), r.end());
  }
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  for (int attempt = 0; attempt < 2; ++attempt) {
    cPasteFromFile counters;
    EXPECT_EQ(table.records().recAppend(many.data(), 2000, 0, &counters, nullptr), 0) << attempt;
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << attempt << " " << message();
    EXPECT_EQ(table.entries(), 2) << attempt;
  }
  table.close();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_EQ(table.entries(), 2);
  EXPECT_EQ(text(readLogical(1).data(), 5), "b");
  EXPECT_EQ(keyEntry("b"), 1);
  table.close();
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), 2);
  EXPECT_EQ(entryCount(INDEX_FIELD, 1), 2);
  cPasteFromFile counters;
  ASSERT_TRUE(table.records().recAppend(many.data(), 2000, 0, &counters, nullptr)) << message();
  EXPECT_EQ(keyEntry("c1999"), 2001);
}

// Every flush the end of a batch makes (the index files' and the table's),
// failing in turn: the batch fails with the file layer's message, the count
// in the file and in memory stays as it was, and once the table is opened
// again its indexes agree with the records stored before.
TEST_F(TableBatch, AFlushFailingAtTheEndCountsNothingAndKeepsWhatWasStored) {
  std::vector<char> many;
  for (int i = 0; i < 2000; ++i) {
    std::vector<char> r = rec(("c" + std::to_string(i)).c_str(), 3 + i);
    many.insert(many.end(), r.begin(), r.end());
  }
  makeKeyed({rec("a", 1), rec("b", 2)});
  table.close();
  saveFiles();
  for (int point = 1;; ++point) {
    restoreFiles();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    int ended;
    {
      cTableBatch batch(&table);
      cPasteFromFile counters;
      ASSERT_TRUE(table.records().recAppend(many.data(), 2000, 0, &counters, nullptr)) << message();
      qoplat::armFlushFault(point);
      ended = batch.commit();
      qoplat::armFlushFault(0);
    }
    if (qoplat::flushesSinceArmed() < point) {
      // Past the last flush: the batch went in whole.
      EXPECT_EQ(ended, 1) << message();
      EXPECT_GT(point, 2);
      EXPECT_EQ(header32(4), 2002);
      break;
    }
    EXPECT_EQ(ended, 0) << point;
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << point << " " << message();
    EXPECT_EQ(header32(4), 2) << point;
    EXPECT_EQ(table.entries(), 2) << point;
    EXPECT_EQ(table.entriesFile(), 2) << point;
    table.close();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    expectIndexesMatchTheTable(point);
    EXPECT_EQ(keyEntry("b"), 1) << point;
    EXPECT_EQ(keyEntry("c0"), -1) << point;
    EXPECT_TRUE(appendOne("c0", 3)) << point << " " << message();
    EXPECT_EQ(keyEntry("c0"), 2) << point;
    table.close();
  }
}

// One record appended or rewritten, each flush it makes failing in turn:
// the append leaves neither its record counted nor its entries behind; the
// update reports the failure, and its record and indexes agree (the new
// record where only the table's own flush failed, at once; after an index
// file's flush failed, once the table is opened again, the index found out
// and built anew).
TEST_F(TableBatch, AFlushFailingUnderOneRecordLeavesIndexesThatAgreeWithTheFile) {
  makeKeyed({rec("a", 1), rec("b", 2)});
  table.close();
  saveFiles();
  bool appendsHit = true, updatesHit = true, keptNewRecord = false;
  for (int point = 1; appendsHit || updatesHit; ++point) {
    restoreFiles();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    qoplat::armFlushFault(point);
    int appended = appendOne("c", 3);
    qoplat::armFlushFault(0);
    appendsHit = qoplat::flushesSinceArmed() >= point;
    if (appendsHit) {
      EXPECT_EQ(appended, 0) << point;
      EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << point << " " << message();
      EXPECT_EQ(header32(4), 2) << point;
      EXPECT_EQ(table.entries(), 2) << point;
      EXPECT_EQ(keyEntry("c"), -1) << point;
      EXPECT_EQ(fieldEntries(3), std::vector<int>{}) << point;
    }
    table.close();

    restoreFiles();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    std::vector<char> changed = rec("z", 9);
    qoplat::armFlushFault(point);
    int updated = table.records().recUpdate(changed.data(), 1, nullptr);
    qoplat::armFlushFault(0);
    updatesHit = qoplat::flushesSinceArmed() >= point;
    bool rewritten = text(stored(1).data(), 5) == "z";
    if (updatesHit) {
      EXPECT_EQ(updated, 0) << point;
      EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << point << " " << message();
      if (rewritten) {
        keptNewRecord = true;
        EXPECT_EQ(keyEntry("z"), 1) << point;
        EXPECT_EQ(keyEntry("b"), -1) << point;
        EXPECT_EQ(fieldEntries(9), std::vector<int>{1}) << point;
        EXPECT_EQ(fieldEntries(2), std::vector<int>{}) << point;
      }
    }
    table.close();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    expectIndexesMatchTheTable(point);
    EXPECT_EQ(keyEntry(rewritten ? "z" : "b"), 1) << point;
    // Flushes go through again: the table goes on as before.
    EXPECT_TRUE(appendOne("c", 3)) << point << " " << message();
    EXPECT_EQ(keyEntry("c"), 2) << point;
    expectIndexesMatchTheTable(point);
    table.close();
  }
  EXPECT_TRUE(keptNewRecord);
}

// A key that falls between keys an index holds moves the entries after it:
// the index's header goes to the disk marked unsettled, alone, before any
// of them is written. When that flush fails the append fails with the file
// layer's message, no node of either index is touched, the header stays
// marked, and the next open builds the index anew.
TEST_F(TableBatch, AFlushFailingBeforeMovedEntriesLeavesTheNodesAndAnUnsettledCount) {
  makeKeyed({rec("a", 1), rec("c", 3)});
  table.close();
  saveFiles();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  qoplat::armFlushFault(1);
  EXPECT_EQ(appendOne("b", 2), 0);
  qoplat::armFlushFault(0);
  EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << message();
  EXPECT_EQ(header32(4), 2);
  EXPECT_EQ(table.entries(), 2);
  int marked = 0;
  for (size_t i = 1; i < saved.size(); ++i) {
    std::vector<unsigned char> now = bytes(kKeyedFiles[i]);
    ASSERT_EQ(now.size(), saved[i].size()) << kKeyedFiles[i];
    EXPECT_TRUE(std::equal(now.begin() + FI_HEADER_SIZE, now.end(), saved[i].begin() + FI_HEADER_SIZE))
        << kKeyedFiles[i];
    int32_t count = i32(now, 4);
    if (count == FI_COUNT_UNSETTLED) ++marked;
    else EXPECT_EQ(count, 2) << kKeyedFiles[i];
  }
  EXPECT_EQ(marked, 1);
  table.close();
  ASSERT_TRUE(table.open(tablePath().c_str())) << message();
  expectIndexesMatchTheTable(0);
  EXPECT_EQ(keyEntry("b"), -1);
  EXPECT_TRUE(appendOne("b", 2)) << message();
  EXPECT_EQ(keyEntry("b"), 2);
  EXPECT_EQ(keyEntry("c"), 1);
}

// A single delete goes through the batch: its flushes failing in turn, it
// reports the failure, and once the table is opened again the key index
// agrees with the record (deleted and gone from it, or kept in it).
TEST_F(TableBatch, AFlushFailingUnderOneDeleteLeavesTheKeyIndexAgreeingWithTheRecord) {
  makeKeyed({rec("a", 1), rec("b", 2), rec("c", 3)});
  table.close();
  saveFiles();
  for (int point = 1;; ++point) {
    restoreFiles();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    qoplat::armFlushFault(point);
    int deleted = table.records().recDelete(1);
    qoplat::armFlushFault(0);
    if (qoplat::flushesSinceArmed() < point) {
      EXPECT_EQ(deleted, 1) << message();
      EXPECT_GT(point, 2);
      EXPECT_EQ(keyEntry("b"), -1);
      break;
    }
    EXPECT_EQ(deleted, 0) << point;
    EXPECT_EQ(message().rfind("디스크 공간이 부족합니다.", 0), 0u) << point << " " << message();
    table.close();
    ASSERT_TRUE(table.open(tablePath().c_str())) << point << " " << message();
    EXPECT_EQ(fiCheckIndexEntries(&table), 1) << point << " " << message();
    bool gone = (storedFlags(1) & RECFLAG_DELETED) != 0;
    EXPECT_EQ(keyEntry("b"), gone ? -1 : 1) << point;
    EXPECT_EQ(keyEntry("c"), 2) << point;
    table.close();
  }
}

TEST_F(TableBatch, ClosingTheTableEndsItsBatch) {
  makeKeyed({rec("a", 1)});
  cTableBatch batch(&table);
  ASSERT_TRUE(appendOne("b", 2)) << message();
  table.close();
  EXPECT_EQ(header32(4), 2);
  EXPECT_EQ(batch.commit(), 1);
}

// Records appended in blocks, their keys mostly ascending, put their index
// entries beside the entry before without a search: the table and both
// index files end with the same bytes as when each record is appended on
// its own. The records fill leaves until they split, a key out of order
// stands in the middle, a repeated key is refused, and the indexed field
// repeats its values.
// A batch makes the new record once; a field description written in the
// batch makes it again.
TEST_F(TableBatch, NewRecordsFollowAFieldChangedInTheBatch) {
  makeKeyed({rec("a", 1)});
  std::vector<char> outside(static_cast<size_t>(recordSize)), inside(outside.size(), 'x');
  table.records().recNewDef(outside.data());
  const int n = table.getFld(1)->offset;
  EXPECT_EQ(qole::getI32(reinterpret_cast<const unsigned char*>(outside.data()) + n), 0);
  cTableBatch batch(&table);
  table.records().recNewDef(inside.data());
  EXPECT_EQ(inside, outside);
  // A link number starts empty, not 0.
  ASSERT_EQ(table.fldSetFlag(1, static_cast<uint16_t>(table.fldFlag(1) | FLD_LINK)), 1) << message();
  table.records().recNewDef(inside.data());
  EXPECT_EQ(qole::getI32(reinterpret_cast<const unsigned char*>(inside.data()) + n), QO_EMPTY_INT);
  std::vector<char> again(outside.size(), 'y');
  table.records().recNewDef(again.data());
  EXPECT_EQ(again, inside);
  EXPECT_EQ(batch.commit(), 1) << message();
}

TEST_F(TableBatch, BlocksOfAscendingKeysLeaveTheSameFilesAsOneByOne) {
  constexpr int kRecords = 5000;
  std::vector<std::vector<char>> records;
  for (int i = 0; i < kRecords; ++i) {
    char id[9];
    std::snprintf(id, sizeof id, "k%05d", i);
    if (i == 2500) std::snprintf(id, sizeof id, "a%05d", i);  // before every other key
    if (i == 3100) std::snprintf(id, sizeof id, "k%05d", 3050);  // taken already
    records.push_back(rec(id, i == 4000 ? -7 : i / 3, "x"));
  }
  makeKeyed({});
  const std::vector<std::string> names = {"t.yb", "t.FX", "t.F1"};
  std::vector<std::vector<unsigned char>> empty;
  for (const std::string& f : names) empty.push_back(bytes(f));
  auto filesNow = [&] {
    std::vector<std::vector<unsigned char>> now;
    for (const std::string& f : names) now.push_back(bytes(f));
    return now;
  };

  {
    cTableBatch batch(&table);
    for (int i = 0; i < kRecords; ++i) {
      std::vector<char> r = records[static_cast<size_t>(i)];
      bool appended = table.records().recAppend(r.data(), 1, 0, nullptr, nullptr) != 0;
      ASSERT_EQ(appended, i != 3100) << i << " " << message();
      if (!appended) {
        EXPECT_EQ(message(), kMsgDuplicatePrimaryKey);
      }
    }
    ASSERT_EQ(batch.commit(), 1) << message();
  }
  std::vector<std::vector<unsigned char>> oneByOne = filesNow();
  EXPECT_EQ(header32(4), kRecords - 1);

  table.close();
  for (size_t k = 0; k < names.size(); ++k) {
    std::ofstream out(path(names[k]), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(empty[k].data()), static_cast<std::streamsize>(empty[k].size()));
  }
  ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  {
    cTableBatch batch(&table);
    std::vector<char> block;
    for (int first = 0; first < kRecords; first += 700) {
      int n = std::min(700, kRecords - first);
      block.clear();
      for (int i = first; i < first + n; ++i)
        block.insert(block.end(), records[static_cast<size_t>(i)].begin(), records[static_cast<size_t>(i)].end());
      cPasteFromFile counters;
      ASSERT_EQ(table.records().recAppend(block.data(), static_cast<uint16_t>(n), 0, &counters, nullptr), 1)
          << message();
      EXPECT_EQ(counters.refusedKey, first == 2800 ? 1 : 0) << first;
    }
    ASSERT_EQ(batch.commit(), 1) << message();
  }
  std::vector<std::vector<unsigned char>> inBlocks = filesNow();
  for (size_t k = 0; k < names.size(); ++k) EXPECT_TRUE(inBlocks[k] == oneByOne[k]) << names[k];
  EXPECT_GT(oneByOne[1].size(), 512u + 3u * (2001u * 16u + 2u)) << "the key index has split leaves";
  expectIndexesMatchTheTable(0);
}

// Keys appended in ascending order fill the leaves of the key index and of
// a field index whole: 4,001 records take two full leaves of 2,000 and a
// third of one, each leaf's first key listed in the root in order.
TEST_F(TableBatch, KeysAppendedInOrderFillEveryLeaf) {
  constexpr int kRecords = 4001;
  makeKeyed({});
  {
    cTableBatch batch(&table);
    std::vector<char> block;
    for (int i = 0; i < kRecords; ++i) {
      char id[9];
      std::snprintf(id, sizeof id, "k%05d", i);
      std::vector<char> r = rec(id, i, "x");
      block.insert(block.end(), r.begin(), r.end());
      if (block.size() == 1000u * r.size() || i + 1 == kRecords) {
        cPasteFromFile counters;
        ASSERT_EQ(table.records().recAppend(block.data(), static_cast<uint16_t>(block.size() / r.size()), 0, &counters,
                                            nullptr),
                  1)
            << message();
        block.clear();
      }
    }
    ASSERT_EQ(batch.commit(), 1) << message();
  }
  // The key (ID, text of 8) and the field index of N (an integer).
  for (auto [name, entry] : {std::pair{"t.FX", size_t{16}}, std::pair{"t.F1", size_t{12}}}) {
    SCOPED_TRACE(name);
    std::vector<unsigned char> b = bytes(name);
    const size_t nodeSize = 2001u * entry + 2u;
    ASSERT_EQ(i32(b, 8), static_cast<int32_t>(nodeSize));
    EXPECT_EQ(i32(b, 4), kRecords);
    EXPECT_EQ(i32(b, 18), 4);  // the next new node: three leaves
    auto node = [&](int n) { return FI_HEADER_SIZE + static_cast<size_t>(n) * nodeSize; };
    ASSERT_EQ(u16(b, node(0)), 3);
    const int counts[] = {2000, 2000, 1};
    for (int leaf = 1; leaf <= 3; ++leaf) {
      size_t rootEntry = node(0) + 2 + static_cast<size_t>(leaf - 1) * entry;
      EXPECT_EQ(i32(b, rootEntry), leaf);
      EXPECT_EQ(i32(b, rootEntry + 4), (leaf - 1) * 2000);  // the first record of the leaf
      EXPECT_EQ(u16(b, node(leaf)), counts[leaf - 1]);
      EXPECT_EQ(i32(b, node(leaf) + 2 + 4), (leaf - 1) * 2000);
    }
  }
  expectIndexesMatchTheTable(0);
}

// Pending records: which runs a sequence of writes leaves, and what reads
// through them see.
TEST(PendingRecords, WritesJoinIntoRunsOfConsecutiveRecords) {
  struct Put {
    long first, count;
    char fill;
  };
  struct Case {
    const char* what;
    std::vector<Put> puts;
    std::vector<std::pair<long, std::string>> runs;
  } cases[] = {
      {"apart", {{0, 2, 'a'}, {5, 1, 'b'}}, {{0, "aa"}, {5, "b"}}},
      {"extending at the end", {{0, 2, 'a'}, {2, 2, 'b'}, {4, 1, 'c'}}, {{0, "aabbc"}}},
      {"written again inside", {{0, 4, 'a'}, {1, 2, 'b'}}, {{0, "abba"}}},
      {"before and touching", {{3, 2, 'a'}, {1, 2, 'b'}}, {{1, "bbaa"}}},
      {"bridging two runs", {{0, 2, 'a'}, {4, 2, 'b'}, {1, 4, 'c'}}, {{0, "accccb"}}},
      {"covering a run whole", {{2, 1, 'a'}, {0, 5, 'b'}}, {{0, "bbbbb"}}},
  };
  for (const Case& c : cases) {
    cPendingRecords pending(1);
    for (const Put& p : c.puts) {
      std::string data(static_cast<size_t>(p.count), p.fill);
      pending.put(p.first, data.data(), p.count, 0);
    }
    std::vector<std::pair<long, std::string>> runs;
    size_t total = 0;
    for (const auto& [first, run] : pending.all()) {
      runs.emplace_back(first, std::string(run.bytes.begin(), run.bytes.end()));
      total += run.bytes.size();
    }
    EXPECT_EQ(runs, c.runs) << c.what;
    EXPECT_EQ(pending.bytes(), total) << c.what;
  }
}

TEST(PendingRecords, ReadsTakeTheGapsFromTheFileAndTheRestFromMemory) {
  cPendingRecords pending(2);
  pending.put(2, "aabb", 2, 0);
  pending.put(6, "cc", 1, 0);
  std::vector<std::pair<long, long>> gaps;
  EXPECT_TRUE(pending.forGaps(0, 9, [&](long first, long n) {
    gaps.emplace_back(first, n);
    return true;
  }));
  EXPECT_EQ(gaps, (std::vector<std::pair<long, long>>{{0, 2}, {4, 2}, {7, 2}}));
  std::string buffer(10, '.');
  pending.overlay(1, 5, buffer.data());
  EXPECT_EQ(buffer, "..aabb....");
  EXPECT_FALSE(pending.forGaps(0, 9, [](long, long) { return false; }));
}

}  // namespace
}  // namespace storage_test

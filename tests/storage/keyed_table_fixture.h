// An open table with a primary key and an indexed field, records given as
// values, index entries read back, and the table and relation hooks
// restored after each test.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/value_arrays.h"
#include "language_stand_in.h"
#include "open_table_fixture.h"
#include "storage/indexes/index_build.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/table_triggers.h"
#include "storage/tables/relations.h"
#include "storage/tables/table_lock.h"

namespace storage_test {

// The link index the stand-in relations hand out: nothing is kept in it.
class StandInLinkIndex : public cLinkIndex {};

// Stand-in relations: one parent "P.YB" whose keys are "p1" and "p2", the
// link value being the LINK field; link entries kept in memory; a parent
// key "a" used by a child record. install puts them in place; the fixture
// puts back what was there.
class StandInRelations : public cRelations {
 public:
  struct Entry {
    std::string link;
    long recordNumber;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
  }
  static void install(const std::string& parentPath) {
    static StandInRelations relations;
    entries().clear();
    relations.parent = parentPath;
    setRelations(&relations);
  }

  int parentCount(cTable*) override { return 1; }
  cString parentFileName(cTable*, int) override { return cString("P.YB"); }
  cString parentFullName(cTable*, int) override { return cString(parent.c_str()); }
  void changedLinks(cTable*, const char* a, const char* b, cArrayInt& out) override {
    if (std::memcmp(a + 25, b + 25, 8) != 0) out.append(0);
  }
  int getParentPno(cTable*, const char* record, int, long* pno) override {
    *pno = -1;
    return lookUp(record);
  }
  int checkParentKey(cTable*, const char* record, int, HFILE index, long* pno) override {
    *pno = -1;
    return index ? lookUp(record) : 0;
  }
  cLinkIndex* openLinkIndex(cTable*, int) override { return &handle; }
  void freeLinkIndex(cLinkIndex*) override {}
  int insertLink(cLinkIndex*, cTable*, const char* record, long n, int) override {
    entries().push_back({linkOf(record), n});
    return 1;
  }
  int removeLink(cLinkIndex*, cTable*, const char* record, long n, int) override {
    auto& all = entries();
    for (auto e = all.begin(); e != all.end(); ++e)
      if (*e == Entry{linkOf(record), n}) {
        all.erase(e);
        return 1;
      }
    return 0;
  }
  int keyIsFree(cTable*, const char* record) override {
    if (std::string(record + 5, strnlen(record + 5, 8)) != "a") return 1;
    return qoErrorSetMsg("딸린서류에 연결되어 있는 자료입니다.");
  }

 private:
  static std::string linkOf(const char* record) { return std::string(record + 25, strnlen(record + 25, 8)); }
  static int lookUp(const char* record) {
    std::string link = linkOf(record);
    if (link.empty()) return 2;
    if (link == "p1" || link == "p2") return 1;
    return qoErrorSetMsg("어미 서류에 연결할 수 없는 자료입니다.");
  }

  std::string parent;
  StandInLinkIndex handle;
};

// A stand-in for the language: trigger code 'M' writes "TRIG" into NAME,
// 'N' writes 99 into N, 'F' fails after writing NAME.
inline int runStandInTrigger(cTable*, const cBuffer& code, long, char* record) {
  int32_t n = 99;
  switch (code[0]) {
    case 'N':
      std::memcpy(record + 13, &n, 4);
      return 1;
    case 'F':
      std::memcpy(record + 17, "HALF", 4);
      return qoErrorSetMsg("stand-in failure");
    default:
      std::memset(record + 17, 0, 8);
      std::memcpy(record + 17, "TRIG", 4);
      return 1;
  }
}

class KeyedTable : public OpenTable {
 protected:
  void SetUp() override {
    OpenTable::SetUp();
    savedRelations = &relations();
  }
  void TearDown() override {
    table.close();
    setRelations(savedRelations);
    OpenTable::TearDown();
  }

  // Fields: ID text 8 (offset 5), N int (13), NAME text 8 (17), LINK text 8
  // (25); record size 33. ID is the key and N indexed unless told otherwise.
  void makeKeyed(const std::vector<std::vector<char>>& records, uint16_t idFlags = FLD_PRIMARY,
                 uint16_t nFlags = FLD_INDEX) {
    cFldList list;
    addField(list, "ID", TYPE_STR, 8, idFlags);
    addField(list, "N", TYPE_INT, 0, nFlags);
    addField(list, "NAME", TYPE_STR, 8);
    addField(list, "LINK", TYPE_STR, 8);
    makeTableOf(list);
    putRecords(records);
    ASSERT_EQ(fiRebuildIndexesOfFile(tablePath().c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1) << message();
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
  }
  void putRecords(const std::vector<std::vector<char>>& records) {
    for (size_t i = 0; i < records.size(); ++i)
      patch("t.yb", static_cast<size_t>(dataStart) + i * recordSize,
            std::vector<unsigned char>(records[i].begin(), records[i].end()));
    patch("t.yb", 4, le32(static_cast<int32_t>(records.size())));
  }

  static std::vector<char> rec(const char* id, int32_t n, const char* name = "", const char* link = "",
                               unsigned char flags = 0) {
    std::vector<char> r(33, 0);
    r[0] = static_cast<char>(flags);
    std::memcpy(&r[5], id, std::strlen(id));
    std::memcpy(&r[13], &n, 4);
    std::memcpy(&r[17], name, std::strlen(name));
    std::memcpy(&r[25], link, std::strlen(link));
    return r;
  }
  static std::string text(const char* record, int at) { return std::string(record + at, strnlen(record + at, 8)); }
  static int32_t intAt(const char* record, int at) {
    int32_t v;
    std::memcpy(&v, record + at, 4);
    return v;
  }
  std::vector<char> stored(long physical) const {
    std::vector<unsigned char> b = bytes("t.yb");
    auto at = b.begin() + dataStart + physical * recordSize;
    return std::vector<char>(at, at + recordSize);
  }
  std::vector<std::vector<char>> allStored() const {
    std::vector<std::vector<char>> all;
    for (long p = 0; p < header32(4); ++p) all.push_back(stored(p));
    return all;
  }

  // The physical number the primary-key index holds for the key, or -1.
  int keyEntry(const char* id) const {
    HFILE f = fiOpenRead(tablePath().c_str(), 0, INDEX_PRIMARY);
    EXPECT_NE(f, nullptr) << message();
    if (!f) return -2;
    char key[8] = {};
    std::memcpy(key, id, std::strlen(id));
    int found = -1;
    qoErrorStop();
    if (!fiFindEntry(f, key, &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr)) found = -1;
    qoErrorStart();
    fiClose(f);
    return found;
  }
  // The physical numbers the index of field N holds for the value.
  std::vector<int> fieldEntries(int32_t n) const {
    std::vector<int> out;
    HFILE f = fiOpenRead(tablePath().c_str(), 1, INDEX_FIELD);
    EXPECT_NE(f, nullptr) << message();
    if (!f) return out;
    cArrayInt found;
    qoErrorStop();
    fiFindAll(f, &n, found, 0);
    qoErrorStart();
    fiClose(f);
    for (int i = 0; i < found.count(); ++i) out.push_back(found[i]);
    return out;
  }
  int entryCount(int kind, int number) const {
    HFILE f = fiOpenRead(tablePath().c_str(), number, kind);
    if (!f) return -1;
    FIHEADER h;
    int n = fiReadHeader(f, h) ? h.entries : -1;
    fiClose(f);
    return n;
  }

  // Every record of the table is found at its number by its key and by its
  // N value, and the indexes hold one entry per record and no more.
  void expectIndexesMatchTheTable(int point) {
    std::vector<unsigned char> file = bytes("t.yb");
    long records = i32(file, 4);
    std::vector<std::vector<char>> all;
    for (long p = 0; p < records; ++p) {
      auto at = file.begin() + dataStart + p * recordSize;
      all.emplace_back(at, at + recordSize);
    }
    HFILE key = fiOpenRead(tablePath().c_str(), 0, INDEX_PRIMARY);
    HFILE field = fiOpenRead(tablePath().c_str(), 1, INDEX_FIELD);
    ASSERT_TRUE(key && field) << point << " " << message();
    int missing = 0;
    for (long p = 0; p < records; ++p) {
      const char* r = all[static_cast<size_t>(p)].data();
      int found = -1;
      cArrayInt numbers;
      int32_t n = intAt(r, 13);
      qoErrorStop();
      bool byKey = fiFindEntry(key, r + 5, &found, FI_FIND_WHOLE, nullptr, nullptr, nullptr) && found == p;
      fiFindAll(field, &n, numbers, 0);
      qoErrorStart();
      bool byField = false;
      for (int i = 0; i < numbers.count(); ++i) byField = byField || numbers[i] == p;
      if (!byKey || !byField) ++missing;
    }
    fiClose(key);
    fiClose(field);
    EXPECT_EQ(missing, 0) << "kill or failure point " << point;
    EXPECT_EQ(entryCount(INDEX_PRIMARY, 0), records) << point;
    EXPECT_EQ(entryCount(INDEX_FIELD, 1), records) << point;
  }

  // Another process that holds the table file's counter lock (which the
  // writes of counters and stored records wait for) until it ends.
  std::unique_ptr<Child> holdCounterLock() {
    std::string file = tablePath();
    auto holder = std::make_unique<Child>([file] {
      static cCounterGuard* guard = new cCounterGuard(qoOpenFile(file.c_str()));
      return guard->held() ? 1 : 0;
    });
    EXPECT_EQ(holder->result(), 1);
    return holder;
  }

  // The table file and its two indexes kept aside, and put back into a
  // folder emptied of everything else.
  void saveFiles() {
    saved.clear();
    for (const char* name : kKeyedFiles) saved.push_back(bytes(name));
  }
  void restoreFiles() {
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    for (size_t i = 0; i < saved.size(); ++i) writeBytes(kKeyedFiles[i], saved[i]);
  }
  // Keys "k0000", "k0001", ... that sort as their numbers do.
  static std::string numberedId(int i) {
    char b[9];
    std::snprintf(b, sizeof b, "k%04d", i);
    return b;
  }

  void setTrigger(TriggerSlot slot, char code) {
    language.compiled = runStandInTrigger;
    table.triggers().triggerCode(slot).alloc(1);
    table.triggers().triggerCode(slot)[0] = code;
  }

  static constexpr const char* kKeyedFiles[] = {"t.yb", "t.FX", "t.F1"};
  std::vector<std::vector<unsigned char>> saved;
  cTable table;
  StandInLanguage language;
  cRelations* savedRelations = nullptr;
};

}  // namespace storage_test

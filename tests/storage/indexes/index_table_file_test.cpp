/*
 * Builds index files straight from a table's path, with no cTable opened, and checks what ends up
 * in them. The fixture creates T.YB with its three fields, and the tests append raw records by
 * patching the file's bytes, run a rebuild, then look at the index files either as bytes or
 * through fiFindAll(). Patching a record into the table does not touch its indexes, so records
 * have to be in place before the rebuild that should see them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/little_endian.h"
#include "core/value_type.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_table_file.h"
#include "storage/tables/field.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_name.h"
#include "tests/storage/temp_folder.h"

namespace {

// A table of an integer key "Id", an indexed text "Name" of 8 and an
// indexed integer "N", with records written straight into its file.
class IndexOfTableFile : public storage_test::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    add("Id", TYPE_INT, 0, FLD_PRIMARY);
    add("Name", TYPE_STR, 8, FLD_INDEX);
    add("N", TYPE_INT, 0, FLD_INDEX);
    cTableName name(table().c_str());
    ASSERT_EQ(name.createTableEx(list, 0, 0, nullptr, nullptr), 1) << message();
  }
  void add(const char* name, uint16_t type, uint16_t width, uint16_t flags) {
    cFld* f = list.append();
    f->setName(name);
    f->type = type;
    f->width = width;
    f->flags = flags;
  }
  std::string table() const { return path("T.YB"); }

  // Places the record at data start + count * record size, using the count read before the patch,
  // and then raises that count by one. Only the record count changes; the header's deleted count
  // stays as it was. The name may have at most 8 bytes, since a longer one would run on into N.
  void addRecord(int32_t id, const char* name, int32_t n, bool deleted = false) {
    auto file = bytes("T.YB");
    int recordSize = u16(file, TH_OFFSET_RECORD_SIZE);
    int32_t count = i32(file, TH_OFFSET_RECORD_COUNT);
    std::vector<unsigned char> record(static_cast<size_t>(recordSize), 0);
    record[0] = deleted ? RECFLAG_DELETED : 0;
    qole::putI32(&record[list.item(0)->offset], id);
    std::memcpy(&record[list.item(1)->offset], name, std::strlen(name));
    qole::putI32(&record[list.item(2)->offset], n);
    patch("T.YB", static_cast<size_t>(i32(file, TH_OFFSET_DATA_START)) + static_cast<size_t>(count) * recordSize, record);
    std::vector<unsigned char> newCount(4);
    qole::putI32(newCount.data(), count + 1);
    patch("T.YB", TH_OFFSET_RECORD_COUNT, newCount);
  }

  // Collects the record numbers of the entries equal to the key, which is passed as raw bytes of
  // the full key width. The number is the field number for a field index and 0 for the key index.
  std::vector<int> all(int number, int kind, const std::string& key) {
    HFILE file = fiOpenRead(table().c_str(), number, kind);
    EXPECT_NE(file, nullptr) << message();
    cArrayInt found;
    fiFindAll(file, key.data(), found, 0);
    fiClose(file);
    std::vector<int> numbers;
    for (int i = 0; i < found.count(); ++i) numbers.push_back(found[i]);
    return numbers;
  }
  static std::string intKey(int32_t v) {
    std::string k(4, '\0');
    qole::putI32(reinterpret_cast<unsigned char*>(k.data()), v);
    return k;
  }

  cFldList list;
};

TEST_F(IndexOfTableFile, RebuildGathersKeysOfLiveRecordsAndFieldsOfAll) {
  addRecord(3, "kim", 10);
  addRecord(1, "LEE", 20);
  addRecord(2, "Kim", 10, true);
  addRecord(INT32_MIN, "", 30);  // empty key: left out of the key index
  ASSERT_EQ(fiRebuildIndexesOfFile(table().c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS), 1) << message();
  auto key = bytes("T.FX");
  // The entry count stands at offset 4. Of the four records, id 2 is deleted and INT32_MIN is the
  // empty integer, which leaves ids 3 and 1.
  EXPECT_EQ(i32(key, 4), 2);
  EXPECT_EQ(all(0, INDEX_PRIMARY, intKey(1)), std::vector<int>{1});
  EXPECT_TRUE(all(0, INDEX_PRIMARY, intKey(2)).empty());
  // The search key is in upper case and zero-filled to the field width of 8. It finds both kim and
  // the deleted Kim, because field indexes keep deleted records.
  std::string kim("KIM\0\0\0\0\0", 8);
  EXPECT_EQ(all(1, INDEX_FIELD, kim), (std::vector<int>{0, 2}));
  EXPECT_EQ(all(2, INDEX_FIELD, intKey(10)), (std::vector<int>{0, 2}));
  EXPECT_EQ(i32(bytes("T.F2"), 4), 4);
  EXPECT_FALSE(exists("T.FX~"));
}

TEST_F(IndexOfTableFile, FieldIndexesOfFieldsNoLongerIndexedAreDeleted) {
  // Field 0 is the key and carries no FLD_INDEX, so a T.F0 is a leftover. The rebuild removes it
  // by its name, whatever it contains.
  writeBytes("T.F0", {1, 2, 3});
  ASSERT_EQ(fiRebuildIndexesOfFile(table().c_str(), FI_REBUILD_FIELDS), 1);
  EXPECT_FALSE(exists("T.F0"));
  EXPECT_TRUE(exists("T.F1"));
}

TEST_F(IndexOfTableFile, UnknownFieldNumberCannotBeBuilt) {
  // The table's fields are numbered 0 to 2.
  int fields[] = {7};
  EXPECT_EQ(fiBuildIndexOfFile(table().c_str(), fields, 1, INDEX_FIELD, 7), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "서류를 만들 수 없습니다.");
  EXPECT_FALSE(exists("T.F7"));
}

TEST_F(IndexOfTableFile, ARecordCountPastTheFileEndIsRefused) {
  std::vector<unsigned char> count(4);
  // The header now claims 1000 records in a file that holds none. The rebuild has to notice this
  // before it replaces T.FX.
  qole::putI32(count.data(), 1000);
  patch("T.YB", TH_OFFSET_RECORD_COUNT, count);
  auto before = bytes("T.FX");
  EXPECT_EQ(fiRebuildIndexesOfFile(table().c_str(), FI_REBUILD_PRIMARY), 0);
  EXPECT_EQ(bytes("T.FX"), before);
}

}  // namespace

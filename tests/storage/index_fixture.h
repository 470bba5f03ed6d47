// Index files made for tests: an empty index of a chosen kind and key
// fields beside a table path, opened for writing, with the maximum entries
// per node optionally lowered so that splits happen after a few entries.
#pragma once

#include <cstring>
#include <string>

#include "core/value_type.h"
#include "storage/indexes/index_build.h"
#include "storage/indexes/index_file.h"
#include "temp_folder.h"

namespace storage_test {

class IndexFolder : public TempFolder {
 protected:
  void TearDown() override {
    if (file) fiClose(file);
    TempFolder::TearDown();
  }

  std::string table() const { return path("A.YB"); }

  // key fields: {type, width} in key order.
  void makeIndex(int kind, std::initializer_list<std::pair<int, int>> fields, int maxEntries = FI_MAX_ENTRIES,
                 int number = 0) {
    FIHEADER h;
    h.kind = static_cast<uint16_t>(kind);
    int length = 0, i = 0;
    for (auto& f : fields) {
      h.fieldNumbers[i] = static_cast<int16_t>(i);
      h.fieldTypes[i] = static_cast<int16_t>(f.first);
      h.fieldWidths[i++] = static_cast<int16_t>(f.second);
      length += f.second;
    }
    h.keyFields = static_cast<int16_t>(i);
    h.keyLength = static_cast<uint16_t>(length);
    cIndexEntries none;
    none.keyLength = length;
    indexName = fiFileName(table().c_str(), number, kind).data();
    ASSERT_EQ(fiBuildFromEntries(indexName.c_str(), h, none), 1) << message();
    if (maxEntries != FI_MAX_ENTRIES) patch(name(), 16, {static_cast<unsigned char>(maxEntries), 0});
    file = fiOpenWrite(table().c_str(), number, kind);
    ASSERT_NE(file, nullptr) << message();
  }

  // The message without the noted file.
  static std::string said() {
    std::string m = message();
    return m.substr(0, m.find('\n'));
  }
  std::string name() const { return indexName.substr(folder.size() + 1); }
  FIHEADER header() {
    FIHEADER h;
    EXPECT_EQ(fiReadHeader(file, h), 1) << message();
    return h;
  }
  // An int key as stored.
  static std::string intKey(int32_t v) {
    std::string k(4, '\0');
    for (int i = 0; i < 4; ++i) k[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return k;
  }
  static std::string textKey(const char* text, int width) {
    std::string k(static_cast<size_t>(width), '\0');
    std::memcpy(k.data(), text, std::min<size_t>(std::strlen(text), static_cast<size_t>(width)));
    return k;
  }
  int insert(const std::string& key, int recordNumber) { return fiInsertValue(file, key.data(), recordNumber); }
  int remove(const std::string& key, int recordNumber) { return fiRemoveValue(file, key.data(), recordNumber); }

  HFILE file = nullptr;
  std::string indexName;
};

}  // namespace storage_test

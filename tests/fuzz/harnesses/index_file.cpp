// The index files of a table (two parts of the input: the primary-key index
// and the index of the indexed field) beside the model table: the checks of
// opening, the orders walked from them, look-ups of keys, and an entry
// inserted and removed again.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/value_arrays.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/tables/table.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tests/fuzz/support/model_table.h"

namespace {

// What an index names as its key, worked on in its own file.
struct IndexFile {
  int number;
  int kind;
};
constexpr IndexFile kIndexes[] = {{0, INDEX_PRIMARY}, {fuzz::MODEL_N, INDEX_FIELD}};

// A key of the header's length: the text or number first, zeros after.
std::vector<char> keyOf(const FIHEADER& header, const void* value, size_t length) {
  std::vector<char> key(header.keyLength > 0 ? header.keyLength : 1, 0);
  std::memcpy(key.data(), value, length < key.size() ? length : key.size());
  return key;
}

void lookUp(const std::string& table, const IndexFile& index) {
  HFILE file = fiOpenRead(table.c_str(), index.number, index.kind);
  if (!file) return;
  FIHEADER header;
  if (fiReadHeader(file, header)) {
    const int32_t number = 2;
    const std::vector<std::vector<char>> keys = {keyOf(header, "k2", 2), keyOf(header, &number, sizeof number),
                                                 keyOf(header, "", 0)};
    for (const auto& key : keys) {
      int record = -1, field = -1;
      fiFindEntry(file, key.data(), &record, 0, nullptr, nullptr, &field);
      fiFindEntry(file, key.data(), &record, FI_FIND_WHOLE | FI_FIND_CASE, nullptr, nullptr, &field);
      cArrayInt all;
      fiFindAll(file, key.data(), all, 0);
    }
  }
  fiClose(file);
}

void insertAndRemove(const std::string& table, const IndexFile& index) {
  HFILE file = fiOpenWrite(table.c_str(), index.number, index.kind);
  if (!file) return;
  FIHEADER header;
  if (fiReadHeader(file, header)) {
    std::vector<char> key = keyOf(header, "k9", 2);
    if (fiInsertEntry(file, header, key.data(), 3)) fiRemoveEntry(file, header, key.data(), 3);
  }
  fiClose(file);
}

}  // namespace

int fuzzIndexFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string table = fuzz::writeModel();
  std::vector<fuzz::Part> parts = fuzz::splitParts(data, size, 2);
  for (size_t i = 0; i < parts.size(); ++i) {
    const IndexFile& index = kIndexes[i];
    if (!fuzz::writeFile(fiFileName(table.c_str(), index.number, index.kind).data(), parts[i])) std::abort();
  }
  {
    cTable opened;
    if (opened.open(table.c_str())) {
      fiOrderByKey(&opened);
      fiOrderByField(&opened, fuzz::MODEL_N, 0);
      fiOrderByField(&opened, fuzz::MODEL_N, 1);
    }
  }
  for (const IndexFile& index : kIndexes) {
    lookUp(table, index);
    insertAndRemove(table, index);
  }
  return 0;
}

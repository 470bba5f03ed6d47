/*
 * Builds a small indexed table with blobs and a dictionary, keeps its files in memory and writes
 * copies of them on request. The first call of modelFiles, direct or through writeModel, runs
 * makeModel: create, append, index, fill the dictionary, read the files back. Later calls reuse
 * those bytes, so what one input does to the table on disk does not reach the next. A build step
 * that fails aborts the process with its name.
 */
#include "tests/fuzz/support/model_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/value_type.h"
#include "storage/dictionary/dictionary.h"
#include "storage/indexes/index_table_file.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace fuzz {
namespace {

[[noreturn]] void fail(const char* step) {
  cString m = qoErrorGetMsg();
  std::fprintf(stderr, "model table: %s failed: %s\n", step, m.data() ? m.data() : "");
  std::abort();
}

void addField(cFldList& list, const char* name, uint16_t type, uint16_t width, uint16_t flags) {
  cFld* f = list.append();
  f->setName(name);
  f->type = type;
  f->width = width;
  f->flags = flags;
}

// The buffer is as wide as the text fields makeModel declares, 8 bytes. Shorter text is padded
// with zeros ("beta" leaves four); longer text is cut at 8 bytes and has no terminator.
void putText(cTable& table, char* record, int field, const char* text) {
  char value[8] = {};
  std::memcpy(value, text, std::strlen(text) < sizeof value ? std::strlen(text) : sizeof value);
  if (!table.values().fldSetValueNoTrigger(record, field, value)) fail("text value");
}

void appendRecords(const std::string& path) {
  cTable table;
  if (!table.open(path.c_str())) fail("open");
  static const char* const names[kModelRecords] = {"가나", "alpha", "다라", "beta", "", "마바사"};
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  for (int i = 0; i < kModelRecords; ++i) {
    if (!table.records().recNew(record.data())) fail("new record");
    char id[4] = {'k', static_cast<char>('0' + i), 0, 0};
    putText(table, record.data(), MODEL_ID, id);
    // Gives 0, 2, 4, 1, 3, 0 for i = 0 to 5: out of order and with one duplicate, so key order
    // differs from record order.
    int32_t n = (i * 7) % 5;
    int32_t day = 20230101 + i;
    double real = i * 1.25 - 2;
    if (!table.values().fldSetValueNoTrigger(record.data(), MODEL_N, &n)) fail("int value");
    putText(table, record.data(), MODEL_NAME, names[i]);
    if (!table.values().fldSetValueNoTrigger(record.data(), MODEL_DAY, &day)) fail("date value");
    if (!table.values().fldSetValueNoTrigger(record.data(), MODEL_REAL, &real)) fail("real value");
    // Records with an odd i get no memo, so the model has rows with and without a blob.
    if (i % 2 == 0) {
      std::string memo = std::string("메모 ") + names[i];
      int32_t blob = table.blobs().blobNew(BLOB_TEXT, memo.data(), static_cast<int32_t>(memo.size()));
      if (blob <= 0 || !table.values().fldSetValueNoTrigger(record.data(), MODEL_MEMO, &blob)) fail("blob");
    }
    uint32_t flags = 0;
    if (!table.records().recAppend(record.data(), 1, 0, nullptr, &flags)) fail("append");
  }
  table.close();
}

void fillDictionary(const std::string& path) {
  const char* p = path.c_str();
  // The 8 passed to dicSetDefVal is the length of its text; change the two together.
  if (!dicSetProc(p, "더하기", "N = N + 1;") || !dicSetCond(p, "큰것", "N > 2 && NAME != \"\"") ||
      !dicSetDefVal(p, "R = 1.5;", 8))
    fail("dictionary");
}

std::vector<std::pair<std::string, std::vector<char>>> makeModel() {
  // Leaves folder() empty, since the loop below takes every file there as part of the model.
  // Whatever a caller wrote before the first call is removed too.
  resetProcess();
  std::string path = pathOf(kModelTable);
  cFldList list;
  // The order of these fields must match the MODEL_ positions that appendRecords uses.
  addField(list, "ID", TYPE_STR, 8, FLD_PRIMARY);
  addField(list, "N", TYPE_INT, 0, FLD_INDEX);
  addField(list, "NAME", TYPE_STR, 8, 0);
  addField(list, "MEMO", TYPE_TEXT, 0, 0);
  addField(list, "D", TYPE_DATE, 0, 0);
  addField(list, "R", TYPE_DOUBLE, 0, 0);
  cTableName name(path.c_str());
  int bad = -1;
  if (!name.createTableEx(list, 0, 0, nullptr, &bad)) fail("create");
  appendRecords(path);
  // Runs after appendRecords has closed its table, so the rebuild sees all the records.
  if (!fiRebuildIndexesOfFile(path.c_str(), FI_REBUILD_PRIMARY | FI_REBUILD_FIELDS)) fail("index build");
  fillDictionary(path);
  std::vector<std::pair<std::string, std::vector<char>>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(entry.path().filename().string(),
                       std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  resetProcess();
  return files;
}

}  // namespace

const std::vector<std::pair<std::string, std::vector<char>>>& modelFiles() {
  static const auto files = makeModel();
  return files;
}

std::string writeModel() {
  for (const auto& [name, bytes] : modelFiles())
    writeFile(pathOf(name.c_str()), Part{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  return pathOf(kModelTable);
}

}  // namespace fuzz

#include "run_fixtures.h"

#include <cstring>

#include "core/error_state.h"
#include "language/neighbour_services.h"

namespace {

RunTable* of(cTable* table) { return reinterpret_cast<RunTable*>(table); }

int entries(cTable* t) { return static_cast<int>(of(t)->records.size()); }
int recordSize(cTable* t) { return of(t)->recordSize; }
int field(cTable* t, int number, RunFieldInfo* info) {
  if (!t || number < 0 || number >= static_cast<int>(of(t)->fields.size())) {
    qoErrorSetMsg("항목 번호가 이상합니다.");
    return 0;
  }
  *info = of(t)->fields[number];
  return 1;
}
int readRecord(cTable* t, int number, char* record) {
  if (number < 0 || number >= entries(t)) {
    qoErrorSetMsg("Out of record range.");
    return 0;
  }
  std::memcpy(record, of(t)->records[number].data(), of(t)->recordSize);
  return 1;
}
int fieldText(cTable* t, const char* record, int number, cString* text) {
  // The stand-in's text fields hold a record number of a text in texts.
  int32_t index;
  std::memcpy(&index, record + of(t)->fields[number].offset, 4);
  text->set(index == 1 ? "blob text" : nullptr);
  return 1;
}
int recordFlags(cTable*, const char* record) { return static_cast<unsigned char>(record[0]); }
void addRecordFlags(cTable*, char* record, int flags) { record[0] = static_cast<char>(record[0] | flags); }
int parentPath(cTable* t, int n, cString* path) {
  path->set(n == 0 && of(t)->parent ? "PARENT.DB" : "MISSING.DB");
  return n == 0 && of(t)->parent;
}
cTable* openParentTable(cTable* t, int n) {
  return n == 0 && of(t)->parentOpened ? of(t)->parent->handle() : nullptr;
}
cTable* openParentInto(cTable* t, int n, const char*) {
  if (n != 0 || !of(t)->parent) {
    qoErrorSetMsg("cannot open");
    return nullptr;
  }
  of(t)->parentOpened = true;
  return of(t)->parent->handle();
}
int gKeyIndex = 0;
void* openKeyIndex(cTable*) { return &gKeyIndex; }
void closeKeyIndex(void*) {}
ParentLookupResult lookupParent(cTable* t, int, void*, const char* child, int32_t* pno) {
  RunTable* table = of(t);
  int32_t key;
  std::memcpy(&key, child + table->fields[table->linkField].offset, 4);
  if (key == 0) return PARENT_KEY_EMPTY;
  RunTable* parent = table->parent;
  for (size_t i = 0; i < parent->records.size(); ++i) {
    int32_t candidate;
    std::memcpy(&candidate, parent->field(static_cast<int>(i), parent->keyField), 4);
    if (candidate == key) {
      *pno = static_cast<int32_t>(i);
      return PARENT_FOUND;
    }
  }
  return PARENT_NOT_FOUND;
}
int readPhysical(cTable* t, int32_t pno, char* record) { return readRecord(t, pno, record); }
int writePhysical(cTable* t, int32_t pno, const char* record) {
  if (pno < 0 || pno >= entries(t)) {
    qoErrorSetMsg("write failed");
    return 0;
  }
  std::memcpy(of(t)->records[pno].data(), record, of(t)->recordSize);
  of(t)->parentWrites++;
  return 1;
}

// What rec variables ask of the stand-in table: its record size, and a new
// record of zero bytes.
int newRecord(cTable* t, char* record) {
  std::memset(record, 0, static_cast<size_t>(of(t)->recordSize));
  return 1;
}

LanguageNeighbourServices gSavedNeighbours;

}  // namespace

int RunTable::addField(uint16_t type, int32_t width, uint16_t flags) {
  fields.push_back(RunFieldInfo{recordSize, width, type, flags});
  recordSize += width;
  for (std::string& record : records) record.resize(static_cast<size_t>(recordSize));
  return static_cast<int>(fields.size()) - 1;
}

int RunTable::addRecord() {
  records.emplace_back(static_cast<size_t>(recordSize), '\0');
  return static_cast<int>(records.size()) - 1;
}

std::vector<char> RunTable::window(int first, int count) const {
  std::vector<char> block;
  for (int i = first; i < first + count; ++i) block.insert(block.end(), records[i].begin(), records[i].end());
  return block;
}

RunTableStandIn::RunTableStandIn() {
  setRunTableServices(RunTableServices{entries, recordSize, field, readRecord, fieldText, recordFlags,
                                       addRecordFlags, parentPath, openParentTable, openParentInto, openKeyIndex,
                                       closeKeyIndex, lookupParent, readPhysical, writePhysical});
  gSavedNeighbours = languageNeighbours();
  LanguageNeighbourServices neighbours = gSavedNeighbours;
  neighbours.recordSize = recordSize;
  neighbours.fillNewRecord = newRecord;
  setLanguageNeighbourServices(neighbours);
}

RunTableStandIn::~RunTableStandIn() {
  resetRunTableServices();
  setLanguageNeighbourServices(gSavedNeighbours);
}

std::string errorMessage() {
  cString message = qoErrorGetMsg();
  std::string text = message.data() ? message.data() : "";
  return text.substr(0, text.find('\n'));
}

int32_t wordAt(const std::vector<char>& block, size_t offset) {
  int32_t value;
  std::memcpy(&value, block.data() + offset, 4);
  return value;
}

/*
 * Keeps a table in memory, each record a string of recordSize bytes, and serves it to running code
 * through the cRunTable calls. addField lays the fields out one after another behind the flag
 * byte, and reads, writes and parent lookups then find values by those offsets. The failures it
 * reports leave a message in the error state, which errorMessage reads back. A GlobalsHost puts
 * its variables in reach of the language while it lives.
 */
#include "run_fixtures.h"

#include <cstring>

#include "core/error_state.h"

namespace {

// Parent 0 of a RunTable, looked up by the child's link field.
class RunParentKey : public cParentKey {
 public:
  explicit RunParentKey(RunTable& child) : child_(child) {}
  // The child's linkField and parent must be set before a lookup. The parent's records are scanned
  // in order without regard to their flags, so the first of several equal keys is found.
  ParentLookupResult find(const char* childRecord, int32_t* pno) override {
    int32_t key;
    std::memcpy(&key, childRecord + child_.fields[child_.linkField].offset, 4);
    // Zero means no link, so a parent record whose key is 0 can't be reached.
    if (key == 0) return PARENT_KEY_EMPTY;
    RunTable* parent = child_.parent;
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

 private:
  // Not owned: the child table must outlive the key.
  RunTable& child_;
};

}  // namespace

// With recordSize starting at 1, a first field of width 4 gets offset 1 and the next one offset 5.
// Records already present grow by zero bytes and keep their data.
int RunTable::addField(uint16_t type, int32_t width, uint16_t flags) {
  RunField f;
  f.number = static_cast<int32_t>(fields.size());
  f.offset = recordSize;
  f.width = width;
  f.type = type;
  f.flags = flags;
  fields.push_back(f);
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

int RunTable::field(int number, RunField* info) {
  if (number < 0 || number >= static_cast<int>(fields.size())) {
    qoErrorSetMsg("항목 번호가 이상합니다.");
    return 0;
  }
  *info = fields[static_cast<size_t>(number)];
  return 1;
}

int RunTable::findField(const char*, RunField*) { return 0; }

int RunTable::fieldText(const char* record, int number, cString* text) {
  // The stand-in's text fields hold a record number of a text in texts.
  int32_t index;
  std::memcpy(&index, record + fields[static_cast<size_t>(number)].offset, 4);
  text->set(index == 1 ? "blob text" : nullptr);
  return 1;
}

int RunTable::readRecord(int number, char* record) {
  if (number < 0 || number >= entries()) {
    qoErrorSetMsg("Out of record range.");
    return 0;
  }
  std::memcpy(record, records[static_cast<size_t>(number)].data(), static_cast<size_t>(recordSize));
  return 1;
}

int RunTable::readRecords(char* buffer, long first, long count) {
  // The range is checked before copying, so a block that runs past the end is refused whole.
  if (first < 0 || first + count > static_cast<long>(records.size())) {
    qoErrorSetMsg("레코드 범위를 벗어났습니다.");
    return 0;
  }
  for (long i = 0; i < count; ++i) {
    char* record = buffer + i * recordSize;
    std::memcpy(record, records[static_cast<size_t>(first + i)].data(), static_cast<size_t>(recordSize));
    // Clears bits 4 and 5: flags 0x31 arrive as 0x01. readRecord copies the flags unchanged.
    record[0] = static_cast<char>(record[0] & ~0x30);  // buffer-only marks are cleared on reading
  }
  return 1;
}

// The caller must keep first and count within the records; nothing is checked here.
int RunTable::writeRecords(char* buffer, long first, long count) {
  for (long i = 0; i < count; ++i) {
    std::string& stored = records[static_cast<size_t>(first + i)];
    char flags = stored[0];  // the stored marks stay the file's
    std::memcpy(stored.data(), buffer + i * recordSize, static_cast<size_t>(recordSize));
    stored[0] = flags;
  }
  return 1;
}

int RunTable::writePhysical(int32_t pno, const char* record) {
  if (pno < 0 || pno >= entries()) {
    qoErrorSetMsg("write failed");
    return 0;
  }
  // Unlike writeRecords, this replaces the flag byte as well.
  std::memcpy(records[static_cast<size_t>(pno)].data(), record, static_cast<size_t>(recordSize));
  parentWrites++;
  return 1;
}

int RunTable::newRecord(char* record) {
  std::memset(record, 0, static_cast<size_t>(recordSize));
  return 1;
}

int RunTable::findParent(const char*, int*) {
  qoErrorSetMsg("어미서류가 아닙니다.");
  return 0;
}

// Gives null until openParent has succeeded once for parent 0.
cRunTable* RunTable::openedParent(int n) { return n == 0 && parentOpened ? parent : nullptr; }

cRunTable* RunTable::openParent(int n, cString* path) {
  // The path is set before the check, so a caller has a file name even when opening fails.
  path->set(n == 0 && parent ? "PARENT.DB" : "MISSING.DB");
  if (n != 0 || !parent) {
    qoErrorSetMsg("cannot open");
    return nullptr;
  }
  parentOpened = true;
  return parent;
}

std::unique_ptr<cParentKey> RunTable::openParentKey(int) { return std::unique_ptr<cParentKey>(new RunParentKey(*this)); }

GlobalsHost::GlobalsHost() : before_(setLanguageHost(this)) {}

// Puts back the host that was in place before, so nested hosts must end in reverse order.
GlobalsHost::~GlobalsHost() { setLanguageHost(before_); }

std::string errorMessage() {
  cString message = qoErrorGetMsg();
  std::string text = message.data() ? message.data() : "";
  // Without a line break find gives npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\n'));
}

int32_t wordAt(const std::vector<char>& block, size_t offset) {
  int32_t value;
  // Copied bytewise, since fields behind the flag byte need not be aligned.
  std::memcpy(&value, block.data() + offset, 4);
  return value;
}

std::string textOf(const cString& text) { return text.length() ? std::string(text.data()) : std::string(); }

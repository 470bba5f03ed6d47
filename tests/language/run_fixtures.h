// Stand-ins for running compiled code in tests: a hand assembler over the
// code work area, a table of fixed records, and a host of global variables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "language/code/instruction_set.h"
#include "language/compiler/code_work_area.h"
#include "language/executor/executor.h"
#include "language/variables/run_table.h"
#include "language/host/language_host.h"
#include "language/vocabulary/token.h"

// Segment words of value operands, for code assembled by hand.
namespace operand_words {
constexpr int32_t R = SEG_REGISTER;
constexpr int32_t C = SEG_CONSTANT;
constexpr int32_t S = SEG_STACKVAR;
constexpr int32_t CUR_FIELD = int32_t(SEG_FIELD) + int32_t(POS_CUR);
constexpr int32_t CUR_POSITION = int32_t(SEG_RECPOS) + int32_t(POS_CUR);
}  // namespace operand_words

struct Assembler {
  cCodeWorkArea area;
  Assembler& op(std::initializer_list<int32_t> words) {
    area.emit(words);
    return *this;
  }
  int32_t text(const char* t) { return area.appendText(t); }
  int32_t integer(int32_t v) { return area.appendInt(v); }
  int32_t big(int64_t v) { return area.appendData(&v, 8); }
  int32_t real(double v) { return area.appendData(&v, 8); }
  std::vector<uint8_t> build() {
    std::vector<uint8_t> buffer(area.finish());
    area.assemble(buffer.data());
    return buffer;
  }
};

// A table of fixed records: byte 0 of each record holds its flags, text
// fields hold 1 for the text "blob text", parent 0 is found by an int key.
struct RunTable : cRunTable {
  std::vector<RunField> fields;
  std::vector<std::string> records;  // each recordSize bytes
  int recordSize = 1;
  RunTable* parent = nullptr;        // parent 0
  int linkField = -1;                // child field holding the parent's key
  int keyField = 0;                  // parent field holding the key
  bool parentOpened = false;
  int parentWrites = 0;

  // Appends a field after the last one; returns its number.
  int addField(uint16_t type, int32_t width, uint16_t flags = 0);
  // Appends a record of zero bytes; returns its number.
  int addRecord();
  char* field(int record, int field) { return records[record].data() + fields[field].offset; }
  // The records from first, count of them, copied into one window block.
  std::vector<char> window(int first, int count) const;

  int recSize() override { return recordSize; }
  int field(int number, RunField* field) override;
  // No field is found by name.
  int findField(const char* name, RunField* field) override;
  int fieldText(const char* record, int field, cString* text) override;
  int entries() override { return static_cast<int>(records.size()); }
  int readRecord(int number, char* record) override;
  // Block reads clear the buffer-only marks; block writes keep the stored
  // marks.
  int readRecords(char* buffer, long first, long count) override;
  int writeRecords(char* buffer, long first, long count) override;
  int readPhysical(int32_t pno, char* record) override { return readRecord(pno, record); }
  int writePhysical(int32_t pno, const char* record) override;
  // A new record is zero bytes.
  int newRecord(char* record) override;
  // No table is a parent by name.
  int findParent(const char* fileName, int* parentNo) override;
  cRunTable* openedParent(int n) override;
  cRunTable* openParent(int n, cString* path) override;
  std::unique_ptr<cParentKey> openParentKey(int n) override;
  const char* path() override { return ""; }
  int workSet(int) override { return 0; }
  void workFree(int) override {}
  int rebuildIndexFiles(int) override { return 1; }
};

// A host whose global variables are `globals`, in place for the life of
// the object.
class GlobalsHost : public cLanguageHost {
 public:
  GlobalsHost();
  ~GlobalsHost() override;
  cVarList* globalVariables() override { return globals; }
  cVarList* globals = nullptr;

 private:
  cLanguageHost* before_;
};

// The message of the error state, without the record trail.
std::string errorMessage();

// A text as a std::string ("" for an empty text).
std::string textOf(const cString& text);

int32_t wordAt(const std::vector<char>& block, size_t offset);

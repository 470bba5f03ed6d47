// Stand-ins for running compiled code in tests: a hand assembler over the
// code work area, and tables of fixed records answered through the run
// table services (byte 0 of each record holds its flags).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "language/code_work_area.h"
#include "language/executor.h"
#include "language/instruction_set.h"
#include "language/run_table_services.h"
#include "language/token.h"

class cTable;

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

struct RunTable {
  std::vector<RunFieldInfo> fields;
  std::vector<std::string> records;  // each recordSize bytes
  int recordSize = 1;
  RunTable* parent = nullptr;        // parent 0
  int linkField = -1;                // child field holding the parent's key
  int keyField = 0;                  // parent field holding the key
  bool parentOpened = false;
  int parentWrites = 0;
  cTable* handle() { return reinterpret_cast<cTable*>(this); }

  // Appends a field after the last one; returns its number.
  int addField(uint16_t type, int32_t width, uint16_t flags = 0);
  // Appends a record of zero bytes; returns its number.
  int addRecord();
  char* field(int record, int field) { return records[record].data() + fields[field].offset; }
  // The records from first, count of them, copied into one window block.
  std::vector<char> window(int first, int count) const;
};

// Installs the services over RunTable objects for the life of the object.
class RunTableStandIn {
 public:
  RunTableStandIn();
  ~RunTableStandIn();
};

// The message of the error state, without the record trail.
std::string errorMessage();

int32_t wordAt(const std::vector<char>& block, size_t offset);

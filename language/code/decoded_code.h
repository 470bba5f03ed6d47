// The decoded form of a program, which the instruction loop runs: one entry
// per instruction of the stored code (the code itself stays as the
// compiler wrote it), with its handler, its successor and jump target as
// entries (labels and plain jumps threaded through), and its value
// operands as slots that hold their addresses. Registers and constants
// have fixed addresses; a stack or temporary variable's slot is filled when
// the variable is declared and cleared when it goes, and stays empty for a
// variable that is neither a plain value nor an object's handle. An entry may stand for a sequence the
// compiler emits (a compare, test and conditional jump; a load, operation
// and store; a text appended to a variable through the accumulator): a
// fused entry. Any entry whose operands are not all in slots at run time
// runs its first instruction by the general rules instead, and the loop
// goes on at the entry of the next instruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct cDecodedCode {
  // The handlers, in the order of the loop's table of handlers. The
  // arithmetic handlers come in groups of five operations (+ - * / %) per
  // value kind (int, bigint, real).
  enum Handler : uint8_t {
    GENERAL,
    NEXT,
    DECLARATIONS_END,
    RETURN,
    JUMP,
    JUMP_ZERO,
    JUMP_NOT_ZERO,
    TEST_INT,
    TEST_BIG,
    TEST_REAL,
    PUSH,
    POP,
    SET,
    MOVE_4,
    MOVE_8,
    MOVE_1,
    XOR,
    COMPARE_INT,
    COMPARE_BIG,
    COMPARE_REAL,
    COMPARE_JUMP_INT,
    COMPARE_JUMP_BIG,
    COMPARE_JUMP_REAL,
    TEXT_APPEND,
    TEXT_JOIN,              // (WRITESB a | MOV_STRING_TO_SB a); ADDSB x; READSB v: source[] x then a
    STACK_SHIFT,            // STKON (index 1) or STKOFF (0) by the literal
    DECLARE,                // DECLARE_SVAR (index 0) or DECLARE_TVAR (1) of the literal's type
    REMOVE,                 // REMOVE_SVAR (index 0) or REMOVE_TVAR (1) of the literal's count
    REFERENCE,              // SETPTR s; GETPTR [PUSH AX (index 1)]: AX the handle of s's address, BX s's offset
    CALL,                   // CALL or CALLDLL [STKOFF [MOV* {a}, AX]]: the literal's number, source[] argument
                            // size, result type, stack drop; the result also moved to {a} (index bytes) when a is set
    PUSH_VALUE,             // MOV AX, {b}; PUSH AX
    PUSH_PAIR,              // PUSH r; PUSH r + 4 (a real or big integer argument)
    PUSH_WIDE_VALUE,        // MOVD or MOV64 AX, {b}; PUSH AX; PUSH BX
    CONVERT,                // a conversion of the value in SI (CLEARHIWORD .. TIMESTAMP2TIME)
    WIDEN_VALUE,            // MOV AX, {b}; MOV SI, AX; LONG2DOUB
    BY_CONSTANT,            // an OPERATE of / or % (index 3, 4) on integers by a constant above 1 (the literal)
    REAL_CALL,              // [MOVD AX, {b}] PUSH AX; PUSH BX; CALL n, 8, real; STKOFF 16 [MOVD {c}, AX]: a built-in
                            // of two reals (the literal's number) on the real pushed before and {b}; source[0] the
                            // CALL's code word
    ARITHMETIC,             // + 5 × kind + operation: {a} op= {b}
    OPERATE = ARITHMETIC + 15,  // + 5 × kind + operation: r = c = a op b
    HANDLER_COUNT = OPERATE + 15,
  };

  // Where an operand's bytes are: *slot, null while they must be resolved
  // by the general rules.
  using Slot = uint8_t* const*;

  struct Instruction {
    Handler handler = GENERAL;
    uint8_t index = 0;      // comparison index (= < > <= >= <>); a list (0 stack, 1 temporary); a stack shift's way
    uint8_t jumpWhen = 0;   // a compare-and-jump jumps when the truth is this
    int32_t opcode = 0;     // of the first instruction it stands for
    uint32_t self = 0;      // that instruction's code word
    Instruction* next = nullptr;    // after all it stands for
    Instruction* target = nullptr;  // of a jump
    // The entry of the instruction after the first one it stands for (null
    // at the end), where the general rules go on when they did not jump.
    Instruction* after = nullptr;
    int32_t literal = 0;    // SET's word; a text append's variable index; the word of the others above
    uint32_t source[4] = {};  // a text append's text, a reference's operand: segment and offset words
    Slot a = nullptr, b = nullptr, r = nullptr, c = nullptr;
    uint8_t* fixed[4] = {};  // addresses that slots of registers and constants point at
    uint64_t reciprocal = 0;  // of a BY_CONSTANT's divisor: 2^64 / divisor, rounded up
  };

  std::vector<Instruction> list;   // in code order; never reallocated once built
  std::vector<int32_t> atWord;     // code word → entry, -1 for an operand word
  std::vector<uint8_t*> stackSlots;
  std::vector<uint8_t*> tempSlots;
  // Fields of the current record that instructions read: their numbers,
  // where they lie (learnt from the table on the first run), and per width
  // read (1, 4 and 8 bytes) slots that hold their addresses in the current
  // record, null where the field cannot give that width or holds a text
  // (which reads as a copy).
  struct FieldPlace {
    int32_t offset = 0;
    int32_t width = 0;
    bool plain = false;
  };
  std::vector<int32_t> fields;
  std::vector<FieldPlace> places;
  const void* placesOf = nullptr;  // the table they were learnt from
  int32_t placesRecordSize = 0;    // and its record size
  std::vector<uint8_t*> fieldSlots[3];

  // The entry of the instruction at a code word, or null.
  Instruction* at(uint32_t word) {
    if (word >= atWord.size() || atWord[word] < 0) return nullptr;
    return &list[static_cast<size_t>(atWord[word])];
  }
  // Points the field slots into a record, or clears them (null); inline,
  // as every record a run goes through does it.
  void placeFields(uint8_t* record) {
    size_t n = fields.size();
    const FieldPlace* place = places.data();
    uint8_t** bytes = fieldSlots[0].data();
    uint8_t** words = fieldSlots[1].data();
    uint8_t** doubles = fieldSlots[2].data();
    for (size_t k = 0; k < n; ++k) {
      uint8_t* at = record && place[k].plain ? record + place[k].offset : nullptr;
      bytes[k] = place[k].width >= 1 ? at : nullptr;
      words[k] = place[k].width >= 4 ? at : nullptr;
      doubles[k] = place[k].width >= 8 ? at : nullptr;
    }
  }
};

// Whether a built-in's number has a function of two reals that a fused call
// may reach with the values themselves.
using RealCallTest = bool (*)(int32_t number);

// Decodes verified code; the registers and the data segment at their
// addresses in the executor.
cDecodedCode* decodeCode(const uint8_t* code, int32_t codeSize, uint8_t* data, int32_t dataSize, uint8_t* registers,
                         RealCallTest realCall = nullptr);
void deleteDecodedCode(cDecodedCode* code);

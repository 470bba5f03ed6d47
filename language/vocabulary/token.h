// One token of procedure source as the scanner hands it to the compiler.
// Exercised by tests/language/compiler/scanner_test.cpp.
#pragma once

#include <cstdint>

// Token kinds.
enum TokenKind : uint32_t {
  TOK_END = 0,          // end of the text
  TOK_PUNCT = 1,        // punctuation; value = the character
  TOK_TYPENAME = 2,     // type name; value = type code
  TOK_RECPOS = 3,       // record position; value 0-4
  TOK_OPERATOR = 4,     // operator; value = operator code
  TOK_STATEMENT = 5,    // statement keyword; value 8-12 or 23
  TOK_CONSTANT = 6,     // literal or named constant
  TOK_FIELD = 7,        // field of the procedure's table
  TOK_PARENTFIELD = 8,  // field of a parent table; value = parent number
  TOK_GLOBAL = 9,       // global variable (also the window "Frame")
  TOK_LOCAL = 10,       // local variable of the run context
  TOK_STACKVAR = 11,    // variable declared by the program
  TOK_TEMPVAR = 12,     // temporary made by the compiler
  TOK_REGISTER = 13,    // value in a register (made by the compiler)
  TOK_BUILTIN = 15,     // built-in function; value = number
  TOK_DLLFUNC = 16,     // user-library function; value = list index
  TOK_UNKNOWN = 17,     // a name that names nothing
};

// Record positions.
enum RecordPosition { POS_CUR = 0, POS_FIRST = 1, POS_LAST = 2, POS_PREV = 3, POS_NEXT = 4 };

// Operator codes; they are the opcodes and token codes of compiled code.
enum OperatorCode : uint32_t {
  OP_PLUS_ASSIGN = 0,
  OP_MINUS_ASSIGN = 1,
  OP_MULTI_ASSIGN = 2,
  OP_DIVID_ASSIGN = 3,
  OP_MOD_ASSIGN = 4,
  OP_ASSIGN = 5,
  OP_AND = 6,
  OP_OR = 7,
  OP_NOT = 96,
  OP_EQ = 160,
  OP_LS = 161,
  OP_GR = 162,
  OP_LE = 163,
  OP_GE = 164,
  OP_NE = 165,
  OP_PLUS = 224,
  OP_MINUS = 225,
  OP_MULTI = 226,
  OP_DIVID = 227,
  OP_MOD = 228,
};

// Names never reach this length, so the text of a name token always ends
// well inside its buffer.
constexpr int kTokenTextSize = 529;
constexpr int kMaxNameLength = 511;     // 512 bytes or more is an error
constexpr int kMaxLiteralLength = 511;  // text literals and number digits

struct Token {
  uint32_t kind;
  uint32_t type;    // value type code as an operand
  uint32_t value;   // operator, statement, character, position, number...
  int32_t offset;   // field number, variable index, data offset, register
  int32_t size;     // bytes of a literal, variable or field
  int16_t flags;    // flags of a field; 0 for other tokens
  union {
    int32_t i;
    int64_t big;
    double real;
    uint8_t bytes[8];
  } literal;
  char text[kTokenTextSize];
  // The receiver of a method call, kept by the compiler while it compiles
  // the call.
  int32_t receiverKind;
  int32_t receiverType;
  int32_t receiverOffset;
  int32_t receiverSize;
};

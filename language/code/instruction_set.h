// The instruction set of compiled procedure code: opcode numbers, operand
// words and value-operand encodings. Stored code depends on every number.
#pragma once

#include <cstdint>

namespace Op {
enum : int32_t {
  // Token codes of the compound assignments, "=", "&&", "||" and the
  // statement keywords; they never stand in code.
  PLUS_A = 0, MINUS_A = 1, MULTI_A = 2, DIVID_A = 3, MOD_A = 4, ASSGN = 5, AND = 6, OR = 7,
  IF = 8, E_IF = 9, ELSE = 10, WHILE = 11, FOR = 12,
  DEND = 22, KEY_RETURN = 23, LABEL = 24,
  JMP = 32, JZ = 33, JNZ = 34, TEST = 35, TESTBIG = 36, TESTD = 37, TESTS = 38, TESTSTRING = 39,
  PUSH = 48, POP = 49, STKON = 50, STKOFF = 51, DECLARE_SVAR = 52, REMOVE_SVAR = 53,
  DECLARE_TVAR = 54, REMOVE_TVAR = 55, CALLDLL = 56, CALL = 57,
  MOV = 64, MOV64 = 65, MOVD = 66, MOVB = 67, MOVOFF = 68, MOVSTR = 69, PLUSSTR = 70,
  WRITESB = 71, READSB = 72, ADDSB = 73,
  XOR = 80, GETPTR = 81, SETPTR = 82, SET = 83,
  NOT = 96, UPLUS = 97, UMINUS = 98, SNOT = 99, STRING_NOT = 100,
  BIGNOT = 112, UBIGPLUS = 113, UBIGMINUS = 114,
  DNOT = 128, UDPLUS = 129, UDMINUS = 130,
  CLEARHIWORD = 144, LONG2DOUB = 145, DOUB2LONG = 146, DATETOLONG = 147, LONG2DATE = 148,
  TIMETOLONG = 149, LONG2TIME = 150, LONGTOBOOL = 151, BIGINT2LONG = 152, LONG2BIGINT = 153,
  BIGINT2DOUB = 154, DOUB2BIGINT = 155, TIMESTAMP2DATE = 156, TIMESTAMP2TIME = 157,
  EQ = 160, LS = 161, GR = 162, LE = 163, GE = 164, NE = 165,
  BIGEQ = 176, BIGLS = 177, BIGGR = 178, BIGLE = 179, BIGGE = 180, BIGNE = 181,
  DEQ = 192, DLS = 193, DGR = 194, DLE = 195, DGE = 196, DNE = 197,
  SEQ = 208, SLS = 209, SGR = 210, SLE = 211, SGE = 212, SNE = 213,
  PLUS = 224, MINUS = 225, MULTI = 226, DIVID = 227, MOD = 228,
  BIGPLUS = 240, BIGMINUS = 241, BIGMULTI = 242, BIGDIVID = 243, BIGMOD = 244,
  DPLUS = 256, DMINUS = 257, DMULTI = 258, DDIVID = 259, DMOD = 260,
  ASSIGN_STRING_2_STR = 272, ASSIGN_BMP_2_BMP = 273, ASSIGN_FILE_2_FILE = 274,
  ASSIGN_STR_2_OBJ = 275, ASSIGN_STR_2_FILE = 276, ASSIGN_STRS_2_STRS = 277,
  ASSIGN_INTS_2_INTS = 278, ASSIGN_DOUBS_2_DOUBS = 279, ASSIGN_BMPS_2_BMPS = 280,
  ADD_STRING_TO_STR = 281, ADD_STRING_TO_SB = 282, MOV_STRING_TO_SB = 283,
  ADD_FILE_TO_STR = 284, ADD_FILE_TO_SB = 285, MOV_FILE_TO_SB = 286,
  PSTRING2PSTR = 287, PFILE2PSTR = 288,
};
// The offsets of the 8-byte-integer, real and text forms of a comparison or
// arithmetic opcode from its int form.
constexpr int32_t kBigOffset = 16;
constexpr int32_t kRealOffset = 32;
constexpr int32_t kTextOffset = 48;
}  // namespace Op

// Register offsets in the register block; 40 names the text accumulator.
namespace Reg {
enum : int32_t { AX = 0, BX = 4, CX = 8, DX = 12, SP = 16, BP = 20, SI = 24, DI = 28, SX = 32, SX2 = 36, SB = 40 };
constexpr int32_t kBlockBytes = 40;  // eleven registers but SB is no block
}  // namespace Reg

// Segment words of value operands.
enum Segment : int32_t {
  SEG_REGISTER = 0,
  SEG_CONSTANT = 1,
  SEG_STACKVAR = 2,  // offset: index | (field number + 1) << 16 for a rec field
  SEG_GLOBAL = 3,
  SEG_LOCAL = 4,
  SEG_TEMPVAR = 8,
  SEG_RECPOS = 16,   // + record position
  SEG_FIELD = 32,    // + record position; offset = field number
  SEG_PARENT = 64,   // + parent number; offset = field number
};

constexpr int32_t kCompiledCodeVersion = 1036;
constexpr int kMaxLabels = 1000;
constexpr int kWorkAreaBytes = 100000;
constexpr int kValueStackBytes = 65520;

// How the operand words of an instruction are read.
enum OperandShape : uint8_t {
  SHAPE_NONE,       // no operand words
  SHAPE_LABEL,      // label number
  SHAPE_TARGET,     // jump target (a label number until labels are resolved)
  SHAPE_REGISTER,   // register offset
  SHAPE_BYTES,      // a byte count
  SHAPE_COUNT,      // a variable count
  SHAPE_TYPE,       // a type code
  SHAPE_CALL,       // function, argument size in 16-bit units, result type
  SHAPE_DS,         // {d} {s}
  SHAPE_REG_S,      // {register} {s}
  SHAPE_REG_REG,    // {register} {register}
  SHAPE_D,          // {d}
  SHAPE_S,          // {s}
  SHAPE_REFERENCE,  // segment, offset (a reference, not read)
  SHAPE_D_LITERAL,  // {d}, literal word
};

// The kind of value an instruction's value operands hold.
enum OperandWidth : uint8_t {
  WIDTH_NONE,
  WIDTH_1,
  WIDTH_4,
  WIDTH_8,
  WIDTH_TEXT,    // a zero-terminated text
  WIDTH_HANDLE,  // a 4-byte object handle
};

struct InstructionInfo {
  int32_t opcode;
  const char* name;
  int words;            // operand words after the opcode
  OperandShape shape;
  OperandWidth widthD;  // of the first value operand
  OperandWidth widthS;  // of the second (or only source) value operand
  bool inCode;          // false for the token codes that never stand in code
};

// The instruction of an opcode, or null for a number that is none.
const InstructionInfo* instructionInfo(int32_t opcode);

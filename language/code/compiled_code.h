// The CompiledCode buffer: version word 1036, code size C, C bytes of
// instruction words, then the data segment of constants. Little-endian;
// nothing follows the data and no address is ever stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "language/code/instruction_set.h"

struct CompiledCodeView {
  const uint8_t* code;  // first code word (buffer offset 8)
  int32_t codeSize;     // bytes, a multiple of 4
  const uint8_t* data;  // first byte of the data segment
  int32_t dataSize;

  // The code word at a byte offset from the first code word.
  int32_t word(int32_t offset) const;
};

// Inline: the interpreter reads a word for every operand it runs.
inline int32_t readWordLE(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(v);
}
inline void writeWordLE(uint8_t* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// True when the buffer starts with the version word 1036.
bool hasCompiledCodeVersion(const void* buffer, size_t length);

// Splits a stored buffer into code and data; false when the version word is
// not 1036 or the code size does not fit the buffer.
bool readCompiledCode(const void* buffer, size_t length, CompiledCodeView* view);

// The length of a buffer with this much code and data.
size_t compiledCodeLength(int codeWords, int dataSize);

// Writes version, code size, code words and data into out, which holds
// compiledCodeLength(codeWords, dataSize) bytes.
void writeCompiledCode(void* out, const int32_t* code, int codeWords, const void* data, int dataSize);

// The number of words of the instruction at code[index] (opcode and operand
// words), or 0 for a number that is no instruction.
int instructionLength(int32_t opcode);

// Replaces the label numbers of JMP, JZ and JNZ by the byte offsets of
// their LABEL instructions. An unknown opcode is the compile error
// "Internal error - Unknown command in set_label().".
void resolveLabels(int32_t* code, int codeWords);

// Checks a stored buffer before it is run: version, sizes, known
// instructions with all their operand words, jumps onto labels, register
// and constant operands inside the register block and the data segment,
// valid segments, built-in numbers, and an end that cannot be run past.
// 1, or 0 with "Invalid compiled code." in the error state and the reason
// in reason when given.
int verifyCompiledCode(const void* buffer, size_t length, std::string* reason = nullptr);

// One line per instruction ("offset NAME operands") and a last line with
// the data bytes in hex; for tests and diagnosis.
std::string disassembleCompiledCode(const void* buffer, size_t length);
std::string disassembleCode(const int32_t* code, int codeWords);

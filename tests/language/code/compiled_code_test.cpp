/*
 * Checks the binary form of a compiled program from its making to its acceptance. A work area
 * collects instruction words and constants, turns label numbers into byte offsets when it is
 * finished, and writes a version word, the code size in bytes, the code and then the data. The
 * tests compare that layout word by word, run the work area into its limits, and hand the verifier
 * both sound programs and damaged ones. Code offsets count from the first instruction, after the
 * 8-byte header.
 */
#include "language/code/compiled_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "language/compiler/code_work_area.h"
#include "language/code/compile_error.h"
#include "tests/language/language_fixtures.h"

namespace {

// Packs words and data just as they are given, which lets a test compose programs that are wrong
// on purpose. The code length is passed in words, the data length in bytes.
std::vector<uint8_t> build(const std::vector<int32_t>& code, const std::vector<uint8_t>& data = {}) {
  std::vector<uint8_t> out(compiledCodeLength(static_cast<int>(code.size()), static_cast<int>(data.size())));
  writeCompiledCode(out.data(), code.data(), static_cast<int>(code.size()), data.data(), static_cast<int>(data.size()));
  return out;
}

// finish has to come before assemble, because it returns the length the buffer is made with.
std::vector<uint8_t> finish(cCodeWorkArea& area) {
  std::vector<uint8_t> out(area.finish());
  area.assemble(out.data());
  return out;
}

// Reads the buffer as little-endian words; up to three bytes left over at the end are not shown.
std::vector<int32_t> words(const std::vector<uint8_t>& buffer) {
  std::vector<int32_t> out;
  for (size_t i = 0; i + 4 <= buffer.size(); i += 4) out.push_back(readWordLE(&buffer[i]));
  return out;
}


TEST(CompiledCode, EmptyProgramIsSixteenBytes) {
  cCodeWorkArea area;
  area.emit(Op::DEND);
  area.emit(Op::KEY_RETURN);
  std::vector<uint8_t> buffer = finish(area);
  // The version, then a code size of 8 for two words, then DEND (22) and KEY_RETURN (23).
  EXPECT_EQ(words(buffer), (std::vector<int32_t>{1036, 8, 22, 23}));
  EXPECT_EQ(verifyCompiledCode(buffer.data(), buffer.size()), 1);
}

// The code of the condition "1": the jump is resolved onto the label that
// follows it, and the constant 1 is the data segment.
std::vector<uint8_t> conditionOne() {
  cCodeWorkArea area;
  area.emit(Op::DEND);
  // The return value is the byte offset of the constant in the data segment, which the MOV below
  // uses as its operand.
  int32_t constant = area.appendInt(1);
  area.emit({Op::MOV, SEG_REGISTER, Reg::AX, SEG_CONSTANT, constant});
  area.emit(Op::TEST);
  int32_t label = area.newLabel();
  // The operand is still a label number here; finishing the area replaces it with the byte offset
  // of the LABEL.
  area.emit({Op::JZ, label});
  area.emit({Op::LABEL, label});
  area.emit(Op::KEY_RETURN);
  return finish(area);
}

TEST(CompiledCode, ConditionLayout) {
  std::vector<uint8_t> buffer = conditionOne();
  // Eight bytes of header, twelve code words (48 bytes) and the 4-byte constant.
  ASSERT_EQ(buffer.size(), 60u);
  // The label was number 1, but the word after JZ (33) is 36: DEND takes 4 bytes, MOV 20, TEST 4
  // and JZ 8, so LABEL begins at 36. LABEL keeps its own number as operand.
  EXPECT_EQ(words(buffer), (std::vector<int32_t>{1036, 48, 22, 64, 0, 0, 1, 0, 35, 33, 36, 24, 1, 23, 1}));
  EXPECT_EQ(disassembleCompiledCode(buffer.data(), buffer.size()),
            "0 DEND\n"
            "4 MOV {0, 0} {1, 0}\n"
            "24 TEST\n"
            "28 JZ 36\n"
            "36 LABEL 1\n"
            "44 KEY_RETURN\n"
            "data 01 00 00 00\n");
  EXPECT_EQ(verifyCompiledCode(buffer.data(), buffer.size()), 1);
}

TEST(CompiledCode, FieldAssignmentLayout) {
  cCodeWorkArea area;
  area.emit(Op::DEND);
  area.emit({Op::MOV, SEG_REGISTER, Reg::AX, SEG_FIELD + 0, 2});
  int32_t one = area.appendInt(1);
  area.emit({Op::PLUS, SEG_REGISTER, Reg::AX, SEG_CONSTANT, one});
  area.emit({Op::MOV, SEG_FIELD + 0, 2, SEG_REGISTER, Reg::AX});
  area.emit(Op::KEY_RETURN);
  std::vector<uint8_t> buffer = finish(area);
  // One word each for DEND and KEY_RETURN and five for each of the three operations make 17 words,
  // or 68 bytes; header and constant add 12.
  EXPECT_EQ(buffer.size(), 80u);
  EXPECT_EQ(readWordLE(&buffer[4]), 68);
  EXPECT_EQ(verifyCompiledCode(buffer.data(), buffer.size()), 1);
}

TEST(CompiledCode, EqualLiteralsAreNotShared) {
  cCodeWorkArea area;
  // A text takes its bytes and a closing zero, so the second "ab" begins at 3. A null pointer is
  // stored like an empty text, as one zero byte at 6, which brings the size to 7.
  EXPECT_EQ(area.appendText("ab"), 0);
  EXPECT_EQ(area.appendText("ab"), 3);
  EXPECT_EQ(area.appendText(nullptr), 6);
  EXPECT_EQ(area.dataSize(), 7);
}

TEST(CompiledCode, TemporariesAreInsertedAtTheScopeStart) {
  cCodeWorkArea area;
  area.emit(Op::DEND);
  // A word index, here 1, just behind DEND. It stays valid when more code is emitted after it.
  int insertion = area.emissionPoint();
  area.emit({Op::DECLARE_SVAR, 2});
  area.insertAt(insertion, {Op::DECLARE_TVAR, 70});
  // The first insertion took two words, so the next one goes two further on to keep the
  // declarations in order.
  area.insertAt(insertion + 2, {Op::DECLARE_TVAR, 71});
  EXPECT_EQ(std::vector<int32_t>(area.code(), area.code() + area.codeWords()),
            (std::vector<int32_t>{22, 54, 70, 54, 71, 52, 2}));
  // Insertion is allowed up to the emission point; one word beyond it is refused.
  EXPECT_EQ(compileErrorOf([&] { area.insertAt(area.emissionPoint() + 1, {Op::DECLARE_TVAR, 2}); }),
            "Compile Error: stack variable inserting error.");
}

TEST(CompiledCode, LabelsAndWorkAreasHaveLimits) {
  cCodeWorkArea area;
  // Labels are numbered from 1, and kMaxLabels itself can still be given out.
  for (int i = 1; i <= kMaxLabels; ++i) ASSERT_EQ(area.newLabel(), i);
  EXPECT_EQ(compileErrorOf([&] { area.newLabel(); }), "Compile Error: too many jump locations.");

  cCodeWorkArea code;
  // Fills the code area to its last word. Both ways of adding code must then refuse, insertion as
  // well as emission.
  for (int i = 0; i < kWorkAreaBytes / 4; ++i) code.emit(Op::DEND);
  EXPECT_EQ(compileErrorOf([&] { code.emit(Op::KEY_RETURN); }), "Compile Error: 프로그램 코드가 너무 깁니다.");
  EXPECT_EQ(compileErrorOf([&] { code.insertAt(0, {Op::DEND}); }), "Compile Error: 프로그램 코드가 너무 깁니다.");

  cCodeWorkArea data;
  // One byte is left free: the zero byte of an empty text fits into it exactly, and the integer
  // after that finds no room.
  std::vector<uint8_t> block(kWorkAreaBytes - 1);
  data.appendData(block.data(), static_cast<int>(block.size()));
  EXPECT_EQ(data.appendText(""), kWorkAreaBytes - 1);
  EXPECT_EQ(compileErrorOf([&] { data.appendInt(0); }), "Compile Error: 프로그램의 상수가 너무 많습니다.");
}

TEST(CompiledCode, LabelResolutionRefusesUnknownOpcodes) {
  std::vector<int32_t> code = {Op::DEND, 25, Op::KEY_RETURN};
  EXPECT_EQ(compileErrorOf([&] { resolveLabels(code.data(), 3); }),
            "Compile Error: Internal error - Unknown command in set_label().");
  // Label 7 is jumped to but placed nowhere in these words.
  std::vector<int32_t> jump = {Op::JMP, 7, Op::KEY_RETURN};
  EXPECT_EQ(compileErrorOf([&] { resolveLabels(jump.data(), 3); }),
            "Compile Error: Internal error - Unknown label in set_label().");
  // Token codes count as known, with no operand words.
  std::vector<int32_t> tokens = {Op::ASSGN, Op::LABEL, 3, Op::JNZ, 3};
  // ASSGN is one word long, so LABEL begins at byte 4. The operand of JNZ changes from 3 to 4,
  // while the label's own number stays 3.
  resolveLabels(tokens.data(), 5);
  EXPECT_EQ(tokens[4], 4);
  EXPECT_EQ(tokens[2], 3);
}

TEST(CompiledCode, ReaderChecksVersionAndSize) {
  std::vector<uint8_t> buffer = conditionOne();
  CompiledCodeView view;
  ASSERT_TRUE(readCompiledCode(buffer.data(), buffer.size(), &view));
  EXPECT_EQ(view.codeSize, 48);
  EXPECT_EQ(view.dataSize, 4);
  // word takes a byte offset into the code, not a word index.
  EXPECT_EQ(view.word(28), Op::JZ);
  // Clearing the low byte is enough to change the version word, and the reader then refuses the
  // whole buffer.
  buffer[0] = 0;
  EXPECT_FALSE(hasCompiledCodeVersion(buffer.data(), buffer.size()));
  EXPECT_FALSE(readCompiledCode(buffer.data(), buffer.size(), &view));
  // Three bytes cannot hold the version word.
  EXPECT_FALSE(hasCompiledCodeVersion(buffer.data(), 3));
}

// One broken program and the reason it must be refused for. The offset in the reason is that of
// the refused instruction, which is 4 in most rows because a one-word DEND stands before it.
struct Damage {
  const char* what;
  std::vector<int32_t> code;
  std::vector<uint8_t> data;
  const char* reason;
};

TEST(CompiledCode, VerifierRefusesDamagedCode) {
  const int32_t D = Op::DEND, R = Op::KEY_RETURN;
  const std::vector<uint8_t> four = {1, 0, 0, 0};
  const Damage cases[] = {
      {"unknown opcode", {D, 25, R}, {}, "unknown instruction at 4"},
      {"token code in code", {D, Op::ASSGN, R}, {}, "unknown instruction at 4"},
      {"operands cut off", {D, Op::MOV, 0, 0}, {}, "operand words missing at 4"},
      {"jump between labels", {D, Op::JMP, 8, Op::LABEL, 1, R}, {}, "jump not onto a label at 4"},
      {"jump out of the code", {D, Op::JMP, 400, Op::LABEL, 1, R}, {}, "jump not onto a label at 4"},
      {"constant past the data", {D, Op::MOV, 0, 0, 1, 4, R}, four, "bad source operand at 4"},
      {"8-byte constant in 4 bytes", {D, Op::MOVD, 0, 0, 1, 0, R}, four, "bad source operand at 4"},
      {"text without its zero byte", {D, Op::WRITESB, 1, 0, R}, {'a', 'b', 'c', 'd'}, "bad source operand at 4"},
      {"register past the block", {D, Op::MOV, 0, 40, 1, 0, R}, four, "bad destination operand at 4"},
      {"8 bytes at the last register", {D, Op::MOV64, 0, 36, 0, 0, R}, {}, "bad destination operand at 4"},
      {"misaligned register", {D, Op::MOV, 0, 2, 0, 0, R}, {}, "bad destination operand at 4"},
      {"accumulator as destination", {D, Op::READSB, 0, 40, R}, {}, "bad destination operand at 4"},
      {"constant as destination", {D, Op::MOV, 1, 0, 0, 0, R}, four, "bad destination operand at 4"},
      {"unknown segment", {D, Op::MOV, 5, 0, 0, 0, R}, {}, "bad destination operand at 4"},
      {"record position 5", {D, Op::MOV, 0, 0, 21, 0, R}, {}, "bad source operand at 4"},
      {"8 bytes into a position", {D, Op::MOV64, 16, 0, 0, 0, R}, {}, "bad destination operand at 4"},
      {"parent 10", {D, Op::MOV, 0, 0, 74, 1, R}, {}, "bad source operand at 4"},
      {"element of a global", {D, Op::MOV, 0, 0, 3, 0x10000, R}, {}, "bad source operand at 4"},
      {"built-in 511", {D, Op::CALL, 511, 0, 0, R}, {}, "unknown built-in at 4"},
      {"push of the accumulator", {D, Op::PUSH, 40, R}, {}, "register out of range at 4"},
      {"drop beyond the stack", {D, Op::STKOFF, 65524, R}, {}, "byte count out of range at 4"},
      {"text compare of a variable", {D, Op::SEQ, 2, 0, 0, 36, R}, {}, "bad register operand at 4"},
      {"no end of declarations", {R}, {}, "no end of declarations at 0"},
      {"runs off the end", {D, R, Op::TEST}, {}, "code does not end with a return at 12"},
  };
  // Some rows sit right on an edge. JMP 8 points at the jump's own operand, as its LABEL begins at
  // 12. An 8-byte move to register offset 36 would run past the block, which ends at 40. In the
  // last row the code is 12 bytes long, and that end is the offset reported.
  for (const Damage& c : cases) {
    std::vector<uint8_t> buffer = build(c.code, c.data);
    std::string reason;
    // Without this, the message of the row before could satisfy the last check.
    qoErrorClear();
    EXPECT_EQ(verifyCompiledCode(buffer.data(), buffer.size(), &reason), 0) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    // The exact reason goes to the caller's string; the error state gets the same general message
    // in each row.
    EXPECT_STREQ(qoErrorGetMsg().data(), "Invalid compiled code.") << c.what;
  }
}

TEST(CompiledCode, VerifierRefusesBadLayouts) {
  std::vector<uint8_t> buffer = conditionOne();
  std::string reason;
  std::vector<uint8_t> odd = buffer;
  // A code size of 50 is not a whole number of words.
  writeWordLE(&odd[4], 50);
  EXPECT_EQ(verifyCompiledCode(odd.data(), odd.size(), &reason), 0);
  EXPECT_EQ(reason, "bad version or code size");
  std::vector<uint8_t> big = buffer;
  // 56 bytes of code and 8 of header exceed the 60 bytes of the buffer.
  writeWordLE(&big[4], 56);
  EXPECT_EQ(verifyCompiledCode(big.data(), big.size()), 0);
  std::vector<uint8_t> negative = buffer;
  writeWordLE(&negative[4], -4);
  EXPECT_EQ(verifyCompiledCode(negative.data(), negative.size()), 0);
  // Seven bytes are fewer than the header itself needs.
  EXPECT_EQ(verifyCompiledCode(buffer.data(), 7), 0);
  EXPECT_EQ(verifyCompiledCode(nullptr, 0), 0);
}

TEST(CompiledCode, VerifierAcceptsEveryOperandForm) {
  const int32_t D = Op::DEND, R = Op::KEY_RETURN;
  // Ten bytes serve two constants: the text "ab" with its zero at 0, and an 8-byte value at 2 that
  // ends exactly with the data.
  std::vector<uint8_t> data = {'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<int32_t> code = {
      Op::DECLARE_SVAR, 65, D, Op::DECLARE_TVAR, 70,
      Op::MOV, 0, 0, 2, 3 + 6 * 65536,         // a field of a rec stack variable
      Op::MOV64, 0, 24, 1, 2,                   // 8-byte constant
      Op::MOVB, 0, 0, 32 + 4, 1,                // a field of the next record
      Op::MOV, 16 + 3, 0, 0, 0,                 // the previous record's number
      Op::MOVSTR, 3, 0, 1, 0,                   // a text constant into a global
      Op::WRITESB, 0, 40, Op::ADDSB, 1, 0, Op::READSB, 4, 1,
      Op::MOVOFF, 0, 32, 1, 0, Op::MOVOFF, 0, 36, 64 + 9, 2, Op::SEQ, 0, 32, 0, 36,
      Op::SETPTR, 1, 0, Op::GETPTR, Op::PUSH, 0, Op::PUSH, 4,
      Op::CALL, 510, 4, 6, Op::STKOFF, 8, Op::CALLDLL, 0, 0, 2,
      Op::SET, 0, 0, -7, Op::ASSIGN_STRING_2_STR, 2, 0, 8, 0};
  // These words skip the work area, so the jump needs its byte offset at once: the word count so
  // far times four is where LABEL will begin. It must be taken before the insertion below.
  int32_t label = static_cast<int32_t>(code.size()) * 4;
  code.insert(code.end(), {Op::LABEL, 1, Op::JNZ, label, Op::REMOVE_TVAR, 1, R});
  std::vector<uint8_t> buffer = build(code, data);
  std::string reason;
  EXPECT_EQ(verifyCompiledCode(buffer.data(), buffer.size(), &reason), 1) << reason;
  // The length given is two words, so the listing stops after the first instruction.
  EXPECT_EQ(disassembleCode(code.data(), 2), "0 DECLARE_SVAR 65\n");
}

}  // namespace

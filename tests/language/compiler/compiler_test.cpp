// The compiler against a stand-in table: exact buffers of small programs,
// the instruction patterns of statements, expressions and calls, and the
// compile errors with their messages and positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/error_state.h"
#include "language/code/compiled_code.h"
#include "language/compiler/compiler.h"
#include "tests/language/language_fixtures.h"

namespace {

// Flag bit of a key field. 0x8000 is the sign bit of int16_t, so the cast stores -32768 and the
// braced field lists below take it without a narrowing conversion.
constexpr int16_t kKey = static_cast<int16_t>(0x8000);

// Shares one table and one parent among the tests. A field's number is its position in `named`, so
// 번호 is 0, 금액 is 2 and 여부 is 6. The listings show these numbers as {32, n} for the table and {64,
// n} for the parent. compile() and listing() are for sources that must compile, error() for
// sources expected to fail.
class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 금액 is field number 2, as in the documented example.
    table.named = {{"번호", 2, 4, kKey}, {"이름", 16, 20, 0}, {"금액", 2, 4, 0},
                    {"단가", 3, 8, 0},     {"큰수", 7, 8, 0},   {"날", 4, 4, 0}, {"여부", 6, 1, 0}};
    // The three flagged fields lead to three different refusals when written: 0x8000 as key,
    // 0x4000 as link, 0x2000 as index. 메모 has no flag and can be assigned. Programs name the
    // parent as P, without the .YB ending.
    parent.named = {{"코드", 2, 4, kKey}, {"연결", 2, 4, 0x4000}, {"색인", 2, 4, 0x2000}, {"메모", 2, 4, 0}};
    table.parents = {"P.YB"};
    table.parentTables = {&parent};
  }

  // Compiles and returns the buffer's bytes; fails the test on an error.
  std::vector<uint8_t> compile(const char* source, bool condition = false, int flags = 0) {
    cBuffer buffer;
    // The error state is shared, so it is emptied first; a message read afterwards then belongs to
    // this compilation.
    qoErrorClear();
    int ok = runCompile(&buffer, source, &table, nullptr, condition, flags, nullptr);
    EXPECT_EQ(ok, 1) << source << ": " << qoErrorGetMsg().data();
    // EXPECT does not stop the helper, so the empty result is what makes the caller's own
    // comparison fail as well.
    if (!ok) return {};
    // The interpreter runs only code that its verifier accepts: whatever
    // the compiler makes must pass.
    std::string reason;
    EXPECT_EQ(verifyCompiledCode(buffer.pointer(), static_cast<size_t>(buffer.size()), &reason), 1)
        << source << ": " << reason;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(buffer.pointer());
    // A copy, because the buffer is gone once the function returns.
    return std::vector<uint8_t>(p, p + buffer.size());
  }

  std::string listing(const char* source, bool condition = false, int flags = 0) {
    // Goes through compile(), so each listing compared in a test is also one of verified code.
    std::vector<uint8_t> bytes = compile(source, condition, flags);
    return disassembleCompiledCode(bytes.data(), bytes.size());
  }

  // The message of a failing compilation ("" when it compiled).
  std::string error(const char* source, bool condition = false, int flags = 0, int* position = nullptr) {
    cBuffer buffer;
    // Gives the buffer a size beforehand. Without it, the check below for size 0 would also pass
    // if a failed compilation had not touched the buffer.
    buffer.alloc(8);
    qoErrorClear();
    // -1 is no position in a text, so a test can tell a position that was set from one that was
    // not.
    int32_t at = -1;
    int ok = runCompile(&buffer, source, &table, nullptr, condition, flags, &at);
    if (position) *position = at;
    if (ok) return "";
    EXPECT_EQ(buffer.size(), 0) << "a failed compilation leaves the buffer empty";
    return qoErrorGetMsg().data();
  }

  // Members are constructed in this order and destroyed in reverse, so the services exist before
  // the tables and outlive them.
  GlobalsHost services;
  FakeTable table;
  FakeTable parent;
};

// The instructions between DEND and the last KEY_RETURN without their
// offsets, jump targets as 0 and scope removals left out.
std::string body(const std::string& text) {
  size_t start = text.find("DEND\n");
  if (start == std::string::npos) return "no DEND";
  // The last KEY_RETURN is taken because a return statement in the program emits one of its own
  // earlier.
  size_t end = text.rfind("KEY_RETURN");
  // Skips the five characters of "DEND\n" and cuts at the start of the KEY_RETURN line, so that
  // line's offset is dropped too. With nothing between the two instructions the length comes out
  // as 0. What is left ends with a line break, which the loop below relies on.
  std::string lines = text.substr(start + 5, text.rfind('\n', end) + 1 - start - 5);
  std::string code;
  for (size_t at = 0; at < lines.size();) {
    size_t nl = lines.find('\n', at);
    std::string line = lines.substr(at, nl - at);
    // Cuts the offset: "12 MOV {2, 0} {1, 0}" becomes "MOV {2, 0} {1, 0}".
    line = line.substr(line.find(' ') + 1);
    // Targets are byte offsets and would change with any instruction before them. A JMP keeps its
    // target here, so an expected text with a JMP has to name the offset.
    if (line.rfind("JZ ", 0) == 0 || line.rfind("JNZ ", 0) == 0) line = line.substr(0, line.find(' ')) + " 0";
    if (line.rfind("REMOVE_", 0) != 0) code += line + "\n";
    at = nl + 1;
  }
  return code;
}

// Splits a buffer into its little-endian 32-bit words. One to three bytes left over at the end are
// dropped, so the tests that depend on an exact size check it separately.
std::vector<int32_t> codeWords(const std::vector<uint8_t>& bytes) {
  std::vector<int32_t> out;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) out.push_back(readWordLE(&bytes[i]));
  return out;
}

// The second word is the length of the code in bytes: 8, for DEND (22) and KEY_RETURN (23). With
// the two header words that makes 16 bytes, and there is no data. Blanks and comments add nothing.
TEST_F(CompilerTest, EmptyProgramIsSixteenBytes) {
  for (const char* source : {"", "  /* nothing */ // at all\r\n"}) {
    std::vector<uint8_t> bytes = compile(source);
    EXPECT_EQ(codeWords(bytes), (std::vector<int32_t>{1036, 8, 22, 23})) << source;
  }
}

// A condition compiles to the code of an if with an empty body. The 48 bytes are DEND, MOV {0, 0}
// {1, 0}, TEST (35), JZ (33) to offset 36, LABEL 1 (24, 1) and KEY_RETURN. The label does stand at
// 36: 4 for DEND, 20 for MOV, 4 for TEST and 8 for JZ. Eight header bytes and the constant 1 as
// data bring the total to 60. A null text gives the same code.
TEST_F(CompilerTest, ConditionOneIsSixtyBytes) {
  // The cast is needed because a braced list of "1" and a bare nullptr has no common type to
  // deduce.
  for (const char* source : {"1", static_cast<const char*>(nullptr)}) {
    std::vector<uint8_t> bytes = compile(source, true);
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(codeWords(bytes), (std::vector<int32_t>{1036, 48, 22, 64, 0, 0, 1, 0, 35, 33, 36, 24, 1, 23, 1}));
    EXPECT_EQ(verifyCompiledCode(bytes.data(), bytes.size()), 1);
  }
}

// Three instructions of five words, an operation with two operand pairs: MOV the field {32, 2} to
// {0, 0}, PLUS (224) the constant {1, 0}, MOV the result back. With DEND and KEY_RETURN that is 17
// words, the 68 in the header; 8 header bytes and 4 data bytes make 80.
TEST_F(CompilerTest, FieldAssignmentIsEightyBytes) {
  std::vector<uint8_t> bytes = compile("금액 = 금액 + 1;");
  ASSERT_EQ(bytes.size(), 80u);
  EXPECT_EQ(codeWords(bytes), (std::vector<int32_t>{1036, 68, 22, 64, 0, 0, 32, 2, 224, 0, 0, 1, 0, 64, 32, 2, 0, 0, 23, 1}));
}

// Full listings, with offsets, jump targets and data, so the layout of each statement is fixed to
// the byte. Declarations at the start of the program, with their initial values, come before DEND;
// those of an inner block come after it. Code behind a return is still generated.
TEST_F(CompilerTest, StatementPatterns) {
  struct Case {
    const char* source;
    const char* listing;
  };
  // In the for case the condition starts at 12 and leaves through JZ 132. The step part stands at
  // 80, before the body, so JMP 96 passes over it on the way in; the body ends with JMP 80 and the
  // step with JMP 12. The constants 3 and 1 lie at data offsets 0 and 4, hence {1, 0} and {1, 4}.
  const Case cases[] = {
      {"정수 a, b = 3, c;",
       "0 DECLARE_SVAR 2\n8 DECLARE_SVAR 2\n16 MOV {2, 1} {1, 0}\n36 DECLARE_SVAR 2\n44 DEND\n48 KEY_RETURN\n"
       "data 03 00 00 00\n"},
      {"{ 정수 b; b = 1; }",
       "0 DEND\n4 DECLARE_SVAR 2\n12 MOV {2, 0} {1, 0}\n32 REMOVE_SVAR 1\n40 KEY_RETURN\ndata 01 00 00 00\n"},
      {"정수 x; if (x) ; else ;",
       "0 DECLARE_SVAR 2\n8 DEND\n12 MOV {0, 0} {2, 0}\n32 TEST\n36 JZ 52\n44 JMP 60\n52 LABEL 1\n60 LABEL 2\n"
       "68 KEY_RETURN\ndata\n"},
      {"정수 x; while (x) x -= 1;",
       "0 DECLARE_SVAR 2\n8 DEND\n12 LABEL 1\n20 MOV {0, 0} {2, 0}\n40 TEST\n44 JZ 80\n52 MINUS {2, 0} {1, 0}\n"
       "72 JMP 12\n80 LABEL 2\n88 KEY_RETURN\ndata 01 00 00 00\n"},
      {"정수 i; for (; i < 3;) i += 1;",
       "0 DECLARE_SVAR 2\n8 DEND\n12 LABEL 1\n20 MOV {0, 0} {2, 0}\n40 LS {0, 0} {1, 0}\n60 TEST\n64 JZ 132\n"
       "72 JMP 96\n80 LABEL 2\n88 JMP 12\n96 LABEL 3\n104 PLUS {2, 0} {1, 4}\n124 JMP 80\n132 LABEL 4\n"
       "140 KEY_RETURN\ndata 03 00 00 00 01 00 00 00\n"},
      {"{ return; 금액 = 1; }", "0 DEND\n4 KEY_RETURN\n8 MOV {32, 2} {1, 0}\n28 KEY_RETURN\ndata 01 00 00 00\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(listing(c.source), c.listing) << c.source;
}

// The same chain in English and in Korean keywords. The instructions are not compared here: the
// test asks for a JMP, which leaves a finished branch, and for code that verifies.
TEST_F(CompilerTest, ElifChainsEndWithOneElse) {
  std::string text = listing("정수 x; if (x) x = 1; elif (x) x = 2; else x = 3;");
  EXPECT_NE(text.find("JMP"), std::string::npos);
  std::vector<uint8_t> bytes = compile("정수 x; 만일 (x) x = 1; 아니 (x) x = 2; 아니면 x = 3;");
  EXPECT_EQ(verifyCompiledCode(bytes.data(), bytes.size()), 1);
}

// Operands are pairs: {0, n} is the accumulator area, {1, n} a constant at data offset n, {2, n}
// the declared variable n, {32, n} a field. Inside the accumulator area {0, 0} holds the running
// value, {0, 8} the right operand and {0, 24} a value being converted, for example before and
// after LONG2BIGINT.
TEST_F(CompilerTest, ExpressionPatterns) {
  struct Case {
    const char* source;
    const char* code;  // the listing between DEND and KEY_RETURN
  };
  // In a * b + c * d the first product is pushed while the second is calculated, then the second
  // moves to {0, 8} and the first is popped. With && a first test that fails jumps to LABEL 2,
  // where the second JZ sees the same result and leaves. A one-byte 여부 is loaded after an XOR of
  // the whole target, four or eight bytes, since MOVB would leave the other bytes as they were.
  const Case cases[] = {
      // c * d first; no value is saved.
      {"정수 a, b, c, d; a = b + c * d;",
       "MOV {0, 0} {2, 2}\nMULTI {0, 0} {2, 3}\nMOV {0, 8} {0, 0}\nMOV {0, 0} {2, 1}\nPLUS {0, 0} {0, 8}\n"
       "MOV {2, 0} {0, 0}\n"},
      {"정수 a, b, c, d; a = a * b + c * d;",
       "MOV {0, 0} {2, 0}\nMULTI {0, 0} {2, 1}\nPUSH 0\nMOV {0, 0} {2, 2}\nMULTI {0, 0} {2, 3}\nMOV {0, 8} {0, 0}\n"
       "POP 0\nPLUS {0, 0} {0, 8}\nMOV {2, 0} {0, 0}\n"},
      {"정수 a, b; if (a > 1 && b > 2) ;",
       "MOV {0, 0} {2, 0}\nGR {0, 0} {1, 0}\nTEST\nJZ 0\nMOV {0, 0} {2, 1}\nGR {0, 0} {1, 4}\nTEST\nLABEL 2\n"
       "JZ 0\nLABEL 1\n"},
      {"실수 x; if (x) ;", "MOVD {0, 0} {2, 0}\nTESTD\nJZ 0\nLABEL 1\n"},
      {"문자 s; if (s) ;", "SETPTR 2, 0\nTESTS\nJZ 0\nLABEL 1\n"},
      {"날짜 d1, d2; d2 = d1 + 1;",
       "MOV {0, 0} {2, 0}\nMOV {0, 24} {0, 0}\nDATETOLONG\nMOV {0, 0} {0, 24}\nPLUS {0, 0} {1, 0}\n"
       "MOV {0, 24} {0, 0}\nLONG2DATE\nMOV {2, 1} {0, 24}\n"},
      {"날짜 d1; d1 += 1;", "MOV {0, 24} {2, 0}\nDATETOLONG\nPLUS {0, 24} {1, 0}\nLONG2DATE\nMOV {2, 0} {0, 24}\n"},
      {"문자 s, t; s = \"a\" + t;", "WRITESB {1, 0}\nADDSB {2, 1}\nREADSB {2, 0}\n"},
      {"정수 x; x = (정수) 2.7;", "MOVD {0, 0} {1, 0}\nMOVD {0, 24} {0, 0}\nDOUB2LONG\nMOV {0, 0} {0, 24}\nMOV {2, 0} {0, 0}\n"},
      {"현재 = 5;", "MOV {16, 0} {1, 0}\n"},
      {"정수 x, y; x = (y = 2) + 1;", "MOV {2, 1} {1, 0}\nMOV {0, 0} {2, 1}\nPLUS {0, 0} {1, 4}\nMOV {2, 0} {0, 0}\n"},
      {"정수 a, b; a = b = 3;", "MOV {2, 1} {1, 0}\nMOV {2, 0} {2, 1}\n"},
      {"큰정수 b; 정수 i; b = i;", "MOV {0, 24} {2, 1}\nLONG2BIGINT\nMOV64 {2, 0} {0, 24}\n"},
      {"큰정수 b; b = 여부;", "XOR {0, 24} {0, 24}\nXOR {0, 28} {0, 28}\nMOVB {0, 24} {32, 6}\nMOV64 {2, 0} {0, 24}\n"},
      {"if (여부) ;", "XOR {0, 0} {0, 0}\nMOVB {0, 0} {32, 6}\nTEST\nJZ 0\nLABEL 1\n"},
      {"rec r; r.금액 = 1;", "MOV {2, 196608} {1, 0}\n"},
      {"P.메모 = 1;", "MOV {64, 3} {1, 0}\n"},
      {"정수 a; a = -금액;", "MOV {0, 0} {32, 2}\nUMINUS\nMOV {2, 0} {0, 0}\n"},
  };
  // body() drops offsets and scope removals, so these cases pin the instructions and operands but
  // not the layout.
  for (const Case& c : cases) EXPECT_EQ(body(listing(c.source)), c.code) << c.source;
}

// Arguments are pushed from first to last. The second number of CALL is two for each push and
// STKOFF removes four bytes for each: Random(1, 6) pushes twice, giving 4 and 8. A double or big
// integer takes two pushes, PUSH 0 and PUSH 4. The third number is the result type, such as 3 for
// Abs.
TEST_F(CompilerTest, CallPatterns) {
  struct Case {
    const char* source;
    const char* code;
  };
  // Char and 문자로 return a text through a temporary, so its reference {8, 0} is pushed ahead of the
  // arguments. 문자로 picks the function by argument type: 463 for 2.5, and 462 for 2 after widening
  // to a big integer. An aggregate receives the number of the field as a constant, not the field's
  // value.
  const Case cases[] = {
      {"Random(1, 6);", "MOV {0, 0} {1, 0}\nPUSH 0\nMOV {0, 0} {1, 4}\nPUSH 0\nCALL 22, 4, 2\nSTKOFF 8\n"},
      {"정수 x; Abs(x);",
       "MOV {0, 0} {2, 0}\nMOV {0, 24} {0, 0}\nLONG2DOUB\nMOVD {0, 0} {0, 24}\nPUSH 0\nPUSH 4\nCALL 6, 4, 3\n"
       "STKOFF 8\n"},
      {"문자 s; s.size();", "SETPTR 2, 0\nGETPTR\nPUSH 0\nCALL 115, 2, 2\nSTKOFF 4\n"},
      {"Frame.close();", "CALL 382, 0, 0\n"},
      {"Char(65);",
       "DECLARE_TVAR 70\nMOV {0, 0} {8, 0}\nPUSH 0\nMOV {0, 0} {1, 0}\nPUSH 0\nCALL 12, 4, 70\nSTKOFF 8\n"},
      {"합계(단가);", "MOV {0, 0} {1, 0}\nPUSH 0\nCALL 484, 2, 3\nSTKOFF 4\n"},
      {"최대(큰수);", "MOV {0, 0} {1, 0}\nPUSH 0\nCALL 478, 2, 7\nSTKOFF 4\n"},
      {"최소(날);", "MOV {0, 0} {1, 0}\nPUSH 0\nCALL 480, 2, 2\nSTKOFF 4\n"},
      {"문자로(2.5);",
       "DECLARE_TVAR 70\nMOV {0, 0} {8, 0}\nPUSH 0\nMOVD {0, 0} {1, 0}\nPUSH 0\nPUSH 4\nCALL 463, 6, 70\nSTKOFF 12\n"},
      {"문자로(2);",
       "DECLARE_TVAR 70\nMOV {0, 0} {8, 0}\nPUSH 0\nMOV {0, 0} {1, 0}\nMOV {0, 24} {0, 0}\nLONG2BIGINT\n"
       "MOV64 {0, 0} {0, 24}\nPUSH 0\nPUSH 4\nCALL 462, 6, 70\nSTKOFF 12\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body(listing(c.source)), c.code) << c.source;
  // The data segment of an aggregate holds the field number.
  EXPECT_NE(listing("합계(단가);").find("data 03 00 00 00\n"), std::string::npos);
}

// Four arguments lead to three calls of 98: "이름" with its 1, then "금액" and "번호" without a number.
// One CALL 99 with no arguments pushed goes with them. A first argument that is not a text is
// refused.
TEST_F(CompilerTest, TableSetFldCallsOncePerPair) {
  std::string text = listing("tableSetFld(\"이름\", 1, \"금액\", \"번호\");");
  size_t calls = 0;
  for (size_t at = text.find("CALL 98, 4"); at != std::string::npos; at = text.find("CALL 98, 4", at + 1)) ++calls;
  EXPECT_EQ(calls, 3u) << text;
  EXPECT_NE(text.find("CALL 99, 0, 6\n"), std::string::npos) << text;
  std::vector<uint8_t> bytes = compile("tableSetFld(\"이름\", 1, \"금액\", \"번호\");");
  EXPECT_EQ(verifyCompiledCode(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(error("tableSetFld(1);"), "Compile Error: 'tableSetFld' : 1째 인수의 형식은 '문자'입니다.");
}

// A text built in the accumulator and then taken by reference (SETPTR 0,
// 40) is code the verifier accepts; compile() checks every buffer.
TEST_F(CompilerTest, TextsOfTheAccumulatorByReferenceVerify) {
  const char* sources[] = {
      "tableSetFld(\"a\" + \"b\");",
      "tableSetFld(\"이\" + \"름\", 1);",
      "tableSetFld(\"이\" + \"름\", \"금\" + \"액\", strSize(\"번\" + \"호\"));",
      "if (이름 + \"x\") 금액 = 1;",
  };
  // Even an empty program gives 16 bytes, so an empty result means that the compilation failed.
  for (const char* source : sources) EXPECT_FALSE(compile(source).empty()) << source;
}

// 번호 carries the key flag. The same assignment is refused with flags 0 and compiles with flag 1.
TEST_F(CompilerTest, KeyWritesNeedFlagOne) {
  EXPECT_EQ(error("번호 = 1;"), "Compile Error: 기본항목은 수정할 수 없습니다.");
  EXPECT_EQ(error("번호 = 1;", false, 1), "");
}

// The messages are compared whole, so a case fails if another check reports first. A built-in is
// reported by its Korean name even when called as Random. A comparison is no part of an assigned
// value, so in "i = 금액 == 1;" the compiler misses the ';' at "==". The rejected variable name has
// 33 characters.
TEST_F(CompilerTest, ErrorMessages) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"정수 x; x = 1", "';'가(이) 빠졌습니다."},
      {"정수 a; a = 1; 정수 b;", "변수 선언은 Block의 시작 부분에서만 할 수 있습니다."},
      {"else ;", "'아니면'이 잘못 쓰였습니다."},
      {"아니 (1) ;", "'아니'가 잘못 쓰였습니다."},
      {"for (;;) ;", "조건식이 없습니다."},
      {"정수 a; while (a > 1", "조건식 오류 - ')'가 빠졌습니다."},
      {"{ 금액 = 1;", "} 가 빠졌습니다."},
      {"정수 금액;", "항목이나 변수명으로 지정되어 있습니다."},
      {"정수 1;", "변수명이 없습니다."},
      {"정수 abcdefghijabcdefghijabcdefghijabc;", "Too long variable name."},
      {"문자 s; s = 1;", "'문자' 형식에는 '정수' 형식을 대입할 수 없습니다."},
      {"timestamp t; if (t) ;", "계산할 수 없습니다."},
      {"문자 s, t, u; if (s + t == u) ;", "Error - MOVOFF source."},
      {"정수 x; x = (문자) x;", "Invalid type casting."},
      {"다음.금액 = 1;", "수정할 수 없는 자료입니다."},
      {"끝 = 5;", "수정할 수 없는 Record Pointer입니다."},
      {"P.코드 = 1;", "어미서류의 기본항목은 수정할 수 없습니다."},
      {"P.연결 = 1;", "어미서류의 연결항목은 수정할 수 없습니다."},
      {"P.색인 = 1;", "어미서류의 인덱스항목은 수정할 수 없습니다."},
      {"정수 x; x = !x;", "Not operator (!) can be used only in conditional."},
      {"zz = 1;", "알 수 없는 명칭이 있습니다. : zz"},
      {"정수 a, b; a + b = 1;", "대입할 수 없습니다."},
      {"\"a\" = 1;", "대입할 수 없습니다."},
      {"1 = 1;", "계산할 수 없습니다."},
      {"x.y;", "알 수 없는 명칭이 있습니다. : x"},
      {"1.5.y;", "문법이 틀렸습니다."},
      {"현재.없는 = 1;", "항목명이 아닙니다."},
      {"문자 s; s.없는();", "'없는' - 해당 class의 함수나 data가 아닙니다."},
      {"rec r; r.없는();", "'없는' - 항목명이 아니거나 rec class의 함수가 아닙니다."},
      {"날짜 d; d = -d;", "계산할 수 없습니다."},
      {"정수 i; i = 1 + \"a\";", "계산할 수 없습니다."},
      {"정수 i; i = 금액 == 1;", "';'가(이) 빠졌습니다."},
      {"if (금액 = 1) ;", "조건식 오류 - ')'가 빠졌습니다."},
      {"Random(1, 2, 3);", "함수의 인수가 많습니다 : 난수"},
      {"Today(1);", "')'가(이) 빠졌습니다."},
      {"Random(1);", "함수의 인수가 모자랍니다."},
      {"Random(, 1);", "함수의 인수가 모자랍니다."},
      {"합계(1);", "'합계' : 1째 인수는 항목이어야 합니다."},
      {"합계(이름);", "'합계' : 1째 인수로 사용할 수 없는 형식입니다."},
      {"문자 s; Random(s, 1);", "'난수' : 1째 인수의 형식은 '정수'입니다."},
  };
  for (const Case& c : cases) EXPECT_EQ(error(c.source), std::string("Compile Error: ") + c.message) << c.source;
}

// Positions are byte offsets into the caller's text. For an unknown sign it is the sign itself, 0
// for "`"; for an unknown name it is the end of the name, 3 for "abc".
TEST_F(CompilerTest, ConditionErrorPositions) {
  int at = -1;
  EXPECT_EQ(error("`", true, 0, &at), "Compile Error: 알 수 없는 명칭이나 부호입니다.");
  EXPECT_EQ(at, 0);
  EXPECT_EQ(error("abc > 1", true, 0, &at), "Compile Error: 알 수 없는 명칭이 있습니다. : abc");
  EXPECT_EQ(at, 3);
  EXPECT_EQ(error("정수 x; x = 1", false, 0, &at), "Compile Error: ';'가(이) 빠졌습니다.");
  EXPECT_EQ(at, 13);  // the end of the text: each Hangul syllable is two bytes
  // Scanning stops in the closing words wrapped around a condition: the
  // position is the end of the condition's own text.
  EXPECT_NE(error("(1", true, 0, &at), "");
  EXPECT_EQ(at, 2);
}

// A condition is one condition: nothing after it, no statements through
// the wrapping.
TEST_F(CompilerTest, ConditionTextIsExactlyOneCondition) {
  // Placed inside the parentheses of an if, the first text would close the condition, run an
  // assignment and open a second if. The condition has to end where its own text ends, so all five
  // stop at the extra ')'.
  for (const char* text : {"1); 금액 = 5; if (1", "1) 금액 = 5; (1", "1 ) ", "1); {", "금액 > 1) ; else 금액 = 2; if (1"}) {
    std::string message = error(text, true);
    EXPECT_EQ(message, "Compile Error: 조건식 오류 - ')'가 빠졌습니다.") << text;
  }
  EXPECT_EQ(error("금액 = 1", true), "Compile Error: 조건식 오류 - ')'가 빠졌습니다.");
  // Blanks and comments around the condition are allowed, and so are parentheses that close within
  // the text, as in the next line.
  EXPECT_EQ(error(" 금액 > 1 /* note */ ", true), "");
  EXPECT_EQ(error("(금액 > 1) || !(단가)", true), "");
}

// Depth is limited for expressions and for blocks, with the same message. 5000 levels are refused
// although the text is well formed, while 50 parentheses still compile, so the limit has to stay
// between the two for expressions.
TEST_F(CompilerTest, DeepNestingIsAnErrorNotACrash) {
  std::string parens = "금액 = " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";";
  EXPECT_EQ(error(parens.c_str()), "Compile Error: 수식이 너무 복잡합니다.");
  std::string blocks = std::string(5000, '{') + std::string(5000, '}');
  EXPECT_EQ(error(blocks.c_str()), "Compile Error: 수식이 너무 복잡합니다.");
  std::string fine = "금액 = " + std::string(50, '(') + "1" + std::string(50, ')') + ";";
  EXPECT_EQ(error(fine.c_str()), "");
}

// Each "if(1);" uses one jump location, the label behind it. A thousand fit in one program and the
// next one fails.
TEST_F(CompilerTest, TooManyJumpLocations) {
  std::string ifs;
  for (int i = 0; i < 1000; ++i) ifs += "if(1);";
  EXPECT_EQ(error(ifs.c_str()), "");
  ifs += "if(1);";
  EXPECT_EQ(error(ifs.c_str()), "Compile Error: too many jump locations.");
}

// The length of the text is what is refused, not a token in it, so the position is 0.
TEST_F(CompilerTest, TooLongConditionFailsAtPositionZero) {
  std::string text(32768, '1');
  int at = -1;
  EXPECT_EQ(error(text.c_str(), true, 0, &at), "Compile Error: 조건식이 너무 깁니다.");
  EXPECT_EQ(at, 0);
}

// Char(65) is the last statement of the inner block, yet its DECLARE_TVAR stands at the head of
// that block, even before the variable a. The outer block gets no temporary. Constants are laid
// out in the order of use: 1 at 0, 2 at 4 and 65 at 8.
TEST_F(CompilerTest, TemporariesStandAtTheStartOfTheirBlock) {
  EXPECT_EQ(body(listing("금액 = 1; { 정수 a; a = 2; Char(65); }")),
            "MOV {32, 2} {1, 0}\nDECLARE_TVAR 70\nDECLARE_SVAR 2\nMOV {2, 0} {1, 4}\nMOV {0, 0} {8, 0}\nPUSH 0\n"
            "MOV {0, 0} {1, 8}\nPUSH 0\nCALL 12, 4, 70\nSTKOFF 8\n");
}

// With flag 2 a condition on a field still compiles, but a declaration and a call of a built-in do
// not. The wording of the messages is left open.
TEST_F(CompilerTest, FieldsOnlyRefusesDeclarationsAndBuiltins) {
  EXPECT_EQ(error("금액 > 1", true, 2), "");
  EXPECT_NE(error("정수 x;", false, 2), "");
  EXPECT_NE(error("Random(1, 2);", false, 2), "");
}

// Calls runCompile directly because the helpers pass a buffer. A null buffer still gives the full
// verdict: 1 for the good text, 0 for the one without a value.
TEST_F(CompilerTest, CheckOnlyWithoutBuffer) {
  EXPECT_EQ(runCompile(nullptr, "금액 = 1;", &table, nullptr, 0, 0, nullptr), 1);
  EXPECT_EQ(runCompile(nullptr, "금액 = ;", &table, nullptr, 0, 0, nullptr), 0);
}

// A text built in the accumulator stays there while nothing else is built
// (the code is as it always was); when an argument is built after it, it
// is first read into a temporary of its own and taken from there.
TEST_F(CompilerTest, AccumulatorTextsMoveOutOnlyWhenAnotherIsBuilt) {
  struct Case {
    const char* source;
    const char* code;
  };
  // The first case has one built text, so it is passed from the accumulator with SETPTR 0, 40. In
  // the second, q + "b" would overwrite q + q, so READSB {8, 1} stores the first text before the
  // next WRITESB. In the third the outer "x" + q is stored just before q + q is built, and is
  // written back after the call to take the result {8, 0}.
  const Case cases[] = {
      {"문자 q; 이름 = strReplace(q + q, \"a\", q, 0);",
       "DECLARE_TVAR 70\nMOV {0, 0} {8, 0}\nPUSH 0\nWRITESB {2, 0}\nADDSB {2, 0}\nSETPTR 0, 40\nGETPTR\nPUSH 0\n"
       "SETPTR 1, 0\nGETPTR\nPUSH 0\nSETPTR 2, 0\nGETPTR\nPUSH 0\nMOV {0, 0} {1, 2}\nPUSH 0\nCALL 460, 10, 70\n"
       "STKOFF 20\nASSIGN_STRING_2_STR {32, 1} {8, 0}\n"},
      {"문자 q; 이름 = strReplace(q + q, \"a\", q + \"b\", 0);",
       "DECLARE_TVAR 70\nDECLARE_TVAR 16\nMOV {0, 0} {8, 0}\nPUSH 0\nWRITESB {2, 0}\nADDSB {2, 0}\nREADSB {8, 1}\n"
       "SETPTR 8, 1\nGETPTR\nPUSH 0\nSETPTR 1, 0\nGETPTR\nPUSH 0\nWRITESB {2, 0}\nADDSB {1, 2}\nSETPTR 0, 40\n"
       "GETPTR\nPUSH 0\nMOV {0, 0} {1, 4}\nPUSH 0\nCALL 460, 10, 70\nSTKOFF 20\nASSIGN_STRING_2_STR {32, 1} {8, 0}\n"},
      {"문자 q; 문자 s; 이름 = \"x\" + q + s.replace(q, q + q, 0);",
       "DECLARE_TVAR 70\nDECLARE_TVAR 16\nWRITESB {1, 0}\nADDSB {2, 0}\nMOV {0, 0} {8, 0}\nPUSH 0\nSETPTR 2, 1\n"
       "GETPTR\nPUSH 0\nSETPTR 2, 0\nGETPTR\nPUSH 0\nREADSB {8, 1}\nWRITESB {2, 0}\nADDSB {2, 0}\nSETPTR 0, 40\n"
       "GETPTR\nPUSH 0\nMOV {0, 0} {1, 2}\nPUSH 0\nCALL 117, 10, 70\nSTKOFF 20\nWRITESB {8, 1}\n"
       "ADD_STRING_TO_SB {8, 0}\nREADSB {32, 1}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body(listing(c.source)), c.code) << c.source;
}

}  // namespace

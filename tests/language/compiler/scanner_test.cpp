/*
 * Runs cScanner over short sources and compares the tokens, or the message and position of the
 * error. scanAll() calls next() until TOK_END and turns a thrown CompileError into false; scan()
 * and scanError() wrap it for sources that must succeed or fail. The message itself travels
 * through the shared error state. The first tests use an empty ScanScope, where an ordinary name
 * comes out as TOK_UNKNOWN. ScannerNames fills a scope with pointers to a table, its parents and
 * variable lists, which have to live as long as the scans.
 */
#include "language/compiler/scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "language/variables/dll_functions.h"
#include "language/code/compile_error.h"
#include "language/variables/variables.h"
#include "language/vocabulary/vocabulary.h"
#include "tests/language/language_fixtures.h"

namespace {

// Every token of the source up to the end; false when scanning failed, with
// the message in the error state.
bool scanAll(const char* source, const ScanScope& scope, std::vector<Token>& out, int* position = nullptr) {
  // Stands outside the try so that the handler can still ask for the position at which scanning
  // stopped.
  cScanner scanner(source, scope);
  out.clear();
  try {
    for (;;) {
      // A new token for each call, so nothing of the previous one can show in the result.
      Token t;
      scanner.next(t);
      // The end token is not stored, so the token counts in the tests are those of the source
      // alone.
      if (t.kind == TOK_END) return true;
      out.push_back(t);
    }
  } catch (const CompileError&) {
    if (position) *position = scanner.position();
    return false;
  }
}

// For sources that must scan to the end. A failure is reported with the scanner's message, and the
// tokens read before it are still returned.
std::vector<Token> scan(const char* source, const ScanScope& scope = ScanScope()) {
  std::vector<Token> tokens;
  EXPECT_TRUE(scanAll(source, scope, tokens)) << source << ": " << qoErrorGetMsg().data();
  return tokens;
}

std::string scanError(const char* source, const ScanScope& scope = ScanScope(), int* position = nullptr) {
  std::vector<Token> tokens;
  // Clears an older message, which would otherwise be taken for the one of this scan.
  qoErrorClear();
  EXPECT_FALSE(scanAll(source, scope, tokens, position)) << source;
  cString msg = qoErrorGetMsg();
  // data() can be null when there is no message, and a std::string must not be built from a null
  // pointer.
  return msg.data() ? msg.data() : "";
}

// "kind:value" of every token, so sequences compare at a glance.
std::string kinds(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += ' ';
    out += std::to_string(t.kind);
    // Just operators and punctuation carry their value, so "a==b" reads "17 4:160 17": unknown
    // name, operator 160, unknown name. For punctuation the value is the character code, 40 for
    // "(".
    if (t.kind == TOK_OPERATOR || t.kind == TOK_PUNCT) out += ":" + std::to_string(t.value);
  }
  return out;
}

struct SequenceCase {
  const char* source;
  const char* expected;
};

TEST(Scanner, TokenSequences) {
  const SequenceCase cases[] = {
      {"a==b", "17 4:160 17"},
      {"a=!b", "17 4:5 4:96 17"},
      {"a<>b", "17 4:161 4:162 17"},
      {"x+=1", "17 4:0 6"},
      {"x/ /y", "17 4:227 4:227 17"},
      {"x//y", "17"},
      {"a && b || !c != d", "17 4:6 17 4:7 4:96 17 4:165 17"},
      {"a<=b>=c%=d%e", "17 4:163 17 4:164 17 4:4 17 4:228 17"},
      {"x-=1*=2/=3", "17 4:1 6 4:2 6 4:3 6"},
      {"f(a, b[1]);{}#@$~^.", "17 1:40 17 1:44 17 1:91 6 1:93 1:41 1:59 1:123 1:125 1:35 1:64 1:36 1:126 1:94 1:46"},
      {"a /* b */ c", "17 17"},
      {"a /* open to the end", "17"},
      {"a // runs on\nb", "17"},
      {"a // ends\r\nb", "17 17"},
      {"a // ends at CR\rb", "17 17"},
      {"\x01\x1f a \t\r\n", "17"},
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(kinds(scan(c.source)), c.expected) << c.source;
}

struct TextCase {
  const char* source;
  const char* value;
};

// The slash is the escape sign: /n gives CR LF, /t a tab, // one slash and /" a quote. Before
// another letter it stays, as in "a/xb". A path written with single slashes is therefore changed:
// "C:/temp" holds a tab.
TEST(Scanner, TextLiterals) {
  const TextCase cases[] = {
      {"\"a/nb\"", "a\r\nb"},  {"\"a/tb\"", "a\tb"},  {"\"a/xb\"", "a/xb"},
      {"\"C:/temp\"", "C:\temp"}, {"\"a//b\"", "a/b"}, {"\"a/\"b\"", "a\"b"},
      {"\"\"", ""},            {"\"한글 text\"", "한글 text"}, {"\"a\nb\"", "a\nb"},
  };
  for (const TextCase& c : cases) {
    std::vector<Token> t = scan(c.source);
    ASSERT_EQ(t.size(), 1u) << c.source;
    EXPECT_EQ(t[0].kind, TOK_CONSTANT);
    EXPECT_EQ(t[0].type, 16u);
    EXPECT_STREQ(t[0].text, c.value);
    // The size counts the closing zero: "a/nb" becomes four characters, a, CR, LF and b, and has
    // size 5.
    EXPECT_EQ(t[0].size, static_cast<int>(std::string(c.value).size()) + 1);
  }
}

TEST(Scanner, TextLiteralErrors) {
  EXPECT_EQ(scanError("\"open"), "Compile Error: 문장이 비정상적으로 끝났습니다.");
  // A carriage return inside the quotes ends the text with an error, whereas the line feed among
  // the valid literals above is kept.
  EXPECT_EQ(scanError("\"line\rbreak\""), "Compile Error: 문장이 비정상적으로 끝났습니다.");
  // 511 characters and the closing zero make 512, the largest size accepted; one more character
  // fails.
  std::string longest = "\"" + std::string(511, 'x') + "\"";
  EXPECT_EQ(scan(longest.c_str())[0].size, 512);
  std::string tooLong = "\"" + std::string(512, 'x') + "\"";
  EXPECT_EQ(scanError(tooLong.c_str()), "Compile Error: 문자열이 너무 깁니다.");
  // A line break written in the text counts two bytes.
  std::string breakTooLong = "\"" + std::string(510, 'x') + "/n\"";
  EXPECT_EQ(scanError(breakTooLong.c_str()), "Compile Error: 문자열이 너무 깁니다.");
}

// The type follows from the size of the number: 2 up to 2147483647, 7 up to 9223372036854775807, 3
// beyond that or with a decimal point. Hexadecimal does not widen: 0xFFFFFFFF stays type 2 and is
// held at 2147483647. A quoted character is a signed byte, so 0xB0 gives 176 - 256 = -80. A
// fraction too small for a double becomes 0.
TEST(Scanner, NumberLiterals) {
  struct NumberCase {
    const char* source;
    uint32_t type;
    int size;
    double value;
  } cases[] = {
      {"2147483647", 2, 4, 2147483647.0},
      {"2147483648", 7, 8, 2147483648.0},
      {"9223372036854775807", 7, 8, 9223372036854775807.0},
      {"9223372036854775808", 3, 8, 9223372036854775808.0},
      {"1.0", 3, 8, 1.0},
      {"1234567890123456789012", 3, 8, 1234567890123456789012.0},
      {".5", 3, 8, 0.5},
      {"5.", 3, 8, 5.0},
      {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001", 3, 8, 0.0},
      {"0", 2, 4, 0},
      {"007", 2, 4, 7},
      {"0x1F", 2, 4, 31},
      {"0X1f", 2, 4, 31},
      {"0xFFFFFFFF", 2, 4, 2147483647},
      {"0x7FFFFFFF", 2, 4, 2147483647},
      {"'A'", 2, 4, 65},
      {"'\xB0'", 2, 4, -80},
  };
  for (const NumberCase& c : cases) {
    std::vector<Token> t = scan(c.source);
    ASSERT_EQ(t.size(), 1u) << c.source;
    EXPECT_EQ(t[0].kind, TOK_CONSTANT) << c.source;
    EXPECT_EQ(t[0].type, c.type) << c.source;
    EXPECT_EQ(t[0].size, c.size) << c.source;
    // The type decides which member of the literal holds the value. As doubles,
    // 9223372036854775807 and its expected value both round to 2^63 and compare equal.
    double got = c.type == 2 ? t[0].literal.i : c.type == 7 ? static_cast<double>(t[0].literal.big) : t[0].literal.real;
    EXPECT_EQ(got, c.value) << c.source;
  }
  // A second point starts a new number, so 1.2.3 is 1.2 and .3. The sign is not part of a number,
  // so -5 is an operator and a constant.
  EXPECT_EQ(kinds(scan("1.2.3")), "6 6");
  EXPECT_EQ(kinds(scan("-5")), "4:225 6");
  // A question mark is an integer constant with the smallest int32_t as its value.
  std::vector<Token> empty = scan("?");
  EXPECT_EQ(empty[0].type, 2u);
  EXPECT_EQ(empty[0].literal.i, INT32_MIN);
}

// Two limits share one message. 512 characters are too long whatever they mean, so 0x with 510
// zeros fails although its value is 0. 400 nines are short enough, but exceed the range of a
// double, about 1.8e308.
TEST(Scanner, NumberErrors) {
  EXPECT_EQ(scanError("0x"), "Compile Error: Invalid hexadecimal.");
  EXPECT_EQ(scanError("0xg"), "Compile Error: Invalid hexadecimal.");
  std::string digits(512, '1');
  EXPECT_EQ(scanError(digits.c_str()), "Compile Error: 처리할 수 있는 범위 밖의 숫자입니다.");
  std::string hex = "0x" + std::string(510, '0');
  EXPECT_EQ(scanError(hex.c_str()), "Compile Error: 처리할 수 있는 범위 밖의 숫자입니다.");
  std::string huge(400, '9');
  EXPECT_EQ(scanError(huge.c_str()), "Compile Error: 처리할 수 있는 범위 밖의 숫자입니다.");
}

// A single & or | is no operator and is reported at its own offset, 2 in "a & b". A quoted name
// that cannot be resolved is an error, unlike a plain one, which becomes TOK_UNKNOWN. Names may
// have 511 bytes, and Hangul, digits and the underscore join into one name.
TEST(Scanner, NamesAndTheirErrors) {
  int position = -1;
  EXPECT_EQ(scanError("a & b", ScanScope(), &position), "Compile Error: 알 수 없는 명칭이나 부호입니다.");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(scanError("a | b"), "Compile Error: 알 수 없는 명칭이나 부호입니다.");
  EXPECT_EQ(scanError("'unknown field'"), "Compile Error: 알 수 없는 명칭이나 부호입니다.");
  EXPECT_EQ(scanError("'open"), "Compile Error: 문장이 비정상적으로 끝났습니다.");
  std::string longest(511, 'n');
  EXPECT_STREQ(scan(longest.c_str())[0].text, longest.c_str());
  std::string tooLong(512, 'n');
  EXPECT_EQ(scanError(tooLong.c_str()), "Compile Error: 명칭이 너무 깁니다.");
  std::vector<Token> korean = scan("금액_합계2 x");
  ASSERT_EQ(korean.size(), 2u);
  EXPECT_STREQ(korean[0].text, "금액_합계2");
}

// Indexes count all tokens, parentheses included: Random(1) takes 9 to 12, the second call 13 to
// 16, and the bare name is 17. A built-in is recognized in either case, and with a comment before
// its "(", but without the parenthesis it is an ordinary name. The keyword return, in contrast, is
// not recognized as Return or RETURN.
TEST(Scanner, KeywordsConstantsAndBuiltins) {
  std::vector<Token> t = scan("만일 else 현재 next 정수 cImage timestamp TRUE M_PI Random(1) random /* c */ (2) Random");
  ASSERT_EQ(t.size(), 18u);
  EXPECT_EQ(t[0].kind, TOK_STATEMENT);
  EXPECT_EQ(t[0].value, 8u);
  EXPECT_EQ(t[1].value, 10u);
  EXPECT_EQ(t[2].kind, TOK_RECPOS);
  EXPECT_EQ(t[2].value, 0u);
  EXPECT_EQ(t[2].type, 2u);
  EXPECT_EQ(t[3].value, 4u);
  EXPECT_EQ(t[4].kind, TOK_TYPENAME);
  EXPECT_EQ(t[4].value, 2u);
  EXPECT_EQ(t[5].value, 71u);
  EXPECT_EQ(t[6].value, 8u);
  EXPECT_EQ(t[7].kind, TOK_CONSTANT);
  EXPECT_EQ(t[7].literal.i, 1);
  EXPECT_EQ(t[7].size, 4);
  EXPECT_EQ(t[8].type, 3u);
  EXPECT_EQ(t[8].literal.real, 3.141592653589793);
  EXPECT_EQ(t[8].size, 8);
  EXPECT_EQ(t[9].kind, TOK_BUILTIN);
  EXPECT_EQ(t[9].value, 22u);
  EXPECT_EQ(t[9].type, 2u);
  EXPECT_EQ(t[13].kind, TOK_BUILTIN);
  EXPECT_EQ(t[17].kind, TOK_UNKNOWN);  // not followed by "("
  EXPECT_EQ(scan("String(2)")[0].value, 462u);
  EXPECT_EQ(scan("dlgGetFileName(\"*\")")[0].value, 31u);
  EXPECT_EQ(scan("strLower(s)")[0].value, 450u);
  EXPECT_EQ(scan("Char(65)")[0].type, 70u);
  EXPECT_EQ(scan("tfClose(1)")[0].type, 2u);  // bool reads as int
  EXPECT_EQ(scan("Return")[0].kind, TOK_UNKNOWN);
  EXPECT_EQ(scan("RETURN")[0].kind, TOK_UNKNOWN);
}

// With the flag, TRUE and Abs come out as unknown names, while the statement word if is still
// recognized.
TEST(Scanner, FieldsOnlyFlagSkipsConstantsAndBuiltins) {
  ScanScope scope;
  scope.flags = COMPILE_FIELDS_ONLY;
  EXPECT_EQ(kinds(scan("TRUE Abs(x) if", scope)), "17 17 1:40 17 1:41 5");
}

class ScannerNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three names are there to collide: "shared" is a field and a global, "both" a field and a
    // local, "dup" a global and a local. The first and last must fail, "both" must resolve to the
    // field.
    table.named = {{"번호", 2, 4, int16_t(0x8000)}, {"이름", 16, 20, 0}, {"금액", 3, 8, 0x2000},
                    {"AB", 2, 4, 0},                  {"shared", 2, 4, 0}, {"both", 2, 4, 0}};
    table.recordSize = 45;
    customer.named = {{"NAME", 16, 30, 0}, {"CODE", 2, 4, int16_t(0x8000)}};
    table.parents = {"CUSTOMER.YB", "BROKEN.YB"};
    // The null entry makes BROKEN.YB a parent that is listed but cannot be opened.
    table.parentTables = {&customer, nullptr};
    globals.append()->setName("g");
    globals.get(0)->setType(2);
    globals.get(0)->alloc();
    globals.append()->setName("shared");
    globals.append()->setName("dup");
    // Lookups have to pass over a variable that has no name.
    globals.append();  // no name
    locals.append()->setName("l");
    locals.get(0)->setType(16);
    locals.get(0)->alloc();
    locals.append()->setName("both");
    locals.append()->setName("dup");
    // s1 is declared twice, so a test can see which declaration is found.
    for (const char* name : {"s0", "s1", "s1"}) {
      cVar* v = new cVar;
      v->setName(name);
      stack.append(v);
    }
    // The scope holds addresses, so the lists above may be changed after this point but must not
    // go away before a scan.
    scope.table = &table;
    scope.globals = &globals;
    scope.locals = &locals;
    scope.stackVariables = &stack;
  }
  void TearDown() override {
    // The list does not delete the variables made in SetUp(). The cast back to cVar is required
    // for the right destructor to run.
    for (int i = 0; i < stack.count(); ++i) delete static_cast<cVar*>(stack.data(i));
  }

  GlobalsHost services;
  FakeTable table;
  FakeTable customer;
  cVarList globals;
  cVarList locals;
  cLL stack;
  ScanScope scope;
};

// Covers one name of each kind in a single scan. The offset is the position in the list that holds
// the name: 금액 is field 2 with the first at... 번호 at 0, and 'AB' in quotes is field 3. Frame is
// found as a global of type 73 although the list does not contain it.
TEST_F(ScannerNames, ResolvesInOrder) {
  std::vector<Token> t = scan("번호 금액 'AB' g l s1 Frame both nothing", scope);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[0].kind, TOK_FIELD);
  EXPECT_EQ(t[0].offset, 0);
  EXPECT_EQ(t[0].value, 0u);
  EXPECT_EQ(t[0].flags, int16_t(0x8000));
  EXPECT_EQ(t[1].offset, 2);
  EXPECT_EQ(t[1].type, 3u);
  EXPECT_EQ(t[1].size, 8);
  EXPECT_EQ(t[2].kind, TOK_FIELD);
  EXPECT_EQ(t[2].offset, 3);
  EXPECT_EQ(t[3].kind, TOK_GLOBAL);
  EXPECT_EQ(t[3].offset, 0);
  EXPECT_EQ(t[3].type, 2u);
  EXPECT_EQ(t[3].size, 4);
  EXPECT_EQ(t[4].kind, TOK_LOCAL);
  EXPECT_EQ(t[4].type, 16u);
  EXPECT_EQ(t[5].kind, TOK_STACKVAR);
  EXPECT_EQ(t[5].offset, 2);  // the most recently declared
  EXPECT_EQ(t[6].kind, TOK_GLOBAL);
  EXPECT_EQ(t[6].type, 73u);
  EXPECT_EQ(t[7].kind, TOK_FIELD);  // a field wins over a local
  EXPECT_EQ(t[8].kind, TOK_UNKNOWN);
  EXPECT_STREQ(t[8].text, "nothing");
}

// A global that shares its name with a field or a local is an error as soon as the name is used,
// and the message tells which of the two it is.
TEST_F(ScannerNames, DuplicatesOfGlobalsFail) {
  EXPECT_EQ(scanError("shared", scope), "Compile Error: shared : 항목명이 공용변수명과 중복됩니다");
  EXPECT_EQ(scanError("dup", scope), "Compile Error: dup : 변수명이 공용변수명과 중복됩니다");
}

// A parent is named without .YB and in either case, and the two names with the point form one
// token. Its value is the parent's number, its offset the field in that parent, and its text the
// field name alone. Once a parent's name is recognized, anything but a point and a field name is
// an error.
TEST_F(ScannerNames, ParentFields) {
  std::vector<Token> t = scan("CUSTOMER.CODE customer.NAME", scope);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].kind, TOK_PARENTFIELD);
  EXPECT_EQ(t[0].value, 0u);
  EXPECT_EQ(t[0].offset, 1);
  EXPECT_EQ(t[0].flags, int16_t(0x8000));
  EXPECT_STREQ(t[0].text, "CODE");
  EXPECT_EQ(t[1].offset, 0);
  EXPECT_EQ(t[1].size, 30);
  EXPECT_EQ(scanError("CUSTOMER.XX", scope), "Compile Error: 연결서류에 해당 항목이 없습니다.");
  EXPECT_EQ(scanError("CUSTOMER NAME", scope), "Compile Error: 항목명이 아닙니다.");
  EXPECT_EQ(scanError("CUSTOMER", scope), "Compile Error: 항목명이 아닙니다.");
  EXPECT_EQ(scanError("CUSTOMER.1", scope), "Compile Error: 항목명이 아닙니다.");
  EXPECT_EQ(scanError("BROKEN.X", scope), "Compile Error: 어미서류를 열 수 없습니다. - /work/BROKEN.YB");
  // A name that is no parent leaves no message behind.
  qoErrorClear();
  EXPECT_EQ(scan("OTHER", scope)[0].kind, TOK_UNKNOWN);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(ScannerNames, LibraryFunctions) {
  cDllFuncList list;
  cDllFunc* bound = new cDllFunc;
  bound->alias = "Beep";
  bound->returnType = 2;
  // Any address that is not null will do, since the function is looked up here and not called.
  bound->address = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&scanAll));
  list.append(bound);
  cDllFunc* unbound = new cDllFunc;
  unbound->alias = "Lost";
  list.append(unbound);
  // A second declaration of Beep that differs in its return type, so the token shows which of the
  // two was chosen.
  cDllFunc* again = new cDllFunc(*bound);
  again->returnType = 3;
  list.append(again);
  scope.dllFunctions = &list;
  // Token 4 is Beep without a parenthesis and token 5 is beep in small letters; neither is a
  // library function, so these names are case-sensitive, unlike the built-ins.
  std::vector<Token> t = scan("Beep(1) Beep beep(1)", scope);
  EXPECT_EQ(t[0].kind, TOK_DLLFUNC);
  EXPECT_EQ(t[0].value, 2u);  // the last declaration of the name
  EXPECT_EQ(t[0].type, 3u);
  EXPECT_EQ(t[4].kind, TOK_UNKNOWN);
  EXPECT_EQ(t[5].kind, TOK_UNKNOWN);
  // Lost has an entry but no address, which is reported while scanning rather than when the
  // program runs.
  EXPECT_EQ(scanError("Lost(1)", scope), "Compile Error: No DLL function address : Lost");
}

// Follows one scanner through a text with "(" at 2, x at 4, ")" at 6 and "}" at 8. putBack() makes
// next() return the same token again.
TEST(ScannerOperations, AcceptExpectAndPutBack) {
  cScanner s("  ( x ) }", ScanScope());
  s.expect('(');
  Token t;
  s.next(t);
  EXPECT_STREQ(t.text, "x");
  s.putBack();
  s.next(t);
  EXPECT_STREQ(t.text, "x");
  EXPECT_EQ(s.accept("}"), 0);
  // The refused accept() leaves the position directly behind x, with not even the blank consumed.
  // nextCharIs() then looks past that blank.
  EXPECT_EQ(s.position(), 5);
  EXPECT_TRUE(s.nextCharIs(')'));
  EXPECT_EQ(s.accept(")"), 1);
  qoErrorClear();
  // expect() has to throw here, and ADD_FAILURE reports it if it returns. The accept("}")
  // afterwards shows that the failed call consumed nothing.
  try {
    s.expect(';');
    ADD_FAILURE();
  } catch (const CompileError&) {
  }
  EXPECT_STREQ(qoErrorGetMsg().data(), "Compile Error: ';'가(이) 빠졌습니다.");
  EXPECT_EQ(s.accept("}"), 1);
  s.next(t);
  EXPECT_EQ(t.kind, TOK_END);
}

}  // namespace

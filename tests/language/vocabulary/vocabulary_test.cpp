/*
 * Checks the vocabulary tables through their public lookups: by position with qoGetKeyword, by
 * word with the find functions, and by number with the built-in functions. Tables 0 and 1 stand
 * apart; the built-ins fill the tables from 2 on and share one running number, which the other
 * built-in checks use as their key. The cases share no state and can run in any order. Many
 * expected numbers depend on record order, so a record inserted in an early table shifts the later
 * ones.
 */
#include "language/vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct BuiltinCase {
  int table;
  const char* word;
  // A negative number means that the word must not be found in that table.
  int number;
};

TEST(Vocabulary, TablesHoldTheirRecordCounts) {
  int counts[kNameTableCount] = {};
  for (int t = 0; t < kNameTableCount; ++t) {
    while (qoGetKeyword(counts[t], t)) ++counts[t];
  }
  EXPECT_EQ(counts[0], 45);
  EXPECT_EQ(counts[1], 64);
  EXPECT_EQ(counts[2], 115);
  EXPECT_EQ(counts[19], 25);
  EXPECT_EQ(counts[41], 62);
  int total = 0;
  for (int t = 2; t < kNameTableCount; ++t) total += counts[t];
  EXPECT_EQ(total, kBuiltinCount);
}

TEST(Vocabulary, BuiltinsAreNumberedWithoutGapsInTableOrder) {
  // Not reset between tables: table 2 has 115 records, numbers 0 to 114, so table 3 must start at
  // 115.
  int expected = 0;
  for (int t = 2; t < kNameTableCount; ++t) {
    for (int i = 0; const KeywordEntry* e = qoGetKeyword(i, t); ++i) {
      EXPECT_EQ(e->value, expected) << "table " << t << " record " << i;
      EXPECT_EQ(e->tokenClass, 15);
      // Compares addresses: lookup by number must give the very record in the table, not an equal
      // copy.
      EXPECT_EQ(builtinEntry(expected), e);
      ++expected;
    }
  }
  EXPECT_EQ(expected, kBuiltinCount);
}

TEST(Vocabulary, GetKeywordBounds) {
  const KeywordEntry* e = qoGetKeyword(0, 4);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->name, "문자로");
  EXPECT_STREQ(e->alias, "toString");
  EXPECT_EQ(e->value, 128);
  // Table 4 has a single record, so index 1 is already past its end.
  EXPECT_EQ(qoGetKeyword(1, 4), nullptr);
  EXPECT_EQ(qoGetKeyword(0, 42), nullptr);
  EXPECT_EQ(qoGetKeyword(-1, 0), nullptr);
  EXPECT_EQ(qoGetKeyword(0, -1), nullptr);
  // The table number counts as a 16-bit number.
  EXPECT_EQ(qoGetKeyword(0, 0x10000 + 4), e);
  EXPECT_STREQ(qoGetKeyword(0, 1)->name, "?");
  EXPECT_EQ(qoGetKeyword(0, 1)->value, INT32_MIN);
}

TEST(Vocabulary, KeywordsCompareExactly) {
  const KeywordEntry* r = findKeyword("return");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->tokenClass, 5);
  EXPECT_EQ(r->value, 23);
  // The Korean and the English spelling lead to one record, so the pointers are equal.
  EXPECT_EQ(findKeyword("마침"), r);
  EXPECT_EQ(findKeyword("Return"), nullptr);
  EXPECT_EQ(findKeyword("RETURN"), nullptr);
  EXPECT_EQ(findKeyword("큰정수")->value, 7);
  EXPECT_EQ(findKeyword("next")->tokenClass, 3);
  EXPECT_EQ(findKeyword("next")->type, 2);
  EXPECT_EQ(findKeyword("next")->value, 4);
  EXPECT_EQ(findKeyword(""), nullptr);
  EXPECT_EQ(findKeyword(nullptr), nullptr);
}

TEST(Vocabulary, Constants) {
  EXPECT_EQ(findConstant("IDNO")->value, 7);
  EXPECT_EQ(findConstant("KEY_F12")->value, 123);
  // The handle 0x80000005 read as a signed 32-bit number: 2147483653 - 4294967296 = -2147483643.
  EXPECT_EQ(findConstant("HKEY_CURRENT_CONFIG")->value, -2147483643);
  EXPECT_EQ(findConstant("M_PI")->type, 3);
  EXPECT_EQ(findConstant("M_PI")->value, 1);
  EXPECT_EQ(findConstant("true"), nullptr);
  EXPECT_EQ(findConstant("SETLANG_ENGLISH")->value, 2);
}

TEST(Vocabulary, BuiltinLookupIgnoresCaseAndSkipsHidden) {
  // The table limits the search: "find" is 116 in table 3 but 167 in table 10, and dlgGetFileName,
  // number 31 in table 2, is not found through table 41.
  const BuiltinCase cases[] = {
      {2, "Random", 22},         {2, "random", 22},         {2, "RANDOM", 22},        {2, "난수", 22},
      {41, "String", 462},       {41, "문자로", 462},       {2, "dlgGetFileName", 31}, {2, "DLGSETFILENAME", 34},
      {2, "dlgGetMultiFile", 33}, {41, "max", 477},         {41, "Sum", 483},         {41, "min", 480},
      {2, "tableDrawFldSet", -1}, {41, "dlgGetFileName", -1}, {3, "FIND", 116},        {10, "find", 167},
  };
  for (const BuiltinCase& c : cases) {
    const KeywordEntry* e = findBuiltin(c.table, c.word);
    if (c.number < 0) {
      EXPECT_EQ(e, nullptr) << c.word;
    } else {
      // Must be an ASSERT: it leaves the test before the next line would read through a null
      // pointer.
      ASSERT_NE(e, nullptr) << c.word;
      EXPECT_EQ(e->value, c.number) << c.word;
    }
  }
}

TEST(Vocabulary, NamesAndTypesOfBuiltins) {
  EXPECT_STREQ(builtinName(22), "난수");
  EXPECT_STREQ(builtinName(5), "errShowMsg");
  // A number outside the range gives an empty string, not null.
  EXPECT_STREQ(builtinName(-1), "");
  EXPECT_STREQ(builtinName(511), "");
  EXPECT_EQ(operandType(builtinEntry(54)), 2);  // bool results read as int
  EXPECT_EQ(builtinEntry(54)->type, 6);
  EXPECT_EQ(operandType(builtinEntry(12)), 70);
  // Hidden entries are skipped by word only; by number they stay reachable, with their argument
  // types.
  EXPECT_EQ(builtinEntry(463)->category, kHiddenCategory);
  EXPECT_EQ(builtinEntry(99)->category, kHiddenCategory);
  // Positions count from 0, and type 0 means no argument there: built-in 2 has its last argument
  // at position 3.
  EXPECT_EQ(builtinArgType(2, 3), 2);
  EXPECT_EQ(builtinArgType(2, 4), 0);
  EXPECT_EQ(builtinArgType(460, 0), 16);
  EXPECT_EQ(builtinArgType(460, 3), 2);
  EXPECT_EQ(builtinArgType(345, 0), 69);
  EXPECT_EQ(builtinArgType(210, 0), 71);
  EXPECT_EQ(builtinArgType(463, 0), 3);
  EXPECT_EQ(builtinArgType(98, 0), 0);
  EXPECT_EQ(builtinArgType(600, 0), 0);
  // Argument types must have no gap, so a reader may stop at the first 0. Types 2, 0, 2 would fail
  // at k = 2. A full list has no closing 0, hence the bound kMaxBuiltinArgs.
  for (int n = 0; n < kBuiltinCount; ++n) {
    bool ended = false;
    for (int k = 0; k < kMaxBuiltinArgs; ++k) {
      if (!builtinArgType(n, k)) ended = true;
      else EXPECT_FALSE(ended) << "built-in " << n;
    }
  }
}

TEST(Vocabulary, MethodsAreTheMiddleTables) {
  EXPECT_EQ(qoGetKeyword(0, 3)->value, kFirstMethod);
  EXPECT_EQ(qoGetKeyword(7, 40)->value, kLastMethod);
  EXPECT_EQ(qoGetKeyword(0, 15)->value, kFirstFieldAggregate);
  EXPECT_EQ(qoGetKeyword(1, 18)->value, kLastFieldAggregate);
  EXPECT_FALSE(isMethodBuiltin(114));
  EXPECT_TRUE(isMethodBuiltin(115));
  EXPECT_FALSE(isMethodBuiltin(449));
  EXPECT_TRUE(isFieldAggregate(240));
  EXPECT_FALSE(isFieldAggregate(241));
}

TEST(Vocabulary, MethodsByReceiverType) {
  // The receiver's type selects the methods: "find" on type 16 gives 116, the number findBuiltin
  // gives for table 3.
  EXPECT_EQ(findMethod(16, false, "find")->value, 116);
  EXPECT_EQ(findMethod(68, false, "find")->value, 167);
  EXPECT_EQ(findMethod(69, false, "찾고")->value, 179);
  EXPECT_EQ(findMethod(76, false, "find")->value, 199);
  EXPECT_EQ(findMethod(102, false, "find")->value, 288);
  EXPECT_EQ(findMethod(101, false, "find")->value, 309);
  // Form objects fall back on the common object methods.
  EXPECT_EQ(findMethod(97, false, "show")->value, 241);
  EXPECT_EQ(findMethod(98, false, "setText")->value, 269);
  // Fields of numeric types also answer the aggregates over the table.
  EXPECT_EQ(findMethod(2, true, "sum")->value, 227);
  // Without the field flag the same type has no aggregates, so "sum" finds nothing.
  EXPECT_EQ(findMethod(2, false, "sum"), nullptr);
  EXPECT_EQ(findMethod(3, true, "toString")->value, 130);
  EXPECT_EQ(findMethod(3, true, "max")->value, 230);
  EXPECT_EQ(findMethod(4, true, "최대")->value, 237);
  EXPECT_EQ(findMethod(73, false, "close")->value, 382);
  EXPECT_EQ(findMethod(1, false, "toString"), nullptr);
  // A built-in of table 2 lies below the first method number, 115, so no receiver can reach it
  // this way.
  EXPECT_EQ(findMethod(96, false, "dlgGetFileName"), nullptr);
}

}  // namespace

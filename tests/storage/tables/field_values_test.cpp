#include "storage/tables/field_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "storage/records/table_triggers.h"
#include "tests/storage/field_values_fixture.h"
#include "tests/storage/language_stand_in.h"

namespace {

using storage_test::FieldValues;
using namespace storage_test;

// Takes a fixed number of bytes, zeros included; building the string from the pointer alone would
// stop at the first zero.
std::string fieldBytes(const char* at, int n) { return std::string(at, static_cast<size_t>(n)); }

TEST_F(FieldValues, FixedTextIsCutToTheFieldAsACString) {
  openTable();
  // The field has five bytes. Trailing blanks go, a tab becomes a blank, and line ends stay. A
  // text that fills the field has no closing zero, and the rest of a shorter one is zeros, hence
  // the explicit lengths.
  struct Case {
    const char* given;
    std::string stored;
  } cases[] = {
      {"abc", std::string("abc\0\0", 5)},
      {"  ", std::string(5, '\0')},
      {"abcdefg", "abcde"},
      {"abcd가", std::string("abcd\0", 5)},  // the fifth byte starts a two-byte character
      {"ab가", std::string("ab가\0", 5)},
      {"a\tb  ", std::string("a b\0\0", 5)},
      {"a\r\nb", std::string("a\r\nb\0", 5)},
      {nullptr, std::string(5, '\0')},
  };
  for (const Case& c : cases) {
    // Old content in all five bytes shows that the store also overwrites what lies behind a short
    // text.
    std::memset(at(F_NAME), 'x', 5);
    ASSERT_TRUE(table.values().fldSetValue(0, record, F_NAME, c.given, nullptr)) << message();
    EXPECT_EQ(fieldBytes(at(F_NAME), 5), c.stored) << (c.given ? c.given : "null");
    EXPECT_TRUE(recflagHas(record, RECFLAG_CHANGED));
  }
}

TEST_F(FieldValues, OtherTypesCopyTheirStoredForm) {
  openTable();
  int64_t big = -5;
  ASSERT_TRUE(table.values().fldSetValue(0, record, F_BIG, &big, nullptr));
  EXPECT_EQ(get<int64_t>(F_BIG), -5);
  int16_t s = -300;
  // The flags are cleared first, so a mark found afterwards could only come from this store.
  recflagSet(record, 0);
  ASSERT_TRUE(table.values().fldSetValueNoTrigger(record, F_SHORT, &s));
  EXPECT_EQ(get<int16_t>(F_SHORT), -300);
  // The plain store sets no flag.
  EXPECT_FALSE(recflagHas(record, RECFLAG_CHANGED));
  EXPECT_FALSE(table.values().fldSetValueNoTrigger(nullptr, F_SHORT, &s));
  EXPECT_FALSE(table.values().fldSetValueNoTrigger(record, F_COUNT, &s));
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
}

TEST_F(FieldValues, EmptyValuesByType) {
  openTable();
  auto isNull = [&](int i) { return table.values().fldIsNull(record, i); };
  // A zero-filled record: text, date, time, blob references are empty; a
  // zero int, real, bigint or timestamp is a value; short and bool never are.
  EXPECT_EQ(isNull(F_NAME), 1);
  EXPECT_EQ(isNull(F_DATE), 1);
  EXPECT_EQ(isNull(F_MEMO), 1);
  EXPECT_EQ(isNull(F_PIC), 1);
  EXPECT_EQ(isNull(F_N), 0);
  EXPECT_EQ(isNull(F_REAL), 0);
  EXPECT_EQ(isNull(F_BIG), 0);
  EXPECT_EQ(isNull(F_STAMP), 0);
  EXPECT_EQ(isNull(F_BOOL), 0);
  EXPECT_EQ(isNull(F_SHORT), 0);

  // The text ends at its zero, so the x behind it does not count and three blanks are empty.
  std::memcpy(at(F_NAME), "   \0x", 5);
  EXPECT_EQ(isNull(F_NAME), 1);
  std::memcpy(at(F_NAME), "  a  ", 5);
  EXPECT_EQ(isNull(F_NAME), 0);
  put<int32_t>(F_DATE, QO_EMPTY_INT);
  EXPECT_EQ(isNull(F_DATE), 1);
  // A date that is not in the calendar counts as empty: 30 February does, while 29 February 2024,
  // a leap day, is a value. The hour 25 below is treated the same way.
  put<int32_t>(F_DATE, 20240230);
  EXPECT_EQ(isNull(F_DATE), 1);
  put<int32_t>(F_DATE, 20240229);
  EXPECT_EQ(isNull(F_DATE), 0);
  put<int32_t>(F_TIME, 250000);
  EXPECT_EQ(isNull(F_TIME), 1);
  put<int32_t>(F_N, QO_EMPTY_INT);
  EXPECT_EQ(isNull(F_N), 1);
  put<double>(F_REAL, QO_EMPTY_DOUBLE);
  EXPECT_EQ(isNull(F_REAL), 1);
  put<int64_t>(F_BIG, QO_EMPTY_BIGINT);
  EXPECT_EQ(isNull(F_BIG), 1);
  put<int64_t>(F_STAMP, QO_EMPTY_TIMESTAMP);
  EXPECT_EQ(isNull(F_STAMP), 1);
  // A short has no value set aside for empty; even its lowest number is a value.
  put<int16_t>(F_SHORT, std::numeric_limits<int16_t>::min());
  EXPECT_EQ(isNull(F_SHORT), 0);

  // A wrong field number answers 0, the same as a field with a value, so only the error tells them
  // apart.
  EXPECT_EQ(table.values().fldIsNull(record, F_COUNT), 0);
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
}

TEST_F(FieldValues, ARecordHasANullWhenAnyFieldIsEmpty) {
  openTable();
  // In a zero-filled record the text, date, time and both blob references are empty, so each gets
  // a value first. The number fields may stay 0, which is a value for them.
  std::memcpy(at(F_NAME), "ab", 2);
  put<int32_t>(F_DATE, 20240101);
  put<int32_t>(F_TIME, 120000);
  put<int32_t>(F_MEMO, 64);
  put<int32_t>(F_PIC, 96);
  EXPECT_EQ(table.values().recHasNull(record), 0);
  put<double>(F_REAL, QO_EMPTY_DOUBLE);
  EXPECT_EQ(table.values().recHasNull(record), 1);
}

TEST_F(FieldValues, ValuesComeOutWithTheirTextEnded) {
  openTable();
  std::memcpy(at(F_NAME), "abcde", 5);
  put<int32_t>(F_N, 42);
  // Five bytes of the field and one for the closing zero. The stored text fills its field and has
  // none, so fldValue must add it, and a caller's buffer needs that extra byte.
  char text[6];
  std::memset(text, 'x', sizeof text);
  ASSERT_TRUE(table.values().fldValue(record, F_NAME, text));
  EXPECT_STREQ(text, "abcde");
  int32_t n = 0;
  ASSERT_TRUE(table.values().fldValue(record, F_N, &n));
  EXPECT_EQ(n, 42);
  EXPECT_STREQ(table.values().fldValueStr(record, F_NAME), "abcde");
  // Only the text field yields its content here; the int gives an empty string, and its display
  // form comes from fldValueStrFormatted.
  EXPECT_EQ(table.values().fldValueStr(record, F_N).length(), 0);
  EXPECT_FALSE(table.values().fldValue(record, -1, &n));
}

TEST_F(FieldValues, DisplayTextOfFields) {
  openTable();
  std::memcpy(at(F_NAME), "ab  ", 4);
  put<char>(F_BOOL, 1);
  put<int32_t>(F_N, 1234);
  put<int32_t>(F_PIC, 64);
  // Display text keeps the trailing blanks that fldSetValue would have cut; they are here because
  // the bytes were copied in directly.
  EXPECT_STREQ(table.values().fldValueStrFormatted(record, F_NAME, 0), "ab  ");
  EXPECT_STREQ(table.values().fldValueStrFormatted(record, F_BOOL, 0), "*");
  EXPECT_STREQ(table.values().fldValueStrFormatted(record, F_N, 0), "1234");
  EXPECT_STREQ(table.values().fldValueStrFormatted(record, F_PIC, 0), "그림");
  // The memo's reference is still 0 and shows nothing, while the picture's reference of 64 above
  // shows a fixed word instead of content.
  EXPECT_EQ(table.values().fldValueStrFormatted(record, F_MEMO, 0).length(), 0);
  qoErrorClear();
  EXPECT_EQ(table.values().fldValueStrFormatted(record, F_STAMP, 0).length(), 0);
  EXPECT_EQ(head(), "알 수 없는 형식입니다.");
  EXPECT_EQ(table.values().fldValueStrFormatted(record, 99, 0).length(), 0);
}

TEST_F(FieldValues, EmptyingAFieldZeroesItAndMarksTheRecord) {
  openTable();
  put<int32_t>(F_N, 7);
  ASSERT_TRUE(dbEmptyFldValue(&table, record, F_N));
  // Emptying writes zeros, not QO_EMPTY_INT. For an int field zero is a value, so fldIsNull
  // answers 0 for it afterwards.
  EXPECT_EQ(get<int32_t>(F_N), 0);
  EXPECT_TRUE(recflagHas(record, RECFLAG_CHANGED));
  EXPECT_FALSE(dbEmptyFldValue(nullptr, record, F_N));
  EXPECT_EQ(head(), "Table handle이 없습니다.");
}

TEST_F(FieldValues, ValuesFromTextByTheFieldType) {
  openTable();
  // Starts as neither 0 nor 1, so the check below proves that the call writes it.
  int changed = 5;
  ASSERT_TRUE(dbSetFldValueFromStr(&table, "1,234", 0, record, F_N, &changed)) << message();
  EXPECT_EQ(get<int32_t>(F_N), 1234);
  EXPECT_EQ(changed, 0);
  ASSERT_TRUE(dbSetFldValueFromStr(&table, "  hello", 0, record, F_NAME, nullptr));
  // Leading blanks belong to the text and take up room: two of them leave space for three letters.
  EXPECT_EQ(fieldBytes(at(F_NAME), 5), "  hel");
  ASSERT_TRUE(dbSetFldValueFromStr(&table, "0", 0, record, F_BOOL, nullptr));
  EXPECT_EQ(get<char>(F_BOOL), 1);
  ASSERT_TRUE(dbSetFldValueFromStr(&table, "-12", 0, record, F_SHORT, nullptr));
  EXPECT_EQ(get<int16_t>(F_SHORT), -12);

  EXPECT_FALSE(dbSetFldValueFromStr(&table, "12x", 0, record, F_N, nullptr));
  EXPECT_NE(message().find("정수 항목에는 쓸 수 없는 자료입니다."), std::string::npos);
  // The refused text leaves the 1234 stored before in place.
  EXPECT_EQ(get<int32_t>(F_N), 1234);
  qoErrorClear();
  EXPECT_FALSE(dbSetFldValueFromStr(&table, "1", 0, record, F_MEMO, nullptr));
  EXPECT_EQ(head(), "Error - dbSetFldValueFromStr");
  EXPECT_FALSE(dbSetFldValueFromStr(&table, "1", 0, record, 42, nullptr));
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
}

// One comparison of two stored values. The expected number is the exact result, not just its sign:
// bools 3 and 1 give 2. For text, size limits how much is compared, so abX and abY are equal
// within 2 bytes.
struct CompareCase {
  const char* name;
  uint16_t type;
  std::vector<unsigned char> a, b;
  int size, withCase, expected;
};

// The bytes of a value as they lie in memory, which is the form dbCompareFldEx reads from a
// record.
template <typename T>
std::vector<unsigned char> raw(T v) {
  std::vector<unsigned char> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}
std::vector<unsigned char> text(const char* s, int n) { return std::vector<unsigned char>(s, s + n); }

TEST(FieldCompare, StoredValuesCompareByType) {
  // NaN is not equal to itself under ==, but a sort needs a full order, so the rows below expect
  // it to equal itself and to lie below minus infinity.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CompareCase cases[] = {
      {"text without case", TYPE_STR, text("abc", 3), text("ABC", 3), 3, 0, 0},
      {"text with case", TYPE_STR, text("abc", 3), text("ABC", 3), 3, 1, 1},
      {"text within size", TYPE_STR, text("abX", 3), text("abY", 3), 2, 1, 0},
      {"text shorter", TYPE_STR, text("ab\0", 3), text("abc", 3), 3, 0, -1},
      {"int signed", TYPE_INT, raw<int32_t>(-1), raw<int32_t>(1), 4, 0, -1},
      {"date", TYPE_DATE, raw<int32_t>(20240102), raw<int32_t>(20240101), 4, 0, 1},
      {"time equal", TYPE_TIME, raw<int32_t>(120000), raw<int32_t>(120000), 4, 0, 0},
      {"blob text offset", TYPE_TEXT, raw<int32_t>(64), raw<int32_t>(32), 4, 0, 1},
      {"double", TYPE_DOUBLE, raw<double>(-0.5), raw<double>(0.25), 8, 0, -1},
      {"double empty below all", TYPE_DOUBLE, raw<double>(QO_EMPTY_DOUBLE), raw<double>(-1e300), 8, 0, -1},
      {"double NaN equals NaN", TYPE_DOUBLE, raw<double>(nan), raw<double>(nan), 8, 0, 0},
      {"double NaN below minus infinity", TYPE_DOUBLE, raw<double>(nan), raw<double>(-std::numeric_limits<double>::infinity()), 8, 0, -1},
      {"bigint", TYPE_BIGINT, raw<int64_t>(1LL << 40), raw<int64_t>(-(1LL << 40)), 8, 0, 1},
      {"bool difference", TYPE_BOOL, raw<int8_t>(3), raw<int8_t>(1), 1, 0, 2},
      {"bool negative", TYPE_BOOL, raw<int8_t>(-1), raw<int8_t>(1), 1, 0, -2},
      // Ordered as the index files order them.
      {"short signed", TYPE_SHORT, raw<int16_t>(-2), raw<int16_t>(1), 2, 0, -1},
      {"short equal", TYPE_SHORT, raw<int16_t>(9), raw<int16_t>(9), 2, 0, 0},
      {"timestamp", TYPE_TIMESTAMP, raw<int64_t>(QO_EMPTY_TIMESTAMP), raw<int64_t>(0), 8, 0, -1},
      {"timestamp equal", TYPE_TIMESTAMP, raw<int64_t>(5), raw<int64_t>(5), 8, 0, 0},
      {"image equal", TYPE_IMAGE, raw<int32_t>(64), raw<int32_t>(64), 4, 0, 0},
      {"image", TYPE_IMAGE, raw<int32_t>(96), raw<int32_t>(64), 4, 0, 1},
      // Types without an order never compare equal.
      {"ole", TYPE_OLE, raw<int32_t>(1), raw<int32_t>(1), 4, 0, -1},
      {"unknown", 200, raw<int32_t>(1), raw<int32_t>(1), 4, 0, -1},
  };
  for (const CompareCase& c : cases)
    EXPECT_EQ(dbCompareFldEx(c.a.data(), c.b.data(), c.type, c.size, c.withCase), c.expected) << c.name;
}

TEST_F(FieldValues, OneFieldOfTwoRecordsCompares) {
  openTable();
  cRecord other(table.recSize());
  put<int32_t>(F_N, 5);
  // The number 3, low byte first, written at the field's own offset in the second record; 5
  // against 3 must give 1.
  std::memcpy(other + field(F_N)->offset, "\x03\0\0\0", 4);
  int result = 9;
  ASSERT_TRUE(dbCompareFld(&table, F_N, record, other, 1, &result));
  EXPECT_EQ(result, 1);
  std::memcpy(at(F_NAME), "Kim", 3);
  std::memcpy(other + field(F_NAME)->offset, "KIM", 3);
  ASSERT_TRUE(dbCompareFld(&table, F_NAME, record, other, 0, &result));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(dbCompareFld(&table, F_COUNT, record, other, 0, &result));
  EXPECT_EQ(head(), "항목 번호가 이상합니다.");
  EXPECT_FALSE(dbCompareFld(nullptr, F_N, record, other, 0, &result));
  EXPECT_EQ(head(), "Table handle이 없습니다.");
}

// Stand-ins for the language: each step records its name and what the
// record held when it ran; the scripts decide what each step does.
struct Script {
  // The names of the steps in the order they ran, and beside each, in seenN, the value of F_N in
  // the record that step was given.
  std::vector<std::string> calls;
  std::vector<int32_t> seenN;
  bool beforeFails = false, conditionFails = false, conditionMet = true, anyFieldFails = false,
       afterFails = false;
};
Script script;

// Copied byte by byte, since a field's offset need not be aligned for an int.
int32_t nOf(cTable* t, const char* record) {
  int32_t n;
  std::memcpy(&n, record + t->getFld(F_N)->offset, 4);
  return n;
}

// Each statement leaves its own trace in the record: "before" sets F_SHORT to 1 and "after" sets
// F_BOOL to 1. A test can then see whether their writes reached the caller's record.
int standInText(cTable* t, const char* text, long, char* record) {
  std::string which(text);
  script.calls.push_back(which);
  script.seenN.push_back(nOf(t, record));
  if (which == "before") {
    // The & 0 makes the result 0 whatever qoErrorSetMsg returns, so one line sets the message and
    // reports the failure.
    if (script.beforeFails) return qoErrorSetMsg("before failed") & 0;
    std::memcpy(record + t->getFld(F_SHORT)->offset, "\x01\0", 2);
  }
  if (which == "after") {
    if (script.afterFails) return qoErrorSetMsg("after failed") & 0;
    std::memcpy(record + t->getFld(F_BOOL)->offset, "\x01", 1);
  }
  return 1;
}
// The return value says whether the condition could be worked out; its outcome goes to *result,
// which is left alone on failure.
int standInCondition(cTable* t, const char* text, long, char* record, int* result) {
  script.calls.push_back(std::string("condition:") + text);
  script.seenN.push_back(nOf(t, record));
  if (script.conditionFails) return qoErrorSetMsg("조건식이 없습니다.") & 0;
  *result = script.conditionMet ? 1 : 0;
  return 1;
}
int standInCompiled(cTable* t, const cBuffer& code, long logical, char* record) {
  // Logged as a star, the code, and the record number after @, such as *code@3. The code is taken
  // with its size because four bytes of it carry no closing zero.
  script.calls.push_back("*" + std::string(code, static_cast<size_t>(code.size())) + "@" + std::to_string(logical));
  script.seenN.push_back(nOf(t, record));
  return script.anyFieldFails ? qoErrorSetMsg("star failed") & 0 : 1;
}

// A table whose field F_N has a statement for each step: before the update, a condition, code that
// runs after any field, and after the update. Tests take steps away or make them fail.
class FieldStatements : public FieldValues {
 protected:
  void SetUp() override {
    FieldValues::SetUp();
    // The script outlives a test, so it is replaced here to drop the calls and settings of the one
    // before.
    script = Script();
    language.text = standInText;
    language.condition = standInCondition;
    language.compiled = standInCompiled;
    openTable();
    cFld* n = field(F_N);
    n->beforeUpdate = "before";
    n->validation = "N > 0";
    n->afterUpdate = "after";
    table.triggers().triggerCode(TRIGGER_AFTER_ANY_FIELD).alloc(4);
    table.triggers().triggerCode(TRIGGER_AFTER_ANY_FIELD).copy("code", 4);
    put<int32_t>(F_N, 1);
    // Taken last, after F_N is set to 1, so that any later difference comes from the store under
    // test.
    before = bytesOf(record);
  }
  int setN(int32_t value, int* changed = nullptr) {
    return table.values().fldSetValue(3, record, F_N, &value, changed);
  }
  std::vector<char> before;
  StandInLanguage language;
};

TEST_F(FieldStatements, StepsRunInOrderOnTheScratchRecord) {
  int changed = 0;
  ASSERT_TRUE(setN(8, &changed)) << message();
  EXPECT_EQ(script.calls, (std::vector<std::string>{"before", "condition:N > 0", "*code@3", "after"}));
  // The statement before the update sees the old value; the rest the new.
  EXPECT_EQ(script.seenN, (std::vector<int32_t>{1, 8, 8, 8}));
  EXPECT_EQ(get<int32_t>(F_N), 8);
  // Both traces, F_SHORT from the first statement and F_BOOL from the last, have arrived in the
  // caller's record along with the new value.
  EXPECT_EQ(get<int16_t>(F_SHORT), 1);
  EXPECT_EQ(get<char>(F_BOOL), 1);
  EXPECT_TRUE(recflagHas(record, RECFLAG_CHANGED));
  // Reports that other fields may have changed too; without statements it is 0, as the next test
  // shows.
  EXPECT_EQ(changed, 1);
}

TEST_F(FieldStatements, AFieldWithoutStatementsReportsNoOtherChange) {
  cFld* n = field(F_N);
  n->beforeUpdate = "";
  n->afterUpdate = "";
  // The condition stays in place: it runs, yet it does not count as a possible change to other
  // fields.
  table.triggers().triggerCode(TRIGGER_AFTER_ANY_FIELD).free_mem();
  int changed = 7;
  ASSERT_TRUE(setN(8, &changed));
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(script.calls, (std::vector<std::string>{"condition:N > 0"}));
}

TEST_F(FieldStatements, AFalseConditionLeavesTheBufferUnchanged) {
  script.conditionMet = false;
  int changed = 7;
  EXPECT_FALSE(setN(-4, &changed));
  // By now the first statement has set F_SHORT to 1 in the record it was given. Equal bytes here
  // prove that this was a copy, dropped when the condition was not met.
  EXPECT_EQ(bytesOf(record), before);
  EXPECT_EQ(changed, 0);
  std::string m = message();
  EXPECT_EQ(m.substr(0, m.find('\n')), "항목의 내용이 제한조건에 맞지 않습니다.");
  EXPECT_NE(m.find("Set Field Value"), std::string::npos);
  EXPECT_NE(m.find("N"), std::string::npos);
  // The statement before the update and the condition; the two later steps must not run.
  EXPECT_EQ(script.calls.size(), 2u);

  // The field's own message takes the place of the general one.
  field(F_N)->validationMsg = "양수만 쓰세요.";
  EXPECT_FALSE(setN(-4));
  EXPECT_EQ(head(), "양수만 쓰세요.");
  EXPECT_EQ(bytesOf(record), before);
}

TEST_F(FieldStatements, AFailingStepLeavesTheBufferUnchanged) {
  struct Case {
    // Points to the member of Script that this case switches on, so one loop can cover the four
    // failures.
    bool Script::*fails;
    const char* message;
    // Null where the message is not checked for a task name.
    const char* task;
  } cases[] = {
      {&Script::beforeFails, "before failed", "항목 수정전 자동 대입문"},
      {&Script::conditionFails, "조건식이 없습니다.", nullptr},
      {&Script::anyFieldFails, "star failed", "항목 수정후 자동 대입문"},
      {&Script::afterFails, "after failed", "항목 수정후 자동 대입문"},
  };
  for (const Case& c : cases) {
    // A fresh script for each case, so exactly one step fails and the flag of the case before is
    // gone.
    script = Script();
    script.*c.fails = true;
    qoErrorClear();
    EXPECT_FALSE(setN(9)) << c.message;
    // The last case is the hardest: the new value and the traces of the earlier steps are already
    // written when "after" fails, and none of it may show.
    EXPECT_EQ(bytesOf(record), before) << c.message;
    std::string m = message();
    EXPECT_EQ(m.substr(0, m.find('\n')), c.message);
    if (c.task) {
      EXPECT_NE(m.find(c.task), std::string::npos) << m;
    }
  }
}

TEST_F(FieldStatements, WithoutTheLanguageAStatementCannotRun) {
  language.text = nullptr;
  language.condition = nullptr;
  language.compiled = nullptr;
  // The first step is the one that fails, so the message names the statement before the update.
  EXPECT_FALSE(setN(9));
  EXPECT_EQ(head(), "The automation language is not loaded.");
  EXPECT_NE(message().find("항목 수정전 자동 대입문"), std::string::npos);
  EXPECT_EQ(bytesOf(record), before);

  // Texts of blanks are no statements.
  cFld* n = field(F_N);
  n->beforeUpdate = "  ";
  n->validation = " ";
  n->afterUpdate = "\r\n";
  // Compiled code is not judged as text, so it must be freed for the step to be left out.
  table.triggers().triggerCode(TRIGGER_AFTER_ANY_FIELD).free_mem();
  qoErrorClear();
  // The language is still missing, so success means that none of the blank texts was handed to it.
  EXPECT_TRUE(setN(9)) << message();
  EXPECT_EQ(get<int32_t>(F_N), 9);
}

}  // namespace

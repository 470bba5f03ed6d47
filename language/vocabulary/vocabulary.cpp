/*
 * Turns words of procedure source into records of the static name tables, and built-in numbers
 * back into records. Keywords and constants are scanned for an exact match, while built-in words
 * go through findBuiltin, which ignores case and skips hidden records. For a method word,
 * methodTablesFor first turns the receiver's type into at most two table numbers, and findMethod
 * searches those in order. Look-ups by number use an index filled once from the tables. The
 * records returned belong to the tables and must not be freed.
 */
#include "language/vocabulary/vocabulary.h"

#include "core/str_functions.h"

namespace {

// The first built-in number of every built-in table, by table number; a
// table's records are consecutive numbers.
struct BuiltinIndex {
  // Numbers that no record claims stay null, which builtinEntry passes on and builtinName turns
  // into "".
  const KeywordEntry* byNumber[kBuiltinCount] = {};

  BuiltinIndex() {
    // The keyword and constant tables are left out because their values are not built-in numbers:
    // "if" has value 8, which would clash with Asin.
    for (int t = kGlobalBuiltinTableNo; t < kNameTableCount; ++t) {
      for (const KeywordEntry* e = kNameTables[t]; e->name; ++e) {
        if (e->value >= 0 && e->value < kBuiltinCount) byNumber[e->value] = e;
      }
    }
  }
};

const BuiltinIndex& builtinIndex() {
  // Built on the first call; the language runs this initialization once even when threads race for
  // it.
  static const BuiltinIndex index;
  return index;
}

// Names of the global table that older programs use for current ones.
struct OlderName {
  const char* older;
  const char* current;
};
constexpr OlderName kOlderNames[] = {
    {"dlgGetFileName", "dlgGetFileOpen"},
    {"dlgSetFileName", "dlgGetFileSave"},
    {"dlgGetMultiFile", "dlgGetMultiFileOpen"},
};

bool namedExactly(const KeywordEntry* e, const char* word) {
  return strIsEqual(e->name, word) || (e->alias[0] && strIsEqual(e->alias, word));
}

const KeywordEntry* findExact(const KeywordEntry* table, const char* word) {
  if (!word || !*word) return nullptr;
  for (const KeywordEntry* e = table; e->name; ++e) {
    if (namedExactly(e, word)) return e;
  }
  return nullptr;
}

// Receiver types with method tables of their own, and those tables.
struct MethodTable {
  int type;
  int table;
};
constexpr MethodTable kMethodTables[] = {
    {16, 3},   {2, 4},    {7, 5},    {3, 6},    {4, 7},    {5, 8},    {71, 9},   {68, 10},
    {69, 11},  {76, 12},  {72, 13},  {65, 14},  {96, 19},  {97, 20},  {98, 21},  {100, 22},
    {99, 23},  {104, 24}, {102, 25}, {101, 26}, {103, 27}, {105, 28}, {106, 29}, {107, 30},
    {108, 31}, {109, 32}, {73, 33},  {67, 34},  {74, 35},  {78, 36},  {79, 37},  {66, 38},
    {75, 39},  {77, 40},
};

// The aggregates over the run's table that a field of a numeric, date or
// time type also answers.
int fieldAggregateTable(int type) {
  // Int and bigint fields share one table. Zero means no aggregates, as for a text field.
  switch (type) {
    case 2:
    case 7:
      return 15;
    case 3:
      return 16;
    case 4:
      return 17;
    case 5:
      return 18;
    default:
      return 0;
  }
}

constexpr int kObjectMethodTable = 19;

}  // namespace

extern "C" const KeywordEntry* qoGetKeyword(int32_t index, int32_t table) {
  // Just the low 16 bits count, so 65538 is read as table 2.
  int t = static_cast<int16_t>(table);
  if (index < 0 || t < 0 || t >= kNameTableCount) return nullptr;
  const KeywordEntry* e = kNameTables[t];
  // Tables store no length, so the walk tests each record for the end mark before stepping past
  // it.
  for (int i = 0; i < index; ++i, ++e) {
    if (!e->name) return nullptr;
  }
  return e->name ? e : nullptr;
}

const KeywordEntry* findKeyword(const char* word) { return findExact(kKeywordTable, word); }

const KeywordEntry* findConstant(const char* word) { return findExact(kConstantTable, word); }

const KeywordEntry* findBuiltin(int table, const char* word) {
  if (table < kGlobalBuiltinTableNo || table >= kNameTableCount || !word || !*word) return nullptr;
  if (table == kGlobalBuiltinTableNo) {
    for (const OlderName& o : kOlderNames) {
      if (strIsEqualNoCase(word, o.older)) {
        // The loop below then looks for the current name, so the record returned never shows the
        // older one.
        word = o.current;
        break;
      }
    }
  }
  for (const KeywordEntry* e = kNameTables[table]; e->name; ++e) {
    if (e->category == kHiddenCategory) continue;
    if (strIsEqualNoCase(e->name, word) || (e->alias[0] && strIsEqualNoCase(e->alias, word))) return e;
  }
  return nullptr;
}

const KeywordEntry* builtinEntry(int number) {
  if (number < 0 || number >= kBuiltinCount) return nullptr;
  return builtinIndex().byNumber[number];
}

const char* builtinName(int number) {
  const KeywordEntry* e = builtinEntry(number);
  return e ? e->name : "";
}

int builtinArgType(int number, int index) {
  if (number < 0 || number >= kBuiltinCount || index < 0 || index >= kMaxBuiltinArgs) return 0;
  return kBuiltinArgTypes[number][index];
}

int operandType(const KeywordEntry* entry) {
  if (!entry) return 0;
  // Type 6 is bool, 2 is int.
  return entry->type == 6 ? 2 : entry->type;
}

int methodTablesFor(int receiverType, bool isField, int tables[2]) {
  int n = 0;
  for (const MethodTable& m : kMethodTables) {
    if (m.type == receiverType) {
      tables[n++] = m.table;
      break;
    }
  }
  // The object's own table comes first and so wins: setText on a button (98) gives 269 from table
  // 21, not 249 from table 19. Type 96 is outside this range because its row above already names
  // table 19.
  if (receiverType >= 97 && receiverType <= 109) {
    tables[n++] = kObjectMethodTable;
  } else if (isField && fieldAggregateTable(receiverType)) {
    tables[n++] = fieldAggregateTable(receiverType);
  }
  return n;
}

const KeywordEntry* findMethod(int receiverType, bool isField, const char* word) {
  int tables[2];
  int n = methodTablesFor(receiverType, isField, tables);
  for (int i = 0; i < n; ++i) {
    if (const KeywordEntry* e = findBuiltin(tables[i], word)) return e;
  }
  return nullptr;
}

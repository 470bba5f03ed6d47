// The fixed name tables of the procedure language. Every word has a primary
// name (Korean where the word has a Korean form) and, for most words, an
// English alias; the tables are read-only and end with an all-zero record.
#pragma once

#include <cstdint>

struct KeywordEntry {
  const char* name;    // primary name
  const char* alias;   // English alias, "" when there is none (never null)
  int32_t value;       // type code, record position, statement code,
                       // constant value or built-in number
  uint16_t tokenClass; // token kind a match yields (see language/vocabulary/token.h)
  uint16_t type;       // value type as an operand (built-ins: result type)
  uint16_t category;   // built-ins: subject group for editors; 0 elsewhere
};

// Table numbers: 0 keywords, 1 constants, 2 global built-ins, 3 to 40 the
// method groups, 41 the older global built-ins.
constexpr int kNameTableCount = 42;
constexpr int kKeywordTableNo = 0;
constexpr int kConstantTableNo = 1;
constexpr int kGlobalBuiltinTableNo = 2;
constexpr int kOlderGlobalBuiltinTableNo = 41;

constexpr int kBuiltinCount = 511;
constexpr int kMaxBuiltinArgs = 8;

// Built-ins of this category are reached only by number, never by name.
constexpr uint16_t kHiddenCategory = 16;

extern const KeywordEntry kKeywordTable[];
extern const KeywordEntry kConstantTable[];
extern const KeywordEntry* const kNameTables[kNameTableCount];

// The explicit argument types of every built-in, in order, ended by the
// first 0.
extern const int32_t kBuiltinArgTypes[kBuiltinCount][kMaxBuiltinArgs];

// Lookups in the name tables of the procedure language: keywords and
// constants compare exactly, built-ins without regard to ASCII letter case.
#pragma once

#include <cstdint>

#include "language/vocabulary/vocabulary_tables.h"

extern "C" {
// Record number index (from 0) of table number table (0-41, taken as a
// 16-bit number); null for a negative index, an unknown table or an index
// past the table's last record. For editors and help windows.
const KeywordEntry* qoGetKeyword(int32_t index, int32_t table);
}

// The first keyword whose name, or non-empty alias, equals word exactly.
const KeywordEntry* findKeyword(const char* word);

// The first named constant whose name equals word exactly.
const KeywordEntry* findConstant(const char* word);

// The first visible built-in of one table whose name or alias equals word
// without regard to case. In the global table three older names stand for
// their current ones.
const KeywordEntry* findBuiltin(int table, const char* word);

// The record of built-in number (0-510), or null.
const KeywordEntry* builtinEntry(int number);

// The name of a built-in for messages (its primary name); "" for a number
// that names none.
const char* builtinName(int number);

// The expected type of explicit argument index (from 0) of a built-in; 0
// when it takes no more, or for an index or number out of range.
int builtinArgType(int number, int index);

// The result type a built-in yields as an operand: bool is read as int.
int operandType(const KeywordEntry* entry);

// The method tables searched for a receiver of this type, in search order
// (at most two); isField tells a table field from a variable. Returns how
// many were stored in tables.
int methodTablesFor(int receiverType, bool isField, int tables[2]);

// The first method of a receiver of this type named word, or null.
const KeywordEntry* findMethod(int receiverType, bool isField, const char* word);

// Built-ins 115 to 448 are methods, which take their receiver as a hidden
// first argument; 221 to 240 of them are the aggregates of a field, whose
// receiver is the field's number.
constexpr int kFirstMethod = 115;
constexpr int kLastMethod = 448;
constexpr int kFirstFieldAggregate = 221;
constexpr int kLastFieldAggregate = 240;
inline bool isMethodBuiltin(int number) { return number >= kFirstMethod && number <= kLastMethod; }
inline bool isFieldAggregate(int number) { return number >= kFirstFieldAggregate && number <= kLastFieldAggregate; }

// The type code of the window of the run's view, which has no keyword.
constexpr int kFrameType = 73;
// The value that the real constant stored as 1 stands for.
constexpr double kPi = 3.141592653589793;

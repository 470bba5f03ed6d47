// What the storage engine asks of the procedure language, the one floor
// above it: running code on one record buffer the caller holds (field
// statements, validations, triggers, default values of new records),
// compiling a trigger's source, and telling the language's keywords from
// names. Every run has the context {no view, this table, no variables, no
// event} and answers 1, or 0 with the compile or run-time error left in the
// error state (not shown).
//
// The language installs its link when the library starts; until then the
// link in place is this class itself, which runs nothing and says so.
#pragma once

#include <cstdint>

class cBuffer;
class cTable;
class cVarList;

// A condition compiled once for a table and tried on one record after
// another (deleting, undeleting and pasting by condition).
class cRecordCondition {
 public:
  virtual ~cRecordCondition() = default;
  // *result 1 when the record meets the condition; 0 with the run-time
  // message when the run failed.
  virtual int test(long logical, char* record, int* result) = 0;
  // Tries the condition on count records laid one after another at
  // records (size bytes each), the first at the logical number first, as
  // test would one by one: met[i] becomes 1 or 0 for each. 0 with the
  // run-time message when a run failed (the records after it untried).
  virtual int testBlock(long first, char* records, long count, int size, uint8_t* met);
};

class cLanguageLink {
 public:
  virtual ~cLanguageLink() = default;

  // Compiled code; sets the record's changed flag when the run wrote a field.
  virtual int runCompiledOnRecord(cTable* table, const cBuffer& code, long logical, char* record);
  // A statement text, compiled for one record first; a blank text succeeds.
  virtual int runTextOnRecord(cTable* table, const char* text, long logical, char* record);
  // A condition text; *result becomes 1 when the record meets it (a blank
  // condition is met).
  virtual int runConditionOnRecord(cTable* table, const char* text, long logical, char* record, int* result);
  // Compiles a trigger's procedure source for the table into code; on
  // failure the byte offset where the compiler stood goes to errorPosition
  // when it is given.
  virtual int compileTrigger(cTable* table, const char* source, cBuffer& code, int32_t* errorPosition = nullptr);
  // Compiles a condition text for the table with the caller's variables
  // (null allowed) and, when given, the view it runs for (the language's
  // view object); null with the compiler's message.
  virtual cRecordCondition* compileCondition(cTable* table, const char* text, cVarList* variables,
                                             void* view = nullptr);
  // Whether a text holds nothing to run: only blanks (and, with the
  // language installed, comments).
  virtual bool isBlankCode(const char* text);
  // Whether a word is one of the language's keywords (names or English
  // aliases); no word is one while no language is installed.
  virtual bool isKeyword(const char* word);

  // The table's default-value trigger on a new record; 1 when it has none.
  int runDefaultValues(cTable* table, char* record, long logical);
};

// The link in place; never null.
cLanguageLink& languageLink();
// Puts a link in place (null: the one that runs nothing); returns the one
// that was there, for a caller that puts it back.
cLanguageLink* setLanguageLink(cLanguageLink* link);

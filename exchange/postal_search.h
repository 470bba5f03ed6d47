// Postal codes and addresses looked up in the application's post table: a
// table with the text fields "ZipCode", "Add1" to "Add4" and "AreaCode".
// The search finds the records whose code or first three address parts
// contain a text (letters compared without case) and lets the user choose
// when several do; the getters return the parts of one record's address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cstring.h"
#include "platform/wintypes.h"

class cLL;
class cTable;

// One record that matched, its texts as stored and NUL-terminated (cut to
// the slots), 348 bytes zero-filled before use.
struct cZipMatch {
  int32_t position;  // the record's place in the table's logical order
  char zipCode[20];
  char add1[81];
  char add2[81];
  char add3[81];
  char add4[81];
};
static_assert(sizeof(cZipMatch) == 348);
static_assert(offsetof(cZipMatch, zipCode) == 4 && offsetof(cZipMatch, add1) == 24 &&
              offsetof(cZipMatch, add2) == 105 && offsetof(cZipMatch, add3) == 186 &&
              offsetof(cZipMatch, add4) == 267);

// The line a match shows in the choice: code and the four address parts,
// separated by blanks.
cString zipMatchLine(const cZipMatch& match);

// Every record whose code, Add1, Add2 or Add3 contains the text. 1 with a
// new list of at least one match (the caller frees it with zipFreeMatches),
// or 0 with the message and no list: a missing field, or no record found.
int zipFindRecords(cTable* table, const char* text, cLL** matches);
// Frees the matches and the list.
void zipFreeMatches(cLL* matches);

// The search with the choice: 1 with the position of the single match, of
// the one the user chose, or -1 when the user cancelled (the error state
// cleared); 0 with the message when nothing could be searched or found.
int zipSearchRecord(long* position, cTable* table, const char* text, HWND owner);

// The choice among several matches over the owner: the index in the list of
// the match chosen, or -1 when the user cancelled.
int zipChooseMatch(HWND owner, const char* text, cLL* matches);

// The parts of the record at a logical position: Add1 " " Add2 " " Add3,
// and each field alone. Each empties the text first; 0 for a position
// outside the table or a field the table lacks.
int zipGetAddress(cTable* table, cString& out, long position);
int zipGetAddress1(cTable* table, cString& out, long position);
int zipGetAddress2(cTable* table, cString& out, long position);
int zipGetAddress3(cTable* table, cString& out, long position);
int zipGetZipCode(cTable* table, cString& out, long position);
int zipGetAreaCode(cTable* table, cString& out, long position);

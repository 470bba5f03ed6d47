// Finding the next record whose field matches a value, in the table's
// logical order (only records of the current selection are found). A whole
// value or a beginning of an indexed field is looked up in the field's
// index; everything else reads the records in batches of 1000.
#pragma once

#include <cstdint>

#include "core/cstring.h"

class cTable;

// Search flags.
enum : uint16_t {
  FIND_FROM_END = 0x0001,    // start at the first (backward: the last) record
  FIND_BACKWARD = 0x0002,
  FIND_BEGINNING = 0x0004,   // a text matches from its beginning
  FIND_WHOLE = 0x0008,       // with FIND_BEGINNING: the whole field
  FIND_WITH_CASE = 0x0010,
  FIND_FROM_DIALOG = 0x8000,
};

// What the find dialog hands to a view: the text, the field name (empty
// when the dialog's field choice is not used), the flags and a word of the
// dialog's own state.
class cFindRequest {
 public:
  cFindRequest() {}
  ~cFindRequest() {}
  cString text;
  cString field;
  uint16_t flags = 0;
  int32_t word = 0;
};

extern "C" {
// Finds from the current logical record: *out the logical number found
// (-1 first). 1 when found; 0 with "해당 자료가 없습니다." when nothing
// matches, or the message of a bad field, an empty text ("No find
// string.") or a text that does not parse as the field's value.
int dbFindRecord(cTable* table, long current, int field, const char* text, uint16_t flags, long* out);
// The first logical number to look at.
long findRecordStart(cTable* table, long current, uint16_t flags);
// The search on a value in the field's stored form (for a text field of
// the blob store: the text). 1 when the search ran, *out -1 when nothing
// was found; 0 with the message when it could not run. A start past the
// records in the search's direction finds nothing, on every path.
int findRecordValue(cTable* table, const void* value, int field, long start, uint16_t flags, long* out);
// Whether one record's field matches: fieldBytes is the field's bytes, or
// for a text field of the blob store (type 32) its text; valueLength is
// the length of a sought text.
int findMatch(const char* fieldBytes, const void* value, int type, int width, int valueLength, uint16_t flags);
}

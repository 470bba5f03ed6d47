/*
 * Finds addresses in a post table by a piece of text and reads the parts of a record back by its
 * position. A search scans the records block by block, builds a match from each one not deleted
 * and keeps those whose lower-cased code and address contain the lower-cased text. A single match
 * is taken at once, while several go to the choice dialog, and the list is freed before the
 * position is returned. That position is logical and counts from 0, which is what the getters
 * expect.
 */
#include "exchange/postal_search.h"

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/linked_list.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/text/charcase.h"
#include "services/wait_cursor.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

// The records read at once: a table of 2500 is read as 1000, 1000 and 500.
constexpr long kZipBlockRecords = 1000;

// The fields of a post table the search reads, by number.
struct PostFields {
  int zipCode, add1, add2, add3, add4;
};

// A field by its exact name; -1 with the look-up's message when missing.
int postField(const cTable& table, const char* name) { return table.fldNo(name); }

// All five fields must exist, also the fourth address part, which is not searched but appears in
// the lines of the choice.
bool findPostFields(const cTable& table, PostFields& out) {
  out = {postField(table, "ZipCode"), postField(table, "Add1"), postField(table, "Add2"), postField(table, "Add3"),
         postField(table, "Add4")};
  return out.zipCode >= 0 && out.add1 >= 0 && out.add2 >= 0 && out.add3 >= 0 && out.add4 >= 0;
}

// The stored text of a field cut to a slot of `slot` bytes with its NUL; a
// field of another type gives its shown value.
void storedText(const cTable& table, const char* record, int field, char* slot, size_t slotSize) {
  // The slot is cleared first, so the text copied into it is always ended by a NUL.
  std::memset(slot, 0, slotSize);
  const cFld* f = table.getFld(field);
  if (!f) return;
  if (f->type == TYPE_STR) {
    // A text that fills its field has no NUL, so the field's size bounds the loop as well; the
    // slot's last byte stays free. A field of 10 bytes in a slot of 8 gives at most 7.
    size_t n = 0;
    const char* from = record + f->offset;
    while (n < f->size && n + 1 < slotSize && from[n]) ++n;
    std::memcpy(slot, from, n);
    return;
  }
  cString shown = table.values().fldValueStrFormatted(record, field, 0);
  strCopyN(slot, shown.data(), static_cast<int>(slotSize) - 1);
}

// The sizes come from the match's own arrays; were they turned into pointers, sizeof would give
// the size of a pointer.
void fillMatch(const cTable& table, const PostFields& fields, const char* record, cZipMatch& match) {
  storedText(table, record, fields.zipCode, match.zipCode, sizeof match.zipCode);
  storedText(table, record, fields.add1, match.add1, sizeof match.add1);
  storedText(table, record, fields.add2, match.add2, sizeof match.add2);
  storedText(table, record, fields.add3, match.add3, sizeof match.add3);
  storedText(table, record, fields.add4, match.add4, sizeof match.add4);
}

// Code and the first three address parts, lower-cased: what a search text
// is looked for in (the fourth part is not searched).
cString searchedText(const cZipMatch& match) {
  // One blank between the parts lets a text run across them: code 12345 and first part Main can be
  // found by "45 main".
  cString text = match.zipCode;
  text << " " << match.add1 << " " << match.add2 << " " << match.add3;
  // CharLowerA changes its text in place, so it works on a copy that includes the NUL.
  std::vector<char> lowered(text.data(), text.data() + text.length() + 1);
  CharLowerA(lowered.data());
  return cString(lowered.data());
}

// One field's text of the record at a logical position.
int postFieldText(cTable* table, cString& out, long position, const char* name) {
  // Emptied before the checks, so every failure leaves empty text. The position is a logical one
  // and must lie below entries().
  out = "";
  if (!table || position < 0 || position >= table->entries()) return 0;
  int field = table->fldNo(name);
  if (field < 0) return 0;
  std::vector<char> record(static_cast<size_t>(table->recSize()) + 1, 0);
  if (!table->records().recRead(record.data(), position)) return 0;
  // Texts longer than 80 bytes are cut here.
  char slot[81];
  storedText(*table, record.data(), field, slot, sizeof slot);
  out = slot;
  return 1;
}

}  // namespace

// The blanks are put in even where a part is empty. The choice dialog shows this line and ties it
// to its match by index, not by its text.
cString zipMatchLine(const cZipMatch& match) {
  cString line = match.zipCode;
  line << " " << match.add1 << " " << match.add2 << " " << match.add3 << " " << match.add4;
  return line;
}

// The list holds plain pointers, so the matches are deleted one by one before the list. Null is
// accepted.
void zipFreeMatches(cLL* matches) {
  if (!matches) return;
  for (int i = 0; i < matches->count(); ++i) delete static_cast<cZipMatch*>(matches->data(i));
  delete matches;
}

// The table is read in blocks by physical position. A deleted record is
// passed over, and a match carries the record's logical position, so that
// the getters, which read by logical position, name the same record.
int zipFindRecords(cTable* table, const char* text, cLL** matches) {
  *matches = nullptr;
  if (!table) return 0;
  PostFields fields;
  if (!findPostFields(*table, fields)) return 0;
  // Lowered once before the scan, in the same way as each record's text, so that case does not
  // matter. A null text is treated as an empty one.
  std::vector<char> sought(text ? text : "", (text ? text : "") + std::strlen(text ? text : "") + 1);
  CharLowerA(sought.data());

  cLL* found = new cLL;
  // The count of the file's records, as the loop walks physical positions; entries() belongs to
  // the logical order.
  const long count = table->entriesFile();
  const long recordSize = table->recSize();
  std::vector<char> block(static_cast<size_t>(kZipBlockRecords * recordSize) + 1, 0);
  for (long first = 0; first < count; first += kZipBlockRecords) {
    long n = count - first < kZipBlockRecords ? count - first : kZipBlockRecords;
    if (!recReadPhysical(table, block.data(), first, n)) {
      // A failed read gives up the matches found so far, and the caller's pointer stays null.
      zipFreeMatches(found);
      return 0;
    }
    for (long i = 0; i < n; ++i) {
      const char* record = table->recPtr(block.data(), i);
      if (recflagHas(record, RECFLAG_DELETED)) continue;
      cZipMatch match{};
      fillMatch(*table, fields, record, match);
      if (strSearch(searchedText(match).data(), sought.data(), -1) < 0) continue;
      // Looked up only once the text has matched. A record without a logical position is passed
      // over, since the getters could not read it.
      long logical = dbGetLogicalRecNo(table, first + i);
      if (logical < 0) continue;
      match.position = static_cast<int32_t>(logical);
      // The match in the loop ends with each round, so the list gets a copy on the heap, which
      // zipFreeMatches deletes.
      found->append(new cZipMatch(match));
    }
  }
  // Finding nothing is an error with its own message, so a list that is handed out holds at least
  // one match.
  if (found->count() == 0) {
    zipFreeMatches(found);
    return qoErrorSetMsg(kMsgZipAddressNotFound);
  }
  *matches = found;
  return 1;
}

// A result of 1 with the position still -1 means that the user cancelled the choice; callers must
// look at both.
int zipSearchRecord(long* position, cTable* table, const char* text, HWND owner) {
  *position = -1;
  if (!text || !*text) return qoErrorSetMsg(kMsgZipNoSearchText);
  cWaitCursor wait;
  cLL* matches = nullptr;
  if (!zipFindRecords(table, text, &matches)) return 0;
  if (matches->count() == 1) {
    *position = static_cast<cZipMatch*>(matches->data(0))->position;
  } else {
    int chosen = zipChooseMatch(owner, text, matches);
    if (chosen >= 0)
      *position = static_cast<cZipMatch*>(matches->data(chosen))->position;
    else
      qoErrorClear();
  }
  // The position was copied out above, so nothing refers to the matches any more.
  zipFreeMatches(matches);
  return 1;
}

// The three parts are read into texts of their own first, so out stays empty when one of them
// fails; otherwise they are joined with single blanks.
int zipGetAddress(cTable* table, cString& out, long position) {
  cString one, two, three;
  out = "";
  if (!zipGetAddress1(table, one, position) || !zipGetAddress2(table, two, position) ||
      !zipGetAddress3(table, three, position))
    return 0;
  out = one;
  out << " " << two << " " << three;
  return 1;
}

int zipGetAddress1(cTable* table, cString& out, long position) { return postFieldText(table, out, position, "Add1"); }
int zipGetAddress2(cTable* table, cString& out, long position) { return postFieldText(table, out, position, "Add2"); }
int zipGetAddress3(cTable* table, cString& out, long position) { return postFieldText(table, out, position, "Add3"); }
int zipGetZipCode(cTable* table, cString& out, long position) {
  return postFieldText(table, out, position, "ZipCode");
}
// This field is not among those a search requires: a table without it can still be searched, and
// only this getter fails.
int zipGetAreaCode(cTable* table, cString& out, long position) {
  return postFieldText(table, out, position, "AreaCode");
}

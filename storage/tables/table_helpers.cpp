/*
 * Fills combo boxes and list boxes with a table's field names, and holds the small checks and sums
 * around batches of records: how many fit in the transfer buffer, whether a name is usable, how
 * text is padded. The four box functions end in one loop, which takes its window messages from a
 * set for the kind of box and its fields from an open table or from a list read by path. The batch
 * counts for one or two record sizes all rest on the same division of the buffer. Nothing is kept
 * here between calls; messages go to the shared error state.
 */
#include "storage/tables/table_helpers.h"

#include <algorithm>

#include "core/error_state.h"
#include "core/file.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "storage/tables/field.h"
#include "storage/tables/language_link.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// The result is 0 in every case, so a check can note the failure and leave in one return
// statement.
int identifierFailure(const char* name, const char* message) {
  qoErrorSetMsg(message);
  qoErrorSetFldName(name);
  return 0;
}

// The messages that fill one kind of box.
struct BoxMessages {
  // Both kinds of box take the same four steps under different message numbers, so the filling
  // loop needs no test of the kind.
  UINT reset, add, setData, select;
};
constexpr BoxMessages kComboBox{CB_RESETCONTENT, CB_ADDSTRING, CB_SETITEMDATA, CB_SETCURSEL};
constexpr BoxMessages kListBox{LB_RESETCONTENT, LB_ADDSTRING, LB_SETITEMDATA, LB_SETCURSEL};

// The fields of an open table, or of a list read from a table by path.
struct FieldSource {
  // The table wins when both are set. With neither set count() is 0, which keeps a loop from
  // reaching at() and its null list.
  cTable* table = nullptr;
  const cFldList* list = nullptr;
  int count() const { return table ? table->fldCount() : list ? list->count() : 0; }
  const cFld* at(int i) const { return table ? table->getFld(i) : list->item(i); }
};

int fillWithFieldNames(HWND box, const BoxMessages& messages, const FieldSource& fields, unsigned filter,
                       int* count) {
  // Set before the first check, so that a failure leaves 0 here and not the caller's old value.
  if (count) *count = 0;
  if (!box) {
    qoErrorSetMsg(kMsgNoWindow);
    return 0;
  }
  SendMessageA(box, messages.reset, 0, 0);
  int added = 0;
  for (int i = 0; i < fields.count(); ++i) {
    const cFld* field = fields.at(i);
    if (!field || fldFilterLeavesOut(*field, filter)) continue;
    // A sorted box puts the name where its order wants it, so the field number must go to the
    // position returned here, not to the count so far. The number is the field's own: when field 1
    // of 0, 1, 2 is filtered out, the second name added carries 2.
    LRESULT at = SendMessageA(box, messages.add, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(field->name)));
    if (at < 0) continue;
    SendMessageA(box, messages.setData, static_cast<WPARAM>(at), i);
    ++added;
  }
  if (added) SendMessageA(box, messages.select, 0, 0);
  if (count) *count = added;
  return 1;
}

// The same from the fields of the table file at path; 0 when they cannot
// be read (the reader's message stays).
int fillWithFieldNamesOf(HWND box, const BoxMessages& messages, const char* path, unsigned filter, int* count) {
  if (count) *count = 0;
  cFldList list;
  // A failed read returns before the box is touched, so its old items stay. The source below only
  // points at the local list, which lives until the filling is done.
  if (!path || !cTableName(path).fldList(list, 0)) return 0;
  return fillWithFieldNames(box, messages, FieldSource{nullptr, &list}, filter, count);
}
}  // namespace

extern "C" {

int _GetBufferSize(int* recordCount, int recordSize) {
  // Only whole records count: a size of 300 gives 3413 records and 1023900 bytes, leaving 100
  // bytes unused. A size of 0 or less gives 0 for both and avoids the division.
  int count = recordSize > 0 ? QO_TRANSFER_BUFFER / recordSize : 0;
  if (recordCount) *recordCount = count;
  return count * recordSize;
}

int qoIsValidIdentifier(const char* name, int allowBlanks) {
  if (!name) {
    qoErrorSetMsg(kMsgNullPointerError);
    return 0;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
  if (!isIdentFirstChar(p[0])) return identifierFailure(name, kMsgNameUnfitForFieldOrVariable);
  // A byte from 0x80 up is taken together with the byte after it, whatever that is, so the second
  // half is not judged as a character of its own. A name that ends after the first half is
  // refused, since stepping by two would pass its terminator.
  if (p[0] >= 0x80) {
    if (!p[1]) return identifierFailure(name, kMsgNameUnfitForFieldOrVariable);
    p += 2;
  } else {
    ++p;
  }
  while (*p) {
    if (*p >= 0x80) {
      if (!p[1]) return identifierFailure(name, kMsgNameUnfitForFieldOrVariable);
      p += 2;
      continue;
    }
    // Blanks need exactly 1 in allowBlanks; another nonzero value does not let them through.
    bool ok = isAlnum(*p) || *p == '_' || (*p == ' ' && allowBlanks == 1);
    if (!ok) return identifierFailure(name, kMsgNameUnfitForFieldOrVariable);
    ++p;
  }
  if (languageLink().isKeyword(name))
    return identifierFailure(name, kMsgKeywordAsName);
  return 1;
}

void padFieldText(char* buffer, int length, char pad) {
  if (!buffer) return;
  int i = 0;
  // The second loop goes on from where this one stops, so exactly length bytes are set and no
  // terminator is added: "A", LF, "B" with length 5 and pad '*' becomes "A B**".
  for (; i < length && buffer[i]; ++i)
    if (buffer[i] == '\r' || buffer[i] == '\n') buffer[i] = ' ';
  for (; i < length; ++i) buffer[i] = pad;
}
}

int minBufferRecCount(unsigned recordSizeA, unsigned recordSizeB) {
  int a = 0, b = 0;
  _GetBufferSize(&a, static_cast<uint16_t>(recordSizeA));
  _GetBufferSize(&b, static_cast<uint16_t>(recordSizeB));
  return a < b ? a : b;
}

int batchRecordsFor(int recordSize, long total) {
  int fit = 0;
  _GetBufferSize(&fit, recordSize);
  // std::clamp needs its upper bound to be no less than 1, which the test of fit ensures. With
  // records of 100 bytes 10240 fit, so totals of 0, 500 and 50000 give 1, 500 and 10240.
  return fit > 0 ? static_cast<int>(std::clamp<long>(total, 1, fit)) : 0;
}

// Accepts the first half of a two-byte character by itself; the caller has to check that a second
// byte follows.
bool isIdentFirstChar(unsigned char c) { return isAlpha(c) || c == '_' || c >= 0x80; }

int writeCharRepeat(cFile& file, char byte, long count) {
  for (long i = 0; i < count; ++i)
    if (!file.write(&byte, 1)) return 0;
  return 1;
}

bool fldFilterLeavesOut(const cFld& field, unsigned filter) {
  struct Flag {
    uint16_t flag;
    unsigned whenSet;
    unsigned whenClear;
  };
  // A field is tested against one bit of each pair, chosen by whether it has the flag. A filter
  // with both bits of a pair therefore leaves out every field.
  const Flag flags[] = {{FLD_PRIMARY, FLDFILTER_PRIMARY, FLDFILTER_NOT_PRIMARY},
                        {FLD_LINK, FLDFILTER_LINK, FLDFILTER_NOT_LINK},
                        {FLD_INDEX, FLDFILTER_INDEX, FLDFILTER_NOT_INDEX}};
  for (const Flag& f : flags)
    if (filter & ((field.flags & f.flag) ? f.whenSet : f.whenClear)) return true;
  struct TypeBit {
    uint16_t type;
    unsigned bit;
  };
  const TypeBit types[] = {{TYPE_STR, FLDFILTER_STR},   {TYPE_INT, FLDFILTER_INT},     {TYPE_BIGINT, FLDFILTER_BIGINT},
                           {TYPE_DOUBLE, FLDFILTER_DOUBLE}, {TYPE_DATE, FLDFILTER_DATE}, {TYPE_TIME, FLDFILTER_TIME},
                           {TYPE_BOOL, FLDFILTER_BOOL}, {TYPE_TEXT, FLDFILTER_TEXT},   {TYPE_IMAGE, FLDFILTER_IMAGE}};
  // Reached only by fields the flag bits keep. With FLDFILTER_STR and FLDFILTER_NOT_PRIMARY set, a
  // primary integer field stays and a primary string field goes. A type without a row here is
  // kept.
  for (const TypeBit& t : types)
    if (field.type == t.type) return (filter & t.bit) != 0;
  return false;
}

extern "C" {

int CbSetFldList(HWND combo, cTable* table, unsigned filter, int* count) {
  return fillWithFieldNames(combo, kComboBox, FieldSource{table, nullptr}, filter, count);
}

int LbSetFldList(HWND list, cTable* table, unsigned filter, int* count) {
  if (!fillWithFieldNames(list, kListBox, FieldSource{table, nullptr}, filter, count)) return 0;
  SendMessageA(list, LB_SETTOPINDEX, 0, 0);
  return 1;
}

int CbxSetFldList(HWND combo, const char* tablePath, unsigned filter, int* count) {
  return fillWithFieldNamesOf(combo, kComboBox, tablePath, filter, count);
}

int LbxSetFldList(HWND list, const char* tablePath, unsigned filter, int* count) {
  if (!fillWithFieldNamesOf(list, kListBox, tablePath, filter, count)) return 0;
  SendMessageA(list, LB_SETTOPINDEX, 0, 0);
  return 1;
}

int dbIsAvailable(cTable* table, int operation) {
  if (!checkTableHandle(table)) return 0;
  // Any other operation code passes once the handle is valid.
  if (operation != DBAVAIL_INSERT) return 1;
  if (!table->isSingleUser()) return 0;
  if (table->order().selected()) return qoErrorSetMsg(kMsgCollected);
  if (table->fldPrimeCount() > 0 || table->fldFlagCount(FLD_LINK) > 0 || table->fldIndexCount() > 0)
    return qoErrorSetMsg(kMsgTableHasKeysOrLinks);
  return 1;
}
}

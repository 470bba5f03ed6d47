// Taking values out of record buffers, the empty-value test, and the plain
// store of a value without statements.
#include "storage/tables/field_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table_layout.h"

namespace {

// Puts a value into the field's bytes; a null value leaves the field
// zero-filled.
void storeValue(const cFld& f, char* record, const void* value) {
  // Text may come without a closing zero if it fills the field, so the scan stops at f.size.
  // Values of other types must have f.size readable bytes.
  if (f.type == TYPE_STR) {
    const char* text = static_cast<const char*>(value);
    fldStoreText(f, record, text, text ? strnlen(text, f.size) : 0);
    return;
  }
  char* at = record + f.offset;
  if (value) std::memcpy(at, value, f.size);
  else std::memset(at, 0, f.size);
}

}  // namespace

// text must not point into this field of the record, because the field is zeroed before text is
// read. The trimming works on a copy with one byte more than the field, so its closing zero cannot
// land in the record's next field.
void fldStoreText(const cFld& f, char* record, const char* text, size_t length) {
  char* at = record + f.offset;
  std::memset(at, 0, f.size);
  if (!text) return;
  // The field's bytes and the closing zero the trimming may write; on the
  // stack for the widths tables use.
  constexpr size_t kOnStack = 512;
  char small[kOnStack + 1];
  std::vector<char> large;
  char* cut = small;
  if (f.size > kOnStack) {
    large.resize(static_cast<size_t>(f.size) + 1);
    cut = large.data();
  }
  // For a 4-byte text in a field of 10, kept is 4 and the other 7 of the 11 bytes are zeroed.
  size_t kept = strnlen(text, std::min(length, static_cast<size_t>(f.size)));
  std::memcpy(cut, text, kept);
  std::memset(cut + kept, 0, static_cast<size_t>(f.size) + 1 - kept);
  strNullPad(cut, f.size);
  strRemoveInterim(cut, f.size);
  // A text as long as the field is stored with no closing zero, so readers must go by f.size.
  std::memcpy(at, cut, std::strlen(cut));
}

const cFld* valueField(const cTable& table, int i) {
  const cFld* f = table.getFld(i);
  if (!f) return nullptr;
  // A natural size of 0 skips the test. Otherwise a mismatch is refused, since callers copy
  // f->size bytes and rely on it being the type's width.
  uint16_t natural = f->type == TYPE_STR ? f->size : tableStorageSize(f->type, f->width);
  if (natural && f->size != natural) {
    qoErrorSetMsg(kMsgBadFieldNumber);
    return nullptr;
  }
  return f;
}

// Leaves RECFLAG_CHANGED alone, unlike dbEmptyFldValue.
int cFieldValues::fldSetValueNoTrigger(char* buffer, int i, const void* value) const {
  const cFld* f = valueField(owner, i);
  if (!f || !buffer) return 0;
  storeValue(*f, buffer, value);
  return 1;
}

int cFieldValues::fldValue(const char* buffer, int i, void* out) const {
  const cFld* f = valueField(owner, i);
  if (!f || !buffer || !out) return 0;
  // For text, out needs room for f->size bytes and a closing zero, as fldValueStr provides.
  if (f->type == TYPE_STR) strCopyN(static_cast<char*>(out), buffer + f->offset, f->size);
  else std::memcpy(out, buffer + f->offset, f->size);
  return 1;
}

cString cFieldValues::fldValueStr(const char* buffer, int i) const {
  const cFld* f = valueField(owner, i);
  if (!f || !buffer || f->type != TYPE_STR) return cString();
  std::vector<char> text(static_cast<size_t>(f->size) + 1, 0);
  strCopyN(text.data(), buffer + f->offset, f->size);
  return cString(text.data());
}

cString cFieldValues::fldValueStrFormatted(const char* buffer, int i, int mode) const {
  const cFld* f = valueField(owner, i);
  if (!f || !buffer) return cString();
  return qoFieldValueText(buffer + f->offset, f->type, f->size, f->decimals, f->format, mode);
}

int cFieldValues::fldIsNull(const char* buffer, int i) const {
  const cFld* f = valueField(owner, i);
  // 0 also answers a bad field or buffer, so recHasNull passes over a field that valueField
  // refuses.
  if (!f || !buffer) return 0;
  return qoIsEmptyValue(buffer + f->offset, f->type, f->size) ? 1 : 0;
}

int cFieldValues::recHasNull(const char* buffer) const {
  if (!buffer) return 0;
  for (int i = 0; i < owner.fldCount(); ++i)
    if (fldIsNull(buffer, i)) return 1;
  return 0;
}

extern "C" int dbEmptyFldValue(cTable* table, char* buffer, int field) {
  if (!checkTableHandle(table)) return 0;
  const cFld* f = valueField(*table, field);
  if (!f || !buffer) return 0;
  // In a text or image field this leaves offset 0, no value; the block in the store is not deleted
  // here.
  std::memset(buffer + f->offset, 0, f->size);
  recflagAdd(buffer, RECFLAG_CHANGED);
  return 1;
}

cFieldValues& cTable::values() const { return part<cFieldValues>(TABLE_PART_VALUES); }

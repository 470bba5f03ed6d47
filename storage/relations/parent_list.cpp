/*
 * Turns a table's stored parent list into items and back, and resolves a parent's name or number
 * to its position, its path and the numbers of its link fields. Loading passes the dictionary's
 * bytes to fromBytes, which reads three layouts; saving writes just one of them, through toBytes.
 * A parent's number is its position in the list, so the order has to survive every load and save.
 * The functions that take a table load the list anew, except that relGetParentNo first asks for
 * the one held for the open table.
 */
#include "storage/relations/parent_list.h"

#include <cstring>
#include <string>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "storage/dictionary/dictionary.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// toBytes writes this number after the PAR tag, and fromBytes refuses a tagged item with any
// other.
constexpr int32_t kListVersion = 110;

// Reads the stored numbers and names one after the other, refusing to read
// past the end of the item.
struct ItemReader {
  const unsigned char* p;
  const unsigned char* end;
  // Once a read fails this stays false and every later read gives 0 or a blank text without
  // moving, so callers can read on and check it at the end.
  bool ok = true;

  // A negative count comes from a damaged length and is refused too, as it would move p backwards.
  bool has(int n) {
    if (n < 0 || end - p < n) ok = false;
    return ok;
  }
  int32_t i32() {
    if (!has(4)) return 0;
    int32_t v = qole::getI32(p);
    p += 4;
    return v;
  }
  int32_t i16() {
    if (!has(2)) return 0;
    int32_t v = qole::getI16(p);
    p += 2;
    return v;
  }
  // The text ends at its first zero byte, but p moves over the full stored length, so the next
  // value is read from the right place.
  cString text(int length) {
    if (!has(length)) return cString();
    cString out(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length)).c_str());
    p += length;
    return out;
  }
};

// The length goes first and no zero is written after the text; a null text is stored as length 0.
void putText(std::vector<unsigned char>& out, const char* text) {
  int32_t length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
  qole::appendI32(out, length);
  if (length) out.insert(out.end(), text, text + length);
}

}  // namespace

cParentItem* cParentList::item(int position) const { return static_cast<cParentItem*>(items.data(position)); }

// The list takes the item over: remove deletes it, so it has to come from new and must not be
// deleted by the caller.
void cParentList::append(cParentItem* added) { items.append(added); }

// Pointers got from item() for this position are dead afterwards, and the parents behind it move
// down by one number.
void cParentList::remove(int position) {
  cParentItem* found = item(position);
  if (!found) return;
  items.remove(position);
  delete found;
}

void cParentList::removeAll() {
  while (count() > 0) remove(count() - 1);
}

// Everything is decoded into a separate list first, so a damaged item leaves this one as it was.
// The parents read are added behind those already here.
int cParentList::fromBytes(const char* bytes, int length) {
  ItemReader in{reinterpret_cast<const unsigned char*>(bytes), reinterpret_cast<const unsigned char*>(bytes) + length};
  cParentList read;
  bool current = length >= 3 && std::memcmp(bytes, "PAR", 3) == 0;
  bool named = length >= 6 && std::memcmp(bytes, "PARENT", 6) == 0;
  // PARENT also begins with PAR, so the longer tag has to be tested first.
  if (named) {
    in.p += 6;
    int32_t n = in.i16();
    for (int32_t i = 0; in.ok && i < n; ++i) {
      // Each parent starts with 50 fixed bytes: the name in the first 16, ended by a zero if
      // shorter, then two 16-bit numbers at 16 and 18. The rest is skipped, and the link fields
      // follow.
      if (!in.has(50)) break;
      cParentItem* added = new cParentItem;
      read.append(added);
      added->name = cString(std::string(reinterpret_cast<const char*>(in.p), strnlen(reinterpret_cast<const char*>(in.p), 16)).c_str());
      added->indexNo = qole::getI16(in.p + 16);
      added->checkMark = qole::getI16(in.p + 18);
      in.p += 50;
      int32_t fields = in.i16();
      for (int32_t k = 0; in.ok && k < fields; ++k) added->linkFields.append(in.text(in.i16()));
    }
  } else if (current) {
    in.p += 3;
    // An item that ends before its version reads as 0 here and is refused as well.
    if (in.i32() != kListVersion) return qoErrorSetMsg(kMsgNoParentInfo);
    int32_t n = in.i32();
    for (int32_t i = 0; in.ok && i < n; ++i) {
      cParentItem* added = new cParentItem;
      read.append(added);
      added->name = in.text(in.i32());
      added->indexNo = in.i32();
      added->checkMark = in.i32();
      int32_t fields = in.i32();
      for (int32_t k = 0; in.ok && k < fields; ++k) added->linkFields.append(in.text(in.i32()));
    }
  } else {
    // Without a tag the item starts at the count, its numbers and lengths are 16 bits wide, and it
    // holds no check mark.
    int32_t n = in.i16();
    for (int32_t i = 0; in.ok && i < n; ++i) {
      cParentItem* added = new cParentItem;
      read.append(added);
      added->name = in.text(in.i16());
      added->indexNo = in.i16();
      int32_t fields = in.i16();
      for (int32_t k = 0; in.ok && k < fields; ++k) added->linkFields.append(in.text(in.i16()));
    }
  }
  // This one test catches a short read anywhere above, before any parent reaches this list.
  if (!in.ok) return qoErrorSetMsg(kMsgNoParentInfo);
  while (read.count() > 0) {
    cParentItem* moved = read.item(0);
    // This takes the pointer out of the array without deleting the item, which cParentList::remove
    // would do. Taking from the front keeps the order and so the parent numbers.
    read.items.remove(0);
    append(moved);
  }
  return 1;
}

// One parent named CUST with the link field ID takes 37 bytes: 3 for the tag, 4 each for version
// and count, 8 for the name, 4 each for index number, check mark and field count, and 6 for the
// field.
void cParentList::toBytes(std::vector<unsigned char>& out) const {
  out.assign({'P', 'A', 'R'});
  qole::appendI32(out, kListVersion);
  qole::appendI32(out, count());
  for (int i = 0; i < count(); ++i) {
    const cParentItem* it = item(i);
    // Only a copy is put in upper case; the item keeps its name as it was, and link field names
    // are written unchanged.
    cString name = it->name;
    name.toUpper();
    putText(out, name);
    qole::appendI32(out, it->indexNo);
    qole::appendI32(out, it->checkMark);
    qole::appendI32(out, it->linkFields.count());
    for (int k = 0; k < it->linkFields.count(); ++k) putText(out, it->linkFields.text(k));
  }
}

int cParentList::load(const char* tablePath) {
  cData data;
  bool stored = false;
  if (!dicxGetStoredData(tablePath, DIC_NAME_PARENT_LIST, DIC_PARENT_LIST, data, stored)) return 0;
  // A table with no stored item has no parents: a success that adds nothing.
  if (!stored) return 1;
  return fromBytes(data.dataptr(), data.size());
}

int cParentList::save(const char* tablePath) {
  if (count() == 0) {
    // The result of the delete is ignored, so an empty list is saved successfully even when no
    // item was there.
    qoErrorStop();
    dicxDeleteData(tablePath, DIC_NAME_PARENT_LIST, DIC_PARENT_LIST);
    qoErrorStart();
    return 1;
  }
  std::vector<unsigned char> bytes;
  toBytes(bytes);
  if (dicxReplaceData(tablePath, DIC_NAME_PARENT_LIST, DIC_PARENT_LIST, bytes.data(),
                      static_cast<int32_t>(bytes.size())))
    return 1;
  qoErrorSetMsg(kMsgCannotWriteParentInfo);
  qoErrorSetFile(tablePath);
  return 0;
}

// Searches from the end, so of two equal names the higher number is found. parentNo may be null
// when only the presence matters, and it is left alone on failure.
int relParentNoIn(const cParentList& parents, const char* parentName, int* parentNo) {
  if (parents.count() == 0) return qoErrorSetMsg(kMsgNoParentTable);
  for (int i = parents.count() - 1; i >= 0; --i) {
    if (strCompareNoCase(parents.item(i)->name, parentName ? parentName : "") == 0) {
      if (parentNo) *parentNo = i;
      return 1;
    }
  }
  qoErrorSetMsg(kMsgNotAParentTable);
  qoErrorSetFile(parentName);
  return 0;
}

extern "C" int relGetParentNo(cTable* table, const char* parentName, int* parentNo) {
  if (!checkTableHandle(table)) return 0;
  if (const cParentList* held = tableRelations().heldParents(table)) return relParentNoIn(*held, parentName, parentNo);
  cParentList parents;
  if (!parents.load(table->path())) return 0;
  return relParentNoIn(parents, parentName, parentNo);
}

int relParentFullName(cTable* table, int parentNo, cString& out) {
  out.setBlank();
  if (!checkTableHandle(table)) return 0;
  cParentList parents;
  if (!parents.load(table->path())) return 0;
  cParentItem* found = parents.item(parentNo);
  if (!found) return qoErrorSetMsg(kMsgNoParentInfo);
  // The stored name has no folder; the parent is looked for in the folder of the table itself.
  out = cString(table->dir()) + found->name;
  return 1;
}

// Gives the field numbers in the order of the link's names, or an empty list on failure; a partly
// resolved link is never handed out.
int relForeignFieldsOf(cTable* table, const cParentItem* found, cArrayInt& out) {
  out.removeAll();
  const char* failure = nullptr;
  const char* badName = nullptr;
  if (!found)
    failure = kMsgNoParentInfo;
  else if (found->linkFields.count() == 0)
    failure = kMsgNoLinkFieldInfo;
  for (int k = 0; !failure && k < found->linkFields.count(); ++k) {
    // A name the table does not have gets its own message below, with the field and the table
    // noted.
    qoErrorStop();
    int number = table->fldNo(found->linkFields.text(k));
    qoErrorStart();
    if (number < 0) {
      failure = kMsgLinkFieldNotInTable;
      badName = found->linkFields.text(k);
    }
    // The negative number of an unknown field lands here too, but the loop then ends and the list
    // is emptied below.
    out.append(number);
  }
  if (!failure) return 1;
  out.removeAll();
  qoErrorSetMsg(failure);
  if (badName) qoErrorSetFldName(badName);
  qoErrorSetFile(table->path());
  return 0;
}

int relForeignFields(cTable* table, int parentNo, cArrayInt& out) {
  out.removeAll();
  if (!checkTableHandle(table)) return 0;
  cParentList parents;
  int ok = parents.load(table->path());
  // A list that could not be loaded goes on as a null item, so the caller gets the message for
  // missing parent information.
  return relForeignFieldsOf(table, ok ? parents.item(parentNo) : nullptr, out);
}

// Gives -1 when the list cannot be loaded, so that 0 means a table without parents.
int cTableName::parentCount() const {
  cParentList parents;
  return parents.load(*this) ? parents.count() : -1;
}

// Exercised by tests/storage/sorting/table_sort_test.cpp.
#include "storage/sorting/sort_definition.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "storage/dictionary/dictionary.h"

namespace {

// Builds, copies and stores sort definitions: keys by field number, items by field name, and
// collections of such definitions looked up by name. A definition owns its items through bare
// pointers in a linked list, so copying clones each item, and removing or replacing one deletes
// it. For the dictionary a definition becomes marked text, and reading goes through fromBuffer,
// which takes that text or an older binary layout. Results are mostly 1, or 0 with a message set,
// but the item calls of cSort answer a negative number on failure.
constexpr char kTextMark[] = "SORT01;";
// The closing semicolon counts and the NUL does not, so the first name starts right after these
// seven bytes.
constexpr int kTextMarkLength = 7;
constexpr int kBinaryItemSize = 24;
// Splits the 24 bytes of an item into 17 for the name and 7 for the order text.
constexpr int kBinaryOrderAt = 17;

// A text of at most `width` bytes that ends at its first NUL.
std::string boundedText(const char* bytes, int width) {
  // A text that fills its whole width has no NUL; the search stops at the width, and all of it is
  // taken.
  const void* end = std::memchr(bytes, 0, static_cast<size_t>(width));
  return std::string(bytes, end ? static_cast<const char*>(end) - bytes : width);
}

// An order written as a decimal number: a negative one is descending.
int orderOfText(const std::string& token) { return std::strtol(token.c_str(), nullptr, 10) < 0 ? -1 : 1; }

// The older form marks a descending item with an order text ending "321".
int orderOfOldText(const std::string& text) {
  // The size test comes first because size() - 3 would wrap round on a shorter text. "54321" gives
  // -1, "123" and "21" give 1.
  return text.size() >= 3 && text.compare(text.size() - 3, 3, "321") == 0 ? -1 : 1;
}

}  // namespace

cSorti& cSorti::operator=(const cArrayInt& fieldNumbers) {
  removeAll();
  for (int i = 0; i < fieldNumbers.count(); ++i) append(fieldNumbers[i], 1);
  return *this;
}

int cSorti::append(int field, int order) {
  if (fields.append(field) < 0) return 0;
  if (orders.append(order < 0 ? -1 : 1) >= 0) return 1;
  // Takes the field back when its order found no room, so that both arrays stay equally long and
  // one index serves both.
  fields.remove(fields.count() - 1);
  return 0;
}

void cSorti::removeAll() {
  fields.removeAll();
  orders.removeAll();
}

cSort::cSort(const cSort& other) : cBase() { copyFrom(other); }

cSort& cSort::operator=(const cSort& other) {
  // copyFrom empties the target first, so assigning a definition to itself would lose its items.
  if (this != &other) copyFrom(other);
  return *this;
}

cSort::~cSort() { removeAll(); }

void cSort::copyFrom(const cSort& other) {
  removeAll();
  name = other.name;
  for (int i = 0; i < other.count(); ++i) {
    cSortItem* copy = new cSortItem(*other.item(i));
    // An item the list did not take still belongs to the caller, who has to delete it.
    if (append(copy) < 0) delete copy;
  }
}

cSortItem* cSort::item(int index) const {
  return index >= 0 && index < items.count() ? static_cast<cSortItem*>(items.data(index)) : nullptr;
}

int cSort::append(cSortItem* item) { return items.append(item); }

int cSort::insert(int position, cSortItem* item) { return items.insert(position, item); }

int cSort::change(int index, cSortItem* item) {
  cSortItem* old = this->item(index);
  if (items.change(index, item) < 0) return -1;
  // The old item goes only after the new one is in its place; on failure it stays and the new one
  // remains the caller's.
  delete old;
  return index;
}

int cSort::remove(int index) {
  cSortItem* old = item(index);
  if (!old) return -1;
  delete old;
  return items.remove(index);
}

void cSort::removeAll() {
  while (items.count() > 0) remove(items.count() - 1);
}

cString cSort::toString() const {
  cString text(kTextMark);
  // Items NAME ascending and AGE descending give "SORT01;NAME;1;AGE;-1;".
  for (int i = 0; i < count(); ++i) text << item(i)->name << ";" << item(i)->order << ";";
  return text;
}

int cSort::fromBuffer(const char* text) { return fromBuffer(text, text ? static_cast<long>(std::strlen(text)) : 0); }

int cSort::fromBuffer(const char* data, long length) {
  removeAll();
  // A first byte of zero covers both an empty text and a binary count of 0.
  if (!data || length <= 0 || !*data) return 1;
  if (length >= kTextMarkLength && std::memcmp(data, kTextMark, kTextMarkLength) == 0) {
    // Tokens between ";" after the mark: a name, then its order.
    std::string rest(data + kTextMarkLength, static_cast<size_t>(length - kTextMarkLength));
    // The length given may take in a closing NUL or what follows it; cutting there keeps those
    // bytes from becoming another item.
    rest.resize(std::strlen(rest.c_str()));
    size_t at = 0;
    auto next = [&](std::string& token) {
      // "NAME;1;" moves at from 0 to 5 to 7, its size, so the last semicolon opens no empty item.
      if (at >= rest.size()) return false;
      size_t end = rest.find(';', at);
      if (end == std::string::npos) end = rest.size();
      token = rest.substr(at, end - at);
      at = end + 1;
      return true;
    };
    std::string fieldName, order;
    while (next(fieldName)) {
      cSortItem* item = new cSortItem;
      item->name = fieldName.c_str();
      item->order = next(order) ? orderOfText(order) : 1;
      if (append(item) < 0) {
        delete item;
        return qoErrorSetMsg(kMsgOutOfMemory);
      }
    }
    return 1;
  }
  if (length < 2) return qoErrorSetMsg(kMsgBadFileFormat);
  int n = qole::getI16(reinterpret_cast<const unsigned char*>(data));
  // Checked before the loop so that each item lies within the bytes given: a count of 3 needs 2 +
  // 72 = 74. Bytes beyond that are ignored.
  if (n < 0 || 2 + static_cast<long>(n) * kBinaryItemSize > length) return qoErrorSetMsg(kMsgBadFileFormat);
  for (int i = 0; i < n; ++i) {
    const char* at = data + 2 + static_cast<long>(i) * kBinaryItemSize;
    cSortItem* item = new cSortItem;
    item->name = boundedText(at, kBinaryOrderAt).c_str();
    item->order = orderOfOldText(boundedText(at + kBinaryOrderAt, kBinaryItemSize - kBinaryOrderAt));
    if (append(item) < 0) {
      delete item;
      removeAll();
      return qoErrorSetMsg(kMsgOutOfMemory);
    }
  }
  return 1;
}

cSortList::~cSortList() { removeAll(); }

void cSortList::removeAll() {
  while (sorts.count() > 0) {
    delete static_cast<cSort*>(sorts.data(sorts.count() - 1));
    sorts.remove(sorts.count() - 1);
  }
}

cSortList& cSortList::operator=(const cSortList& other) {
  if (this == &other) return *this;
  removeAll();
  for (int i = 0; i < other.count(); ++i) {
    const cSort* sort = static_cast<const cSort*>(other.sorts.data(i));
    add(sort->name, *sort);
  }
  return *this;
}

int cSortList::find(const char* name) const {
  if (!name) return -1;
  // Goes backwards because add lets a name occur twice; the newest is found, and removing it
  // brings the earlier one back.
  for (int i = sorts.count() - 1; i >= 0; --i)
    if (static_cast<cSort*>(sorts.data(i))->name.equals(name)) return i;
  return -1;
}

int cSortList::add(const char* name, const cSort& sort) {
  if (!name || !*name) return qoErrorSetMsg(kMsgSortNameNotSpecified);
  cSort* copy = new cSort(sort);
  copy->name = name;
  if (sorts.append(copy) >= 0) return 1;
  delete copy;
  return qoErrorSetMsg(kMsgOutOfMemory);
}

int cSortList::change(const char* name, const cSort& sort) {
  int at = find(name);
  if (at < 0) return add(name, sort);
  cSort* kept = static_cast<cSort*>(sorts.data(at));
  *kept = sort;
  // The assignment also copied the name of the given sort, which would hide the entry from find.
  kept->name = name;
  return 1;
}

// An unknown name becomes position -1, which the other overload refuses after emptying out.
int cSortList::item(const char* name, cSort& out) const { return item(find(name), out); }

int cSortList::item(int index, cSort& out) const {
  out.removeAll();
  out.name = "";
  if (index < 0 || index >= sorts.count()) return qoErrorSetMsg(kMsgSortNameMissing);
  out = *static_cast<cSort*>(sorts.data(index));
  return 1;
}

const char* cSortList::name(int index) const {
  return index >= 0 && index < sorts.count() ? static_cast<const char*>(static_cast<cSort*>(sorts.data(index))->name)
                                             : nullptr;
}

int cSortList::remove(const char* name) {
  int at = find(name);
  if (at < 0) return qoErrorSetMsg(kMsgSortNameMissing);
  delete static_cast<cSort*>(sorts.data(at));
  sorts.remove(at);
  return 1;
}

int dicGetSort(const char* tablePath, const char* name, cSort& out) {
  out.removeAll();
  if (!name || !*name) return qoErrorSetMsg(kMsgSortNameNotGiven);
  cData data;
  if (!dicxGetData(tablePath, name, DIC_SORT, data)) return 0;
  // Set only once the data is found; fromBuffer replaces the items but leaves the name alone.
  out.name = name;
  return out.fromBuffer(data.dataptr(), data.size());
}

int dicSetSort(const char* tablePath, const char* name, const cSort* sort) {
  if (!name || !*name) return qoErrorSetMsg(kMsgSortNameNotGiven);
  // toString would give the bare mark for a sort without items, so an empty text is passed
  // instead.
  cString text = sort && sort->count() > 0 ? sort->toString() : cString();
  return dicSetFld(tablePath, name, text, DIC_SORT);
}

// Exercised by tests/storage/relations/relation_links_test.cpp.
#include "storage/relations/child_list.h"

#include <cstring>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/tables/table_name.h"

namespace {

// An appended name has at most 47 bytes, so its entry keeps at least one zero byte that ends the
// text when it is read back.
constexpr int kEntrySize = 48;

std::string upper(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

const char* cChildList::filename(int position) const {
  if (position < 0 || position >= count()) return nullptr;
  return names[static_cast<size_t>(position)].c_str();
}

// A null name is refused with the same message as one that is too long.
int cChildList::append(const char* name) {
  if (!name || std::strlen(name) > kChildNameMax) return qoErrorSetMsg(kMsgChildFileNameIsTooLong);
  names.emplace_back(name);
  return 1;
}

void cChildList::remove(int position) {
  if (position >= 0 && position < count()) names.erase(names.begin() + position);
}

bool cChildList::removeName(const char* name) {
  bool any = false;
  // Going from the last entry down means a removal shifts only entries already compared, so
  // neighbouring duplicates are all found.
  for (int i = count() - 1; i >= 0; --i)
    if (strCompareNoCase(filename(i), name) == 0) {
      remove(i);
      any = true;
    }
  return any;
}

std::vector<unsigned char> cChildList::toBytes() const {
  std::vector<unsigned char> out{'C', 'H', 'I', 'L', 'D', 0, 0};
  // The 16-bit count goes over the two zero bytes after the five-letter tag. Two children give 7 +
  // 2 * 48 + 2 = 105 bytes in all.
  qole::putI16(&out[5], static_cast<int16_t>(count()));
  for (const std::string& name : names) {
    std::string stored = upper(name);
    size_t at = out.size();
    out.resize(at + kEntrySize, 0);
    std::memcpy(&out[at], stored.data(), stored.size());
  }
  // Two zero bytes close the item; fromBytes stops after the counted entries and does not read
  // them.
  out.resize(out.size() + 2, 0);
  return out;
}

// The tag decides the layout: with it each entry is a fixed 48 bytes, without it the item starts
// at the count and each name follows its own 16-bit length.
int cChildList::fromBytes(const unsigned char* bytes, int length) {
  names.clear();
  const unsigned char* p = bytes;
  const unsigned char* end = bytes + length;
  bool tagged = length >= 5 && std::memcmp(bytes, "CHILD", 5) == 0;
  if (tagged) p += 5;
  if (end - p < 2) return qoErrorSetMsg(kMsgChildListIsDamaged);
  int n = qole::getI16(p);
  p += 2;
  for (int i = 0; i < n; ++i) {
    int size = kEntrySize;
    if (!tagged) {
      if (end - p < 2) return qoErrorSetMsg(kMsgChildListIsDamaged);
      size = qole::getI16(p);
      p += 2;
    }
    // A negative length would move the reading position backwards, so it counts as damage just
    // like an entry that runs past the end.
    if (size < 0 || end - p < size) {
      names.clear();
      return qoErrorSetMsg(kMsgChildListIsDamaged);
    }
    const char* text = reinterpret_cast<const char*>(p);
    // A tagged name ends at its first zero, or after 48 bytes when there is none; an untagged one
    // takes exactly its stored length.
    names.emplace_back(text, tagged ? strnlen(text, static_cast<size_t>(size)) : static_cast<size_t>(size));
    p += size;
  }
  return 1;
}

int cChildList::load(const char* tablePath) {
  names.clear();
  cData data;
  bool stored = false;
  // A failed read returns 0, while an item that is not there is a success that leaves the list
  // empty.
  if (!dicxGetStoredData(tablePath, DIC_NAME_CHILD_LIST, DIC_CHILD_LIST, data, stored)) return 0;
  if (!stored) return 1;
  return fromBytes(reinterpret_cast<const unsigned char*>(data.dataptr()), data.size());
}

int cChildList::save(const char* tablePath) {
  if (count() == 0) {
    // The result of the delete is ignored, so saving an empty list also succeeds when no item was
    // stored.
    qoErrorStop();
    dicxDeleteData(tablePath, DIC_NAME_CHILD_LIST, DIC_CHILD_LIST);
    qoErrorStart();
    return 1;
  }
  std::vector<unsigned char> bytes = toBytes();
  if (dicxReplaceData(tablePath, DIC_NAME_CHILD_LIST, DIC_CHILD_LIST, bytes.data(), static_cast<int32_t>(bytes.size())))
    return 1;
  qoErrorSetMsg(kMsgCannotWriteChildInfo);
  qoErrorSetFile(tablePath);
  return 0;
}

// Loads the list anew at each call; -1 tells a failed load from a table with no children, which
// gives 0.
int cTableName::childCount() const {
  cChildList children;
  return children.load(*this) ? children.count() : -1;
}

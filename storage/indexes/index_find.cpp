#include <cstring>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/value_type.h"
#include "core/messages.h"
#include "storage/indexes/index_node.h"

namespace {

// The root entry whose leaf may hold the key: the first root entry not less
// than the key when equal, else the one before it; the last when every root
// entry is less. Root entries stand in key order, so the first one not less
// is found by halving.
int leafFor(const cIndexKeyOrder& order, const cIndexNode& root, const unsigned char* key, bool takeEqual) {
  int c = root.count();
  int lo = 0, hi = c;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (order.compare(key, root.key(mid)) > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  int i = lo;
  if (i < c) {
    int cmp = order.compare(key, root.key(i));
    if (!(cmp == 0 && takeEqual)) --i;
  }
  if (i >= c) i = c - 1;
  return i < 0 ? 0 : i;
}

bool readHeaderAndRoot(HFILE file, FIHEADER* given, FIHEADER& own, const FIHEADER*& header) {
  header = given;
  if (!header) {
    if (!fiReadHeader(file, own)) return false;
    header = &own;
  }
  return true;
}

// Whether the index's keys are one four-byte integer each, never two
// alike: a primary key of one integer, date or time field (the usual key).
bool uniqueIntegerKeys(const FIHEADER& h) {
  int type = h.keyFields == 1 ? h.fieldTypes[0] : 0;
  return h.kind == INDEX_PRIMARY && h.keyLength == 4 && h.fieldWidths[0] == 4 &&
         (type == TYPE_INT || type == TYPE_DATE || type == TYPE_TIME);
}

// The position of the entry with that integer key in a leaf of unique
// integer keys, or -1. Keys of a leaf are mostly spread evenly, so the
// place the key's value takes between the first and the last key of the
// range is near its entry: two or three probes instead of the eleven of
// halving, each probe one more stretch of the leaf to bring in from
// memory. A range whose keys are not spread evenly is halved after a few
// such probes.
int findIntegerKey(const cIndexNode& leaf, int32_t key) {
  auto at = [&](int i) { return qole::getI32(leaf.key(i)); };
  int lo = 0, hi = leaf.count() - 1;
  for (int probes = 0; lo <= hi; ++probes) {
    int32_t first = at(lo), last = at(hi);
    if (key < first || key > last) return -1;
    int mid = lo + (hi - lo) / 2;
    if (probes < 4 && last > first)
      mid = lo + static_cast<int>((static_cast<int64_t>(key) - first) * (hi - lo) / (static_cast<int64_t>(last) - first));
    int32_t k = at(mid);
    if (k == key) return mid;
    if (k < key)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

}  // namespace

int fiLookup(HFILE file, const cIndexKeyOrder& order, const cIndexNode& root, const unsigned char* key, int flags,
             int* outRecordNumber, int* decidingField) {
  if (root.count() == 0) return 0;
  cIndexNode leaf(root.header);
  if (!leaf.ok() || !leaf.readChild(file, root, leafFor(order, root, key, true))) return -1;
  // Unique keys: the one entry equal to the key is what halving finds too.
  if (uniqueIntegerKeys(root.header)) {
    if (decidingField) *decidingField = 0;
    int found = findIntegerKey(leaf, qole::getI32(key));
    if (found < 0) return 0;
    if (outRecordNumber) *outRecordNumber = leaf.recordNumber(found);
    return 1;
  }
  int last, cmp;
  if (!leaf.search(order, key, -1, last, cmp, flags, decidingField)) return 0;
  if (outRecordNumber) *outRecordNumber = leaf.recordNumber(last);
  return 1;
}

namespace {

// 1 found, 0 not found (no message), -1 failed.
int findEntry(HFILE file, const void* key, int* outRecordNumber, int flags, FIHEADER* header, unsigned char* root,
              int* outField) {
  if (outField) *outField = -1;
  FIHEADER own;
  const FIHEADER* h;
  if (!readHeaderAndRoot(file, header, own, h)) return 0;
  cIndexKeyOrder order(*h);
  const unsigned char* sought = static_cast<const unsigned char*>(key);
  if (!order.setSearch(sought, (flags & FI_FIND_WHOLE) != 0)) return 0;
  cIndexNode rootNode(*h);
  if (!rootNode.ok()) return -1;
  if (root ? !rootNode.copyFrom(root) : !rootNode.read(file, 0)) return -1;
  return fiLookup(file, order, rootNode, sought, flags, outRecordNumber, outField);
}

int findWithMessage(HFILE file, const void* key, int* outRecordNumber, int flags, FIHEADER* header,
                    unsigned char* root, int* outField, const char* notFound) {
  int found = findEntry(file, key, outRecordNumber, flags, header, root, outField);
  if (found == 0) qoErrorSetMsg(notFound);
  return found == 1 ? 1 : 0;
}

}  // namespace

int fiFindEntry(HFILE file, const void* key, int* outRecordNumber, int flags, FIHEADER* header, unsigned char* root,
                int* outField) {
  return findWithMessage(file, key, outRecordNumber, flags, header, root, outField, kMsgNoSuchData);
}

int fiFindLink(HFILE file, const void* key, int* outRecordNumber, FIHEADER* header, unsigned char* root,
               int* outField) {
  return findWithMessage(file, key, outRecordNumber, FI_FIND_WHOLE, header, root, outField,
                         kMsgNotLinkableToParent);
}

int fiFindAll(HFILE file, const void* key, cArrayInt& recordNumbers, int flags) {
  FIHEADER h;
  if (!fiReadHeader(file, h)) return 0;
  cIndexKeyOrder order(h);
  const unsigned char* sought = static_cast<const unsigned char*>(key);
  int found = 0;
  if (order.setSearch(sought, (flags & FI_FIND_WHOLE) != 0)) {
    cIndexNode root(h), leaf(h);
    if (!root.ok() || !leaf.ok() || !root.read(file, 0)) return 0;
    bool more = root.count() > 0;
    for (int r = more ? leafFor(order, root, sought, false) : 0; more && r < root.count(); ++r) {
      if (!leaf.readChild(file, root, r)) return 0;
      for (int i = 0; i < leaf.count(); ++i) {
        int c = order.compare(sought, leaf.key(i));
        if (c < 0) {
          more = false;
          break;
        }
        if (c == 0 && fiCompareFound(order, sought, leaf.key(i), flags, nullptr) == 0) {
          if (recordNumbers.append(leaf.recordNumber(i)) < 0) return 0;
          ++found;
        }
      }
    }
  }
  if (found == 0) {
    qoErrorSetMsg(kMsgNoSuchData);
    return 0;
  }
  return 1;
}

// Exercised by tests/storage/indexes/index_file_test.cpp.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "services/app_info.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_kept.h"
#include "storage/indexes/index_node.h"
#include "storage/indexes/index_run.h"

namespace {

// The position for a new root entry, in entry order.
int orderedPosition(const cIndexKeyOrder& order, const cIndexNode& node, const unsigned char* key, int recordNumber) {
  int last, cmp;
  node.search(order, key, recordNumber, last, cmp);
  return node.count() == 0 ? 0 : last + (cmp > 0 ? 1 : 0);
}

// The root entry whose leaf holds (or is to hold) the entry.
int leafPosition(const cIndexKeyOrder& order, const cIndexNode& root, const unsigned char* key, int recordNumber,
                 bool& exact) {
  int last, cmp;
  exact = root.search(order, key, recordNumber, last, cmp);
  if (!exact && cmp < 0) --last;
  if (last >= root.count()) last = root.count() - 1;
  return last < 0 ? 0 : last;
}

// A node from the free list, else the next new node.
bool allocateNode(HFILE file, FIHEADER& h, int& node) {
  if (h.freeHead == 0) {
    node = h.nextNode++;
    return true;
  }
  int64_t at = FI_HEADER_SIZE + static_cast<int64_t>(h.freeHead) * h.nodeSize;
  unsigned char next[4];
  const unsigned char* kept = fiKeptBytes(file, at, 4);
  if (kept)
    std::memcpy(next, kept, 4);
  else if (!qoio::readAt(file, at, next, 4))
    return false;
  int32_t following = qole::getI32(next);
  if (following < 0 || following >= h.nextNode) {
    qoErrorSetMsg(kMsgBadIndexFile);
    return false;
  }
  node = h.freeHead;
  h.freeHead = following;
  return true;
}

// Puts the root entry of leaf n (at position `hint` as a rule) in line
// with the leaf's first entry; a root entry that already is leaves the root
// unchanged. False when out of memory.
bool refreshRootEntry(const cIndexKeyOrder& order, cIndexNode& root, int hint, int n, const cIndexNode& leaf) {
  int at = hint >= 0 && hint < root.count() && root.child(hint) == n ? hint : root.findChild(n);
  if (at >= 0 && root.recordNumber(at) == leaf.recordNumber(0) &&
      std::memcmp(root.key(at), leaf.key(0), root.header.keyLength) == 0)
    return true;
  if (!root.change()) return false;
  if (at >= 0) root.removeAt(at);
  root.insertAt(orderedPosition(order, root, leaf.key(0), leaf.recordNumber(0)), n, leaf.recordNumber(0), leaf.key(0));
  return true;
}

// Stores a new leaf and enters it in the root. The leaf is written first
// (the one write that makes the file longer, so the one a full disk
// refuses) where nothing refers to it yet; then the header words, which
// take its node; only then the root that refers to it. A failure or a kill
// before the root write leaves at most an idle node.
bool storeNewLeaf(HFILE file, FIHEADER& h, const cIndexKeyOrder& order, cIndexNode& root, cIndexNode& leaf) {
  FIHEADER before = h;
  int n;
  if (!allocateNode(file, h, n) || !leaf.write(file, n) || !fiWriteHeaderWords(file, before, h) || !root.change())
    return false;
  root.insertAt(orderedPosition(order, root, leaf.key(0), leaf.recordNumber(0)), n, leaf.recordNumber(0), leaf.key(0));
  return root.writeChanges(file, 0);
}

// Whether the entry count read from the file can take `change` entries
// and stay a count: from 0 to below the unsettled mark. A count beyond
// (a file damaged, or left unsettled) is refused before anything is
// written, never counted on.
bool countTakes(const FIHEADER& h, int change) {
  if (h.entries < 0 || h.entries >= FI_COUNT_UNSETTLED) return false;
  int64_t after = int64_t{h.entries} + change;
  return after >= 0 && after < FI_COUNT_UNSETTLED;
}

// Beyond this many full leaves between a full leaf and the nearest with
// room, entries are shared out over all the leaves.
constexpr int kLongestChain = 16;

// The root position of the leaf nearest to the one at r, at most `reach`
// leaves away on either side, that has room for an entry; of two at the
// same distance the emptier. -1 when none has, -2 when a leaf could not be
// read (the message set).
int roomyNeighbour(HFILE file, const cIndexNode& root, int r, int reach) {
  cIndexNode near(root.header);
  for (int d = 1; d <= reach && (r - d >= 0 || r + d < root.count()); ++d) {
    int best = -1, fewest = root.header.maxEntries;
    for (int q : {r - d, r + d}) {
      if (q < 0 || q >= root.count()) continue;
      if (!near.readChild(file, root, q)) return -2;
      if (near.count() < fewest) {
        best = q;
        fewest = near.count();
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

// Deals the entries of the leaves at root positions first to last (the
// one at r as `overfull` holds it: one entry over the maximum) out evenly
// over those leaves, and over one new leaf after them when addLeaf; each
// root entry follows its leaf's new first entry. Leaves that share their
// entries with a neighbour before splitting, and split two full leaves
// into three rather than one into halves, stay between two thirds full
// and full whatever the order of the keys, so that keys in any order come
// near the most entries the root's leaves can hold.
bool spreadLeaves(HFILE file, FIHEADER& h, const cIndexKeyOrder& order, cIndexNode& root, int first, int last, int r,
                  cIndexNode& overfull, bool addLeaf) {
  const size_t size = h.entrySize;
  std::vector<unsigned char> all;
  cIndexNode other(h);
  for (int q = first; q <= last; ++q) {
    const cIndexNode* from = &overfull;
    if (q != r) {
      if (!other.readChild(file, root, q)) return false;
      from = &other;
    }
    all.insert(all.end(), from->entry(0), from->entry(from->count()));
  }
  const int total = static_cast<int>(all.size() / size);
  const int leaves = last - first + 1 + (addLeaf ? 1 : 0);
  // The later leaves take the entries left over (a leaf alone splits as
  // halves do: the lower keeps count / 2).
  auto share = [&](int j) { return total / leaves + (j >= leaves - total % leaves ? 1 : 0); };
  if (!root.change()) return false;
  size_t taken = 0;
  for (int q = first; q <= last; ++q) {
    cIndexNode* to = &overfull;
    if (q != r) {
      if (!other.readChild(file, root, q) || !other.change()) return false;
      to = &other;
    }
    int n = share(q - first);
    std::memcpy(to->entry(0), all.data() + taken * size, static_cast<size_t>(n) * size);
    to->setCount(n);
    taken += static_cast<size_t>(n);
    root.setHead(q, to->recordNumber(0), to->key(0));
    if (!to->write(file, root.child(q))) return false;
  }
  if (addLeaf) {
    cIndexNode added(h);
    if (!added.change()) return false;
    int n = total - static_cast<int>(taken);
    std::memcpy(added.entry(0), all.data() + taken * size, static_cast<size_t>(n) * size);
    added.setCount(n);
    return storeNewLeaf(file, h, order, root, added);
  }
  return root.writeChanges(file, 0);
}

int refuseDuplicateKey() {
  cString text(kMsgDuplicatePrimaryKey);
  if (qoApp() && qoApp()->isDBMS()) text << "\n" << kMsgRestoreWithEditMenu;
  return qoErrorSetMsg(text);
}

// Whether a primary key equal to the new entry's stands beside the place
// the insertion found for it (position `at` of leaf r): entries stand in
// key order, so an equal key is the entry before that place, the entry at
// it, or, at the leaf's end, the first entry of the next leaf, which its
// root entry repeats. The same answer as a find of the key, without a
// second search.
bool keyBesides(const cIndexKeyOrder& order, const cIndexNode& root, int r, const cIndexNode& leaf, int at,
                const unsigned char* key) {
  if (at > 0 && order.compare(key, leaf.key(at - 1)) == 0) return true;
  if (at < leaf.count()) return order.compare(key, leaf.key(at)) == 0;
  return r + 1 < root.count() && order.compare(key, root.key(r + 1)) == 0;
}

}  // namespace

int fiInsertEntry(HFILE file, FIHEADER& h, const void* keyBytes, int recordNumber) {
  const unsigned char* key = static_cast<const unsigned char*>(keyBytes);
  if (!countTakes(h, 1)) return qoErrorSetMsg(kMsgBadIndexFile);
  if (!fiKeptSettleNodes(file)) return 0;
  cIndexKeyOrder order(h);
  cIndexNode root(h), leaf(h);
  if (!root.read(file, 0)) return 0;
  bool unique = h.kind == INDEX_PRIMARY;
  FIHEADER changed = h;
  if (root.count() == 0) {
    if (!leaf.change()) return 0;
    leaf.insertAt(0, 0, recordNumber, key);
    if (!storeNewLeaf(file, changed, order, root, leaf)) return 0;
  } else {
    bool exact;
    int r = leafPosition(order, root, key, recordNumber, exact);
    if (exact) return unique ? refuseDuplicateKey() : qoErrorSetMsg(kMsgSameDataIsAlreadyExistingInIndexFile);
    int n = root.child(r);
    if (!leaf.readChild(file, root, r)) return 0;
    int at = orderedPosition(order, leaf, key, recordNumber);
    if (unique && keyBesides(order, root, r, leaf, at, key)) return refuseDuplicateKey();
    bool splits = leaf.count() >= h.maxEntries;
    // The tree has two levels: a root that is full takes no new leaf, and
    // a full leaf's entries move through its neighbours to the nearest
    // leaf with room, however far.
    bool rootFull = root.count() >= h.maxEntries + 1;
    // A full leaf meeting a key beyond the index's last (or before its
    // first) is where keys arriving in order go: the leaf stays full and
    // the key starts a leaf of its own, which the following keys fill. A
    // split in halves there would leave every leaf of an ordered run half
    // empty, and the root's leaves would hold half the entries they can.
    bool pastLast = at == leaf.count() && r == root.count() - 1;
    bool beforeFirst = at == 0 && r == 0;
    int roomy = -1;
    if (splits && (rootFull || !(pastLast || beforeFirst))) {
      roomy = roomyNeighbour(file, root, r, rootFull ? root.count() : 1);
      if (roomy == -2) return 0;
      if (roomy < 0 && rootFull) {
        qoErrorSetMsg(kMsgIndexFull);
        return 0;
      }
    }
    if (splits && roomy < 0 && (pastLast || beforeFirst)) {
      cIndexNode single(h);
      if (!single.change()) return 0;
      single.insertAt(0, 0, recordNumber, key);
      if (!storeNewLeaf(file, changed, order, root, single)) return 0;
    } else if (splits) {
      if (!leaf.change()) return 0;
      leaf.insertAt(at, 0, recordNumber, key);
      // Into the neighbour with room; else with a full neighbour into a
      // new leaf (a leaf alone splits in halves).
      int neighbour = roomy >= 0 ? roomy : (r + 1 < root.count() ? r + 1 : r - 1);
      int first = neighbour >= 0 ? std::min(r, neighbour) : r, last = std::max(r, neighbour);
      // Room found far off in a full root is shared out over every leaf
      // at once while there is room for a few entries a leaf: the keys
      // that follow then find room where they land, not through the same
      // long chain of full leaves one by one.
      int64_t room = int64_t{h.maxEntries} * root.count() - changed.entries;
      if (rootFull && last - first > kLongestChain && room >= 4 * int64_t{root.count()}) {
        first = 0;
        last = root.count() - 1;
      }
      if (!spreadLeaves(file, changed, order, root, first, last, r, leaf, roomy < 0)) return 0;
    } else {
      if (!leaf.change()) return 0;
      leaf.insertAt(at, 0, recordNumber, key);
      if (!refreshRootEntry(order, root, r, n, leaf) || !leaf.writeChanges(file, n) || !root.writeChanges(file, 0))
        return 0;
    }
  }
  FIHEADER counted = changed;
  counted.entries++;
  if (!fiWriteHeaderWords(file, changed, counted)) return 0;
  h = counted;
  return 1;
}

int fiInsertValue(HFILE file, const void* key, int recordNumber) {
  FIHEADER h;
  return fiReadHeader(file, h) ? fiInsertEntry(file, h, key, recordNumber) : 0;
}

int fiRemoveEntry(HFILE file, FIHEADER& h, const void* keyBytes, int recordNumber) {
  const unsigned char* key = static_cast<const unsigned char*>(keyBytes);
  if (!countTakes(h, -1)) return qoErrorSetMsg(kMsgBadIndexFile);
  if (!fiKeptSettleNodes(file)) return 0;
  fiKeptNoteRemoval(file);
  cIndexKeyOrder order(h);
  cIndexNode root(h), leaf(h);
  if (!root.read(file, 0) || root.count() == 0) return 0;
  bool exact;
  int r = leafPosition(order, root, key, recordNumber, exact);
  int n = root.child(r);
  int at, cmp;
  if (!leaf.readChild(file, root, r) || !leaf.search(order, key, recordNumber, at, cmp) || !leaf.change()) return 0;
  leaf.removeAt(at);
  if (leaf.count() == 0) {
    if (!root.change()) return 0;
    root.removeAt(r);
    if (!root.writeChanges(file, 0)) return 0;
  } else {
    if (!refreshRootEntry(order, root, r, n, leaf) || !leaf.writeChanges(file, n) || !root.writeChanges(file, 0))
      return 0;
  }
  FIHEADER changed = h;
  changed.entries--;
  if (!fiWriteHeaderWords(file, h, changed)) return 0;
  h = changed;
  return 1;
}

int fiRemoveValue(HFILE file, const void* key, int recordNumber) {
  FIHEADER h;
  return fiReadHeader(file, h) ? fiRemoveEntry(file, h, key, recordNumber) : 0;
}

int cIndexRun::insertEntry(const void* keyBytes, int recordNumber) {
  const unsigned char* key = static_cast<const unsigned char*>(keyBytes);
  if (heldCount > 0 && follows(key, recordNumber)) {
    hold(key, recordNumber);
    return 1;
  }
  if (!flush()) return 0;
  if (known && fiKeptBatching(file) && holdBesideLast(key, recordNumber)) return 1;
  known = false;
  FIHEADER h;
  if (!fiReadHeader(file, h) || !fiInsertEntry(file, h, key, recordNumber)) return 0;
  remember(key, recordNumber);
  return 1;
}

void cIndexRun::takeHeader(const FIHEADER& h) {
  header = h;
  order.emplace(header);
  // As the order compares them: a field index by its first field's type,
  // another index by its one field when that field makes up the key; the
  // integer types as four-byte numbers.
  int type = h.keyFields >= 1 ? h.fieldTypes[0] : 0;
  bool oneField = h.kind == INDEX_FIELD || (h.keyFields == 1 && h.fieldWidths[0] == h.keyLength);
  bool int32Type = type == TYPE_INT || type == TYPE_DATE || type == TYPE_TIME || type == TYPE_TEXT ||
                   type == TYPE_IMAGE;
  int32Keys = oneField && int32Type && h.keyLength == 4;
}

void cIndexRun::remember(const unsigned char* key, int recordNumber) {
  FIHEADER h;
  if (!fiReadHeader(file, h)) return;
  takeHeader(h);
  cIndexNode root(header), leaf(header);
  bool exact;
  if (!root.read(file, 0) || root.count() == 0) return;
  int r = leafPosition(*order, root, key, recordNumber, exact);
  int last, cmp;
  if (!leaf.readChild(file, root, r) || !leaf.search(*order, key, recordNumber, last, cmp)) return;
  rootAt = r;
  leafNode = root.child(r);
  at = last;
  lastRecord = recordNumber;
  lastKey.assign(key, key + header.keyLength);
  known = true;
}

bool cIndexRun::follows(const unsigned char* key, int recordNumber) const {
  // Entries order by key, then record number; a primary key is never
  // equal to another, which the full insertion refuses with its message.
  bool unique = header.kind == INDEX_PRIMARY;
  auto precedes = [&](const unsigned char* k1, int n1, const unsigned char* k2, int n2) {
    int c = compareKeys(k1, k2);
    return c < 0 || (c == 0 && !unique && n1 < n2);
  };
  // The leaf takes entries up to its maximum without splitting.
  return leafCount + heldCount < header.maxEntries && precedes(lastKeyBytes(), lastRecord, key, recordNumber) &&
         (!bounded || precedes(key, recordNumber, nextKey.data(), nextRecord));
}

bool cIndexRun::holdBesideLast(const unsigned char* key, int recordNumber) {
  FIHEADER h;
  if (!fiReadHeader(file, h) || h.keyLength != header.keyLength || h.entrySize != header.entrySize) return false;
  takeHeader(h);
  cIndexNode root(header), leaf(header);
  if (!root.read(file, 0) || rootAt >= root.count() || root.child(rootAt) != leafNode ||
      !leaf.read(file, leafNode) || at >= leaf.count() || leaf.recordNumber(at) != lastRecord ||
      std::memcmp(leaf.key(at), lastKey.data(), lastKey.size()) != 0)
    return false;
  // The entry after the last one: in its leaf, else the first of the next
  // leaf, which its root entry repeats.
  const cIndexNode* next = at + 1 < leaf.count() ? &leaf : (rootAt + 1 < root.count() ? &root : nullptr);
  int nextAt = next == &leaf ? at + 1 : rootAt + 1;
  bounded = next != nullptr;
  if (bounded) {
    nextRecord = next->recordNumber(nextAt);
    nextKey.assign(next->key(nextAt), next->key(nextAt) + header.keyLength);
  }
  leafCount = leaf.count();
  if (!follows(key, recordNumber)) return false;
  hold(key, recordNumber);
  return true;
}

void cIndexRun::hold(const unsigned char* key, int recordNumber) {
  size_t size = header.entrySize;
  size_t needed = (static_cast<size_t>(heldCount) + 1) * size;
  // Room for a leaf's worth at once: entries are held one by one.
  if (heldRoom < needed) {
    size_t room = std::max(needed, static_cast<size_t>(header.maxEntries) * size);
    std::unique_ptr<unsigned char[]> more(new unsigned char[room]);
    if (heldCount > 0) std::memcpy(more.get(), held.get(), static_cast<size_t>(heldCount) * size);
    held = std::move(more);
    heldRoom = room;
  }
  unsigned char* e = held.get() + static_cast<size_t>(heldCount) * size;
  qole::putI32(e, 0);
  qole::putI32(e + 4, recordNumber);
  if (header.keyLength == 4)
    std::memcpy(e + FI_ENTRY_KEY, key, 4);
  else
    std::memcpy(e + FI_ENTRY_KEY, key, static_cast<size_t>(header.keyLength));
  ++heldCount;
  lastRecord = recordNumber;
}

int cIndexRun::flush() {
  if (heldCount == 0) return 1;
  std::memcpy(lastKey.data(), lastKeyBytes(), lastKey.size());
  int n = heldCount;
  heldCount = 0;
  // Until the entries are in, a failure loses them.
  heldLost = true;
  FIHEADER h;
  if (!fiKeptSettleNodes(file) || !fiReadHeader(file, h)) {
    known = false;
    return 0;
  }
  if (!countTakes(h, n)) {
    known = false;
    return qoErrorSetMsg(kMsgBadIndexFile);
  }
  cIndexNode leaf(h);
  if (!leaf.read(file, leafNode) || leaf.count() != leafCount || !leaf.change()) {
    // The leaf is not as it was when the entries were held: each goes in
    // on its own.
    known = false;
    size_t size = header.entrySize;
    for (int i = 0; i < n; ++i) {
      const unsigned char* e = held.get() + static_cast<size_t>(i) * size;
      if (!fiInsertEntry(file, h, e + FI_ENTRY_KEY, qole::getI32(e + 4))) return 0;
    }
    heldLost = false;
    return 1;
  }
  leaf.insertEntries(at + 1, held.get(), n);
  FIHEADER counted = h;
  counted.entries += n;
  if (!fiWriteHeaderWords(file, h, counted)) {
    known = false;
    return 0;
  }
  heldLost = false;
  at += n;
  return 1;
}

// Exercised by tests/storage/indexes/index_damage_test.cpp.
#include "storage/indexes/index_node_check.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_kept.h"

cIndexNodeWalk::cIndexNodeWalk(HFILE file, const FIHEADER& header, long records)
    : file(file), header(header), records(std::max(records, 0L)), order(header), root(header) {}

bool cIndexNodeWalk::damaged() {
  qoErrorSetMsg(kMsgBadIndexFile);
  return false;
}

static bool outOfMemory() {
  qoErrorSetMsg(kMsgOutOfMemory);
  return false;
}

bool cIndexNodeWalk::inOrder(const unsigned char* firstKey, int firstRecord, const unsigned char* laterKey,
                             int laterRecord) const {
  int c = order.compare(firstKey, laterKey);
  return c < 0 || (c == 0 && firstRecord < laterRecord);
}

// The nodes of the free list, in list order. Each must be a node the file
// has (its link word is read from it) and come once: a list that returns
// to a node it passed would hand the same node out twice.
bool cIndexNodeWalk::freeListNodes(std::vector<int>& nodes) {
  std::unordered_set<int> seen;
  for (int n = header.freeHead; n != 0;) {
    if (n < 1 || n >= header.nextNode || !seen.insert(n).second) return damaged();
    int64_t at = FI_HEADER_SIZE + static_cast<int64_t>(n) * header.nodeSize;
    unsigned char link[4];
    const unsigned char* kept = fiKeptBytes(file, at, 4);
    if (kept)
      std::memcpy(link, kept, 4);
    else if (!qoio::readAt(file, at, link, 4))
      return damaged();
    nodes.push_back(n);
    n = qole::getI32(link);
  }
  return true;
}

bool cIndexNodeWalk::checkHeads() {
  if (!root.ok()) return outOfMemory();
  std::vector<int> freeNodes;
  if (!freeListNodes(freeNodes) || !root.read(file, 0)) return damaged();
  std::unordered_set<int> taken(freeNodes.begin(), freeNodes.end());
  cIndexNode leaf(header);
  if (!leaf.ok()) return outOfMemory();
  int64_t total = 0;
  for (int i = 0; i < root.count(); ++i) {
    int n = root.child(i);
    // A leaf named twice (or a free one) would be walked twice and
    // changed under two root entries.
    if (n < 1 || n >= header.nextNode || !taken.insert(n).second) return damaged();
    if (!leaf.read(file, n) || leaf.count() < 1 || leaf.count() > header.maxEntries) return damaged();
    if (leaf.recordNumber(0) != root.recordNumber(i) ||
        std::memcmp(leaf.key(0), root.key(i), header.keyLength) != 0)
      return damaged();
    if (root.recordNumber(i) < 0 || root.recordNumber(i) >= records) return damaged();
    if (i > 0 && !inOrder(root.key(i - 1), root.recordNumber(i - 1), root.key(i), root.recordNumber(i)))
      return damaged();
    total += leaf.count();
  }
  return total == header.entries || damaged();
}

bool cIndexNodeWalk::walk(bool descending, const std::function<bool(const cIndexNode&)>& visit) {
  if (!checkHeads()) return false;
  cIndexNode leaf(header);
  std::vector<bool> named;
  try {
    named.assign(static_cast<size_t>(records), false);
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
  if (!leaf.ok()) return outOfMemory();
  // The entry of the leaf walked before that borders this leaf: its last
  // entry going up, its first going down.
  std::vector<unsigned char> border(header.keyLength);
  int borderRecord = -1;
  bool bordered = false;
  int leaves = root.count();
  for (int k = 0; k < leaves; ++k) {
    int r = descending ? leaves - 1 - k : k;
    if (!leaf.readChild(file, root, r)) return damaged();
    int n = leaf.count();
    for (int i = 0; i < n; ++i) {
      int record = leaf.recordNumber(i);
      if (record < 0 || record >= records || named[static_cast<size_t>(record)]) return damaged();
      named[static_cast<size_t>(record)] = true;
      if (i > 0 && !inOrder(leaf.key(i - 1), leaf.recordNumber(i - 1), leaf.key(i), record)) return damaged();
    }
    if (bordered) {
      bool sound = descending ? inOrder(leaf.key(n - 1), leaf.recordNumber(n - 1), border.data(), borderRecord)
                              : inOrder(border.data(), borderRecord, leaf.key(0), leaf.recordNumber(0));
      if (!sound) return damaged();
    }
    int edge = descending ? 0 : n - 1;
    std::memcpy(border.data(), leaf.key(edge), header.keyLength);
    borderRecord = leaf.recordNumber(edge);
    bordered = true;
    if (!visit(leaf)) break;
  }
  return true;
}

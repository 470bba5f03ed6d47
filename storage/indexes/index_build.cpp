/*
 * Writes a complete index file beside the old one and then renames it into place.
 * fiBuildFromEntries sorts the entries and feeds them to the builder, which fills one leaf at a
 * time, writes it when full and records its first entry in a root kept in memory. The calls go
 * begin, add in ascending order, finish; add does not check the order. Root and header are written
 * last, by finish.
 */
#include "storage/indexes/index_build.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_key.h"

namespace {

void putEntry(unsigned char* at, int child, int recordNumber, const unsigned char* key, int keyLength) {
  qole::putI32(at, child);
  qole::putI32(at + 4, recordNumber);
  std::memcpy(at + FI_ENTRY_KEY, key, static_cast<size_t>(keyLength));
}

}  // namespace

cIndexBuilder::cIndexBuilder() : file(nullptr) {}

cIndexBuilder::~cIndexBuilder() { abandon(); }

bool cIndexBuilder::begin(const char* path, int kind, int keyLength) {
  abandon();
  head = fiNewHeader(kind, keyLength);
  target = path;
  building = path;
  building << "~";
  root.assign(static_cast<size_t>(head.nodeSize), 0);
  leaf.assign(static_cast<size_t>(head.nodeSize), 0);
  file = qoCreateFileOver(building);
  if (!file) return false;
  unsigned char zeros[FI_HEADER_SIZE] = {};
  // Zeros hold the header's place until finish writes the real one with its final counts.
  if (qoio::writeAt(file, 0, zeros, FI_HEADER_SIZE)) return true;
  abandon();
  return false;
}

bool cIndexBuilder::add(const unsigned char* key, int recordNumber) {
  if (!file) return false;
  int count = qole::getI16(leaf.data());
  // Entries follow the 2-byte count: with 20-byte entries the third starts at byte 42. A leaf
  // entry has child 0.
  putEntry(leaf.data() + 2 + static_cast<size_t>(count) * head.entrySize, 0, recordNumber, key, head.keyLength);
  qole::putI16(leaf.data(), static_cast<int16_t>(count + 1));
  head.entries++;
  // The entry that fills the leaf also sends it out, so the next add finds room.
  return count + 1 < head.maxEntries || flushLeaf();
}

bool cIndexBuilder::flushLeaf() {
  int count = qole::getI16(leaf.data());
  // Reached from finish when the last leaf was just written or no entry was added; no empty node
  // is made.
  if (count == 0) return true;
  int rootCount = qole::getI16(root.data());
  // The root takes one entry more than a leaf: with a maximum of 50 it names 51 full leaves, or
  // 2550 entries.
  if (rootCount >= head.maxEntries + 1) {
    qoErrorSetMsg(kMsgIndexFull);
    abandon();
    return false;
  }
  int node = head.nextNode++;
  if (!qoio::writeAt(file, FI_HEADER_SIZE + static_cast<int64_t>(node) * head.nodeSize, leaf.data(), head.nodeSize)) {
    abandon();
    return false;
  }
  const unsigned char* first = leaf.data() + 2;
  putEntry(root.data() + 2 + static_cast<size_t>(rootCount) * head.entrySize, node, qole::getI32(first + 4),
           first + FI_ENTRY_KEY, head.keyLength);
  qole::putI16(root.data(), static_cast<int16_t>(rootCount + 1));
  // Only the count is reset; old entry bytes stay until overwritten.
  qole::putI16(leaf.data(), 0);
  return true;
}

bool cIndexBuilder::finish() {
  if (!file || !flushLeaf()) return false;
  // On the disk before it takes the index's name: a power cut after the
  // rename must not bring back the name over a file of missing nodes.
  bool written = fiWriteHeader(file, head) && qoio::writeAt(file, FI_HEADER_SIZE, root.data(), head.nodeSize) &&
                 FlushFileBuffers(file);
  int closed = qoCloseFile(file);
  // Cleared so that a later abandon, including the destructor's, does nothing.
  file = nullptr;
  if (written && closed && qoio::replaceFile(target, building)) return true;
  _DeleteFile(building);
  return false;
}

void cIndexBuilder::abandon() {
  if (!file) return;
  qoCloseFile(file);
  file = nullptr;
  _DeleteFile(building);
}

void cIndexEntries::add(const unsigned char* key, int recordNumber) {
  keys.insert(keys.end(), key, key + keyLength);
  recordNumbers.push_back(recordNumber);
}

int fiBuildFromEntries(const char* path, const FIHEADER& keyHeader, const cIndexEntries& entries) {
  cIndexKeyOrder order(keyHeader);
  std::vector<int> sorted(static_cast<size_t>(entries.count()));
  std::iota(sorted.begin(), sorted.end(), 0);
  const unsigned char* keys = entries.keys.data();
  const int length = keyHeader.keyLength;
  // Positions are sorted, not the entries; equal keys go by record number, so record 3 comes
  // before record 7.
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
    int c = order.compare(keys + static_cast<size_t>(a) * length, keys + static_cast<size_t>(b) * length);
    return c != 0 ? c < 0 : entries.recordNumbers[a] < entries.recordNumbers[b];
  });
  cIndexBuilder builder;
  bool ok = builder.begin(path, keyHeader.kind, length);
  // begin knows only the kind and key length, so the key fields must be copied in before finish
  // writes the header.
  if (ok) fiCopyKeyFields(keyHeader, builder.header());
  for (size_t i = 0; ok && i < sorted.size(); ++i)
    ok = builder.add(keys + static_cast<size_t>(sorted[i]) * length, entries.recordNumbers[sorted[i]]);
  if (ok && builder.finish()) return 1;
  builder.abandon();
  qoErrorSetMsg(kMsgCannotCreateFile);
  qoErrorSetFile(path);
  return 0;
}

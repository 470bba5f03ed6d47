// Exercised by tests/storage/indexes/index_file_test.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_kept.h"

namespace {

// Nodes larger than this are not an index this system writes.
constexpr int64_t kMaxNodeSize = 64 * 1024 * 1024;

// A node is a two-byte entry count followed by maxEntries + 1 entry slots, one more than the count
// may reach. A 4-byte key gives entries of 12 bytes and, at 2000 entries, 2001 * 12 + 2 = 24014
// bytes.
int nodeSizeFor(int entrySize, int maxEntries) { return (maxEntries + 1) * entrySize + 2; }

// Node offsets and entry positions are computed from these values, so they must agree before use.
// A node larger than needed passes, a smaller one does not. FI_COUNT_UNSETTLED passes as a count:
// writeBatch and rebuildLeftUnsettled must still be able to parse a marked header.
bool soundHeader(const FIHEADER& h) {
  if (h.keyLength < 1 || h.entrySize != h.keyLength + FI_ENTRY_KEY || h.maxEntries < 2) return false;
  if (h.nodeSize < nodeSizeFor(h.entrySize, h.maxEntries) || h.nodeSize > kMaxNodeSize) return false;
  if (h.entries < 0 || h.nextNode < 1 || h.freeHead < 0 || h.freeHead >= h.nextNode) return false;
  if (h.kind != INDEX_FIELD && h.kind != INDEX_FOREIGN && h.kind != INDEX_PRIMARY) return false;
  // Zero key fields pass, as fiNewHeader leaves them until fiCopyKeyFields fills the lists.
  return h.keyFields >= 0 && h.keyFields <= FI_MAX_KEY_FIELDS;
}

}  // namespace

// keyLength must be 1 to 33529: a longer key makes the node exceed kMaxNodeSize, and soundHeader
// then refuses the header when it is read back.
FIHEADER fiNewHeader(int kind, int keyLength) {
  FIHEADER h;
  h.kind = static_cast<uint16_t>(kind);
  h.keyLength = static_cast<uint16_t>(keyLength);
  h.entrySize = static_cast<uint16_t>(keyLength + FI_ENTRY_KEY);
  h.nodeSize = nodeSizeFor(h.entrySize, h.maxEntries);
  return h;
}

// All ten slots are copied, not just the first keyFields, so no old values stay behind in `to`.
// The key length is not touched.
void fiCopyKeyFields(const FIHEADER& from, FIHEADER& to) {
  to.keyFields = from.keyFields;
  std::copy(from.fieldNumbers, from.fieldNumbers + FI_MAX_KEY_FIELDS, to.fieldNumbers);
  std::copy(from.fieldWidths, from.fieldWidths + FI_MAX_KEY_FIELDS, to.fieldWidths);
  std::copy(from.fieldTypes, from.fieldTypes + FI_MAX_KEY_FIELDS, to.fieldTypes);
}

// The offsets are the file format. Those of the count (4), node counter (18) and free-list head
// (22) are repeated in fiWriteHeaderWords, and the count's also in index_kept.cpp, so they must
// change together.
void fiHeaderToBytes(const FIHEADER& h, unsigned char* b) {
  std::memset(b, 0, FI_HEADER_SIZE);
  b[0] = 'F';
  b[1] = 'I';
  qole::putU16(b + 2, 1);
  qole::putI32(b + 4, h.entries);
  qole::putI32(b + 8, h.nodeSize);
  qole::putU16(b + 12, h.keyLength);
  qole::putU16(b + 14, h.entrySize);
  qole::putU16(b + 16, h.maxEntries);
  qole::putI32(b + 18, h.nextNode);
  qole::putI32(b + 22, h.freeHead);
  qole::putU16(b + 26, h.kind);
  qole::putI16(b + 32, h.keyFields);
  for (int i = 0; i < FI_MAX_KEY_FIELDS; ++i) {
    qole::putI16(b + 34 + 2 * i, h.fieldNumbers[i]);
    qole::putI16(b + 54 + 2 * i, h.fieldWidths[i]);
    qole::putI16(b + 74 + 2 * i, h.fieldTypes[i]);
  }
}

// Any version but 0 is read in the current layout. On false, h may already be partly filled and
// must not be used.
bool fiHeaderFromBytes(const unsigned char* b, FIHEADER& h) {
  if (b[0] != 'F' || b[1] != 'I') return false;
  h.version = qole::getU16(b + 2);
  h.entries = qole::getI32(b + 4);
  if (h.version == 0) {
    // The older layout: 16-bit node size, key length and entry size.
    h.nodeSize = qole::getU16(b + 8);
    h.keyLength = qole::getU16(b + 10);
    h.entrySize = qole::getU16(b + 12);
    // Only the header in memory becomes version 1; the file keeps its older layout until
    // fiWriteHeaderWords or fiWriteHeader writes it whole.
    h.version = 1;
  } else {
    h.nodeSize = qole::getI32(b + 8);
    h.keyLength = qole::getU16(b + 12);
    h.entrySize = qole::getU16(b + 14);
  }
  h.maxEntries = qole::getU16(b + 16);
  h.nextNode = qole::getI32(b + 18);
  h.freeHead = qole::getI32(b + 22);
  h.kind = qole::getU16(b + 26);
  h.keyFields = qole::getI16(b + 32);
  for (int i = 0; i < FI_MAX_KEY_FIELDS; ++i) {
    h.fieldNumbers[i] = qole::getI16(b + 34 + 2 * i);
    h.fieldWidths[i] = qole::getI16(b + 54 + 2 * i);
    h.fieldTypes[i] = qole::getI16(b + 74 + 2 * i);
  }
  return soundHeader(h);
}

// The number is ignored for the primary key; link 3 gets the extension "FF3". numberOfIndex in
// index_kept.cpp takes a link's number back from the last character of this name, so the two must
// agree.
cString fiFileName(const char* tablePath, int number, int kind) {
  char extension[16];
  if (kind == INDEX_PRIMARY)
    std::snprintf(extension, sizeof extension, "FX");
  else if (kind == INDEX_FOREIGN)
    std::snprintf(extension, sizeof extension, "FF%d", number);
  else
    std::snprintf(extension, sizeof extension, "F%d", number);
  char name[QO_MAX_PATH];
  name[0] = 0;
  qoChangeExtension(name, tablePath, extension);
  return cString(name);
}

// Readers take the index lock too, so a successful open must be paired with fiClose or other users
// wait.
HFILE fiOpenRead(const char* tablePath, int number, int kind) {
  return fiKeptOpen(tablePath, fiFileName(tablePath, number, kind), false);
}

HFILE fiOpenWrite(const char* tablePath, int number, int kind) {
  return fiKeptOpen(tablePath, fiFileName(tablePath, number, kind), true);
}

HFILE fiOpenToCheck(const char* tablePath, int number, int kind) {
  return fiKeptOpenToCheck(tablePath, fiFileName(tablePath, number, kind));
}

// A kept file is only released, and during a table's batch its lock stays held; a handle that is
// not kept is really closed.
int fiClose(HFILE file) { return fiKeptRelease(file) ? 1 : qoCloseFile(file); }

// Null entries are skipped and closed ones set to null, so a second call on the same array does
// nothing.
void fiCloseAll(HFILE* files, int count) {
  for (int i = 0; i < count; ++i) {
    if (files[i]) fiClose(files[i]);
    files[i] = nullptr;
  }
}

void fiCloseTableFiles(const char* tablePath) { fiKeptCloseTable(tablePath); }

int fiReadHeader(HFILE file, FIHEADER& header) {
  unsigned char bytes[FI_HEADER_SIZE];
  // During a batch these are the staged header bytes, so an operation sees the changes of those
  // before it. Null, as for a file that is not kept, leads to a plain read.
  const unsigned char* kept = fiKeptBytes(file, 0, FI_HEADER_SIZE);
  if (!kept && !qoio::readAt(file, 0, bytes, FI_HEADER_SIZE)) {
    qoErrorSetMsg(kMsgBadIndexFile);
    return 0;
  }
  if (!fiHeaderFromBytes(kept ? kept : bytes, header)) {
    qoErrorSetMsg(kMsgBadIndexFile);
    return 0;
  }
  return 1;
}

int fiWriteHeader(HFILE file, const FIHEADER& header) {
  unsigned char bytes[FI_HEADER_SIZE];
  fiHeaderToBytes(header, bytes);
  // Outside a batch, or when there is no stored header to stage a copy of, the bytes go straight
  // to the file.
  if (unsigned char* staged = fiKeptBatching(file) ? fiKeptChangeHeader(file) : nullptr) {
    std::memcpy(staged, bytes, FI_HEADER_SIZE);
    return 1;
  }
  return qoio::writeAt(file, 0, bytes, FI_HEADER_SIZE) ? 1 : 0;
}

// `before` must match the stored header: outside a batch, a word equal in both is taken as already
// stored and is not written.
int fiWriteHeaderWords(HFILE file, const FIHEADER& before, const FIHEADER& after) {
  const unsigned char* stored = fiKeptBytes(file, 0, FI_HEADER_SIZE);
  // A header in the older layout is written whole, in the current one.
  if (!stored || qole::getU16(stored + 2) != 1) return fiWriteHeader(file, after);
  // Nothing reaches the file here; writeBatch writes the staged header when the batch ends.
  if (fiKeptBatching(file)) {
    unsigned char* staged = fiKeptChangeHeader(file);
    if (!staged) return 0;
    qole::putI32(staged + 4, after.entries);
    qole::putI32(staged + 18, after.nextNode);
    qole::putI32(staged + 22, after.freeHead);
    return 1;
  }
  // The node counter and the free-list head (offsets 18 and 22): one write.
  if (before.nextNode != after.nextNode || before.freeHead != after.freeHead) {
    unsigned char words[8];
    qole::putI32(words, after.nextNode);
    qole::putI32(words + 4, after.freeHead);
    if (!qoio::writeAt(file, 18, words, 8)) return 0;
  }
  // An entry added to a leaf with room changes only the count, say 41 to 42, and costs this one
  // four-byte write.
  if (before.entries != after.entries) {
    unsigned char word[4];
    qole::putI32(word, after.entries);
    if (!qoio::writeAt(file, 4, word, 4)) return 0;
  }
  return 1;
}

// Index files: a 512-byte header ("FI") followed by fixed-size nodes; node 0
// is the root, nodes 1 and up are leaves of at most `maxEntries` entries
// {child node, record number, key}. An operation takes the file for itself
// (waiting up to 3000 ms for another user) from the files the process keeps
// open (storage/indexes/index_kept.h), reads the header as it stands and writes the
// words and node bytes it changed.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/value_arrays.h"
#include "platform/files/file_api.h"

enum : int { INDEX_FIELD = 0, INDEX_FOREIGN = 1, INDEX_PRIMARY = 3 };

constexpr int FI_HEADER_SIZE = 512;
constexpr int FI_MAX_KEY_FIELDS = 10;
constexpr int FI_MAX_ENTRIES = 2000;
// The most entries two levels hold: a full root of full leaves.
constexpr long FI_MOST_ENTRIES = static_cast<long>(FI_MAX_ENTRIES + 1) * FI_MAX_ENTRIES;
constexpr DWORD FI_OPEN_WAIT_MS = 3000;
// Entry: child node (4), record number (4), key.
constexpr int FI_ENTRY_KEY = 8;
// fiFindEntry flags: compare text over the whole key width; a field-index
// match must be equal with case too.
constexpr int FI_FIND_WHOLE = 8;
constexpr int FI_FIND_CASE = 0x10;
// The entry count of a header whose batch has written its nodes but not yet
// settled its count (more than any index holds): until the count is
// settled the nodes may disagree with the table. A real count stays below.
constexpr int32_t FI_COUNT_UNSETTLED = INT32_MAX;

struct FIHEADER {
  uint16_t version = 1;
  int32_t entries = 0;
  int32_t nodeSize = 0;
  uint16_t keyLength = 0;
  uint16_t entrySize = 0;
  uint16_t maxEntries = FI_MAX_ENTRIES;
  int32_t nextNode = 1;
  int32_t freeHead = 0;
  uint16_t kind = INDEX_FIELD;
  int16_t keyFields = 0;
  int16_t fieldNumbers[FI_MAX_KEY_FIELDS] = {};
  int16_t fieldWidths[FI_MAX_KEY_FIELDS] = {};
  int16_t fieldTypes[FI_MAX_KEY_FIELDS] = {};
};

// A header for a new, empty index of the kind with that key length.
FIHEADER fiNewHeader(int kind, int keyLength);
// Copies the key-field count and lists (numbers, widths, types).
void fiCopyKeyFields(const FIHEADER& from, FIHEADER& to);
// The 512 bytes as stored (always version 1), and back; a version-0 header
// is converted to the version-1 layout. False for a header that is not a
// sound index header.
void fiHeaderToBytes(const FIHEADER& header, unsigned char* bytes);
bool fiHeaderFromBytes(const unsigned char* bytes, FIHEADER& header);

cString fiFileName(const char* tablePath, int number, int kind);
HFILE fiOpenRead(const char* tablePath, int number, int kind);
HFILE fiOpenWrite(const char* tablePath, int number, int kind);
// Both refuse a file whose entry count is unsettled ("인덱스 서류가
// 이상합니다." with its name): its writer died or failed before settling
// it. The checks that judge whether an index is to be built anew read it
// as it stands through this one instead.
HFILE fiOpenToCheck(const char* tablePath, int number, int kind);
// Gives the file back to other users (it stays open for the next use).
int fiClose(HFILE file);
void fiCloseAll(HFILE* files, int count);
// Closes the index files the process keeps open for the table at tablePath
// (when its last user closes it).
void fiCloseTableFiles(const char* tablePath);

// Damaged headers and nodes: "인덱스 서류가 이상합니다.".
int fiReadHeader(HFILE file, FIHEADER& header);
int fiWriteHeader(HFILE file, const FIHEADER& header);
// Writes the words of `after` that differ from `before` (entry count, node
// counter, free-list head); a header stored in the older layout whole.
int fiWriteHeaderWords(HFILE file, const FIHEADER& before, const FIHEADER& after);

// Entry operations: 1 on success, 0 on failure with the message set.
int fiInsertEntry(HFILE file, FIHEADER& header, const void* key, int recordNumber);
int fiInsertValue(HFILE file, const void* key, int recordNumber);
int fiRemoveEntry(HFILE file, FIHEADER& header, const void* key, int recordNumber);
int fiRemoveValue(HFILE file, const void* key, int recordNumber);
// header and root may be null (read here); root, when given, holds
// nodeSize bytes. outField: -1, then the key field that decided the last
// comparison of a multi-field key.
int fiFindEntry(HFILE file, const void* key, int* outRecordNumber, int flags, FIHEADER* header,
                unsigned char* root, int* outField);
int fiFindLink(HFILE file, const void* key, int* outRecordNumber, FIHEADER* header, unsigned char* root,
               int* outField);
int fiFindAll(HFILE file, const void* key, cArrayInt& recordNumbers, int flags);

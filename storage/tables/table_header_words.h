// Header words of a table file read and written in the file itself (the
// open table's header copy keeps what was read at opening): the file style,
// the backup flags, the record count and the lock counters.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

class cTable;

// The table file at path opened shared for reading and writing (for
// reading only when readOnly: a table on a read-only medium) with the
// table tag required and a whole-file lock refused (the open of a table);
// null with the message and the path noted.
HFILE tableOpenChecked(const char* path, bool readOnly = false);
// A shared open of the table file or its block store (for reading only
// when readOnly) that waits up to 2000 ms while another process holds the
// file for a moment without sharing (the stale-state reset, a block
// store's writer).
HFILE tableOpenShared(const char* path, bool readOnly);
bool readU16At(HFILE file, int64_t at, uint16_t& value);
bool readI32At(HFILE file, int64_t at, int32_t& value);
bool writeU16At(HFILE file, int64_t at, uint16_t value);
bool writeI32At(HFILE file, int64_t at, int32_t value);

extern "C" {
int IsRecordLocked(HFILE file);
int dbxIsFileLocked(const char* path, int* counter);
uint16_t dbxGetFileStyle(const char* path);
uint16_t dbxGetFileStyleFlag(const char* path);
uint16_t dbGetFileStyleFlag(cTable* table);
int dbSetFileStyleFlag(cTable* table, uint16_t style);
uint16_t dbGetBackupFlag(cTable* table);
int dbSetBackupFlag(cTable* table, uint16_t flags);
long dbxGetEntries(const char* path);
}

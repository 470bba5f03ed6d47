// Diagnosis and repair of a table nobody has open: stale counters and
// record locks, header positions that do not fit, a file longer than its
// records or a count longer than the file, a blob store that went missing,
// index files that no longer match, dictionary and blob stores full of
// dead space. 1, or 0 with the message in the error state.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

class cTable;

// Cuts the file to the records its header counts (the caller holds the
// whole-file lock) (storage/repair/table_repair.cpp).
int shrinkTableFile(cTable* table);
// Gives every record of a version-300 file its number slot and makes the
// file version 301 (storage/repair/table_upgrade.cpp).
int convertTableTo301(cTable* table);

// The repairs to run (the low 8 bits of the flags).
enum : int {
  DIAG_TABLE_FILE = 1,
  DIAG_INDEX_FILES = 2,
  DIAG_DICTIONARY = 4,
  DIAG_BLOB_STORE = 8,
};

// Check flag of the records check: the blob store is missing, so every
// text and picture value is cleared.
constexpr int DIAG_NO_BLOB_STORE = 1;

extern "C" {
// Runs the chosen repairs in the order table file, index files,
// dictionary, blob store, stopping at the first failure; the file must not
// be in use and the user needs the diagnose right ("서류 진단의 권리가
// 없습니다."). A table without key, indexed fields and parent links has no
// index files to rebuild. On failure the task "Repairing Table.." follows
// the step's message.
int dbxDiagFile(const char* tablePath, int flags, void* unused);
}

// The repair of the table file: its header words, its length, its blob
// store and its records, under the whole-file lock.
int diagRepairTable(const char* tablePath);
// Writes the header positions a file of its version and field count has,
// zero locked records, and a record count no larger than the whole
// records the file holds, into the file opened without sharing.
int diagResetLayout(HFILE file, const char* tablePath);
// Sets DIAG_NO_BLOB_STORE when the table has text or picture fields but no
// blob store; a blob store of a table without such fields is put aside
// under a name of its own (never deleted).
int diagCheckBlobFile(cTable* table, int* checkFlags);
// Clears record locks and stored record numbers, with DIAG_NO_BLOB_STORE
// the text and picture values, and counts the deleted records into the
// header.
int diagCheckRecords(cTable* table, int checkFlags);

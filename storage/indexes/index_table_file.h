// Rebuilding a table's index files by kind, on an open table or on a table
// file that no one has open (a table just made).
#pragma once

class cTable;

// Builds one index of the table file (see fiBuildIndex): kind
// INDEX_PRIMARY (number 0) over the listed fields in list order,
// INDEX_FIELD over one field (number = its field number). 1, or 0 with
// "서류를 만들 수 없습니다." and the index path noted.
int fiBuildIndexOfFile(const char* tablePath, const int* fieldNumbers, int count, int kind, int number);

// Rebuilds index files by kind: flag 1 the primary-key index from the key
// fields in field order (a table without key fields passes), flag 2 the
// parent-link indexes (through the relations' hook; none without it),
// flag 4 every field index, after deleting the field-index files of fields
// that are not indexed (an indexed field's file is replaced only by a
// complete new one). Stops at the first failure; 1 when all requested
// kinds were built. No user, selection or lock checks: the callers make
// them.
int fiRebuildKinds(cTable* table, int flags);
// The same on a table file opened for the call (links are not rebuilt:
// their list lives with an open table).
int fiRebuildIndexesOfFile(const char* tablePath, int flags);

constexpr int FI_REBUILD_PRIMARY = 1;
constexpr int FI_REBUILD_LINKS = 2;
constexpr int FI_REBUILD_FIELDS = 4;

// Building a table's index files from its table file: the key fields of
// every record are gathered, put in index order and written as a whole new
// index file that replaces the old one in one rename.
#pragma once

// Builds one index of the table file: kind INDEX_PRIMARY (number 0) over
// the listed fields in list order, leaving out records marked deleted and
// records with an empty key field; INDEX_FIELD over one field (number =
// its field number), all records. 1, or 0 with "서류를 만들 수 없습니다."
// and the index path noted.
int fiBuildIndexOfFile(const char* tablePath, const int* fieldNumbers, int count, int kind, int number);

// Rebuilds index files of a table file by kind: flag 1 the primary-key
// index from the key fields in field order (a table without key fields
// passes), flag 4 every field index, after deleting the field-index files
// of fields no longer indexed. Stops at the first failure; 1 when all
// requested kinds were built.
int fiRebuildIndexesOfFile(const char* tablePath, int flags);

constexpr int FI_REBUILD_PRIMARY = 1;
constexpr int FI_REBUILD_LINKS = 2;
constexpr int FI_REBUILD_FIELDS = 4;

// Cross-tabulation: a new table with one record per group of equal
// group-field values and one field per distinct value of a column field,
// each holding the total, average, maximum, minimum or count of a value
// field over the group's records of that column value. Hosts call it
// through the flat functions below.
#pragma once

#include <cstdint>

// The request. Hosts allocate it and its group array with qo_malloc and
// give it back with crosstabFree.
struct CROSSTABINFO {
  char path[261];        // the source table, zero-terminated
  int32_t groupCount;    // 1 to 50
  int32_t* groups;       // the group field numbers
  int32_t column;        // the column field number
  int32_t value;         // the value field number (not read for the count)
  int32_t kind;          // 1 total, 2 average, 3 maximum, 4 minimum, 6 count
};

// The most value fields a result is built with before the last one.
inline constexpr int kCrosstabMaxColumns = 1000;
// The widest column field whose values name fields.
inline constexpr int kCrosstabMaxColumnSize = 64;
// The most group fields.
inline constexpr int kCrosstabMaxGroups = 50;

extern "C" {
// Builds the cross-tabulation of the request into a new table file at the
// target path (any document there is deleted first). 1, or 0 with the
// message, the position of a record whose column value cannot name a
// field, and the task line; a failure leaves no table at the target.
int crosstabCalc(const char* targetPath, CROSSTABINFO* info);
// Frees the group array and then the request; null is ignored.
void crosstabFree(CROSSTABINFO* info);
}

// Deleting and undeleting records: a deleted record keeps its place in the
// file with its deleted mark until the table is packed; while marked it has
// no entry in the primary-key and link indexes (its field-index entries
// stay). A parent record that child records use cannot be deleted, a
// record whose parent has gone cannot be undeleted, and a record another
// user has locked is left alone. The forms themselves are members of
// cTable (storage/tables/table.h): one record, a range, a condition text and a
// condition stored in the table's dictionary.
#pragma once

#include <cstdint>

// What the range and condition forms did.
struct DELETEINFO {
  // Records deleted (or undeleted) by the call.
  uint32_t changed = 0;
  // Records left as they were: a child uses them (delete), their key or
  // link cannot be restored (undelete), or another user has them locked.
  int32_t refused = 0;
  // 0; the condition forms set it to -1.
  uint32_t reserved = 0;
};

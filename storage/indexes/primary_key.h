// The primary key of a table: up to 10 fields flagged FLD_PRIMARY, taken
// in field order, whose values together are never empty and never repeated
// among the records not marked deleted (text compared without regard to
// case). The key value of a record is the key fields' stored bytes one
// after the other; cTable::setKey, releaseKey, keyIsDiffer, keyIsNull and
// keySetData are the table's side of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/value_type.h"

class cTable;

constexpr int KEY_MAX_FIELDS = 10;

// Deletes the primary-key index file (extension FX) when there is one.
void keyDropIndexFile(cTable* table);
// Clears FLD_PRIMARY on every field in memory; returns the field count.
int keyClearFlags(cTable* table);

// The key fields of a table taken once, for the keys of many records: the
// same bytes cTable::keySetData builds, without looking the fields up
// record by record.
class cKeyBuilder {
 public:
  explicit cKeyBuilder(const cTable& table);
  // The key of the record, zero-filled to the record size as keySetData
  // leaves it; null when the table has no key or a key field is empty
  // (keySetData then gives the message).
  const unsigned char* build(const char* record) {
    if (!oneInt32) return buildParts(record);
    // The usual key, one four-byte integer field: built for every record
    // of an append, without a call.
    int32_t n;
    std::memcpy(&n, record + parts[0].offset, 4);
    if (parts[0].checked && n == QO_EMPTY_INT) return nullptr;
    std::memcpy(key.data(), &n, 4);
    return key.data();
  }

 private:
  const unsigned char* buildParts(const char* record);

  struct Part {
    int offset, size, type;
    bool checked;  // a field of its type's size, whose emptiness counts
  };
  std::vector<Part> parts;
  std::vector<unsigned char> key;
  bool oneInt32 = false;
};

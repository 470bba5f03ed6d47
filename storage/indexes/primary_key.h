// The primary key of a table: up to 10 fields flagged FLD_PRIMARY, taken
// in field order, whose values together are never empty and never repeated
// among the records not marked deleted (text compared without regard to
// case). The key value of a record is the key fields' stored bytes one
// after the other; the table's part cTableKey is the table's side of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/cstring.h"
#include "core/value_type.h"
#include "platform/files/file_api.h"
#include "storage/tables/table_part.h"

class cArrayInt;
class cBuffer;
class cTable;

// The primary key of an open table (storage/indexes/primary_key.cpp,
// storage/indexes/key_find.cpp).
class cTableKey : public cTablePart {
 public:
  using cTablePart::cTablePart;

  int setKey(const cArrayInt& fields);
  int releaseKey();
  int keyIsDiffer(const char* a, const char* b) const;
  int keyIsNull(const char* record) const;
  int keySetData(cBuffer& out, const char* record) const;
  // Finds the record whose primary key equals the key of the record
  // buffer: its physical number in *outPhysical (-1 first). The part keeps
  // the primary-key index at hand from one call to the next. 0 with
  // "해당 자료가 없습니다." when it is not there. With `found`, the record
  // found comes there as recRead reads it, from the one read that also
  // checked its key.
  int keyFind(const char* record, long* outPhysical, char* found = nullptr);
  void tableClosing() override {
    keyIndex = nullptr;
    keyIndexName = cString();
  }

 private:
  // The primary-key index keyFind had last, and its file name.
  HFILE keyIndex = nullptr;
  cString keyIndexName;
};

constexpr int KEY_MAX_FIELDS = 10;

// The first key field of the record that is empty, or -1.
int emptyKeyField(const cTable& table, const char* record);
// Deletes the primary-key index file (extension FX) when there is one.
void keyDropIndexFile(cTable* table);
// Clears FLD_PRIMARY on every field in memory; returns the field count.
int keyClearFlags(cTable* table);

// The key fields of a table taken once, for the keys of many records: the
// same bytes cTableKey::keySetData builds, without looking the fields up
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

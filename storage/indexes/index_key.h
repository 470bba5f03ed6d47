// The order of index keys: each key field compares as a value of its type
// (text through the system's one case-folding comparator), the first field
// that differs decides; entries with equal keys go by record number.
#pragma once

#include "storage/indexes/index_file.h"
#include "storage/tables/stored_value_order.h"

// How the keys of one index compare during one operation.
class cIndexKeyOrder {
 public:
  explicit cIndexKeyOrder(const FIHEADER& header);
  // A search on a field index of fixed text compares only the search
  // text's own length (unless whole is set). False when the search text is
  // longer than the key and so cannot be found.
  bool setSearch(const unsigned char* key, bool whole);
  // Key comparison (a is the sought key); decidingField receives the key
  // field that decided a multi-field comparison.
  int compare(const unsigned char* a, const unsigned char* b, bool withCase = false, int* decidingField = nullptr) const;
  int keyLength() const { return length; }
  bool isFieldText() const;
  const FIHEADER& header() const { return head; }

 private:
  const FIHEADER& head;
  int length;
  int textLength;
  // Whether the key fields make up the key (worked out once per operation).
  bool fieldsDescribeKey;
};

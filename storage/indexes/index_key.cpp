// Exercised by tests/storage/indexes/index_find_test.cpp.
#include "storage/indexes/index_key.h"

#include <cmath>
#include <cstring>

#include "core/little_endian.h"
#include "core/str_functions.h"
#include "core/value_type.h"
#include "platform/text/charcase.h"

namespace {

template <typename T>
int order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareBytes(const unsigned char* a, const unsigned char* b, int length) {
  return length > 0 ? std::memcmp(a, b, static_cast<size_t>(length)) : 0;
}

}  // namespace

namespace {

// fiCompareValue for keys: a key holds its whole width (also past a text's
// NUL), so texts compare a word at a time over equal beginnings. An empty
// text comes first whatever the length compared (a search for nothing finds
// only empty keys).
int compareKeyValue(int type, const unsigned char* a, const unsigned char* b, int length, bool withCase) {
  if (type != TYPE_STR) return fiCompareValue(type, a, b, length, withCase);
  if (a[0] == 0 || b[0] == 0) return order(a[0] != 0, b[0] != 0);
  return order(qoplat::compareTextWithin(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), length,
                                         !withCase),
               0);
}

}  // namespace

cIndexKeyOrder::cIndexKeyOrder(const FIHEADER& header) : head(header), length(header.keyLength), textLength(-1) {
  int fields = head.keyFields;
  int total = 0;
  bool widthsSound = true;
  for (int i = 0; i < fields && i < FI_MAX_KEY_FIELDS; ++i) {
    total += head.fieldWidths[i];
    widthsSound = widthsSound && head.fieldWidths[i] >= 1;
  }
  fieldsDescribeKey = fields >= 1 && fields <= FI_MAX_KEY_FIELDS && total == length && widthsSound;
}

bool cIndexKeyOrder::isFieldText() const {
  return head.kind == INDEX_FIELD && head.keyFields >= 1 && head.fieldTypes[0] == TYPE_STR;
}

bool cIndexKeyOrder::setSearch(const unsigned char* key, bool whole) {
  textLength = -1;
  if (!isFieldText()) return true;
  size_t own = strnlen(reinterpret_cast<const char*>(key), static_cast<size_t>(length) + 1);
  if (own > static_cast<size_t>(length)) return false;
  if (!whole) textLength = static_cast<int>(own);
  return true;
}

int cIndexKeyOrder::compare(const unsigned char* a, const unsigned char* b, bool withCase, int* decidingField) const {
  if (head.kind == INDEX_FIELD) {
    int type = head.keyFields >= 1 ? head.fieldTypes[0] : 0;
    return compareKeyValue(type, a, b, textLength >= 0 ? textLength : length, withCase);
  }
  // A key whose field list does not describe it (each field some bytes of
  // it, all of them together) compares as bytes.
  if (!fieldsDescribeKey) return order(compareBytes(a, b, length), 0);
  int fields = head.keyFields;
  int at = 0;
  for (int i = 0; i < fields; ++i) {
    int width = head.fieldWidths[i];
    int c = compareKeyValue(head.fieldTypes[i], a + at, b + at, width, withCase);
    if (decidingField) *decidingField = i;
    if (c != 0) return c;
    at += width;
  }
  return 0;
}

// Exercised by tests/storage/indexes/index_find_test.cpp.
#include "storage/tables/stored_value_order.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/little_endian.h"
#include "core/str_functions.h"
#include "core/value_type.h"

namespace {

// Compares two stored field values and gives a negative number, 0 or a positive one.
// fiCompareValue chooses by type how the bytes are read: as signed numbers, as reals through
// fiCompareReals, as text, or as plain bytes. Where length is too short for a number of the type,
// the bytes themselves are compared, so nothing beyond the value is read.
template <typename T>
int valueOrder(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int64_t storedI64(const unsigned char* p) {
  // Both halves are taken unsigned; a low half with its top bit set would otherwise spread ones
  // over the high half.
  return static_cast<int64_t>(static_cast<uint64_t>(qole::getU32(p)) |
                              (static_cast<uint64_t>(qole::getU32(p + 4)) << 32));
}

double storedDouble(const unsigned char* p) {
  uint64_t bits = static_cast<uint64_t>(storedI64(p));
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int compareStoredBytes(const unsigned char* a, const unsigned char* b, int length) {
  return length > 0 ? std::memcmp(a, b, static_cast<size_t>(length)) : 0;
}

}  // namespace

int fiCompareReals(double x, double y) {
  bool xNaN = std::isnan(x), yNaN = std::isnan(y);
  // With < alone a NaN would seem equal to every number, and a sort would have no consistent
  // order. NaN against 5 gives -1, and 5 against NaN gives 1.
  if (xNaN || yNaN) return xNaN && yNaN ? 0 : (xNaN ? -1 : 1);
  return x < y ? -1 : (y < x ? 1 : 0);
}

int fiCompareValue(int type, const unsigned char* a, const unsigned char* b, int length, bool withCase) {
  switch (type) {
    case TYPE_SHORT:
      return length >= 2 ? valueOrder(qole::getI16(a), qole::getI16(b)) : compareStoredBytes(a, b, length);
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME:
    case TYPE_TEXT:
    case TYPE_IMAGE:
      return length >= 4 ? valueOrder(qole::getI32(a), qole::getI32(b)) : compareStoredBytes(a, b, length);
    case TYPE_DOUBLE: {
      if (length < 8) return compareStoredBytes(a, b, length);
      return fiCompareReals(storedDouble(a), storedDouble(b));
    }
    case TYPE_BOOL:
      // The bytes count as signed, so 0xFF against 0 gives -1. The result is the difference itself
      // and can be larger than 1.
      return length >= 1 ? static_cast<signed char>(a[0]) - static_cast<signed char>(b[0]) : 0;
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP:
      return length >= 8 ? valueOrder(storedI64(a), storedI64(b)) : compareStoredBytes(a, b, length);
    case TYPE_STR: {
      const char* x = reinterpret_cast<const char*>(a);
      const char* y = reinterpret_cast<const char*>(b);
      int c = withCase ? strnCompare(x, y, length) : strnCompareNoCase(x, y, length);
      return valueOrder(c, 0);
    }
    default:
      return compareStoredBytes(a, b, length);
  }
}

// The comparison of two stored values, the same order the index files keep.
// Exercised by tests/storage/tables/field_test.cpp.
#include <cstdint>

#include "core/value_type.h"
#include "storage/tables/field_values.h"
#include "storage/tables/stored_value_order.h"
#include "storage/tables/table_layout.h"

namespace {

bool hasValueOrder(uint16_t type) {
  switch (type) {
    case TYPE_SHORT:
    case TYPE_INT:
    case TYPE_DOUBLE:
    case TYPE_DATE:
    case TYPE_TIME:
    case TYPE_BOOL:
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP:
    case TYPE_STR:
    case TYPE_TEXT:
    case TYPE_IMAGE:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int dbCompareFldEx(const void* a, const void* b, uint16_t type, int size, int withCase) {
  if (!a || !b || !hasValueOrder(type)) return -1;
  // Numbers always compare over their own width, whatever size is given.
  int length = type == TYPE_STR ? size : tableStorageSize(type, 0);
  int c = fiCompareValue(type, static_cast<const unsigned char*>(a), static_cast<const unsigned char*>(b), length,
                         withCase == 1);
  if (type == TYPE_BOOL) return c;
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

extern "C" int dbCompareFld(cTable* table, int field, const char* a, const char* b, int withCase, int* result) {
  if (!checkTableHandle(table)) return 0;
  const cFld* f = valueField(*table, field);
  if (!f || !a || !b) return 0;
  int c = dbCompareFldEx(a + f->offset, b + f->offset, f->type, f->size, withCase);
  if (result) *result = c;
  return 1;
}

// Exercised by tests/exchange/crosstab_test.cpp.
// Exercised by tests/exchange/summary_test.cpp.
#include "exchange/compare_keys.h"

#include <cstring>

#include "core/value_type.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"

void appendCompareKey(std::string& key, const char* value, const cFld* f) {
  if (f->type == TYPE_STR) {
    // The second byte of a double-byte letter keeps its case: it is part
    // of the letter, whatever its value.
    size_t n = strnlen(value, f->size);
    bool trail = false;
    for (size_t i = 0; i < n; ++i) {
      char c = value[i];
      key += !trail && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      trail = !trail && static_cast<unsigned char>(c) >= 0x80;
    }
    key += '\0';
    return;
  }
  if (f->type == TYPE_DOUBLE) {
    double d;
    std::memcpy(&d, value, 8);
    if (d == 0) d = 0;
    key.append(reinterpret_cast<const char*>(&d), 8);
    return;
  }
  key.append(value, f->size);
}

int compareValueRuns(const char* a, const char* b, const std::vector<const cFld*>& fields) {
  size_t at = 0;
  for (const cFld* f : fields) {
    int c = dbCompareFldEx(a + at, b + at, f->type, f->size, 0);
    if (c) return c;
    at += f->size;
  }
  return 0;
}

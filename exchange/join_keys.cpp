// Exercised by tests/exchange/join_test.cpp.
#include "exchange/join_keys.h"

#include <algorithm>
#include <cstring>

#include "core/value_arrays.h"
#include "core/value_type.h"
#include "storage/indexes/index_key.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

// Whether the storage engine's value comparison orders values of the type:
// one that does not answers "less" even for a value and itself.
bool hasValueOrder(uint16_t type, int width) {
  std::vector<unsigned char> zero(static_cast<size_t>(std::max(width, 8)), 0);
  return dbCompareFldEx(zero.data(), zero.data(), type, width, 0) == 0;
}

}  // namespace

void cJoinKeyLayout::set(cTable* a, const cArrayInt& keysA, cTable* b, const cArrayInt& keysB) {
  parts.clear();
  orderedParts = 0;
  bytes = 0;
  bool ordered = true;
  for (int k = 0; k < keysA.count() && k < keysB.count(); ++k) {
    const cFld* fa = a->getFld(keysA[k]);
    const cFld* fb = b->getFld(keysB[k]);
    Part p{};
    p.type = fa->type;
    p.at = bytes;
    p.from[SIDE_A] = fa->offset;
    p.from[SIDE_B] = fb->offset;
    p.size[SIDE_A] = fa->size;
    p.size[SIDE_B] = fb->size;
    p.width = std::max<int>(fa->size, fb->size);
    bytes += p.width;
    p.ordered = hasValueOrder(p.type, p.width);
    ordered = ordered && p.ordered;
    if (ordered) ++orderedParts;
    parts.push_back(p);
  }
}

void cJoinKeyLayout::extract(Side side, const char* record, unsigned char* key) const {
  for (const Part& p : parts) {
    int own = p.size[side];
    std::memcpy(key + p.at, record + p.from[side], static_cast<size_t>(own));
    // A text as wide as its field ends there: the rest of the wider
    // side's room reads as its terminating NUL.
    if (own < p.width) std::memset(key + p.at + own, 0, static_cast<size_t>(p.width - own));
  }
}

int cJoinKeyLayout::compareParts(const unsigned char* x, const unsigned char* y, size_t count) const {
  for (size_t i = 0; i < count; ++i) {
    const Part& p = parts[i];
    // The value comparison behind dbCompareFldEx, over the width the
    // layout already knows.
    if (!p.ordered) return -1;
    int c = fiCompareValue(p.type, x + p.at, y + p.at, p.width, false);
    if (c != 0) return c;
  }
  return 0;
}

int cJoinKeyLayout::compare(const unsigned char* x, const unsigned char* y) const {
  return compareParts(x, y, parts.size());
}

int cJoinKeyLayout::compareOrdered(const unsigned char* x, const unsigned char* y) const {
  return compareParts(x, y, orderedParts);
}

int cJoinKeyLayout::wholeNumberOrderAt() const {
  if (orderedParts != 1) return -1;
  const Part& p = parts.front();
  bool whole = p.type == TYPE_INT || p.type == TYPE_DATE || p.type == TYPE_TIME;
  return whole && p.width == 4 ? p.at : -1;
}

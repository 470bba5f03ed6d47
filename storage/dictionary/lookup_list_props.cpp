// Exercised by tests/storage/tables/field_test.cpp.
// Exercised by tests/tableview/grid_lookup_test.cpp.
#include "storage/dictionary/lookup_list_props.h"

// Blanks or copies the five texts one by one, and pairs the allocation of a record with the delete
// that frees it.
void cComboProp::clear() {
  for (cString& t : texts) t.setBlank();
}

void cComboProp::set(const cComboProp& other) {
  for (int i = 0; i < TEXT_COUNT; ++i) texts[i] = other.texts[i];
}

extern "C" {

cComboProp* allocComboProp(void) { return new cComboProp; }

void deleteFid(cComboProp* props) { delete props; }
}

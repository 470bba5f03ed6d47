// Exercised by tests/controls/view_creation_test.cpp.
#include "controls/open_request.h"

#include <cstdlib>

// Frees the array that `allocFldArr` takes from the C heap, replacing any earlier one.
cNewDesign::~cNewDesign() { std::free(fields); }

bool cNewDesign::allocFldArr(int count) {
  std::free(fields);
  fields = count > 0 ? static_cast<int32_t*>(std::calloc(static_cast<size_t>(count), sizeof(int32_t))) : nullptr;
  return fields != nullptr;
}

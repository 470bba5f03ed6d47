// Exercised by tests/core/name_lists_test.cpp.
#include "core/file_list.h"

#include "core/str_functions.h"

int cFileList::append(const char* name) {
  char* copy = strDuplicate(name);
  int result = names.append(copy);
  // The list did not take the copy, so it is freed here.
  if (result < 0) qo_free(copy);
  return result;
}

int cFileList::remove(int index) {
  if (index < 0 || index >= count()) return -1;
  qo_free(names.data(index));
  return names.remove(index);
}

void cFileList::removeAll() {
  // Going from the end, as 2, 1, 0, keeps the remaining indexes valid.
  for (int i = count() - 1; i >= 0; --i) remove(i);
}

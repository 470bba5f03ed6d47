#include "storage/table_helpers.h"

// Field and variable names may not be words of the automation language. The
// language's keyword table answers this once it is part of the library;
// until then no name is taken for a keyword.
bool qoIsLanguageKeyword(const char* name) {
  (void)name;
  return false;
}

#include "language/vocabulary.h"
#include "storage/table_helpers.h"

// Field and variable names may not be words of the procedure language: the
// keyword table's names and English aliases.
bool qoIsLanguageKeyword(const char* name) { return name && findKeyword(name) != nullptr; }

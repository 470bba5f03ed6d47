// A table file of the older version 200 and its environment file (two
// parts of the input) imported into a new table, which is then opened and
// read as the run time reads a table.
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/import_converters.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/imported_table.h"
#include "tests/fuzz/support/fuzz_support.h"

int fuzzOldTableImport(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::vector<fuzz::Part> parts = fuzz::splitParts(data, size, 2);
  std::string source = fuzz::pathOf("old.yb");
  if (!fuzz::writeFile(source, parts[0]) || !fuzz::writeFile(fuzz::pathOf("old.ENV"), parts[1])) std::abort();
  std::string target = fuzz::pathOf("new.yb");
  if (dbConvB_YB(source.c_str(), target.c_str())) fuzz::readImportedTable(target);
  return 0;
}

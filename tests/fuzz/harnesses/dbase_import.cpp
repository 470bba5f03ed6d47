// A dBASE file imported into a new table, which is then opened and read as
// the run time reads a table.
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/import_converters.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/imported_table.h"
#include "tests/fuzz/support/fuzz_support.h"

int fuzzDbaseImport(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string source = fuzz::pathOf("in.dbf");
  if (!fuzz::writeFile(source, fuzz::Part{data, size})) std::abort();
  std::string target = fuzz::pathOf("new.yb");
  if (dbConvDBF_YB(source.c_str(), target.c_str())) fuzz::readImportedTable(target);
  return 0;
}

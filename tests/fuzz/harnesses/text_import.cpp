// A text imported as a fixed-layout text (its layout in its first lines,
// or in the second part of the input) and as delimited text with and
// without quotes and a header row; each new table is then opened and read
// as the run time reads a table.
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/import_converters.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/imported_table.h"
#include "tests/fuzz/support/fuzz_support.h"

int fuzzTextImport(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::vector<fuzz::Part> parts = fuzz::splitParts(data, size, 2);
  std::string text = fuzz::pathOf("in.txt");
  std::string layout = fuzz::pathOf("layout.txt");
  if (!fuzz::writeFile(text, parts[0]) || !fuzz::writeFile(layout, parts[1])) std::abort();
  std::string fixed = fuzz::pathOf("fixed.yb");
  if (dbConvTXT_YB(fixed.c_str(), text.c_str(), parts[1].size ? layout.c_str() : nullptr))
    fuzz::readImportedTable(fixed);
  std::string quoted = fuzz::pathOf("quoted.yb");
  if (dbConvDEL_YB(text.c_str(), quoted.c_str(), '"', ',', 1)) fuzz::readImportedTable(quoted);
  std::string tabs = fuzz::pathOf("tabs.yb");
  if (dbConvDEL_YB(text.c_str(), tabs.c_str(), 0, '\t', 0)) fuzz::readImportedTable(tabs);
  return 0;
}

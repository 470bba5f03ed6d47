// The input as a spreadsheet workbook through FreeXL, every row of its
// first sheet read as the import reads it, and as a delimited text file.
#include <string>

#include "core/value_arrays.h"
#include "exchange/spreadsheet.h"
#include "exchange/spreadsheet_functions.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

void readEveryRow(const std::string& path, const char* sheetOrSeparator) {
  cSpreadSheet* sheet = xlsOpenReader(path.c_str(), sheetOrSeparator);
  if (!sheet) return;
  cArrayStr names;
  xlsHeaderNames(sheet, names);
  int columns = xlsColumnCount(sheet);
  for (cArrayStr row; xlsNextRow(sheet, row, columns); row.removeAll()) {
  }
  xlsFree(sheet);
}

}  // namespace

int fuzzXlsFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string workbook = fuzz::pathOf("S.XLS");
  if (!fuzz::writeFile(workbook, fuzz::Part{data, size})) return 0;
  readEveryRow(workbook, "Sheet1");
  std::string text = fuzz::pathOf("S.TXT");
  if (!fuzz::writeFile(text, fuzz::Part{data, size})) return 0;
  readEveryRow(text, ",");
  return 0;
}

// A stored print list format as the grid reads it from a table's
// dictionary: decoded, fitted to a real table (columns of fields the table
// lacks dropped, the oldest column lists parsed), and written back; what is
// written reads again to the same bytes.
#include <cstdlib>
#include <memory>
#include <string>

#include "storage/tables/table.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tests/fuzz/support/model_table.h"

int fuzzPrintList(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  if (size > 1 << 20) return 0;
  PrintListRecord record;
  if (!decodePrintList(reinterpret_cast<const char*>(data), static_cast<int>(size), record)) return 0;
  std::string written = encodePrintList(record);
  PrintListRecord again;
  if (!decodePrintList(written.data(), static_cast<int>(written.size()), again)) std::abort();
  if (encodePrintList(again) != written) std::abort();

  std::string path = fuzz::writeModel();
  cTable table;
  if (!table.open(path.c_str())) return 0;
  auto sheet = std::make_unique<cPrintSheet>();
  applyPrintList(record, &table, *sheet);
  fillPrintFonts(sheet.get());
  sheet->sizePrintFids();
  std::string fitted = encodePrintList(printListOfSheet(*sheet, &table));
  if (!decodePrintList(fitted.data(), static_cast<int>(fitted.size()), again)) std::abort();
  return 0;
}

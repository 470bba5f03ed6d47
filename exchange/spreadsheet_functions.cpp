// Exercised by tests/exchange/spreadsheet_reading_test.cpp.
#include "exchange/spreadsheet_functions.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "exchange/spreadsheet.h"

namespace {

// Items are separated by the character 1. An empty text gives no items, but a separator at the end
// adds an empty last one.
std::vector<std::string> itemsOf(const char* text) {
  std::vector<std::string> out;
  if (!text || !*text) return out;
  std::string all = text;
  size_t from = 0;
  for (size_t at; (at = all.find('\x01', from)) != std::string::npos; from = at + 1)
    out.push_back(all.substr(from, at - from));
  out.push_back(all.substr(from));
  return out;
}

}  // namespace

cSpreadSheet* xlsNewWriter(const char* fileName, const char* sheetName) {
  // The writer is returned even if loading failed, which is normal for a file not there yet. The
  // caller releases it with xlsFree.
  return new cSpreadSheet(fileName, sheetName);
}

cSpreadSheet* xlsOpenReader(const char* fileName, const char* sheetOrSeparator) {
  auto* sheet = new cSpreadSheet(fileName, sheetOrSeparator);
  if (sheet->isOpen()) return sheet;
  // The text belongs to the sheet, so it is passed on before the sheet is deleted.
  qoErrorSetMsg(sheet->errorText().c_str());
  delete sheet;
  return nullptr;
}

int xlsSetHeader(cSpreadSheet* sheet, const char* names, const char* types, int replace) {
  return sheet && sheet->setHeader(itemsOf(names), itemsOf(types), replace != 0) ? 1 : 0;
}

int xlsAddRow(cSpreadSheet* sheet, const char* values, int row) {
  return sheet && sheet->putRow(itemsOf(values), {}, row, false) ? 1 : 0;
}

int xlsCreateSheet(cSpreadSheet* sheet) { return sheet && sheet->createSheetTable() ? 1 : 0; }

int xlsInsertRow(cSpreadSheet* sheet, int dataRow) { return sheet && sheet->insertSheetRow(dataRow) ? 1 : 0; }

void xlsEndWrite(cSpreadSheet* sheet) {
  // The result is not returned; a caller finds the reason of a failure with xlsLastError.
  if (sheet) sheet->endWrite();
}

void xlsFree(cSpreadSheet* sheet) { delete sheet; }

int xlsRowCount(cSpreadSheet* sheet) { return sheet ? sheet->rowCount() : 0; }

int xlsColumnCount(cSpreadSheet* sheet) { return sheet ? sheet->columnCount() : 0; }

void xlsHeaderNames(cSpreadSheet* sheet, cArrayStr& names) {
  if (!sheet) return;
  for (const std::string& name : sheet->headerNames()) names.append(name.c_str());
}

// Appends up to n values without emptying the list first; a shorter row appends just what it has.
// On a newly opened sheet the first call returns the header row. 0 means no sheet or no more rows.
int xlsNextRow(cSpreadSheet* sheet, cArrayStr& values, int n) {
  std::vector<std::string> row;
  if (!sheet || !sheet->fetchRow(row, 0)) return 0;
  for (size_t i = 0; i < row.size() && static_cast<int>(i) < n; ++i) values.append(row[i].c_str());
  return 1;
}

void xlsLastError(cSpreadSheet* sheet, char* buffer, int size) {
  if (!buffer || size < 1) return;
  const std::string& text = sheet ? sheet->errorText() : std::string();
  // Cuts the text to leave room for the NUL: size 4 turns "error" into "err".
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

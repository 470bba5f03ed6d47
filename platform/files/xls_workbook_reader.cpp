// The ".xls" reader over FreeXL: one worksheet found by name, every cell
// as CP949 text.
#include <freexl.h>

#include <charconv>
#include <cmath>

#include "platform/files/host_path.h"
#include "platform/files/xls_workbook.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

namespace qoplat {
namespace {

// Closes the handle however the reading ends (FreeXL wants it closed even
// when opening failed).
struct FreeXlHandle {
  const void* handle = nullptr;
  ~FreeXlHandle() {
    if (handle) freexl_close(handle);
  }
};

bool sameSheetName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(static_cast<unsigned char>(a[i])) != asciiLower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string cellText(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return xlsNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value ? utf8ToCp949(cell.value.text_value) : std::string();
    default:
      return std::string();
  }
}

}  // namespace

std::string xlsNumberText(double value) {
  if (!std::isfinite(value)) return std::string();
  char buffer[64];
  std::to_chars_result r{};
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
  else
    r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

XlsRead xlsReadSheet(const char* name, std::string_view sheetName, int maxRows, int maxColumns,
                     std::vector<std::vector<std::string>>& rows, int& columns) {
  rows.clear();
  columns = 0;
  std::string path;
  if (!name || !hostPathOf(name, path)) return XlsRead::CannotOpen;
  FreeXlHandle xls;
  int opened = freexl_open(path.c_str(), &xls.handle);
  if (opened == FREEXL_FILE_NOT_FOUND) return XlsRead::CannotOpen;
  if (opened != FREEXL_OK) return XlsRead::Damaged;
  unsigned int sheets = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) return XlsRead::Damaged;
  int found = -1;
  for (unsigned int i = 0; i < sheets && i < 0xFFFF && found < 0; ++i) {
    const char* utf8 = nullptr;
    if (freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(i), &utf8) != FREEXL_OK || !utf8) continue;
    if (sameSheetName(utf8ToCp949(utf8), sheetName)) found = static_cast<int>(i);
  }
  if (found < 0) return XlsRead::NoSuchSheet;
  if (freexl_select_active_worksheet(xls.handle, static_cast<unsigned short>(found)) != FREEXL_OK)
    return XlsRead::Damaged;
  unsigned int rowCount = 0;
  unsigned short columnCount = 0;
  if (freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK) return XlsRead::Damaged;
  rowCount = std::min<unsigned int>(rowCount, static_cast<unsigned int>(maxRows));
  columns = std::min<int>(columnCount, maxColumns);
  rows.reserve(rowCount);
  for (unsigned int r = 0; r < rowCount; ++r) {
    std::vector<std::string> row(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      FreeXL_CellValue cell{};
      if (freexl_get_cell_value(xls.handle, r, static_cast<unsigned short>(c), &cell) != FREEXL_OK) {
        rows.clear();
        columns = 0;
        return XlsRead::Damaged;
      }
      row[static_cast<size_t>(c)] = cellText(cell);
    }
    rows.push_back(std::move(row));
  }
  return XlsRead::Read;
}

}  // namespace qoplat

// Spreadsheet workbooks in the binary ".xls" form (a compound file holding
// one BIFF8 "Workbook" stream): written by our own writer, one worksheet of
// text and number cells, and read one worksheet at a time through FreeXL.
// Texts cross this layer as the system's CP949 bytes; the workbook keeps
// them as UTF-16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qoplat {

// One cell to write: a number cell, or a text cell (an empty text leaves
// the cell out, except the first of a row that holds nothing else).
struct XlsCell {
  bool isNumber = false;
  double number = 0.0;
  std::string text;
};
using XlsRow = std::vector<XlsCell>;

// Most rows and columns of a worksheet.
constexpr int kXlsMaxRows = 65536;
constexpr int kXlsMaxColumns = 256;

// The bytes of a whole workbook file holding one worksheet of that name
// with the rows from its first row on. Rows beyond kXlsMaxRows and cells
// beyond kXlsMaxColumns are the caller's to refuse; they are not written.
std::string xlsWorkbookBytes(std::string_view sheetName, const std::vector<XlsRow>& rows);

// What reading a worksheet gave.
enum class XlsRead { Read, CannotOpen, NoSuchSheet, Damaged };

// Reads the worksheet whose name equals sheetName without regard to case
// (ASCII letters), at most maxRows rows and maxColumns columns, every cell
// as text (numbers in their shortest exact decimal form, dates as
// YYYY-MM-DD, times as hh:mm:ss, empty cells as ""). `name` is a system
// path. Rows come out with `columns` values each.
XlsRead xlsReadSheet(const char* name, std::string_view sheetName, int maxRows, int maxColumns,
                     std::vector<std::vector<std::string>>& rows, int& columns);

// For tests: a function the reading child runs once the workbook is open,
// to try what a workbook that took the reader over could do; null for none.
void setXlsReaderChildProbe(void (*probe)());

// The text of a number as the reader gives it: an integral value without
// decimals, others in their shortest exact form.
std::string xlsNumberText(double value);

}  // namespace qoplat

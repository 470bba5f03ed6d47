// One sheet of a spreadsheet workbook (".xls"), or a delimited text file,
// as a small table of text rows whose first row holds the column names.
// The whole sheet is read at construction; rows put into a workbook reach
// its file only through createSheetTable, insertSheetRow and endWrite,
// which writes a new workbook holding the sheet (never over an existing
// file). Errors are kept as the object's error text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/xls_workbook.h"

class cSpreadSheet {
 public:
  // sheetOrSeparator: the sheet's name in a workbook, the separator text
  // of a delimited file.
  cSpreadSheet(const char* fileName, const char* sheetOrSeparator);
  ~cSpreadSheet();
  cSpreadSheet(const cSpreadSheet&) = delete;
  cSpreadSheet& operator=(const cSpreadSheet&) = delete;

  // Whether the name ends in ".xls" (any case).
  static bool isWorkbookName(const char* fileName);
  // A line of a delimited file cut into its values.
  static std::vector<std::string> splitLine(const std::string& line, const std::string& separator);

  bool load();
  bool setHeader(const std::vector<std::string>& names, const std::vector<std::string>& types, bool replace);
  bool putRow(const std::vector<std::string>& values, const std::vector<std::string>& types, int row, bool replace);
  bool fetchRow(std::vector<std::string>& values, int row);
  bool createSheetTable();
  bool insertSheetRow(int dataRow);
  // Writes the workbook when the sheet was created: false with the reason.
  bool endWrite();
  // The workbook endWrite writes is put in place by the caller, who
  // flushes the folder's names then.
  void placedByCaller() { nameFlushedByCaller = true; }

  bool isOpen() const { return open; }
  bool isWorkbook() const { return workbook; }
  const std::string& errorText() const { return error; }
  void clearError() { error.clear(); }
  int rowCount() const { return rows; }
  int columnCount() const { return columns; }
  const std::vector<std::string>& headerNames() const { return header; }

 private:
  bool loadWorkbook();
  bool loadText();
  bool fail(const std::string& text);

  bool open = false;
  bool hasHeader = false;
  bool workbook = false;
  int32_t currentRow = 1;
  int32_t rows = 0;
  int16_t columns = 0;
  std::string fileName;
  std::string sheetName;
  std::string separator;
  std::string error;
  bool nameFlushedByCaller = false;
  std::vector<std::string> header;
  std::vector<std::string> types;
  std::vector<std::vector<std::string>> data;
  // The sheet being written: created, its cells, and whether the file was
  // found at construction (it is then left alone).
  bool created = false;
  bool fileExisted = false;
  std::vector<qoplat::XlsRow> written;
};

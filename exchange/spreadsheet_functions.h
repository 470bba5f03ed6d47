// The flat spreadsheet functions: a cSpreadSheet made, fed, read and freed
// through plain calls, a list travelling as one text whose items are
// separated by the byte 0x01. They own nothing of the caller's.
#pragma once

#include "core/value_arrays.h"

class cSpreadSheet;

// For writing: the outcome of reading an existing sheet is not looked at.
cSpreadSheet* xlsNewWriter(const char* fileName, const char* sheetName);
// For reading: null when the sheet or file cannot be read, its error text
// then in the error state.
cSpreadSheet* xlsOpenReader(const char* fileName, const char* sheetOrSeparator);
int xlsSetHeader(cSpreadSheet* sheet, const char* names, const char* types, int replace);
int xlsAddRow(cSpreadSheet* sheet, const char* values, int row);
int xlsCreateSheet(cSpreadSheet* sheet);
int xlsInsertRow(cSpreadSheet* sheet, int dataRow);
void xlsEndWrite(cSpreadSheet* sheet);
void xlsFree(cSpreadSheet* sheet);
int xlsRowCount(cSpreadSheet* sheet);
int xlsColumnCount(cSpreadSheet* sheet);
void xlsHeaderNames(cSpreadSheet* sheet, cArrayStr& names);
// The current row's values, at most n of them; 0 after the last row.
int xlsNextRow(cSpreadSheet* sheet, cArrayStr& values, int n);
// The error text, cut to fit the buffer of `size` bytes.
void xlsLastError(cSpreadSheet* sheet, char* buffer, int size);

// The converters that make a new table file out of another program's file,
// exported for hosts: a table file of the older version 200, a dBASE file,
// fixed-layout text, delimited text. Each returns 1, or 0 with the message
// in the error state (nothing shown) and no target file left; the source is
// only read. The target must not exist: an existing file is left as it was.
// Exercised by tests/exchange/old_table_import_test.cpp.
// Exercised by tests/exchange/delimited_import_test.cpp.
#pragma once

extern "C" {

// Paths as given (aliases resolved).
int dbConvB_YB(const char* sourcePath, const char* targetPath);
int dbConvDBF_YB(const char* sourcePath, const char* targetPath);
// Names completed by the full-name rule: the table with ".YB", the text and
// the layout with ".TXT". Without a layout (null or empty) the layout is
// the first four lines of the text.
int dbConvTXT_YB(const char* tableName, const char* textName, const char* layoutName);
// The quote (0 for none) and the separator are single bytes; with
// headerRow the first line names the columns.
int dbConvDEL_YB(const char* sourcePath, const char* targetPath, int quote, int separator, int headerRow);
}

extern "C" {
// One sheet of a workbook (".xls"), or a delimited text whose separator is
// given instead of the sheet, into a new table of text fields named by the
// header row. Reports its own failures in a message box; 1 or 0.
unsigned char dbConvEXCEL_YB(const char* fileName, const char* sheetName, const char* tableName);
}

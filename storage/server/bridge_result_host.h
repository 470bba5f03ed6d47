// What the ODBC bridge calls back in the run time to put server rows into
// table files and to read a local table's structure: flat functions found
// by name in the process, working on the run time's tables by address.
#pragma once

extern "C" {

// A result being filled. Values come in the storage form of the column's
// type code (as the table's field types): 16-, 32- and 64-bit integers,
// doubles, dates (YYYYMMDD), times (hhmmss) and timestamps as numbers, a
// boolean byte, and the bytes of texts and pictures with their length. A
// null value leaves the field empty.

// Makes a new table file at path with one field per column (names, type
// codes, widths of fixed-width texts, decimals of reals) and opens it for
// the rows. Null with the message; a file already there refuses.
void* qoResultMake(const char* path, int columns, const char* const* names, const int* types, const int* widths,
                   const int* decimals);
// Rows added to an open table: each column goes to the field of its name
// (without regard to case) and is converted to the field's type; columns
// without a field are dropped. Null with the message when no column names
// a field.
void* qoResultInto(void* table, int columns, const char* const* names, const int* types);
// A value of the row being built.
int qoResultValue(void* result, int column, const void* value, int length);
// The row built is added (written with the next block); 0 with the message.
int qoResultRow(void* result);
// Ends the filling: the rows held are written and the result freed. A
// table made is closed, and deleted with its side files when keep is 0 or
// writing failed. 1, or 0 with the message.
int qoResultEnd(void* result, int keep);

// A local table file's structure, for making it on a server: opened and
// closed by the bridge; fields by number with their name, type code, width
// of fixed-width text and whether they belong to the primary key.
void* qoLocalTableOpen(const char* path);
void qoLocalTableClose(void* table);
int qoLocalField(const void* table, int field, const char** name, int* type, int* width, int* primary);
}

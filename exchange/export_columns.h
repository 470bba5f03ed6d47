// The output fields of an export and the texts of their values in each of
// the export forms.
#pragma once

#include <string>
#include <vector>

#include "core/value_arrays.h"

class cFld;
class cTable;

// The request's fields (all fields when empty) in order, without the
// fields that hold blob references (text, picture and OLE objects).
std::vector<const cFld*> exportFields(const cTable& table, const cArrayInt& fields);

// The field's bytes as its text: up to the first NUL, CR and LF as blanks.
void appendStoredText(std::string& out, const char* bytes, int size);

// dBASE: the type letter and width of a field, and its value filling
// exactly `width` bytes at `out`.
char dbaseLetter(const cFld& field);
int dbaseWidth(const cFld& field);
void putDbaseValue(char* out, int width, const cFld& field, const char* record);

// Text forms: the column width of a field, and its value as text (a real
// or big integer cut to the width).
int textColumnWidth(const cFld& field);
void appendTextValue(std::string& out, const cFld& field, const char* record, int width);

// Spreadsheet: the column type ("int", "double" or "char") and the value text.
const char* sheetColumnType(const cFld& field);
std::string sheetValue(const cFld& field, const char* record);

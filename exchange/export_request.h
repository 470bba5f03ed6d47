// Exports of an open table's records into the files of other programs: the
// request that names the target, the record range and the fields, and the
// writers of the four forms (dBASE table, fixed-width text, delimited text,
// spreadsheet workbook). The writers take records in the table's current
// logical order and never change the table; the target is written as a new
// file beside its place and put there only when it is complete, so a
// failure leaves nothing behind.
// Exercised by tests/exchange/text_export_test.cpp.
// Exercised by tests/exchange/dbase_export_test.cpp.
#pragma once

#include <cstdint>

#include "core/file_name.h"
#include "core/value_arrays.h"

class cTable;

class cExport {
 public:
  cExport() {}
  cExport(const cExport& other) = default;
  cExport& operator=(const cExport& other) = default;
  ~cExport() {}

  cFileName fileName;
  int32_t firstRecord = 0;  // first logical record, 0-based
  int32_t lastRecord = 0;  // last logical record, inclusive
  cArrayInt fields;  // field numbers in output order; empty: all fields
  char quoteChar = 0;  // around text values in delimited output; 0 none
  char separator = 0;  // between two values in delimited output
  int32_t withHeader = 0;  // 1: the text forms begin with a line of names
  // Set by a caller that puts the written file in the place of another
  // itself and flushes the folder then: the export flushes the file's
  // bytes but leaves out its own flush of the folder's names.
  bool placedByCaller = false;
};

// Each writes the request's records into a new file of its form: 1, or 0
// with the reason in the error state. An existing target is refused and
// left as it was.
int toDBF(cTable* table, const cExport& request);
int toText(cTable* table, const cExport& request);
int toTextDelimited(cTable* table, const cExport& request);
// The spreadsheet workbook (sheet "Sheet1"); an empty field list is filled
// in the request with all the table's fields.
bool toExcel(cTable* table, cExport& request);

// The layout of a fixed-layout text: four lines naming the fields, their
// types, their first columns and their lengths, and how one data line
// fills a record of that layout.
#pragma once

#include <string>
#include <vector>

#include "exchange/text_import_fields.h"

// Fields from the four layout lines: 1, or 0 with the message of the first
// fault.
int parseFixedLayout(const std::string (&lines)[4], std::vector<ImportField>& fields);

// Fills a record (already cleared) from one data line; a line that does
// not reach a field's first column leaves the field zero.
void fillFixedRecord(const std::vector<ImportField>& fields, const char* line, size_t length, unsigned char* record);

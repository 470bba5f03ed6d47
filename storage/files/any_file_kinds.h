// The kinds of the documents of a work folder, as cAnyFile
// (storage/tables/any_file.h) tells them by their first bytes or extension.
// Exercised by tests/storage/files/any_file_test.cpp.
#pragma once

#include <cstdint>

// Document kinds.
enum : uint16_t {
  ANYFILE_UNKNOWN = 0,
  ANYFILE_TABLE = 1,
  ANYFILE_QUERY = 2,
  ANYFILE_FORM = 3,
  ANYFILE_REPORT = 4,
  ANYFILE_PROGRAM = 6,
  ANYFILE_TEXT = 7,
  ANYFILE_OTHER = 16,
  ANYFILE_TEMP_TABLE = 17,
};

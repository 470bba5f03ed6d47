// The 512-byte header of a form document: block 1 (magic "FD", version,
// form style) and block 2 (page, paper and print layout, the base table's
// file name, the designer's text and value, form flags, project stamp).
// Files below version 140 have the old block 2: item count, page size, base
// table and background colour. The objects begin at offset 512.
#pragma once

#include <cstdint>
#include <string>

constexpr int FORMFILE_BLOCK1_SIZE = 16;
constexpr int FORMFILE_HEADER_SIZE = 512;
// Where block 2 keeps the base table's file name, and its room (NUL
// included).
constexpr int FORMFILE_BASE_AT = 24;
constexpr int FORMFILE_BASE_SIZE = 80;
constexpr int FORMFILE_DESIGNER_TEXT_SIZE = 40;
// Room of the project stamp, NUL included: the rest of block 2.
constexpr int FORMFILE_STAMP_AT = 166;
constexpr int FORMFILE_STAMP_SIZE = FORMFILE_HEADER_SIZE - FORMFILE_STAMP_AT;

struct cFormFileHeader {
  uint16_t version = 0;
  int16_t style = 0;
  int16_t margins[4] = {};
  // File name with extension, no folder; empty for a form without a base
  // table.
  std::string baseTable;
  int16_t gapAcross = 0;
  int16_t gapDown = 0;
  int16_t across = 0;
  int16_t down = 0;
  int16_t orientation = 1;
  int16_t paperSize = 9;
  int16_t paperLength = 0;
  int16_t paperWidth = 0;
  std::string designerText;
  int16_t designerValue = 0;
  uint32_t formFlags = 0;
  std::string projectStamp;
  // Only in the old block 2 (below version 140).
  uint16_t oldItemCount = 0;
  uint16_t oldPageWidth = 0;
  uint16_t oldPageHeight = 0;
  uint32_t oldBackground = 0;
};

class cFormHeader;

// The header's values into a form (the base table's name completed to a
// full path in the form's folder), and a form's values into a header (the
// base table named only when its file is there; a missing one leaves its
// not-found message in the error state).
void headerToForm(const cFormFileHeader& header, const char* formPath, cFormHeader& form);
cFormFileHeader formToHeader(const cFormHeader& form);

// What block 1 says.
enum class FormMagic { Short, NotForm, TooNew, Good };
FormMagic readFormBlock1(const unsigned char* bytes, size_t size, cFormFileHeader& out);

// Reads block 2 (bytes 16 to 511) of a file of out.version, each value
// only when that version stores it: the others keep the values of a new
// form. False when the file is shorter than 512 bytes.
bool readFormBlock2(const unsigned char* bytes, size_t size, cFormFileHeader& out);

// The 512 bytes of a header of the present version. Texts are cut to
// their fields, their last byte always NUL.
void encodeFormHeader(const cFormFileHeader& header, unsigned char* bytes);
// Puts a table's file name into the base table field of a block 2 (the
// 496 bytes from offset 16), padded with zeros.
void putFormBaseTable(unsigned char* block2, const char* nameWithExtension);
// The text of a NUL-terminated field of width bytes (cut at width - 1 when
// no NUL is there).
std::string formFieldText(const unsigned char* field, int width);

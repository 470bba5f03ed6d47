// Exercised by tests/forms/form_file_record_test.cpp.
#include "forms/form_file_header.h"

#include <cstring>

#include "core/little_endian.h"
#include "core/str_functions.h"
#include "forms/form_file_record.h"

namespace {

using qole::getI16;
using qole::getU16;

// Translates between the raw header bytes of a form document and cFormFileHeader. Reading goes in
// two steps: readFormBlock1 checks the magic and stores the version, which readFormBlock2 then
// uses to choose the layout and the fields to take. Writing knows only the current layout. The
// offsets here count from the start of the file, not from block 2.
constexpr int kVersionAt = 2, kStyleAt = 4;
constexpr int kMarginsAt = 16, kGapsAt = 104, kPerPageAt = 108, kPaperAt = 112;
constexpr int kDesignerTextAt = 120, kDesignerValueAt = 160, kFormFlagsAt = 162;
// The old block 2, from offset 16.
constexpr int kOldCountAt = 16, kOldPageAt = 18, kOldBaseAt = 24, kOldBackgroundAt = 104;

// Zeroing the whole field first leaves nothing of a longer earlier name behind a shorter one,
// which matters when block 2 is rewritten in place.
void putField(unsigned char* field, int width, const std::string& text) {
  std::memset(field, 0, width);
  strCopyToField(reinterpret_cast<char*>(field), width, text.c_str());
}

void readCurrentBlock2(const unsigned char* b, cFormFileHeader& h) {
  for (int i = 0; i < 4; ++i) h.margins[i] = getI16(b + kMarginsAt + 2 * i);
  h.baseTable = formFieldText(b + FORMFILE_BASE_AT, FORMFILE_BASE_SIZE);
  h.gapAcross = getI16(b + kGapsAt);
  h.gapDown = getI16(b + kGapsAt + 2);
  h.across = getI16(b + kPerPageAt);
  h.down = getI16(b + kPerPageAt + 2);
  // Each test admits the fields that came with that version: a file of version 322 gives the
  // designer's text and value but leaves formFlags and projectStamp untouched.
  if (h.version >= 220) {
    h.orientation = getI16(b + kPaperAt);
    h.paperSize = getI16(b + kPaperAt + 2);
    h.paperLength = getI16(b + kPaperAt + 4);
    h.paperWidth = getI16(b + kPaperAt + 6);
  }
  if (h.version >= 321) h.designerText = formFieldText(b + kDesignerTextAt, FORMFILE_DESIGNER_TEXT_SIZE);
  if (h.version >= 322) h.designerValue = getI16(b + kDesignerValueAt);
  if (h.version >= 324) h.formFlags = qole::getU32(b + kFormFlagsAt);
  if (h.version >= 327) h.projectStamp = formFieldText(b + FORMFILE_STAMP_AT, FORMFILE_STAMP_SIZE);
}

void readOldBlock2(const unsigned char* b, cFormFileHeader& h) {
  h.oldItemCount = getU16(b + kOldCountAt);
  h.oldPageWidth = getU16(b + kOldPageAt);
  h.oldPageHeight = getU16(b + kOldPageAt + 2);
  h.baseTable = formFieldText(b + kOldBaseAt, FORMFILE_BASE_SIZE);
  h.oldBackground = qole::getU32(b + kOldBackgroundAt);
  // Below version 100 the stored value is a colour index and is converted; from 100 to 139 it is
  // kept as read.
  if (h.version < 100) h.oldBackground = oldIndexedColour(h.oldBackground);
}

}  // namespace

std::string formFieldText(const unsigned char* field, int width) {
  // Stopping at width - 1 keeps the scan inside the field: 80 bytes without a NUL give 79
  // characters.
  int n = 0;
  while (n < width - 1 && field[n]) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

FormMagic readFormBlock1(const unsigned char* b, size_t size, cFormFileHeader& out) {
  if (size < FORMFILE_BLOCK1_SIZE) return FormMagic::Short;
  if (b[0] != 'F' || b[1] != 'D') return FormMagic::NotForm;
  // Stored before the check, so the caller has the number even when the answer is TooNew.
  out.version = getU16(b + kVersionAt);
  if (out.version > FORMFILE_VERSION) return FormMagic::TooNew;
  out.style = getI16(b + kStyleAt);
  return FormMagic::Good;
}

// Needs out.version from readFormBlock1, and b must point at byte 0 of the file, not at block 2.
bool readFormBlock2(const unsigned char* b, size_t size, cFormFileHeader& out) {
  if (size < FORMFILE_HEADER_SIZE) return false;
  if (out.version >= 140) {
    readCurrentBlock2(b, out);
  } else {
    readOldBlock2(b, out);
  }
  return true;
}

void encodeFormHeader(const cFormFileHeader& h, unsigned char* b) {
  using qole::putI16;
  std::memset(b, 0, FORMFILE_HEADER_SIZE);
  b[0] = 'F';
  b[1] = 'D';
  // The current version is written whatever h.version says, and the old block 2 values are not
  // written at all.
  qole::putU16(b + kVersionAt, FORMFILE_VERSION);
  putI16(b + kStyleAt, h.style);
  for (int i = 0; i < 4; ++i) putI16(b + kMarginsAt + 2 * i, h.margins[i]);
  putFormBaseTable(b + FORMFILE_BLOCK1_SIZE, h.baseTable.c_str());
  putI16(b + kGapsAt, h.gapAcross);
  putI16(b + kGapsAt + 2, h.gapDown);
  putI16(b + kPerPageAt, h.across);
  putI16(b + kPerPageAt + 2, h.down);
  const int16_t paper[] = {h.orientation, h.paperSize, h.paperLength, h.paperWidth};
  for (int i = 0; i < 4; ++i) putI16(b + kPaperAt + 2 * i, paper[i]);
  putField(b + kDesignerTextAt, FORMFILE_DESIGNER_TEXT_SIZE, h.designerText);
  putI16(b + kDesignerValueAt, h.designerValue);
  qole::putU32(b + kFormFlagsAt, h.formFlags);
  putField(b + FORMFILE_STAMP_AT, FORMFILE_STAMP_SIZE, h.projectStamp);
}

void putFormBaseTable(unsigned char* block2, const char* nameWithExtension) {
  // The offset is rebased to block 2: 24 - 16 puts the name at its byte 8.
  putField(block2 + FORMFILE_BASE_AT - FORMFILE_BLOCK1_SIZE, FORMFILE_BASE_SIZE,
           nameWithExtension ? nameWithExtension : "");
}

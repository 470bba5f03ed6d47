// A report layout read from and written to its ".RD" file whole: the
// 512-byte header and the band trees. Files of every older version are
// read and brought to the present one; saving writes the present version.
#pragma once

#include "storage/files/report_file.h"

class cReportHeader;

class cReportLayoutFile : public cReportFile {
 public:
  cReportLayoutFile() {}
  explicit cReportLayoutFile(const char* path) : cReportFile(path) {}

  // Fills the layout from the file. 0 with the message and the file noted
  // in the error state when the file cannot be read, is damaged, is of a
  // newer version or belongs to another application; the bands read so
  // far stay in the layout until it is cleared.
  int load(cReportHeader& layout);
  // Writes the layout as a new file that replaces the old one only once
  // it is written whole; 0 with the reason, the old file untouched, when
  // it cannot be. Texts longer than their header field are cut there.
  int save(const cReportHeader& layout);
};

// A report document copied into the present version (for the frame's
// temporary copy and for saving it back), its base table set to baseTable
// when that is not null: 1, or 0 with the reason in the error state.
int reportCopyDocument(const char* source, const char* destination, const char* baseTable);

// cReportFile: a report layout (".RD") named by its path, for what the
// work folder does with it as a whole: naming its base table, rewriting
// that name when the table is renamed, deleting and renaming the layout
// and setting or clearing its project stamp. All of it works on the
// 512-byte header; a layout whose header is damaged, of a newer version or
// of another application is refused.
#pragma once

#include "core/cstring.h"
#include "core/file_name.h"

// The report header.
enum : int {
  REPORTFILE_HEADER_SIZE = 512,
  REPORTFILE_VERSION_AT = 2,
  REPORTFILE_FLAGS_AT = 4,
  REPORTFILE_KIND_AT = 16,
  // Left, top, right, bottom, int16 each.
  REPORTFILE_MARGINS_AT = 18,
  REPORTFILE_BASE_AT = 32,
  REPORTFILE_BASE_SIZE = 128,
  // One int32 file offset per band, 0 for a band not written.
  REPORTFILE_BANDS_AT = 160,
  REPORTFILE_BAND_SLOTS = 11,
  // Orientation, paper size, length, width, int16 each.
  REPORTFILE_PAGE_AT = 208,
  REPORTFILE_MENU_AT = 216,
  REPORTFILE_MENU_SIZE = 40,
  REPORTFILE_RESERVED_AT = 256,
  REPORTFILE_STAMP_AT = 260,
  REPORTFILE_STAMP_SIZE = 252,
  // The zero bytes that close every band tree.
  REPORTFILE_BAND_TAIL = 32,
  // The version written, and the first that keeps a stamp.
  REPORTFILE_VERSION = 178,
  REPORTFILE_FIRST_STAMPED_VERSION = 175,
};

class cReportFile {
 public:
  cReportFile() {}
  explicit cReportFile(const char* path) : path_(path) {}
  cReportFile& operator=(const char* path) {
    path_ = path;
    return *this;
  }
  const char* path() const { return path_; }

  // The full path of the base table named at its fixed place of the header
  // (in the layout's folder, default extension ".YB"), or empty; whatever
  // the file holds (a short file reads as zeros). 0 only when the file
  // cannot be opened.
  int basefile(cString& out);
  // Writes the table's file name and extension into the header's
  // base-table field; nothing else of the file changes. 1, or 0 with the
  // reason when the file cannot be opened for writing without sharing, is
  // shorter than its header or cannot be written.
  int renameBasefile(const char* tablePath);
  // 1 when the header reads as a layout this application may use and the
  // whole layout loads (once the report documents are in place);
  // otherwise 0 with the message and the layout noted.
  int check();
  // Deletes the layout after check; the deletion's result.
  int kill();
  // Renames the layout after check; on failure "서류명을 바꿀 수 없습니다."
  // and the path.
  int rename(const char* newPath);
  // The stamp is changed only in a layout that loads whole. A layout
  // written before stamps were kept has none: clearing finds nothing, and
  // setting one first writes the layout again as the present version
  // (refused with "서류의 형식이 맞지 않습니다." while the report
  // documents are not in place).
  int setProjectStamp(const char* stamp);
  int clearProjectStamp(const char* stamp);

 private:
  int changeStamp(const char* stamp, bool set);

  cFileName path_;
};

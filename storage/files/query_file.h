// cQueryFile: a query document (".YQ") named by its path, for what the
// work folder does with it as a whole: deleting and renaming it and
// setting or clearing the project stamp in its 32-byte header. A query of
// another application is refused.
#pragma once

#include "core/file_name.h"

class cQryList;

// The query header: tag "QOQUERY" and a NUL, version, step count, stamp.
enum : int {
  QUERYFILE_VERSION = 11,
  QUERYFILE_HEADER_SIZE = 32,
  QUERYFILE_VERSION_AT = 8,
  QUERYFILE_STEPS_AT = 12,
  QUERYFILE_STAMP_AT = 16,
  QUERYFILE_STAMP_SIZE = 16,
};

// The tag the header begins with, its NUL included.
inline constexpr char kQueryFileTag[] = "QOQUERY";

// Whether a header of QUERYFILE_HEADER_SIZE bytes begins with the query tag.
bool isQueryHeader(const unsigned char* header);

class cQueryFile {
 public:
  cQueryFile() {}
  explicit cQueryFile(const char* path) : path_(path) {}
  cQueryFile& operator=(const char* path) {
    path_ = path;
    return *this;
  }

  const char* path() const { return path_; }

  // Reads the document into the list, converting the field lists of older
  // versions. 1, or 0 with the message (the path in the error trail).
  int load(cQryList& list) const;
  // Writes the list as an unstamped version-11 document; the old file is
  // replaced only by a document written whole. 1 or 0.
  int save(const cQryList& list) const;

  // 1 when the file reads as a query this application may use; otherwise
  // 0 with "Query file이 아닙니다.", "다른 Project에 등록된 서류입니다." or
  // the file layer's message, the document noted.
  int check();
  // Deletes the document after check; the deletion's result.
  int kill();
  // Renames the document after check; on failure "서류명을 바꿀 수
  // 없습니다." and the path. The object keeps its old path.
  int rename(const char* newPath);
  int setProjectStamp(const char* stamp);
  int clearProjectStamp(const char* stamp);

 private:
  cFileName path_;
};

// cAnyFile: a document of the work folder known by its file name, whose
// kind is told by its first bytes (or, for text documents, its extension).
// Deleting, renaming, naming the base table and project stamps go to the
// class of each kind.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/file_name.h"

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

class cAnyFile {
 public:
  cAnyFile() {}
  cAnyFile(const char* name) : name(name) {}
  cAnyFile& operator=(const char* other) {
    name = other;
    kind = ANYFILE_UNKNOWN;
    return *this;
  }

  uint16_t fileType();
  int basefile(cString& out);
  int kill();
  int rename(const char* newName);
  int setProjectStamp(const char* stamp);
  int clearProjectStamp(const char* stamp);

 private:
  bool existsWithKind();

  cFileName name;
  uint16_t kind = ANYFILE_UNKNOWN;
};

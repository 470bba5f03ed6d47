// cAnyFile: a document of the work folder known by its file name, whose
// kind is told by its first bytes (or, for text documents, its extension).
// Deleting, renaming, naming the base table and project stamps go to the
// class of each kind.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/file_name.h"
#include "storage/files/any_file_kinds.h"
#include "storage/files/deletion_flush.h"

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
  int kill(DeletionFlush flush = DeletionFlush::BeforeReturn);
  int rename(const char* newName);
  int setProjectStamp(const char* stamp);
  int clearProjectStamp(const char* stamp);

 private:
  bool existsWithKind();

  cFileName name;
  uint16_t kind = ANYFILE_UNKNOWN;
};

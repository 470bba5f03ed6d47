// cVFiles: the form documents (".FD") or report layouts (".RD") in a
// table's folder whose base table has the table's file name and extension
// (letter case aside; the folders are not compared). Deleting or renaming
// a table finds its documents through it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"

class cVFiles {
 public:
  // kind 3 lists forms, kind 4 reports; any other kind lists nothing.
  cVFiles(const char* tablePath, uint16_t kind);

  int count() const { return static_cast<int>(names_.size()); }
  // The name at the index as found in the folder (name and extension);
  // null outside the list.
  const char* file(int index) const;
  // The full path of the name at the index (empty outside the list).
  cString path(int index) const;
  // Deletes the document at the index, the file alone (a form's side file
  // stays); 1 when gone, 0 with the reason or for an index outside the list.
  int deleteFile(int index) const;

 private:
  std::vector<cString> names_;
  cString folder_;
};

extern "C" {
// A new list for hosts (null when out of memory); deleting ignores null.
cVFiles* new_cVFiles(const char* tablePath, uint16_t kind);
void delete_cVFiles(cVFiles* files);
}

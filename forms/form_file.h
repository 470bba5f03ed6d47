// cFormFile: a form document (".FD") named by its path. It reads a file of
// any version from 1 to 339 into a form in memory, upgrading it in version
// order, and writes a form as version 339; it answers the base table
// without a full load, rewrites the base table's name in place, deletes
// and renames a form together with its legacy side file (extension
// "FDD"), and sets or clears the project stamp that binds a form to one
// application.
#pragma once

#include "core/cstring.h"
#include "core/file_name.h"

class cFormHeader;

class cFormFile {
 public:
  cFormFile() {}
  explicit cFormFile(const char* path) : path_(path) {}
  cFormFile& operator=(const char* path) {
    path_ = path;
    return *this;
  }
  const cFileName& path() const { return path_; }

  // Reads the file into the form (cleared first): 1, or 0 with the message
  // in the error state and the form left cleared, without a root. A file
  // of an older version is upgraded and saved back in the present version
  // when it can be written, was read whole and its base table is there. A damaged
  // object (see objectsDamaged) is shown at once unless showDamage is
  // false, for a caller that names the document itself.
  int load(cFormHeader& form, bool showDamage = true);
  // The same for a form about to be copied or rewritten, which must be
  // whole: a damaged object fails it, the message left in the error state
  // and not shown.
  int loadWhole(cFormHeader& form);
  // Writes the form as the present version: into a new file beside the
  // document, put in its place only once it is complete. 1, or 0 with the
  // reason in the error state and the document as it was.
  int save(const cFormHeader& form);

  // After a load that succeeded: an object of the file was damaged and
  // left out with the objects after it (and the lists). Such a form is
  // shown but never written back.
  bool objectsDamaged() const { return damaged_; }
  // The version of the file last loaded.
  int loadedVersion() const { return version_; }

  // The full path of the base table (in the form's folder, default
  // extension ".YB"), or empty; 1 when the file is a form, 0 otherwise.
  int basefile(cString& out);
  // Writes the table's file name into the header in place; 1, or 0 (no
  // message) when the file cannot be opened without sharing or is not a
  // form.
  int renameBasefile(const char* tablePath);
  // Deletes the form and its side file: both or neither. The form must
  // load (a form of another project or a damaged one is kept: 0); a form
  // that no longer exists gives 1.
  int kill();
  // Moves the form and its side file to the new path: both or neither.
  int rename(const char* newPath);
  int setProjectStamp(const char* stamp);
  int clearProjectStamp(const char* stamp);

 private:
  void saveConverted(const cFormHeader& form);

  cFileName path_;
  bool damaged_ = false;
  int version_ = 0;
};

// Writes the form document source to destination in the present version,
// its base table replaced by baseTable when that is not null (a full path;
// empty for none). 1, or 0 with the reason in the error state. A form
// whose objects were damaged is never written from what was read of it:
// without a new base table its bytes are copied as they are (the copy a
// frame shows read-only), with one it is refused.
int formCopyDocument(const char* source, const char* destination, const char* baseTable);

// A copy of a file written under a new name in a folder and put in the
// place of its target only once complete, so that the target is always
// a whole copy: the old one until the new one is there.
#pragma once

#include "core/file_name.h"
#include "platform/files/file_api.h"

class cBackupCopy {
 public:
  cBackupCopy() = default;
  // A copy never put in place is deleted.
  ~cBackupCopy();
  cBackupCopy(const cBackupCopy&) = delete;
  cBackupCopy& operator=(const cBackupCopy&) = delete;

  // Copies every byte of the open source into a new file of the folder,
  // in blocks of 64 KB with the shared progress window under the title,
  // and closes the copy. False with the message set.
  bool take(HFILE source, const char* folder, const char* title);
  // The copy's name (empty before take).
  const char* name() const { return path; }
  // Renames the copy over the target in one step.
  bool putInPlaceOf(const char* target);
  // The copy was put in place by the caller (it is no longer to delete).
  void placedByCaller() { placed = true; }

 private:
  char path[QO_MAX_PATH] = {};
  bool placed = false;
};

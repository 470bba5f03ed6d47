// File times and attributes of host files in their Windows forms.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/files/file_api.h"

namespace qoplat {

struct FileTimes {
  FILETIME creation;  // the birth time where the file system keeps one, else the last write
  FILETIME lastAccess;
  FILETIME lastWrite;
  int64_t size;
  DWORD attributes;
};

bool fileTimesOfDescriptor(int fd, FileTimes& out);
// Follows a symbolic link to what it names; false (errno set) when missing.
bool fileTimesOfPath(const std::string& hostPath, FileTimes& out);

// FILE_ATTRIBUTE_* of a host path, or INVALID_FILE_ATTRIBUTES (errno set).
DWORD attributesOfPath(const std::string& hostPath);
// The attributes of a path whose mode is known (not a link's own).
DWORD attributesOfMode(mode_t mode, const std::string& hostPath);

FILETIME fileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

}  // namespace qoplat

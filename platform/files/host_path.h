// Windows-style file names mapped onto the host file system.
//
// The run time writes names the Windows way: "C:\APP\X.YB", "\\srv\share\x",
// relative names with backslashes. On the host, backslashes become slashes,
// a drive letter or a network prefix ("\\srv\share") is replaced by the host
// folder it is mapped to, and each component of the path that exists on disk
// is found without regard to ASCII case (documents name a side file "X.ED"
// where the disk holds "x.ed"). Components that do not exist are kept as
// given, so new files are created under the name the caller chose. Names are
// CP949 inside the system and UTF-8 on disk.
//
// Unmapped drive letters stand for the host root ("C:\tmp\x" is "/tmp/x");
// an unmapped network prefix cannot be reached (ERROR_BAD_NETPATH). Names
// that are already host paths ("/home/u/x.yb") pass through unchanged.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/wintypes.h"

namespace qoplat {

// Maps a drive letter (either case) to a host folder (UTF-8). An empty
// folder removes the mapping.
void setDriveMapping(char letter, const std::string& hostFolder);

// Maps a network prefix "\\server\share" (CP949, matched ignoring ASCII
// case) to a host folder (UTF-8). An empty folder removes the mapping.
void setNetworkMapping(const char* prefix, const std::string& hostFolder);

// Forgets every drive and network mapping.
void clearPathMappings();

// The host path (UTF-8) of a Windows-style name (CP949), with existing
// components found ignoring case. False (and the last error set) for an
// empty name or an unmapped network prefix.
bool hostPathOf(const char* name, std::string& hostPath);

// What hostPathOf saw of the name itself on its way: its state, when it
// exists as written (not followed when a link), or that no name of its
// folder matches it in any case. Neither when it did not look so far.
struct HostPathLook {
  bool seen = false;
  bool missing = false;
  struct stat state {};
};
bool hostPathOf(const char* name, std::string& hostPath, HostPathLook* look);

// The host path of a name without looking at the disk: separators turned
// and prefixes mapped only. False as above.
bool hostPathLiteral(const char* name, std::string& hostPath);

// Compares two names as the file system of the run time does: ASCII
// letters folded, every other byte as it is.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace qoplat

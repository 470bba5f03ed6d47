// What the file dialog works with: the filter list of its record, a
// folder's entries that match a filter, and the results written back into
// the record. Internal to platform/.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/common_dialogs.h"

namespace qoplat::dialogs {

struct FileFilter {
  std::string description;  // CP949
  std::string patterns;     // "*.yb;*.ybi"
};
// The pairs of a NUL-separated filter list ending with a double NUL.
std::vector<FileFilter> parseFilters(LPCSTR filter);

struct FolderEntries {
  std::vector<std::string> folders;  // CP949 names, sorted
  std::vector<std::string> files;
  bool readable = true;  // false when the folder is gone or cannot be read
};
// The entries of a folder (host path, UTF-8); files only when they match
// one of the patterns (ASCII case folded). Hidden entries are left out, and
// so are names that CP949 cannot write (the system could not name them).
FolderEntries listFolder(const std::string& hostFolder, const std::string& patterns);
bool patternHasWildcard(const std::string& text);

// Writes the chosen names (full host paths, CP949; several share a folder)
// and the filter entry (1-based, 0 keeps the record's) into the record:
// the file buffer, name offsets, title and flags. False with
// FNERR_BUFFERTOOSMALL (the size needed in the buffer's first two bytes)
// when the buffer is too small.
bool writeFileResult(OPENFILENAMEA* ofn, const std::vector<std::string>& names, int filterIndex);

// The entry a folder list shows for going up one folder; a list that shows
// its folders in brackets ("[sub]") shows it so too.
inline constexpr char kParentEntry[] = "..";
inline constexpr char kBracketedParentEntry[] = "[..]";
// Whether the host path (UTF-8) names a folder.
bool isFolder(const std::string& hostPath);

// The folder and name parts of a host path in CP949.
std::string folderPart(const std::string& path);
std::string namePart(const std::string& path);

}  // namespace qoplat::dialogs

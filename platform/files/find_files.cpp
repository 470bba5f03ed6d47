// Directory search by Windows wildcards (FindFirstFileA and its family).
// Exercised by tests/platform/file_api_test.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/files/file_times.h"
#include "platform/files/folder_listing.h"
#include "platform/files/host_path.h"
#include "platform/system/locked_handle_table.h"
#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

namespace {

// Answers a directory search from a snapshot. The first call splits the name into folder and
// pattern, lists the folder, keeps the entries that match and can still be examined, sorts them
// and stores the result in a table under an id. Later calls only step through that stored list, so
// changes in the folder do not show in a running search. The search stays allocated until its
// handle is closed.
struct Search {
  std::vector<WIN32_FIND_DATAA> found;
  size_t next = 0;
};

qoplat::LockedHandleTable<Search>& searches() {
  static qoplat::LockedHandleTable<Search> table;
  return table;
}

unsigned char folded(char c) { return qoplat::asciiLower(static_cast<unsigned char>(c)); }

// Windows wildcard match of CP949 texts: * any run, ? one character (two
// bytes for a two-byte character), letters ignoring ASCII case.
bool matches(const char* pattern, const char* name) {
  if (!*pattern) return !*name;
  if (*pattern == '*') {
    // "*.*" and a trailing "*" match the rest, dot or not.
    if (pattern[1] == '.' && pattern[2] == '*' && !pattern[3]) return true;
    // Tries the rest of the pattern at each position, the end included, so * may also stand for
    // nothing. For "a*.txt" against "ab.txt" the try at "b.txt" fails and the one at ".txt"
    // succeeds.
    for (const char* p = name;; ++p) {
      if (matches(pattern + 1, p)) return true;
      if (!*p) return false;
    }
  }
  if (!*name) return false;
  // The test of name[1] keeps a lone high byte at the end from carrying the match past the
  // terminator.
  int width = (static_cast<unsigned char>(*name) >= 0x80 && name[1]) ? 2 : 1;
  if (*pattern == '?') return matches(pattern + 1, name + width);
  // Two-byte characters must be equal byte for byte: the second byte can lie in the ASCII letter
  // range, where folding would make different characters equal.
  if (width == 2) {
    return pattern[0] == name[0] && pattern[1] == name[1] && matches(pattern + 2, name + 2);
  }
  return folded(*pattern) == folded(*name) && matches(pattern + 1, name + 1);
}

void copyName(WIN32_FIND_DATAA& data, const std::string& cp949) {
  // Longer names are cut to leave room for the terminating zero.
  size_t n = std::min(cp949.size(), sizeof data.cFileName - 1);
  cp949.copy(data.cFileName, n);
  data.cFileName[n] = 0;
}

}  // namespace

extern "C" {

HFINDFILE FindFirstFileA(LPCSTR name, WIN32_FIND_DATAA* data) {
  if (!name || !*name || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string whole = name;
  size_t cut = whole.find_last_of("\\/");
  // A drive without a separator still splits after the colon: "C:*.txt" gives folder "C:" and
  // pattern "*.txt".
  if (cut == std::string::npos && whole.size() >= 2 && whole[1] == ':') cut = 1;
  std::string pattern = cut == std::string::npos ? whole : whole.substr(cut + 1);
  // The separator stays with the folder, so "C:\*.txt" searches "C:\" and not "C:".
  std::string folderName = cut == std::string::npos ? std::string(".") : whole.substr(0, cut + 1);
  std::string folder;
  if (!qoplat::hostPathOf(folderName.c_str(), folder)) return nullptr;
  qoplat::FolderNames names = qoplat::folderNames(folder);
  if (!names) {
    qoplat::setLastErrorFromErrno();
    // Keeps a missing folder distinct from a folder without matches, which reports
    // ERROR_FILE_NOT_FOUND further down.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  Search* search = new Search;
  for (const std::string& hostName : *names) {
    std::string cp949 = qoplat::utf8ToCp949(hostName);
    if (!matches(pattern.c_str(), cp949.c_str())) continue;
    qoplat::FileTimes times;
    std::string full = folder + (folder.back() == '/' ? "" : "/") + hostName;
    if (!qoplat::fileTimesOfPath(full, times)) continue;  // a dangling link or a vanished entry
    WIN32_FIND_DATAA found{};
    found.dwFileAttributes = times.attributes;
    found.ftCreationTime = times.creation;
    found.ftLastAccessTime = times.lastAccess;
    found.ftLastWriteTime = times.lastWrite;
    // A size of 5 GiB, 0x140000000, is split into high 1 and low 0x40000000.
    found.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(times.size) >> 32);
    found.nFileSizeLow = static_cast<DWORD>(static_cast<uint64_t>(times.size) & 0xffffffffu);
    copyName(found, cp949);
    search->found.push_back(found);
  }
  std::sort(search->found.begin(), search->found.end(),
            [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
              // Compares bytes as unsigned values, so capitals come before small letters and ASCII
              // before two-byte characters.
              return std::string(a.cFileName) < std::string(b.cFileName);
            });
  if (search->found.empty()) {
    delete search;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  *data = search->found[0];
  // Entry 0 is handed out by this call, so the next one starts at 1.
  search->next = 1;
  uint32_t id = searches().add(search);
  if (!id) {
    delete search;
    return nullptr;
  }
  return HFINDFILE(id);
}

BOOL FindNextFileA(HFINDFILE handle, WIN32_FIND_DATAA* data) {
  Search* search = searches().get(static_cast<uint32_t>(handle));
  if (!search || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The position stays put at the end, so further calls keep failing the same way.
  if (search->next >= search->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = search->found[search->next++];
  return TRUE;
}

BOOL FindClose(HFINDFILE handle) {
  // The id leaves the table before the search is freed.
  Search* search = searches().remove(static_cast<uint32_t>(handle));
  if (!search) return FALSE;
  delete search;
  return TRUE;
}
}

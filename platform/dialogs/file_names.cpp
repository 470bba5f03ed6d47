// Exercised by tests/platform/file_dialog_test.cpp.
#include "platform/dialogs/file_names.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/text/cp949.h"

namespace qoplat::dialogs {

// Turns the caller's filter string into a list, lists a folder through one filter's patterns, and
// writes the chosen names back into the caller's record. The filter string is read as pairs of
// NUL-ended texts, description then patterns, up to an empty text; a last description without
// patterns is dropped. Names are matched as UTF-8 and listed as CP949. folderPart and namePart
// split at the last forward slash, so writeFileResult expects host-style paths.
std::vector<FileFilter> parseFilters(LPCSTR filter) {
  std::vector<FileFilter> out;
  if (!filter) return out;
  while (*filter) {
    FileFilter f;
    f.description = filter;
    filter += f.description.size() + 1;
    if (!*filter) break;
    f.patterns = filter;
    filter += f.patterns.size() + 1;
    out.push_back(f);
  }
  return out;
}

bool patternHasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

namespace {

bool matches(const std::string& utf8Name, const std::string& patterns) {
  if (patterns.empty()) return true;
  size_t at = 0;
  while (at <= patterns.size()) {
    // Patterns are tried one by one: for *.txt;*.log the name a.LOG fails the first and matches
    // the second, as case is ignored. Empty pieces between semicolons match nothing.
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    std::string one = cp949ToUtf8(patterns.substr(at, end - at));
    // "*.*" matches every name, with or without an extension, as it does there.
    if (one == "*.*" || one == "*") return true;
    if (!one.empty() && fnmatch(one.c_str(), utf8Name.c_str(), FNM_CASEFOLD) == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

FolderEntries listFolder(const std::string& hostFolder, const std::string& patterns) {
  FolderEntries e;
  std::error_code ec;
  std::filesystem::directory_iterator it(hostFolder, ec);
  e.readable = !ec;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const auto& entry = *it;
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::string shown = utf8ToCp949(name);
    // A name that does not survive the trip to CP949 and back is left out, since choosing it would
    // lead to a different path.
    if (cp949ToUtf8(shown) != name) continue;
    std::error_code kindError;
    if (entry.is_directory(kindError)) e.folders.push_back(shown);
    else if (matches(name, patterns)) e.files.push_back(shown);
  }
  std::sort(e.folders.begin(), e.folders.end());
  std::sort(e.files.begin(), e.files.end());
  return e;
}

bool isFolder(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// /a/b gives /a, /a gives /, and a name without a slash gives an empty string.
std::string folderPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string namePart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeFileResult(OPENFILENAMEA* ofn, const std::vector<std::string>& names, int filterIndex) {
  if (filterIndex > 0) ofn->nFilterIndex = static_cast<DWORD>(filterIndex);
  if (names.empty()) return false;
  std::string result;
  WORD offset, extension = 0;
  if (names.size() == 1) {
    result = names[0];
    // For /home/u/a.txt the folder is 7 long, so the offset is 8 and the extension starts at 10.
    // For /a.txt the folder / already includes the slash, so nothing is added.
    offset = static_cast<WORD>(folderPart(result).size() + (folderPart(result) == "/" ? 0 : 1));
    std::string name = namePart(result);
    size_t dot = name.find_last_of('.');
    extension = static_cast<WORD>(dot == std::string::npos ? result.size() : offset + dot + 1);
    result.push_back('\0');
  } else {
    // Several names: the folder, then each name, NUL-separated; a final NUL.
    std::string folder = folderPart(names[0]);
    char separator = (ofn->Flags & OFN_EXPLORER) ? '\0' : ' ';
    result = folder + separator;
    offset = static_cast<WORD>(result.size());
    for (const std::string& n : names) result += namePart(n) + separator;
    result.push_back('\0');
    // The space after the last name becomes a NUL, so /d with a and b reads as one text, /d a b.
    if (separator == ' ') result[result.size() - 2] = '\0';
  }
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    std::string title = names.size() == 1 ? namePart(names[0]) : "";
    // A title too long for its buffer is cut, leaving one byte for the NUL.
    size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, title.data(), n);
    ofn->lpstrFileTitle[n] = 0;
  }
  ofn->nFileOffset = offset;
  ofn->nFileExtension = extension;
  ofn->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
  if (names.size() == 1 && ofn->lpstrDefExt && extension < result.size() &&
      strcasecmp(result.c_str() + extension, ofn->lpstrDefExt) != 0)
    ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  if (!ofn->lpstrFile) return true;
  if (result.size() > ofn->nMaxFile) {
    if (ofn->nMaxFile >= 2) {
      // The size needed, final NULs included, goes into the first two bytes, low byte first: 300
      // is 0x012C and leaves 0x2C, then 0x01.
      ofn->lpstrFile[0] = static_cast<char>(result.size() & 0xFF);
      ofn->lpstrFile[1] = static_cast<char>((result.size() >> 8) & 0xFF);
    }
    setCommDlgExtendedError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(ofn->lpstrFile, result.data(), result.size());
  return true;
}

}  // namespace qoplat::dialogs

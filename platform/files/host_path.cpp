#include "platform/files/host_path.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/folder_listing.h"
#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

namespace qoplat {
namespace {

struct Mappings {
  std::mutex mutex;
  std::map<char, std::string> drives;  // upper-case letter -> host folder
  // Network prefixes in CP949 with forward slashes, and their folders.
  std::vector<std::pair<std::string, std::string>> network;
};

Mappings& mappings() {
  static Mappings m;
  return m;
}

// Backslashes become slashes; trail bytes of two-byte characters are kept.
std::string turnSeparators(const char* name) {
  std::string out;
  for (size_t i = 0; name[i];) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80 && name[i + 1]) {
      out.push_back(name[i]);
      out.push_back(name[i + 1]);
      i += 2;
      continue;
    }
    out.push_back(c == '\\' ? '/' : name[i]);
    ++i;
  }
  return out;
}

std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Replaces a drive or network prefix of a CP949 name with slashes by its
// host folder (converted to CP949 for the join). False for an unmapped
// network prefix.
bool mapPrefix(std::string& name) {
  Mappings& m = mappings();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    char letter = static_cast<char>(asciiUpper(static_cast<unsigned char>(name[0])));
    auto it = m.drives.find(letter);
    std::string root = it != m.drives.end() ? utf8ToCp949(it->second) : std::string("/");
    std::string rest = name.substr(2);
    if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
    name = withoutTrailingSlash(root) + rest;
    if (name.size() > 1 && name[0] == '/' && name[1] == '/') name.erase(0, 1);
    return true;
  }
  if (name.size() >= 2 && name[0] == '/' && name[1] == '/') {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& entry : m.network) {
      const std::string& prefix = entry.first;
      if (name.size() < prefix.size()) continue;
      if (!sameNameIgnoringCase(name.substr(0, prefix.size()), prefix)) continue;
      if (name.size() > prefix.size() && name[prefix.size()] != '/') continue;
      if (!best || prefix.size() > best->first.size()) best = &entry;
    }
    if (!best) {
      SetLastError(ERROR_BAD_NETPATH);
      return false;
    }
    name = withoutTrailingSlash(utf8ToCp949(best->second)) + name.substr(best->first.size());
  }
  return true;
}

// The entry of folder whose name equals the wanted one ignoring case; the
// exact name when it exists, the lowest matching name otherwise, "" when
// none matches.
std::string lowestIgnoringCase(const FolderNames& names, const std::string& wanted) {
  std::string best;
  for (const std::string& candidate : *names) {
    if (!sameNameIgnoringCase(candidate, wanted)) continue;
    if (best.empty() || candidate < best) best = candidate;
  }
  return best;
}

std::string findIgnoringCase(const std::string& folder, const std::string& wanted) {
  std::string probe = folder.empty() ? wanted : (folder.back() == '/' ? folder + wanted : folder + "/" + wanted);
  struct stat st;
  if (lstat(probe.c_str(), &st) == 0) return wanted;
  FolderNames names = folderNames(folder);
  return names ? lowestIgnoringCase(names, wanted) : std::string();
}

}  // namespace

void setDriveMapping(char letter, const std::string& hostFolder) {
  Mappings& m = mappings();
  std::lock_guard<std::mutex> lock(m.mutex);
  char key = static_cast<char>(asciiUpper(static_cast<unsigned char>(letter)));
  if (hostFolder.empty()) {
    m.drives.erase(key);
  } else {
    m.drives[key] = hostFolder;
  }
}

void setNetworkMapping(const char* prefix, const std::string& hostFolder) {
  if (!prefix || !*prefix) return;
  std::string key = withoutTrailingSlash(turnSeparators(prefix));
  Mappings& m = mappings();
  std::lock_guard<std::mutex> lock(m.mutex);
  for (auto it = m.network.begin(); it != m.network.end(); ++it) {
    if (sameNameIgnoringCase(it->first, key)) {
      m.network.erase(it);
      break;
    }
  }
  if (!hostFolder.empty()) m.network.emplace_back(key, hostFolder);
}

void clearPathMappings() {
  Mappings& m = mappings();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.drives.clear();
  m.network.clear();
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == y) {
      // A lead byte: its trail byte must match exactly, unfolded.
      if (x >= 0x80 && i + 1 < a.size()) {
        ++i;
        if (a[i] != b[i]) return false;
      }
      continue;
    }
    if (x >= 0x80 || y >= 0x80 || asciiLower(x) != asciiLower(y)) return false;
  }
  return true;
}

bool hostPathLiteral(const char* name, std::string& hostPath) {
  hostPath.clear();
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  std::string turned = turnSeparators(name);
  if (!mapPrefix(turned)) return false;
  hostPath = cp949ToUtf8(turned);
  return true;
}

bool hostPathOf(const char* name, std::string& hostPath) { return hostPathOf(name, hostPath, nullptr); }

bool hostPathOf(const char* name, std::string& hostPath, HostPathLook* look) {
  std::string literal;
  if (!hostPathLiteral(name, literal)) return false;
  // A name that exists exactly as written is its own host path: one look
  // at the disk instead of one for every folder on the way. Doubled
  // slashes are left to the walk below, which writes them once.
  bool single = literal.find("//") == std::string::npos;
  struct stat whole;
  if (single && lstat(literal.c_str(), &whole) == 0) {
    if (look) {
      look->seen = true;
      look->state = whole;
    }
    hostPath = std::move(literal);
    return true;
  }
  // A name missing as written in a folder that exists as written: only the
  // last part is looked for, in that folder's names (their listing kept
  // while the folder is unchanged answers with one look at the folder,
  // which also tells that it is there).
  size_t slash = literal.rfind('/');
  if (single && slash != std::string::npos && slash > 0 && slash + 1 < literal.size()) {
    std::string last = literal.substr(slash + 1);
    std::string folder = literal.substr(0, slash);
    FolderNames names = last != "." && last != ".." ? folderNames(folder) : nullptr;
    if (names) {
      std::string match = lowestIgnoringCase(names, last);
      if (look) look->missing = match.empty();
      hostPath = folder + "/" + (match.empty() ? last : match);
      return true;
    }
  }
  bool absolute = literal[0] == '/';
  bool trailing = literal.size() > 1 && literal.back() == '/';
  std::vector<std::string> parts;
  size_t start = absolute ? 1 : 0;
  while (start <= literal.size()) {
    size_t end = literal.find('/', start);
    if (end == std::string::npos) end = literal.size();
    if (end > start) parts.push_back(literal.substr(start, end - start));
    start = end + 1;
  }
  std::string folder = absolute ? "/" : "";
  bool resolving = true;
  for (const std::string& part : parts) {
    std::string found = part;
    if (resolving && part != "." && part != "..") {
      std::string match = findIgnoringCase(folder, part);
      if (match.empty()) {
        resolving = false;  // nothing below a missing component exists either
      } else {
        found = match;
      }
    }
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    folder += found;
  }
  if (folder.empty()) folder.assign(1, '.');
  if (trailing && folder.back() != '/') folder.push_back('/');
  hostPath = folder;
  return true;
}

}  // namespace qoplat

// What the classes root knows from the host: file extensions by the shared
// MIME database, and the commands that open, print and play them.
// Exercised by tests/platform/registry_test.cpp.
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/registry/registry_store.h"
#include "platform/text/charcase.h"

namespace qoplat {
namespace {

// These count as classes although no MIME type bears their name.
const char* const kSchemes[] = {"http", "ftp", "news", "mailto", "tel"};

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(asciiLower(static_cast<unsigned char>(c)));
  return text;
}

// The user's folder comes before the system ones, which lets its types win in extensionTypes. A
// variable set to the empty string is treated as unset.
std::vector<std::string> mimeFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  const char* user = std::getenv("HOME");
  if (home && *home) {
    folders.push_back(std::string(home) + "/mime");
  } else if (user && *user) {
    folders.push_back(std::string(user) + "/.local/share/mime");
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Empty entries are passed over: "/a::/b" gives "/a/mime" and "/b/mime".
    if (end > start) folders.push_back(list.substr(start, end - start) + "/mime");
    start = end + 1;
  }
  return folders;
}

// Extension (lower case, without the dot) -> MIME type; the first folder
// and the highest weight win (globs2 lists by falling weight).
const std::map<std::string, std::string>& extensionTypes() {
  static std::map<std::string, std::string> types;
  static std::once_flag once;
  // The database is read once per process, on first use. After that the map is never changed, so
  // callers read it without a lock; types installed later are not seen.
  std::call_once(once, [] {
    for (const std::string& folder : mimeFolders()) {
      std::ifstream in(folder + "/globs2");
      std::string line;
      while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // A line reads weight:type:glob, with optional flags after a further colon.
        // "50:application/pdf:*.pdf" gives the type "application/pdf" and the glob "*.pdf".
        size_t a = line.find(':');
        size_t b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        std::string type = line.substr(a + 1, b - a - 1);
        std::string glob = line.substr(b + 1);
        size_t flags = glob.find(':');
        if (flags != std::string::npos) glob.resize(flags);
        // Only plain "*.ext" globs can become extension keys. "*.tar.gz" is kept as "tar.gz"; a
        // name such as "makefile" or a pattern with more wildcards is dropped.
        if (glob.size() < 3 || glob[0] != '*' || glob[1] != '.') continue;
        std::string ext = glob.substr(2);
        if (ext.find_first_of("*?[") != std::string::npos) continue;
        // emplace leaves an existing entry alone, which is what makes the first type found win.
        types.emplace(lowered(ext), type);
      }
    }
  });
  return types;
}

bool isKnownClass(const std::string& name) {
  for (const char* scheme : kSchemes) {
    if (sameNameIgnoringCase(name, scheme)) return true;
  }
  // Types are the map's values, so this walks the whole map; a type without a plain extension is
  // not a class here.
  for (const auto& entry : extensionTypes()) {
    if (sameNameIgnoringCase(entry.second, name)) return true;
  }
  return false;
}

bool printable(const std::string& type) {
  std::string t = lowered(type);
  return t == "application/pdf" || t == "application/postscript" || t.rfind("text/", 0) == 0 ||
         t.rfind("image/", 0) == 0;
}

bool playable(const std::string& type) {
  std::string t = lowered(type);
  return t.rfind("audio/", 0) == 0 || t.rfind("video/", 0) == 0;
}

// The command of class for verb, "" when the class has none.
std::string commandOf(const std::string& cls, const std::string& verb) {
  std::string v = lowered(verb);
  // Open is offered for whatever class is passed, so callers check isKnownClass first.
  if (v == "open") return "xdg-open \"%1\"";
  if (v == "print" && printable(cls)) return "lp \"%1\"";
  if (v == "play" && playable(cls)) return "xdg-open \"%1\"";
  return std::string();
}

// The result is never empty: an empty path gives one empty part. Slashes do not split, so
// "text/plain" stays whole.
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Accepts ".ext" alone, or a class followed by "shell", a verb and "command", stopping at any
// level. "text/plain\shell\print" is known, but "text/plain\shell\play" is not, as commandOf has
// nothing for it.
bool classesKeyKnown(const std::string& path) {
  std::vector<std::string> parts = split(path);
  if (parts.size() == 1 && parts[0].size() > 1 && parts[0][0] == '.') {
    return extensionTypes().count(lowered(parts[0].substr(1))) > 0;
  }
  if (parts.empty() || !isKnownClass(parts[0])) return false;
  if (parts.size() == 1) return true;
  if (!sameNameIgnoringCase(parts[1], "shell")) return false;
  if (parts.size() == 2) return true;
  if (commandOf(parts[0], parts[2]).empty()) return false;
  return parts.size() == 3 || (parts.size() == 4 && sameNameIgnoringCase(parts[3], "command"));
}

bool classesValue(const std::string& path, const std::string& name, RegistryValue& out) {
  // Only default values exist here. The key check also ensures that the extension is in the map,
  // so at() below cannot throw.
  if (!name.empty() || !classesKeyKnown(path)) return false;
  std::vector<std::string> parts = split(path);
  std::string text;
  if (parts.size() == 1 && parts[0][0] == '.') {
    text = extensionTypes().at(lowered(parts[0].substr(1)));
  } else if (parts.size() == 4) {
    text = commandOf(parts[0], parts[2]);
  } else {
    // A class, its "shell" key and its verb keys exist but have no default value.
    return false;
  }
  out.name.clear();
  out.type = REG_SZ;
  out.bytes = text;
  // The stored size includes the ending NUL: "application/pdf" takes 16 bytes.
  out.bytes.push_back('\0');
  return true;
}

}  // namespace qoplat

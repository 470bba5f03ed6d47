// Exercised by tests/platform/registry_test.cpp.
#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/folder_sync.h"
#include "platform/files/host_path.h"
#include "platform/files/posix_io.h"
#include "platform/system/last_error.h"

namespace qoplat {
namespace {

// Keeps one registry root as a text file of K lines for keys, each followed by V lines for that
// key's values. load picks the file by root, locks it and parses it into keys_, a flat list of
// full paths with no tree behind it. The lookups and edits work on that list alone, and save
// writes the whole list back. A change is therefore load(true), the edits, then save on the same
// store; edits without a save are lost. The lock is held through fd_ and ends with the object.
const char* rootFileName(HKEY root) {
  switch (static_cast<uint32_t>(root)) {
    case 0x80000000u: return "HKEY_CLASSES_ROOT.reg";
    case 0x80000001u: return "HKEY_CURRENT_USER.reg";
    case 0x80000002u: return "HKEY_LOCAL_MACHINE.reg";
    case 0x80000003u: return "HKEY_USERS.reg";
    case 0x80000005u: return "HKEY_CURRENT_CONFIG.reg";
    case 0x80000006u: return "HKEY_DYN_DATA.reg";
    default: return nullptr;
  }
}

// Names and bytes are written with every byte below 0x21 and '%' as %XX,
// so a line splits at its blanks.
std::string escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // The bytes are taken as unsigned, so those above 0x7F compare above 0x20 and pass unchanged.
    // "a b%" becomes "a%20b%25".
    if (c <= 0x20 || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  // A percent sign in the text itself becomes %25, so the lone % cannot clash with it. It also
  // makes the line of an empty path "K %", long enough for the size test in load.
  return out.empty() ? "%" : out;  // a lone % is the empty text
}

std::string unescaped(const std::string& text) {
  if (text == "%") return std::string();
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two characters after it is kept as it stands: in "a%2" i is 1 and i +
    // 2 equals the size, 3, so the test fails.
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool isPrefixKey(const std::string& path, const std::string& child) {
  // The backslash test keeps siblings apart: for the path "Soft", the child "Software" has a 'w'
  // at index 4 and is refused, while "soft\App" passes. A key is not its own child.
  return child.size() > path.size() && child[path.size()] == '\\' &&
         sameNameIgnoringCase(child.substr(0, path.size()), path);
}

}  // namespace

RegistryStore::RegistryStore(HKEY root) {
  // An unknown root leaves file_ empty, which load reports as ERROR_INVALID_HANDLE.
  const char* name = rootFileName(root);
  if (name) file_ = folder() + "/" + name;
}

RegistryStore::~RegistryStore() {
  if (fd_ >= 0) close(fd_);
}

std::string RegistryStore::folder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.config";
  }
  return base + "/qo";
}

bool RegistryStore::load(bool forChange) {
  keys_.clear();
  if (file_.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (forChange) {
    std::string dir = folder();
    size_t slash = dir.rfind('/');
    // mkdir makes one level at a time, so the parent goes first. The results are ignored because a
    // folder that already exists fails too; one that is really missing makes the open below fail.
    if (slash != std::string::npos && slash > 0) mkdir(dir.substr(0, slash).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
  }
  // A change puts a new file in the old one's place: whoever waited for
  // the lock of the old one takes the new one instead.
  for (;;) {
    fd_ = forChange ? open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    // fd_ stays -1 here, so a save on this store would fail with ERROR_INVALID_HANDLE.
    if (fd_ < 0 && errno == ENOENT && !forChange) return true;
    if (fd_ < 0) {
      setLastErrorFromErrno();
      return false;
    }
    lockWholeFile(fd_, forChange ? F_WRLCK : F_RDLCK);
    // The name is checked only once the lock is held, since the file can be replaced during the
    // wait.
    if (stillNamed(fd_, file_)) break;
    close(fd_);
    fd_ = -1;
  }
  std::string content;
  if (!readWholeFile(fd_, content)) {
    setLastErrorFromErrno();
    return false;
  }
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // The last line may lack its newline; start then passes the size and ends the loop.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    // Lines of another shape, and V lines before the first K line, are dropped, so the next save
    // removes them from the file.
    if (line.size() > 2 && line[0] == 'K' && line[1] == ' ') {
      keys_.push_back(Key{unescaped(line.substr(2)), {}});
    } else if (line.size() > 2 && line[0] == 'V' && line[1] == ' ' && !keys_.empty()) {
      // V <type> <bytes> <name>
      size_t a = line.find(' ', 2);
      // In "V 1 ab%20c x" a is 3 and b is 10, giving type 1, the bytes "ab c" and the name "x".
      // Escaping leaves no blank inside a field, so these two blanks are enough.
      size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
      if (b == std::string::npos) continue;  // a damaged line is skipped
      RegistryValue value;
      value.type = static_cast<DWORD>(std::strtoul(line.substr(2, a - 2).c_str(), nullptr, 10));
      value.bytes = unescaped(line.substr(a + 1, b - a - 1));
      value.name = unescaped(line.substr(b + 1));
      keys_.back().values.push_back(value);
    }
  }
  return true;
}

bool RegistryStore::save() {
  std::string content;
  for (const Key& key : keys_) {
    content += "K " + escaped(key.path) + "\n";
    for (const RegistryValue& v : key.values) {
      content += "V " + std::to_string(v.type) + " " + escaped(v.bytes) + " " + escaped(v.name) + "\n";
    }
  }
  // Needs a load that opened the file; load(true) is the one that takes the exclusive lock a
  // change relies on.
  if (fd_ < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // Written beside the file, flushed, and renamed into its place, the
  // folder flushed after: a crash part way leaves the old file whole, and
  // a change reported done survives a power cut. The lock on the old file
  // is kept until the store goes.
  std::string side = file_ + ".~" + std::to_string(getpid());
  // The process id in the name keeps two processes off each other's side file, and O_TRUNC empties
  // one left by an earlier run.
  int out = open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = out >= 0 && writeAllAt(out, content.data(), content.size(), 0);
  // Taken before close and unlink, which could overwrite errno.
  if (!written) setLastErrorFromErrno();
  if (written) written = flushDescriptor(out, side);
  if (out >= 0) close(out);
  if (written && rename(side.c_str(), file_.c_str()) != 0) {
    setLastErrorFromErrno();
    written = false;
  }
  if (!written) {
    unlink(side.c_str());
    return false;
  }
  // The rename is already done here, so a false from this line leaves the new content in place.
  return syncFolderOf(file_);
}

int RegistryStore::findKey(const std::string& path) const {
  // The index returned holds only until keys_ next loses an entry.
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (sameNameIgnoringCase(keys_[i].path, path)) return static_cast<int>(i);
  }
  return -1;
}

bool RegistryStore::createKey(const std::string& path) {
  bool created = false;
  size_t at = 0;
  while (at != std::string::npos) {
    // Each round handles one longer prefix, so ancestors enter the list before their children:
    // "a\b\c" gives "a", "a\b", then the whole path, where npos ends the loop.
    at = path.find('\\', at + 1);
    std::string prefix = at == std::string::npos ? path : path.substr(0, at);
    if (findKey(prefix) < 0) {
      keys_.push_back(Key{prefix, {}});
      created = true;
    }
  }
  return created;
}

bool RegistryStore::hasSubkeys(const std::string& path) const {
  for (const Key& key : keys_) {
    if (isPrefixKey(path, key.path)) return true;
  }
  return false;
}

void RegistryStore::deleteKey(const std::string& path) {
  int at = findKey(path);
  // Only this entry goes, with its values; keys below it are entries of their own and stay.
  if (at >= 0) keys_.erase(keys_.begin() + at);
}

bool RegistryStore::findValue(const std::string& path, const std::string& name, RegistryValue& out) const {
  int at = path.empty() ? findKey("") : findKey(path);
  if (at < 0) return false;
  for (const RegistryValue& v : keys_[static_cast<size_t>(at)].values) {
    if (sameNameIgnoringCase(v.name, name)) {
      out = v;
      return true;
    }
  }
  return false;
}

void RegistryStore::setValue(const std::string& path, const RegistryValue& value) {
  int at = findKey(path);
  if (at < 0) {
    // Unlike createKey, this adds the key alone and no missing ancestors.
    keys_.push_back(Key{path, {}});
    at = static_cast<int>(keys_.size()) - 1;
  }
  for (RegistryValue& v : keys_[static_cast<size_t>(at)].values) {
    if (sameNameIgnoringCase(v.name, value.name)) {
      // An existing value keeps its place and the spelling of its name; only type and bytes
      // change.
      v.type = value.type;
      v.bytes = value.bytes;
      return;
    }
  }
  keys_[static_cast<size_t>(at)].values.push_back(value);
}

bool RegistryStore::deleteValue(const std::string& path, const std::string& name) {
  int at = findKey(path);
  if (at < 0) return false;
  auto& values = keys_[static_cast<size_t>(at)].values;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (sameNameIgnoringCase(it->name, name)) {
      values.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace qoplat

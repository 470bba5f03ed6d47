#include "platform/profile/private_profile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/files/posix_io.h"
#include "platform/system/last_error.h"

namespace {

using qoplat::sameNameIgnoringCase;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text, size_t from, size_t to) {
  while (from < to && isBlank(text[from])) ++from;
  while (to > from && isBlank(text[to - 1])) --to;
  return text.substr(from, to - from);
}

// One line of the file, with what it says.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string text;  // the line as stored, without its line end
  std::string name;  // section or key name
  size_t valueAt = 0;
};

Line parseLine(const std::string& text) {
  Line line;
  line.text = text;
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '[') {
    size_t close = text.find(']', i + 1);
    line.kind = Line::kSection;
    line.name = trimmed(text, i + 1, close == std::string::npos ? text.size() : close);
    return line;
  }
  if (i < text.size() && text[i] == ';') return line;
  size_t eq = text.find('=', i);
  if (eq == std::string::npos) return line;
  line.kind = Line::kKey;
  line.name = trimmed(text, i, eq);
  line.valueAt = eq + 1;
  return line;
}

std::string valueOf(const Line& line) {
  std::string value = trimmed(line.text, line.valueAt, line.text.size());
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<Line> parseAll(const std::string& content) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    size_t stop = end;
    if (stop > start && content[stop - 1] == '\r') --stop;
    lines.push_back(parseLine(content.substr(start, stop - start)));
    start = end + 1;
  }
  return lines;
}

// Index of the first section line of that name, or -1.
int findSection(const std::vector<Line>& lines, const char* section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && sameNameIgnoringCase(lines[i].name, section)) return static_cast<int>(i);
  }
  return -1;
}

// The end (exclusive) of the section that starts at index.
size_t sectionEnd(const std::vector<Line>& lines, int start) {
  size_t i = static_cast<size_t>(start) + 1;
  while (i < lines.size() && lines[i].kind != Line::kSection) ++i;
  return i;
}

int findKey(const std::vector<Line>& lines, int section, const char* key) {
  size_t end = sectionEnd(lines, section);
  for (size_t i = static_cast<size_t>(section) + 1; i < end; ++i) {
    if (lines[i].kind == Line::kKey && sameNameIgnoringCase(lines[i].name, key)) return static_cast<int>(i);
  }
  return -1;
}

// Reads the file's bytes under a shared lock; false when it does not exist
// or cannot be read (the last error set).
bool readProfile(const char* fileName, std::string& content) {
  std::string path;
  if (!qoplat::hostPathOf(fileName, path)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    qoplat::setLastErrorFromErrno();
    return false;
  }
  qoplat::lockWholeFile(fd, F_RDLCK);
  bool ok = qoplat::readWholeFile(fd, content);
  if (!ok) qoplat::setLastErrorFromErrno();
  close(fd);
  return ok;
}

// Length of the longest prefix of text within limit bytes that does not
// end inside a two-byte character.
size_t fitting(const std::string& text, size_t limit) {
  size_t k = 0;
  while (k < text.size()) {
    size_t step = (static_cast<unsigned char>(text[k]) >= 0x80) ? 2 : 1;
    if (k + step > limit) break;
    k += step;
  }
  return k > text.size() ? text.size() : k;
}

DWORD copyValue(const std::string& value, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  size_t n = fitting(value, size - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// Copies NUL-separated names with a final extra NUL.
DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  DWORD at = 0;
  for (const std::string& name : names) {
    if (at + name.size() + 1 > size - 1) {
      // Cut the last name to what fits; the list still ends with two NULs.
      size_t n = fitting(name, size - 2 - at);
      std::memcpy(buffer + at, name.data(), n);
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    std::memcpy(buffer + at, name.data(), name.size());
    at += static_cast<DWORD>(name.size());
    buffer[at++] = 0;
  }
  buffer[at] = 0;
  return at;
}

std::string joined(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

// The profile file of a writer, locked against the other writers. The new
// content goes to a new file beside it that takes the old one's name only
// once every byte is written and on the disk: a disk that fills, or a
// process that ends, part-way leaves the old file whole.
struct LockedProfile {
  int fd = -1;
  std::string path;  // the file itself, where the name given is a link to it
  bool created = false;
  mode_t mode = 0;

  LockedProfile() = default;
  LockedProfile(const LockedProfile&) = delete;
  LockedProfile& operator=(const LockedProfile&) = delete;
  ~LockedProfile() {
    if (fd >= 0) close(fd);
  }

  // Opens (creating it when asked) and locks the file; false with errno.
  // A writer that waited while another put a new file in its place locks
  // that one instead.
  bool take(const std::string& name, bool create) {
    for (;;) {
      char real[PATH_MAX];
      path = realpath(name.c_str(), real) ? std::string(real) : name;
      fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT && create) {
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) continue;
      }
      if (fd < 0) return false;
      qoplat::lockWholeFile(fd, F_WRLCK);
      struct stat held;
      if (fstat(fd, &held) != 0) return false;
      if (qoplat::stillNamed(fd, path)) {
        mode = held.st_mode & 07777;
        return true;
      }
      close(fd);
      fd = -1;
      created = false;
    }
  }

  // Puts the content in the file's place; false with errno (the old file
  // as it was, a file made for this write gone again).
  bool replace(const std::string& content) {
    std::string side = path + ".~" + std::to_string(getpid());
    int out = open(side.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
    if (out < 0) {
      // A folder that may not be written keeps the file where it is.
      if (errno != EACCES && errno != EPERM) return dropCreated(false);
      return dropCreated(qoplat::rewriteWholeFile(fd, content) && fsync(fd) == 0);
    }
    bool written = (created || fchmod(out, mode) == 0) && qoplat::writeAllAt(out, content.data(), content.size(), 0) &&
                   fsync(out) == 0;
    int error = errno;
    close(out);
    if (written && rename(side.c_str(), path.c_str()) == 0) return true;
    if (written) error = errno;
    unlink(side.c_str());
    errno = error;
    return dropCreated(false);
  }

  bool dropCreated(bool done) {
    if (!done && created) {
      int error = errno;
      unlink(path.c_str());
      errno = error;
    }
    return done;
  }
};

}  // namespace

namespace qoplat {

DWORD profileStringOf(const std::string& content, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                      DWORD size) {
  std::vector<Line> lines = parseAll(content);
  if (!section) {
    std::vector<std::string> names;
    for (const Line& line : lines) {
      if (line.kind == Line::kSection) names.push_back(line.name);
    }
    return copyList(names, buffer, size);
  }
  int at = findSection(lines, section);
  if (!key) {
    std::vector<std::string> names;
    if (at >= 0) {
      size_t end = sectionEnd(lines, at);
      for (size_t i = static_cast<size_t>(at) + 1; i < end; ++i) {
        if (lines[i].kind == Line::kKey) names.push_back(lines[i].name);
      }
    }
    return copyList(names, buffer, size);
  }
  int found = at >= 0 ? findKey(lines, at, key) : -1;
  if (found >= 0) return copyValue(valueOf(lines[static_cast<size_t>(found)]), buffer, size);
  std::string fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
  return copyValue(fallback, buffer, size);
}

}  // namespace qoplat

extern "C" {

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  std::string content;
  if (!readProfile(fileName, content)) content.clear();
  return qoplat::profileStringOf(content, section, key, defaultValue, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  char buffer[64];
  const char kMissing[] = "\x01";
  GetPrivateProfileStringA(section, key, kMissing, buffer, sizeof buffer, fileName);
  if (std::strcmp(buffer, kMissing) == 0) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(std::strtol(buffer, nullptr, 10));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path;
  if (!qoplat::hostPathOf(fileName, path)) return FALSE;
  bool removing = !key || !value;
  LockedProfile profile;
  if (!profile.take(path, !removing)) {
    if (removing && errno == ENOENT) return TRUE;  // nothing to remove, nothing made
    qoplat::setLastErrorFromErrno();
    return FALSE;
  }
  std::string content;
  if (!qoplat::readWholeFile(profile.fd, content)) {
    qoplat::setLastErrorFromErrno();
    return FALSE;
  }
  std::vector<Line> lines = parseAll(content);
  int at = findSection(lines, section);
  if (!key) {
    if (at >= 0) lines.erase(lines.begin() + at, lines.begin() + static_cast<long>(sectionEnd(lines, at)));
  } else if (!value) {
    int found = at >= 0 ? findKey(lines, at, key) : -1;
    if (found >= 0) lines.erase(lines.begin() + found);
  } else {
    int found = at >= 0 ? findKey(lines, at, key) : -1;
    if (found >= 0) {
      Line& line = lines[static_cast<size_t>(found)];
      line = parseLine(line.name + "=" + value);
    } else {
      Line added = parseLine(std::string(key) + "=" + value);
      if (at < 0) {
        lines.push_back(parseLine(std::string("[") + section + "]"));
        lines.push_back(added);
      } else {
        // After the section's last key, before its trailing blank lines.
        size_t end = sectionEnd(lines, at);
        size_t insertAt = static_cast<size_t>(at) + 1;
        for (size_t i = insertAt; i < end; ++i) {
          if (lines[i].kind != Line::kOther || !trimmed(lines[i].text, 0, lines[i].text.size()).empty()) {
            insertAt = i + 1;
          }
        }
        lines.insert(lines.begin() + static_cast<long>(insertAt), added);
      }
    }
  }
  if (profile.replace(joined(lines))) return TRUE;
  qoplat::setLastErrorFromErrno();
  return FALSE;
}
}

#include "platform/profile/private_profile.h"

#include <fcntl.h>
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

}  // namespace

extern "C" {

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  std::string content;
  bool present = readProfile(fileName, content);
  std::vector<Line> lines = present ? parseAll(content) : std::vector<Line>();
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
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (removing ? 0 : O_CREAT), 0666);
  if (fd < 0) {
    if (removing && errno == ENOENT) return TRUE;  // nothing to remove, nothing made
    qoplat::setLastErrorFromErrno();
    return FALSE;
  }
  qoplat::lockWholeFile(fd, F_WRLCK);
  std::string content;
  if (!qoplat::readWholeFile(fd, content)) {
    qoplat::setLastErrorFromErrno();
    close(fd);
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
  bool ok = qoplat::rewriteWholeFile(fd, joined(lines));
  if (!ok) qoplat::setLastErrorFromErrno();
  close(fd);
  return ok ? TRUE : FALSE;
}
}

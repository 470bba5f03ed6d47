#include "core/file_name.h"

#include <algorithm>
#include <string>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/clock/clock.h"

namespace {

// Alias chains longer than this are taken to loop.
constexpr int kAliasDepthLimit = 32;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool startsWithNoCase(const char* text, const char* prefix) {
  int n = strLen(prefix);
  return strLen(text) >= n && strnCompareNoCase(text, prefix, n) == 0;
}

struct PathParts {
  cString drive;
  cString folder;
  cString name;
  cString extension;
};

cString slice(const char* text, int from, int to) {
  if (to <= from) return cString();
  cString out;
  char* copy = static_cast<char*>(qo_malloc(static_cast<unsigned>(to - from + 1)));
  if (!copy) return out;
  for (int i = from; i < to; ++i) copy[i - from] = text[i];
  copy[to - from] = 0;
  out = copy;
  qo_free(copy);
  return out;
}

// Drive ("C:" or "\\server"), folder (up to and including the last
// separator), name and extension (from the last dot of the last component).
// Separators, dots and colons never occur as trail bytes, so bytes can be
// scanned one by one.
PathParts splitParts(const char* text) {
  PathParts parts;
  int n = strLen(text);
  if (!n) return parts;
  int at = 0;
  if (n >= 2 && isSeparator(text[0]) && isSeparator(text[1])) {
    at = 2;
    while (at < n && !isSeparator(text[at])) ++at;
    parts.drive = slice(text, 0, at);
  } else if (n >= 2 && text[1] == ':') {
    at = 2;
    parts.drive = slice(text, 0, 2);
  }
  int lastSeparator = -1;
  for (int i = at; i < n; ++i) {
    if (isSeparator(text[i])) lastSeparator = i;
  }
  int nameStart = lastSeparator >= 0 ? lastSeparator + 1 : at;
  parts.folder = slice(text, at, nameStart);
  int dot = -1;
  for (int i = nameStart; i < n; ++i) {
    if (text[i] == '.') dot = i;
  }
  int nameEnd = dot >= 0 ? dot : n;
  parts.name = slice(text, nameStart, nameEnd);
  parts.extension = slice(text, nameEnd, n);
  return parts;
}

cString partOf(const PathParts& parts, int part) {
  switch (part) {
    case QO_PATH_DRIVE: return parts.drive;
    case QO_PATH_FOLDER: return parts.folder;
    case QO_PATH_DRIVE_FOLDER: return parts.drive + parts.folder;
    case QO_PATH_NAME: return parts.name;
    case QO_PATH_EXTENSION: return parts.extension;
    case QO_PATH_NAME_EXTENSION: return parts.name + parts.extension;
    default: return cString();
  }
}

// Writes text to an output buffer of QO_MAX_PATH bytes; a text that does
// not fit is refused (an empty result) rather than cut into another name.
void writeName(char* out, const char* text) {
  if (strLen(text) >= QO_MAX_PATH) {
    out[0] = 0;
    return;
  }
  strCopy(out, text);
}

// The folder with one trailing separator removed.
cString withoutTrailingSeparator(const char* folder) {
  int n = strLen(folder);
  if (n && isSeparator(folder[n - 1])) return slice(folder, 0, n - 1);
  return cString(folder);
}

bool endsWithSeparator(const char* text) {
  int n = strLen(text);
  return n && isSeparator(text[n - 1]);
}

// The separator of what is joined to a folder: "/" under a host path
// ("/home/u/app", written without a backslash), so that a name completed
// in it reads as the host writes paths; "\\" under a Windows-style folder.
char separatorUnder(const char* folder) {
  return qoIsHostFolder(folder) ? '/' : '\\';
}

// A relative part joined under a folder, its separators in the folder's
// style. A trail byte of CP949 is never a separator, so bytes are turned
// one by one.
cString inStyleUnder(const char* folder, const char* rest) {
  if (separatorUnder(folder) != '/' || !rest) return cString(rest);
  std::string turned = rest;
  std::replace(turned.begin(), turned.end(), '\\', '/');
  return cString(turned.c_str());
}

cString extensionText(const char* extension) {
  if (!extension || !*extension) return cString();
  if (extension[0] == '.') return cString(extension);
  return cString(".") + extension;
}

// One round of prefix resolution; false when nothing more is to be done.
bool resolveOnce(cString& name, bool& again) {
  again = false;
  if (name.isBlank()) return true;
  if (startsWithNoCase(name, "HOME:")) {
    const char* rest = name.data() + 5;
    if (*rest == '\\') ++rest;
    const char* home = qoAppIdentity().appDir();
    name = cString(home) + inStyleUnder(home, rest);
    return true;
  }
  const cAliasList* aliases = qoAppIdentity().aliasPath();
  for (int i = 0; i < aliases->count(); ++i) {
    cString path = aliases->path(i);
    if (path.isBlank()) return true;  // an alias without a folder ends the lookup
    cString prefix = aliases->alias(i) + ":";
    if (!startsWithNoCase(name, prefix)) continue;
    const char* rest = name.data() + prefix.length();
    cString resolved = path;
    const char separator[2] = {separatorUnder(path), 0};
    if (!endsWithSeparator(path) && *rest != '\\' && *rest != '/') resolved << separator;
    resolved << inStyleUnder(path, rest);
    name = resolved;
    again = true;
    return true;
  }
  return true;
}

}  // namespace

bool qoResolveAlias(const char* name, cString& resolved) {
  resolved = name;
  for (int depth = 0; depth < kAliasDepthLimit; ++depth) {
    bool again = false;
    resolveOnce(resolved, again);
    if (!again) return true;
  }
  resolved = name;
  return false;
}

bool qoIsHostFolder(const char* folder) {
  return folder && folder[0] == '/' && strSearch(folder, "\\", -1) < 0;
}

cString qoWithSeparator(const char* folder) {
  cString text = folder;
  if (text.hasContent() && !endsWithSeparator(text)) {
    const char separator[2] = {separatorUnder(text), 0};
    text << separator;
  }
  return text;
}

bool qoIsAddressScheme(const char* name) {
  static const char* const kSchemes[] = {"http:", "ftp:", "news:", "mailto:"};
  for (const char* scheme : kSchemes) {
    if (startsWithNoCase(name, scheme)) return true;
  }
  return false;
}

cFileName& cFileName::operator=(const char* text) {
  name = text;
  return *this;
}

cFileName& cFileName::operator=(const cFileName& other) {
  name = other.name;
  return *this;
}

cFileName& cFileName::operator=(const cString& text) {
  name = text;
  return *this;
}

char cFileName::operator[](int position) const {
  if (position < 0 || position >= name.length()) return 0;
  return name[position];
}

bool cFileName::isExtension(const char* extension) const {
  if (isBlank()) return false;
  cString own = getExtension();
  if (!extension || !*extension) return own.isBlank() || own.equals(".");
  const char* wanted = extension[0] == '.' ? extension + 1 : extension;
  const char* have = own.isBlank() ? "" : own.data() + 1;
  return strIsEqualNoCase(have, wanted) != 0;
}

void cFileName::changeExtension(const char* extension) {
  char out[QO_MAX_PATH] = {};
  qoChangeExtension(out, name, extension);
  name = out;
}

void cFileName::getTempName() {
  char out[QO_MAX_PATH] = {};
  _GetTempFileName(out, nullptr, nullptr);
  name = out;
}

void cFileName::fullWithDir(const char* text, const char* defaultFolder, const char* defaultExtension) {
  char out[QO_MAX_PATH] = {};
  qoMakeFullName(out, text, defaultFolder, defaultExtension);
  name = out;
}

void cFileName::fullWithFriend(const char* text, const char* friendName, const char* defaultExtension) {
  cString folder = cFileName(friendName).split(QO_PATH_DRIVE_FOLDER);
  cString copy = text;  // text may be this object's own name
  fullWithDir(copy, folder, defaultExtension);
}

int cFileName::parseAlias() {
  cString resolved;
  bool ok = qoResolveAlias(name, resolved);
  name = resolved;
  return ok ? 1 : 0;
}

cString cFileName::split(int part) const {
  if (isBlank()) return cString();
  return partOf(splitParts(name), part);
}

extern "C" {

void qoMakeFullName(char* out, const char* name, const char* defaultFolder, const char* defaultExtension) {
  if (!out) {
    qoErrorSetMsg(kMsgNOBufferForDestinationInQoMakeFullName);
    return;
  }
  if (!name || !*name || strSearch(name, "@", -1) >= 0 || startsWithNoCase(name, "www.")) {
    strCopyToField(out, QO_MAX_PATH, name);
    return;
  }
  cString resolved;
  qoResolveAlias(name, resolved);
  if (resolved.isBlank() || qoIsAddressScheme(resolved)) {
    strCopyToField(out, QO_MAX_PATH, name);
    return;
  }
  PathParts parts = splitParts(resolved);
  bool haveDefault = defaultFolder && *defaultFolder;
  // The work folder only when the name needs a folder: asking for it may
  // check the disk.
  auto base = [&] { return haveDefault ? cString(defaultFolder) : cString(qoAppIdentity().workDir()); };
  cString full;
  if (parts.drive.isBlank() && parts.folder.isBlank()) {
    cString folder = base();
    const char separator[2] = {separatorUnder(folder), 0};
    full = withoutTrailingSeparator(folder) + separator + parts.name;
  } else if (parts.drive.hasContent()) {
    full = parts.drive + parts.folder + parts.name;
  } else if (parts.folder[0] == '/') {
    full = parts.folder + parts.name;  // a host path from the root is complete
  } else if (isSeparator(parts.folder[0])) {
    if (haveDefault && defaultFolder[1] == ':') {
      full = slice(defaultFolder, 0, 2) + parts.folder + parts.name;
    } else {
      full = parts.folder + parts.name;
    }
  } else {
    full = base();
    const char separator[2] = {separatorUnder(full), 0};
    if (!endsWithSeparator(full)) full << separator;
    full << inStyleUnder(full, parts.folder) << parts.name;
  }
  full << (parts.extension.hasContent() ? parts.extension : extensionText(defaultExtension));
  writeName(out, full);
}

void qoSplitPath(char* out, const char* name, int part) {
  if (!out) {
    qoErrorSetMsg(kMsgNOBufferForDestinationInQoSplitPath);
    return;
  }
  cString resolved;
  qoResolveAlias(name, resolved);
  if (resolved.isBlank()) {
    strCopyToField(out, QO_MAX_PATH, name);
    return;
  }
  if (part < QO_PATH_DRIVE || part > QO_PATH_EXTENSION) return;
  PathParts parts = splitParts(resolved);
  if (part == QO_PATH_DRIVE_FOLDER) {
    // Taken from the given text, so that an alias before a bare name stays.
    int keep = strLen(name) - (parts.name.length() + parts.extension.length());
    writeName(out, slice(name, 0, keep < 0 ? 0 : keep));
    return;
  }
  writeName(out, partOf(parts, part));
}

void qoChangeExtension(char* out, const char* name, const char* extension) {
  if (!out || !name || !*name) return;
  // Only the last component's extension: a dot in a folder name stays.
  int n = strLen(name);
  int cut = n;
  for (int i = n - 1; i >= 0 && !isSeparator(name[i]); --i) {
    if (name[i] == '.') {
      cut = i;
      break;
    }
  }
  cString result = slice(name, 0, cut);
  if (extension) {
    if (extension[0] != '.') result << ".";
    result << extension;
  }
  writeName(out, result);
}

int qoHasNoDrvDir(const char* name) {
  cString resolved;
  qoResolveAlias(name, resolved);
  if (resolved.isBlank()) return 1;
  PathParts parts = splitParts(resolved);
  if (parts.folder.isBlank()) return 1;
  // A host path from the root ("/home/...") stands on the host's one drive.
  if (parts.drive.isBlank() && parts.folder[0] != '/') return 1;
  return 0;
}

void _GetTempFileName(char* out, const char* folder, const char* extension) {
  if (!out) return;
  cString where = (folder && *folder && qoIsDir(folder)) ? cString(folder) : cString(qoAppIdentity().tempDir());
  cString suffix = extension && *extension ? extensionText(extension) : cString(".TMP");
  // A name that is already taken (by another process, or by a file left
  // behind) is passed over; creating the file with qoCreateFile then
  // refuses any name taken in between.
  DWORD tick = GetTickCount();
  for (int tries = 0; tries < 1000; ++tries) {
    tick = GetTickCount();
    cString name = cString("T") + static_cast<unsigned long>(tick);
    char full[QO_MAX_PATH] = {};
    qoMakeFullName(full, name, where, suffix);
    cString resolved;
    qoResolveAlias(full, resolved);
    writeName(out, resolved);
    if (!cFileName(out).isExistNoError()) break;
    while (GetTickCount() == tick) Sleep(1);
  }
  // The next call of this process gets another tick, so another name.
  while (GetTickCount() == tick) Sleep(1);
}
}

#include "app/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/name_flush.h"
#include "platform/files/file_api.h"
#include "platform/profile/private_profile.h"
#include "platform/system/last_error.h"
#include "storage/files/positioned_io.h"

namespace {

constexpr char kSettings[] = "Settings";
constexpr char kPathAlias[] = "Path Alias";

// The old file's bytes; false when it cannot be read. A missing file reads
// as empty.
bool readOldFile(const char* fileName, std::string& content, bool& exists) {
  content.clear();
  exists = false;
  HFILE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
  if (!file) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
  exists = true;
  char buffer[4096];
  DWORD done = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &done, nullptr) != FALSE) && done > 0) content.append(buffer, done);
  CloseHandle(file);
  return ok;
}

// A profile is text: a NUL byte means the file is something else (or was
// overwritten by something else), and rewriting it would lose that.
bool looksDamaged(const std::string& content) { return content.find('\0') != std::string::npos; }

void reportDamaged(const char* fileName) {
  qoErrorSetMsg(kMsgBadFileFormat);
  qoErrorSetFile(fileName);
}

// Checks the file before it is read or rewritten: false (reported) when it
// cannot be read or is damaged.
bool usableFile(const char* fileName, std::string& content, bool& exists) {
  if (!readOldFile(fileName, content, exists)) {
    qoErrorSetSystem(kMsgFailureInReadingTheSettingsFile);
    qoErrorSetFile(fileName);
    return false;
  }
  if (looksDamaged(content)) {
    reportDamaged(fileName);
    return false;
  }
  return true;
}

bool writeAll(const char* fileName, const std::string& content) {
  HFILE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (!file) return false;
  DWORD done = 0;
  bool ok = content.empty() ||
            (WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &done, nullptr) && done == content.size());
  CloseHandle(file);
  return ok;
}

// Copies the file beside it, lets edit change the copy through the profile
// functions and puts the copy in the old file's place once every change is
// written and on the disk; the folder is flushed after the rename, so that
// a power cut after the return keeps the new settings.
bool rewriteSettings(const char* fileName, const std::function<bool(const char* copy)>& edit) {
  std::string content;
  bool exists = false;
  if (!usableFile(fileName, content, exists)) return false;
  std::string copy = std::string(fileName) + ".new";
  bool ok = writeAll(copy.c_str(), content) && edit(copy.c_str()) && qoWrittenOnDisk(copy.c_str()) &&
            qoio::replaceFile(fileName, copy.c_str());
  if (!ok) {
    qoErrorSetSystem(kMsgFailureInWritingTheSettingsFile);
    qoErrorSetFile(fileName);
    DWORD error = GetLastError();
    DeleteFileA(copy.c_str());
    SetLastError(error);
  }
  return ok;
}

// The record's texts hold nothing at all when empty; the file gets an
// empty value, never a deleted key.
const char* valueOf(const cString& text) { return text.isBlank() ? "" : static_cast<const char*>(text); }

void readText(const char* section, const char* key, const std::string& content, char* buffer, DWORD size) {
  qoplat::profileStringOf(content, section, key, "", buffer, size);
}

}  // namespace

bool readSettingsFile(const char* fileName, cSettingsRecord* record) {
  std::string content;
  bool exists = false;
  bool usable = usableFile(fileName, content, exists);
  // An unusable file reads as an absent one: defaults, the program's paths.
  // Every value comes from the one reading (a file looked for once, not
  // once a value, and never half of one version and half of the next).
  if (!usable) content.clear();
  char text[260];
  readText(kSettings, "WorkDir", content, text, sizeof text);
  record->workFolder = text;
  readText(kSettings, "PostFile", content, text, sizeof text);
  record->zipFile = text;
  char number[10];
  readText(kSettings, "LineOut", content, number, sizeof number);
  record->lineOut = number[0] ? std::atoi(number) : -1;
  for (int i = 0; i < record->aliases.count(); ++i) {
    readText(kPathAlias, record->aliases.alias(i), content, text, sizeof text);
    if (text[0]) record->aliases.setPath(i, text);
  }
  return usable;
}

bool writeSettingsFile(const char* fileName, const cSettingsRecord& record) {
  return rewriteSettings(fileName, [&record](const char* copy) {
    if (!WritePrivateProfileStringA(kSettings, "WorkDir", valueOf(record.workFolder), copy)) return false;
    if (!WritePrivateProfileStringA(kSettings, "PostFile", valueOf(record.zipFile), copy)) return false;
    if (!WritePrivateProfileStringA(kPathAlias, nullptr, nullptr, copy)) return false;
    for (int i = 0; i < record.aliases.count(); ++i) {
      if (!WritePrivateProfileStringA(kPathAlias, record.aliases.alias(i), valueOf(record.aliases.path(i)), copy)) return false;
    }
    char number[16] = {};
    if (record.lineOut >= 0) std::snprintf(number, sizeof number, "%d", record.lineOut);
    return WritePrivateProfileStringA(kSettings, "LineOut", number, copy) != FALSE;
  });
}

bool readPositionFile(const char* fileName, SavedPlacement* placement) {
  char text[30];
  GetPrivateProfileStringA(kSettings, "Position", "", text, sizeof text, fileName);
  int numbers[5] = {};
  const char* at = text;
  for (int i = 0; i < 5 && at; ++i) {
    numbers[i] = std::atoi(at);
    at = std::strchr(at, ',');
    if (at) ++at;
  }
  if (numbers[2] < 50 || numbers[3] < 50) return false;
  placement->hasSize = true;
  placement->left = numbers[0] < 1 ? 0 : numbers[0];
  placement->top = numbers[1] < 1 ? 0 : numbers[1];
  placement->width = numbers[2];
  placement->height = numbers[3];
  placement->showCommand = numbers[4];
  return true;
}

bool writePositionFile(const char* fileName, const SavedPlacement& placement) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", placement.left, placement.top, placement.width,
                placement.height, placement.showCommand);
  // A window closed where it was opened leaves the file as it is: closing
  // writes and flushes nothing then.
  std::string content;
  bool exists = false;
  if (!usableFile(fileName, content, exists)) return false;
  char stored[64] = {};
  if (exists) GetPrivateProfileStringA(kSettings, "Position", "", stored, sizeof stored, fileName);
  if (std::strcmp(stored, text) == 0) return true;
  return rewriteSettings(fileName, [&text](const char* copy) {
    return WritePrivateProfileStringA(kSettings, "Position", text, copy) != FALSE;
  });
}

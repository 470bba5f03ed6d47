// The application's settings file (read and written only when it exists;
// a value read whole, however long), the registry object cRegistry over
// the platform's registry store, and the folder chooser object cFolderDlg.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/name_flush.h"
#include "core/registry.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/variables/folder_dialog_state.h"
#include "platform/profile/private_profile.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/environment.h"
#include "services/folder_dialog.h"

namespace {

// The settings file when it exists; empty otherwise.
std::string settingsFile() {
  const char* name = QueryIniFileName();
  std::string file = name ? name : "";
  return !file.empty() && qoIsFile(file.c_str()) ? file : std::string();
}

// The whole value: the buffer grows until the value fits.
std::string settingsValue(const std::string& file, const std::string& section, const std::string& key) {
  if (file.empty()) return "";
  for (DWORD size = 512;; size *= 2) {
    std::vector<char> buffer(size, 0);
    DWORD got = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), size, file.c_str());
    if (got < size - 1 || size >= (1u << 26)) return std::string(buffer.data(), got);
  }
}

void getString(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string section = a.text();
  std::string key = a.text();
  result = settingsValue(settingsFile(), section, key).c_str();
}

// The first nine bytes of the value read as a decimal number.
void getValue(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string section = a.text();
  std::string key = a.text();
  std::string value = settingsValue(settingsFile(), section, key).substr(0, 9);
  r.word = static_cast<uint32_t>(std::atoi(value.c_str()));
}

// The file is rewritten beside itself and renamed into place: true only
// once the folder's record of that rename is on the disk too, so that a
// power cut after it does not bring the old values back.
void written(BuiltinResult& r, const std::string& section, const std::string& key, const char* value) {
  std::string file = settingsFile();
  r.word = !file.empty() && WritePrivateProfileStringA(section.c_str(), key.c_str(), value, file.c_str()) &&
                   qoNameOnDisk(file.c_str())
               ? 1
               : 0;
}
void setString(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string section = a.text();
  std::string key = a.text();
  std::string value = a.text();
  written(r, section, key, value.c_str());
}
void setValue(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string section = a.text();
  std::string key = a.text();
  char value[16];
  std::snprintf(value, sizeof value, "%d", a.integer());
  written(r, section, key, value);
}

// The registry object: a root key opened for reading, or reading and
// writing (mode 1).
cRegistry& registryOf(BuiltinArgs& a) { return a.object<cRegistry>(TYPE_REGISTRY); }

void registryOpen(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cRegistry& registry = registryOf(a);
  uint32_t root = static_cast<uint32_t>(a.integer());
  int32_t mode = a.integer();
  registry.close();
  registry.open(HKEY(root), mode);
}
void registryClose(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  registryOf(a).close();
}
void registryText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  cRegistry& registry = registryOf(a);
  std::string path = a.text();
  std::string name = a.text();
  result = registry.readString(path.c_str(), name.c_str());
}
void registrySetText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cRegistry& registry = registryOf(a);
  std::string path = a.text();
  std::string name = a.text();
  std::string value = a.text();
  registry.writeString(path.c_str(), name.c_str(), value.c_str());
}
void registryDeleteName(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cRegistry& registry = registryOf(a);
  std::string path = a.text();
  std::string name = a.text();
  r.word = registry.deleteName(path.c_str(), name.c_str()) ? 1 : 0;
}
void registryCreateFolder(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cRegistry& registry = registryOf(a);
  std::string path = a.text();
  r.word = registry.createPath(path.c_str()) ? 1 : 0;
}
void registryDeleteFolder(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cRegistry& registry = registryOf(a);
  std::string path = a.text();
  r.word = registry.deletePath(path.c_str()) ? 1 : 0;
}

// The folder chooser object.
cDlgFolder& folderOf(BuiltinArgs& a) { return a.object<cDlgFolder>(TYPE_FOLDERDLG); }

void setComment(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cDlgFolder& folder = folderOf(a);
  folder.comment = a.text().c_str();
}
void setPath(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cDlgFolder& folder = folderOf(a);
  folder.startPath = a.text().c_str();
}
// IDOK with the choice kept in the object, IDCANCEL, or -1 when the item
// chosen has no file-system path. The chooser starts in the object's folder.
void show(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cDlgFolder& folder = folderOf(a);
  CFolderDialog dialog(folder.comment.data(), folder.startPath.isBlank() ? "" : folder.startPath.data(), HWND(),
                       BIF_RETURNONLYFSDIRS);
  int answer = dialog.DoModal();
  if (answer == IDOK) {
    folder.chosenPath = dialog.GetFolderPath();
    folder.chosenName = dialog.GetFolderDisplayName();
  }
  r.word = static_cast<uint32_t>(answer);
}
void getPath(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = folderOf(a).chosenPath;
}
void getName(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = folderOf(a).chosenName;
}

}  // namespace

void installSettingsBuiltins() {
  const BuiltinEntry entries[] = {
      {{56, -1}, getString},           {{57, -1}, getValue},             {{58, -1}, setString},
      {{59, -1}, setValue},            {{434, -1}, registryOpen},        {{435, -1}, registryClose},
      {{436, -1}, registryText},       {{437, -1}, registrySetText},     {{438, -1}, registryDeleteName},
      {{439, -1}, registryCreateFolder}, {{440, -1}, registryDeleteFolder}, {{422, -1}, setComment},
      {{423, -1}, setPath},            {{424, -1}, show},                {{425, -1}, getPath},
      {{426, -1}, getName},
  };
  installBuiltins(entries);
}

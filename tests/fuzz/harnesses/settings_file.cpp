// A settings file (a private profile): every section and key listed and
// read as text and number, the application's settings and window position
// read from it, then rewritten as the run time saves them, a key changed
// and a section removed in place.
#include <string>
#include <vector>

#include "platform/profile/private_profile.h"
#include "app/settings_file.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

// The names of a zero-separated list as the profile functions give it.
std::vector<std::string> namesIn(const char* list, DWORD length) {
  std::vector<std::string> names;
  for (DWORD at = 0; at < length && list[at];) {
    std::string name(list + at);
    at += static_cast<DWORD>(name.size()) + 1;
    names.push_back(name);
  }
  return names;
}

}  // namespace

int fuzzSettingsFile(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string path = fuzz::pathOf("APP.INI");
  if (!fuzz::writeFile(path, fuzz::Part{data, size})) return 0;
  const char* file = path.c_str();

  char list[2048];
  char text[300];
  DWORD length = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, file);
  std::vector<std::string> sections = namesIn(list, length);
  for (size_t s = 0; s < sections.size() && s < 8; ++s) {
    length = GetPrivateProfileStringA(sections[s].c_str(), nullptr, "", list, sizeof list, file);
    std::vector<std::string> keys = namesIn(list, length);
    for (size_t k = 0; k < keys.size() && k < 16; ++k) {
      GetPrivateProfileStringA(sections[s].c_str(), keys[k].c_str(), "x", text, sizeof text, file);
      GetPrivateProfileStringA(sections[s].c_str(), keys[k].c_str(), "x", text, 5, file);
      GetPrivateProfileIntA(sections[s].c_str(), keys[k].c_str(), -1, file);
    }
  }

  cSettingsRecord record;
  record.aliases.append("DATA", "C:\\DATA");
  record.aliases.append("사진", "C:\\PICS");
  readSettingsFile(file, &record);
  SavedPlacement placement;
  readPositionFile(file, &placement);
  if (writeSettingsFile(file, record)) readSettingsFile(file, &record);
  placement.width = placement.height = 100;
  writePositionFile(file, placement);

  WritePrivateProfileStringA(sections.empty() ? "Settings" : sections[0].c_str(), "WorkDir", "D:\\WORK", file);
  if (!sections.empty()) WritePrivateProfileStringA(sections.back().c_str(), nullptr, nullptr, file);
  return 0;
}

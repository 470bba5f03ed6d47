// Exercised by tests/platform/host_path_test.cpp.
#include "platform/profile/drive_map.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/profile/private_profile.h"
#include "platform/text/cp949.h"

namespace qoplat {

int loadPathMappings(const char* profileFile) {
  std::vector<char> keys(8192);
  // The null key asks for the names of the section's keys, each ending in a NUL.
  DWORD n = GetPrivateProfileStringA("Drive Map", nullptr, "", keys.data(), static_cast<DWORD>(keys.size()),
                                     profileFile);
  int taken = 0;
  // Each step skips one name and its NUL: for "C:" and "D:" n is 6 and i goes 0, 3, 6.
  for (DWORD i = 0; i < n && keys[i];) {
    const char* key = &keys[i];
    size_t len = std::strlen(key);
    char value[MAX_PATH];
    GetPrivateProfileStringA("Drive Map", key, "", value, sizeof value, profileFile);
    // An empty value maps nothing and is not counted; nor is a key that is neither a drive nor a
    // share.
    if (value[0]) {
      std::string folder = cp949ToUtf8(value);
      if (len == 2 && key[1] == ':') {
        setDriveMapping(key[0], folder);
        ++taken;
      } else if ((key[0] == '\\' || key[0] == '/') && (key[1] == '\\' || key[1] == '/')) {
        setNetworkMapping(key, folder);
        ++taken;
      }
    }
    i += static_cast<DWORD>(len) + 1;
  }
  return taken;
}

}  // namespace qoplat

/*
 * Answers the Windows registry calls from one stored file per root. Each call turns its handle
 * into a root and a path, then loads that root's RegistryStore afresh; a change is made in the
 * loaded store and saved before the call returns. Only the table of open handles lives on between
 * calls, shared by all threads under one mutex. It holds paths and access, not contents, so a
 * handle can outlast the key it names. For the classes root, lookups that the store cannot answer
 * go on to the host's file associations.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/files/posix_io.h"
#include "platform/registry/registry_store.h"
#include "platform/system/last_error.h"

namespace {

using qoplat::RegistryStore;
using qoplat::sameNameIgnoringCase;

struct OpenKey {
  HKEY root;
  std::string path;  // below the root, backslash-separated, no leading or trailing backslash
  // Checked by the calls that change something; queries do not look at it.
  bool writable;
};

// The mutex guards both the map and the counter; hold it for every access.
struct Keys {
  std::mutex mutex;
  std::map<uint32_t, OpenKey> open;
  uint32_t next = 1;
};

Keys& keys() {
  static Keys k;
  return k;
}

bool isRoot(HKEY key) {
  // The ids handed out by remember stay below 0x80000000, so an opened key is never mistaken for a
  // root.
  uint32_t id = static_cast<uint32_t>(key);
  return id == 0x80000000u || id == 0x80000001u || id == 0x80000002u || id == 0x80000003u || id == 0x80000005u ||
         id == 0x80000006u;
}

// The root and path that a key handle stands for.
bool resolveKey(HKEY key, OpenKey& out) {
  if (isRoot(key)) {
    // Roots need no opening: they have an empty path, may be written and never enter the table.
    out = OpenKey{key, std::string(), true};
    return true;
  }
  Keys& k = keys();
  std::lock_guard<std::mutex> lock(k.mutex);
  auto it = k.open.find(static_cast<uint32_t>(key));
  if (it == k.open.end()) return false;
  // The entry is copied while the lock is held, so another thread may close the handle while the
  // caller goes on.
  out = it->second;
  return true;
}

// The base path with the subkey's components added; only backslashes
// separate keys (class names such as "text/plain" hold slashes).
std::string joinPath(const std::string& base, const char* subKey) {
  std::string path = base;
  std::string part;
  auto take = [&] {
    // Empty components vanish: base "Software" with subkey "\A\\B\" gives "Software\A\B".
    if (part.empty()) return;
    if (!path.empty()) path.push_back('\\');
    path += part;
    part.clear();
  };
  for (const char* p = subKey ? subKey : ""; *p; ++p) {
    // A byte from 0x80 up takes the next one along unexamined, so a trail byte cannot act as a
    // separator. The test of p[1] keeps a lone lead byte at the end from stepping over the NUL.
    if (static_cast<unsigned char>(*p) >= 0x80 && p[1]) {
      part.push_back(p[0]);
      part.push_back(p[1]);
      ++p;
    } else if (*p == '\\') {
      take();
    } else {
      part.push_back(*p);
    }
  }
  take();
  return path;
}

HKEY remember(const OpenKey& key) {
  Keys& k = keys();
  std::lock_guard<std::mutex> lock(k.mutex);
  uint32_t id = k.next++;
  // Ids run from 1 to 0x7FFFFFFF and then start again at 1, so 0 is never a handle.
  if (k.next >= 0x80000000u) k.next = 1;
  k.open[id] = key;
  return HKEY(id);
}

bool keyExists(const OpenKey& key) {
  // A root exists even when nothing has been stored under it.
  if (key.path.empty()) return true;
  RegistryStore store(key.root);
  if (!store.load(false)) return false;
  return store.findKey(key.path) >= 0 || (key.root == HKEY_CLASSES_ROOT && qoplat::classesKeyKnown(key.path));
}

}  // namespace

extern "C" {

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  if (!resolveKey(key, base)) return ERROR_INVALID_HANDLE;
  // Either right makes the handle writable: KEY_READ (0x20019) has neither bit, KEY_WRITE
  // (0x20006) has both.
  OpenKey opened{base.root, joinPath(base.path, subKey), (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0};
  if (!keyExists(opened)) return ERROR_FILE_NOT_FOUND;
  *result = remember(opened);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, HKEY* result,
                     DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  if (!resolveKey(key, base)) return ERROR_INVALID_HANDLE;
  OpenKey opened{base.root, joinPath(base.path, subKey), (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0};
  bool created = false;
  if (!opened.path.empty()) {
    // Write access on the base is needed even when the subkey turns out to exist. An empty subkey
    // skips this block and gives another handle to the base key.
    if (!base.writable) return ERROR_ACCESS_DENIED;
    RegistryStore store(opened.root);
    if (!store.load(true)) return static_cast<LONG>(GetLastError());
    created = store.createKey(opened.path);
    // An existing key leaves the store unchanged, so nothing is saved.
    if (created && !store.save()) return static_cast<LONG>(GetLastError());
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = remember(opened);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (isRoot(key)) return ERROR_SUCCESS;
  Keys& k = keys();
  std::lock_guard<std::mutex> lock(k.mutex);
  // Closing the same handle twice reports the second call as invalid.
  return k.open.erase(static_cast<uint32_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  OpenKey at;
  if (!resolveKey(key, at)) return ERROR_INVALID_HANDLE;
  RegistryStore store(at.root);
  if (!store.load(false)) return ERROR_FILE_NOT_FOUND;
  qoplat::RegistryValue value;
  // A stored value comes first and hides the host's answer for the same key.
  if (!store.findValue(at.path, name ? name : "", value) &&
      !(at.root == HKEY_CLASSES_ROOT && qoplat::classesValue(at.path, name ? name : "", value))) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (type) *type = value.type;
  DWORD needed = static_cast<DWORD>(value.bytes.size());
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // The caller's room is kept before the needed size overwrites it. A 9-byte value with room for 4
  // sets size to 9, copies nothing and returns ERROR_MORE_DATA.
  DWORD room = *size;
  *size = needed;
  if (!data) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  std::memcpy(data, value.bytes.data(), needed);
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  OpenKey at;
  if (!resolveKey(key, at)) return ERROR_INVALID_HANDLE;
  if (!at.writable) return ERROR_ACCESS_DENIED;
  RegistryStore store(at.root);
  if (!store.load(true)) return static_cast<LONG>(GetLastError());
  // The key may have been deleted since the handle was opened, or be known only from the host's
  // associations; it is then made along with the value.
  if (!at.path.empty() && store.findKey(at.path) < 0) store.createKey(at.path);
  qoplat::RegistryValue value;
  value.name = name ? name : "";
  value.type = type;
  // Null data or a zero size stores an empty value.
  if (data && size) value.bytes.assign(reinterpret_cast<const char*>(data), size);
  store.setValue(at.path, value);
  return store.save() ? ERROR_SUCCESS : static_cast<LONG>(GetLastError());
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
  OpenKey at;
  if (!resolveKey(key, at)) return ERROR_INVALID_HANDLE;
  if (!at.writable) return ERROR_ACCESS_DENIED;
  RegistryStore store(at.root);
  if (!store.load(true)) return static_cast<LONG>(GetLastError());
  // Only stored values can be deleted; one that comes from the host's associations counts as not
  // found.
  if (!store.deleteValue(at.path, name ? name : "")) return ERROR_FILE_NOT_FOUND;
  return store.save() ? ERROR_SUCCESS : static_cast<LONG>(GetLastError());
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  OpenKey base;
  if (!resolveKey(key, base)) return ERROR_INVALID_HANDLE;
  if (!base.writable) return ERROR_ACCESS_DENIED;
  std::string path = joinPath(base.path, subKey);
  // Only a root with an empty subkey gets here with no path. An empty subkey on any other handle
  // deletes the key of that handle itself.
  if (path.empty()) return ERROR_ACCESS_DENIED;
  RegistryStore store(base.root);
  if (!store.load(true)) return static_cast<LONG>(GetLastError());
  if (store.findKey(path) < 0) return ERROR_FILE_NOT_FOUND;
  if (store.hasSubkeys(path)) return ERROR_ACCESS_DENIED;
  store.deleteKey(path);
  return store.save() ? ERROR_SUCCESS : static_cast<LONG>(GetLastError());
}
}

/*
 * Reads, writes and deletes text values and keys of the registry, either through an object that
 * holds one root key open or through flat functions that open and close their keys within the
 * call. Both ways of reading end in qoRegistryText, which fetches the value and cuts it to a
 * limit. The object must be opened before use; until a root is held its reads give empty text, and
 * its changes also need mode 1. Subkeys are opened per call and closed before returning.
 */
#include "core/registry.h"

#include <vector>

#include "core/str_functions.h"
#include "platform/system/last_error.h"

cString qoRegistryText(HKEY key, const char* valueName, int limit) {
  DWORD type = 0;
  DWORD size = 0;
  // The first query asks only for type and size, so the buffer can be made to fit. A value that
  // outgrows it before the second query gives empty text.
  if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return cString();
  if (type != REG_SZ && type != REG_EXPAND_SZ) return cString();
  std::vector<char> bytes(size + 1, 0);
  if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
      ERROR_SUCCESS) {
    return cString();
  }
  // Stored text need not end in a zero. The buffer has one byte more than the size, so this index
  // stays inside it.
  bytes[size] = 0;
  int n = strLen(bytes.data());
  n = strCharBoundary(bytes.data(), n, limit);
  bytes[static_cast<size_t>(n)] = 0;
  return cString(bytes.data());
}

void cRegistry::open(HKEY rootKey, int openMode) {
  close();
  mode = openMode;
  HKEY opened;
  // A null subkey gives a handle of the object's own on the same key, which close may release
  // without touching the caller's. If full access is refused in mode 1, root stays null and reads
  // fail too.
  if (RegOpenKeyExA(rootKey, nullptr, 0, mode == 1 ? KEY_ALL_ACCESS : KEY_READ, &opened) == ERROR_SUCCESS) {
    root = opened;
  }
}

void cRegistry::close() {
  if (root) RegCloseKey(root);
  // Null marks the object as closed, so a second close, or the destructor after one, does nothing.
  root = nullptr;
}

cString cRegistry::readString(const char* subKey, const char* valueName) {
  if (!root) return cString();
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return cString();
  cString text = qoRegistryText(key, valueName, QO_REGISTRY_TEXT_LIMIT);
  RegCloseKey(key);
  return text;
}

void cRegistry::writeString(const char* subKey, const char* valueName, const char* text) {
  if (!writable()) return;
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  const char* value = text ? text : "";
  // The length counts the ending zero: "ab" is stored as 3 bytes, and a null text as 1.
  RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                 static_cast<DWORD>(strLen(value) + 1));
  RegCloseKey(key);
}

int cRegistry::deleteName(const char* subKey, const char* valueName) {
  if (!writable()) return 0;
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  LONG rc = RegDeleteValueA(key, valueName);
  RegCloseKey(key);
  // A value that was not there also gives 0.
  return rc == ERROR_SUCCESS ? 1 : 0;
}

int cRegistry::createPath(const char* subKey) {
  if (!writable()) return 0;
  HKEY key;
  DWORD disposition = 0;
  if (RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS) {
    return 0;
  }
  // Only the key's existence matters, so the handle goes at once. A key that already existed
  // counts as success.
  RegCloseKey(key);
  return 1;
}

int cRegistry::deletePath(const char* subKey) {
  if (!writable()) return 0;
  return RegDeleteKeyA(root, subKey) == ERROR_SUCCESS ? 1 : 0;
}

cString registryRead(const char* keyPath, const char* subKey, const char* valueName, const char* defaultText) {
  cString text;
  HKEY path;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &path) == ERROR_SUCCESS) {
    HKEY key;
    if (RegOpenKeyExA(path, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      text = qoRegistryText(key, valueName, QO_REGISTRY_TEXT_LIMIT);
      RegCloseKey(key);
    }
    RegCloseKey(path);
  }
  return text.hasContent() ? text : cString(defaultText);
}

LONG registryWrite(const char* keyPath, const char* subKey, const char* valueName, const char* text) {
  HKEY path;
  LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &path, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  HKEY key;
  rc = RegCreateKeyExA(path, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // The outer key is closed before the result is looked at, so neither outcome leaves it open.
  RegCloseKey(path);
  if (rc != ERROR_SUCCESS) return rc;
  const char* value = text ? text : "";
  RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                 static_cast<DWORD>(strLen(value) + 1));
  RegCloseKey(key);
  return 0;
}

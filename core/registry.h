// Registry access: the accessor cRegistry over one root key, and the two
// flat functions that read and write under the current user's branch.
// Registry failures are silent: reads give the empty text or the default.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/registry/registry.h"

// The longest value text read, in bytes.
constexpr int QO_REGISTRY_TEXT_LIMIT = 1000;

class cRegistry : public cBase {
 public:
  cRegistry() : mode(0) {}
  ~cRegistry() { close(); }
  cRegistry(const cRegistry&) = delete;
  cRegistry& operator=(const cRegistry&) = delete;

  // Mode 1 reads and writes; any other mode only reads.
  void open(HKEY rootKey, int openMode);
  void close();

  cString readString(const char* subKey, const char* valueName);
  // Mode 1 only; the subkey must exist.
  void writeString(const char* subKey, const char* valueName, const char* text);
  int deleteName(const char* subKey, const char* valueName);
  int createPath(const char* subKey);
  int deletePath(const char* subKey);

 private:
  bool writable() const { return root && mode == 1; }

  HKEY root;
  int mode;
};

// The value under HKEY_CURRENT_USER\keyPath\subKey, or the default text
// when it is missing or empty.
cString registryRead(const char* keyPath, const char* subKey, const char* valueName, const char* defaultText);
// Creates the keys as needed and writes the value; 0 on success, else the
// system's error code of the first creation that failed.
LONG registryWrite(const char* keyPath, const char* subKey, const char* valueName, const char* text);

// The string value of an open key cut to limit bytes (never through a
// two-byte character); "" when missing or not a string.
cString qoRegistryText(HKEY key, const char* valueName, int limit);

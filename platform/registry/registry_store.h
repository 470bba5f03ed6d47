// The file behind one registry root, and the host's file associations that
// the classes root answers.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace qoplat {

struct RegistryValue {
  std::string name;  // "" is the default value
  DWORD type = REG_NONE;
  std::string bytes;
};

// Loaded from the root's file under a lock that stays until destruction:
// shared for reading, exclusive for a change (so a change is one
// read-modify-write that no other process interleaves with).
class RegistryStore {
 public:
  explicit RegistryStore(HKEY root);
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Reads the file (a missing file is an empty store). forChange creates
  // the folder and the file and takes the exclusive lock. False with the
  // last error set when that fails.
  bool load(bool forChange);
  // Puts the store's file anew in place of the old one, on the disk when
  // it returns true; false with the last error, the old file kept whole
  // when the new one could not be written.
  bool save();

  int findKey(const std::string& path) const;
  // Creates the key and its missing ancestors; true when the key was new.
  bool createKey(const std::string& path);
  bool hasSubkeys(const std::string& path) const;
  void deleteKey(const std::string& path);
  bool findValue(const std::string& path, const std::string& name, RegistryValue& out) const;
  void setValue(const std::string& path, const RegistryValue& value);
  bool deleteValue(const std::string& path, const std::string& name);

  // The folder of the store files: $XDG_CONFIG_HOME/qo (or ~/.config/qo).
  static std::string folder();

 private:
  struct Key {
    std::string path;
    std::vector<RegistryValue> values;
  };
  std::string file_;
  int fd_ = -1;
  std::vector<Key> keys_;
};

// Keys and default values that the host's associations give the classes
// root: ".ext" -> MIME type; class\shell\<verb>\command -> the command.
bool classesKeyKnown(const std::string& path);
bool classesValue(const std::string& path, const std::string& name, RegistryValue& out);

}  // namespace qoplat

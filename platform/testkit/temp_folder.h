// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace qoplat::testkit {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's host path (UTF-8), without a trailing '/'.
  const std::string& path() const { return path_; }
  // path() + "/" + name, for names given in UTF-8.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file (host name relative to the folder, its folders made as
  // needed) with the bytes.
  void write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file; "" when missing.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Points the user's configuration, data and cache folders
  // (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME) at this folder and the
  // system's data folders at nothing, so a test sees only what it writes.
  void holdUserFolders() const;

 private:
  std::string path_;
};

}  // namespace qoplat::testkit

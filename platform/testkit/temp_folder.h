// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <functional>
#include <string>

namespace qoplat::testkit {

// A fresh folder (mode 0700) under $TMPDIR, or /tmp when that is not set,
// named by the prefix and six letters of its own; "" when none could be
// made. The test command points TMPDIR at a memory file system where it
// can: the tests' tables flush to disk thousands of times, and a busy disk
// made those flushes most of the tests' time while no test looks at the
// disk itself (a cut power is played through the write faults).
std::string makeTemporaryFolder(const std::string& prefix);

// Where something made once is kept for the test run's other processes:
// $TMPDIR/name, TMPDIR being made by the test command for each run and
// removed after it; "" when TMPDIR is not set (each process then makes its
// own).
std::string runKeptPath(const std::string& name);
// Keeps a copy at `kept` ("": nowhere) through `copyTo`, which copies into
// the path it is given: the copy is made beside `kept` and renamed into
// place, so that another process never copies half of it; when another
// process kept one first, this copy goes.
void keepForRun(const std::string& kept, const std::function<bool(const std::string& to)>& copyTo);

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

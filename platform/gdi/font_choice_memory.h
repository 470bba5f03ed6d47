// The font files chosen for face names in earlier runs, kept in a small
// file of the user's so that a new process draws its first text without
// setting fontconfig up (reading its whole configuration and every font
// folder's cache costs more than the rest of a start). The choices are
// used only while everything they were made from is as it was: the same
// settings, and each configuration file and font folder with the time,
// size and identity it had; anything changed, the file is made again.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/fonts.h"

namespace qoplat::gdi {

class FontChoiceMemory {
 public:
  // The file (host path) and what the choices depend on besides files
  // (the versions and settings in force), one line of text.
  FontChoiceMemory(std::string file, std::string settings);

  // The choice remembered under the key, when still valid.
  bool recall(const std::string& key, FaceChoice* choice);
  // Keeps a choice made now with the state of the paths it depends on
  // (files or folders, missing ones too) and writes the file anew.
  void remember(const std::string& key, const FaceChoice& choice, const std::vector<std::string>& watched);

 private:
  void load();
  bool save() const;

  std::string file_;
  std::string settings_;
  bool loaded_ = false;
  std::vector<std::pair<std::string, std::string>> watched_;  // path, state
  std::map<std::string, FaceChoice> choices_;
};

// A path's state as the memory compares it: its modification time, size
// and inode, or "-" when it is missing.
std::string pathState(const std::string& path);

}  // namespace qoplat::gdi

// The open and save dialog: its state, its template (or the caller's
// old-style one), its procedure, the hook's child dialog of an Explorer
// style dialog and the CDN_ and CDM_ messages between them. Internal to
// platform/.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/file_names.h"

namespace qoplat::dialogs {

struct FileDialog {
  OPENFILENAMEA* ofn = nullptr;
  bool save = false;
  bool explorer = false;
  std::vector<FileFilter> filters;
  int filter = 0;            // index into filters
  std::string typedPattern;  // a wildcard typed into the name, overriding the filter
  std::string folder;        // host path, UTF-8
  HWND dialog{};
  HWND child{};              // an Explorer-style dialog's hook or template child
};

// Runs the dialog modally; TRUE when a name was chosen and written.
BOOL runFileDialog(FileDialog& state);

}  // namespace qoplat::dialogs

// Folders of the user for temporary files, when the application's own
// folder cannot be written.
#pragma once

#include <string>

namespace qoplat {

// The user's private folder for temporary files (host form, UTF-8, ending
// with '/'): $XDG_CACHE_HOME/qo/tmp (default ~/.cache/qo/tmp), made with
// mode 0700 when missing. "" when it cannot be made or is not the user's.
std::string privateTempFolder();

// The user's private folder for what the system keeps between runs to
// start sooner (host form, ending with '/'): $XDG_CACHE_HOME/qo (default
// ~/.cache/qo), made with mode 0700 when missing. "" as above.
std::string privateCacheFolder();

// True when the Windows-style folder name exists and this process may
// create files in it.
bool isWritableFolder(const char* name);

}  // namespace qoplat

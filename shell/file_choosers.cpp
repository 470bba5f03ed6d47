#include "shell/file_choosers.h"

#include <string>

#include "core/messages.h"
#include "platform/dialogs/common_dialogs.h"
#include "services/app_info.h"

namespace {

// A filter written "description|pattern" as the open dialog takes it: each
// part ended by a NUL and the list by one more.
std::string dialogFilter(const char* text) {
  std::string filter = std::string(text) + "|";
  for (char& c : filter)
    if (c == '|') c = '\0';
  return filter + '\0';
}

}  // namespace

bool chooseFolder(HWND owner, const char* title, char* folder) {
  char name[MAX_PATH] = {};
  BROWSEINFOA browse{};
  browse.hwndOwner = owner;
  browse.pszDisplayName = name;
  browse.lpszTitle = title;
  LPITEMIDLIST item = SHBrowseForFolderA(&browse);
  if (!item) return false;
  bool chosen = SHGetPathFromIDListA(item, folder) != FALSE;
  ILFree(item);
  return chosen;
}

bool chooseTableFile(HWND owner, const char* title, char* file) {
  std::string filter = dialogFilter(kMsgTableFileFilter);
  file[0] = '\0';
  OPENFILENAMEA open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = filter.c_str();
  open.lpstrFile = file;
  open.nMaxFile = MAX_PATH;
  open.lpstrInitialDir = qoApp()->workDir();
  open.lpstrTitle = title;
  open.lpstrDefExt = "YB";
  open.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  return GetOpenFileNameA(&open) != FALSE;
}

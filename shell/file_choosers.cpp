/*
 * Asks the user for a folder or a file through the system dialogs and answers whether one was
 * chosen. The table choices share one record builder and differ in their flags and in the dialog
 * they open. The caller's buffer serves as the dialog's own, so it must hold MAX_PATH bytes.
 */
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

// The record of a table-document choice starting in the work folder.
OPENFILENAMEA tableFileRecord(HWND owner, const char* title, const std::string& filter, char* file, DWORD flags) {
  // The dialog would show whatever the buffer holds as its first name, so it is emptied. The
  // record keeps only pointers to the filter and the buffer, and both must outlive the dialog.
  file[0] = '\0';
  OPENFILENAMEA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner;
  record.lpstrFilter = filter.c_str();
  record.lpstrFile = file;
  record.nMaxFile = MAX_PATH;
  record.lpstrInitialDir = qoApp()->workDir();
  record.lpstrTitle = title;
  record.lpstrDefExt = "YB";
  record.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | flags;
  return record;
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
  // Fails for an item with no place in the file system, which then counts as no choice. The item
  // list belongs to this function and is freed either way.
  bool chosen = SHGetPathFromIDListA(item, folder) != FALSE;
  ILFree(item);
  return chosen;
}

bool chooseTableFile(HWND owner, const char* title, char* file) {
  std::string filter = dialogFilter(kMsgTableFileFilter);
  OPENFILENAMEA open = tableFileRecord(owner, title, filter, file, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  return GetOpenFileNameA(&open) != FALSE;
}

bool chooseTableFileToSave(HWND owner, const char* title, char* file) {
  std::string filter = dialogFilter(kMsgTableFileFilter);
  // A new name is accepted, and without OFN_OVERWRITEPROMPT an existing file is taken without a
  // question.
  OPENFILENAMEA save = tableFileRecord(owner, title, filter, file, OFN_PATHMUSTEXIST);
  return GetSaveFileNameA(&save) != FALSE;
}

bool chooseDocumentName(HWND owner, char* file) {
  file[0] = '\0';
  OPENFILENAMEA open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = "*.*\0*.*\0";
  open.lpstrFile = file;
  open.nMaxFile = MAX_PATH;
  open.lpstrTitle = kMsgItemMenuFindNameTitle;
  open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  return GetOpenFileNameA(&open) != FALSE;
}

// CFolderDialog: a folder chosen in the shell's folder browser. The dialog
// opens on an initial folder, shows the chosen folder's path as its status
// text when asked to (BIF_STATUSTEXT), may be rooted at a folder, and while
// it runs (from the virtual handlers) can select, expand, rename its OK
// button, enable OK and show a status text. Afterwards the chosen folder's
// path and display name can be read.
#pragma once

#include <string>

#include "platform/dialogs/common_dialogs.h"
#include "platform/wintypes.h"

class CFolderDialog {
 public:
  // A null parent makes the application's top window the owner.
  CFolderDialog(const char* title, const char* initialFolder, HWND parent, unsigned browseFlags);
  virtual ~CFolderDialog();
  CFolderDialog(const CFolderDialog&) = delete;
  CFolderDialog& operator=(const CFolderDialog&) = delete;

  // IDOK (1) with a folder chosen, IDCANCEL (2) when cancelled, -1 when the
  // item chosen is no file-system folder.
  int DoModal();
  const char* GetFolderPath() const { return chosen_; }
  const char* GetFolderDisplayName() const { return displayName_; }

  // The browser's root: the folder at `path`, or the whole tree again for a
  // null or empty path. False when the path names no folder.
  bool SetRootFolder(const char* path);

  // While the browser runs.
  void SetSelection(const char* path);
  void SetSelection(LPCITEMIDLIST item);
  void SetExpanded(const char* path);
  void SetExpanded(LPCITEMIDLIST item);
  void SetStatusText(const char* text);
  void SetOKText(const char* text);
  void EnableOK(bool enable);

 protected:
  // The browser has opened: it goes to the initial folder.
  virtual void OnInitialized();
  // A folder was chosen in the browser: with BIF_STATUSTEXT its path shows.
  virtual void OnSelChanged(LPCITEMIDLIST item);
  // A typed name was refused: the error sound plays and the browser stays
  // open (nonzero keeps it open).
  virtual int OnValidateFailed(const char* name);
  HWND browser() const { return browser_; }

 private:
  static int CALLBACK browseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);

  BROWSEINFOA info_{};
  HWND parent_{};
  std::string title_;
  char* displayName_ = nullptr;  // MAX_PATH bytes, the browser writes the chosen name
  char initialFolder_[MAX_PATH] = {};
  char chosen_[MAX_PATH] = {};
  LPITEMIDLIST root_ = nullptr;
  HWND browser_{};
};

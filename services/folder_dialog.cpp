/*
 * Wraps the shell's folder browser, which runs modally inside DoModal and reports back through a
 * static callback. The callback recovers the object from the data value, notes the browser's
 * window and passes the event to a virtual handler. The setters for selection, expansion, status
 * text and OK button only send messages to that window, so they are meant for use from those
 * handlers. SetRootFolder takes effect at the next DoModal.
 */
#include "services/folder_dialog.h"

#include <cstdlib>

#include "core/str_functions.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"
#include "services/app_info.h"

CFolderDialog::CFolderDialog(const char* title, const char* initialFolder, HWND parent, unsigned browseFlags)
    : parent_(parent), title_(title ? title : "") {
  // If this allocation fails, DoModal sees the null pointer and answers IDCANCEL without opening
  // the browser.
  displayName_ = static_cast<char*>(std::calloc(MAX_PATH, 1));
  if (initialFolder) strCopyToField(initialFolder_, initialFolder);
  info_.pszDisplayName = displayName_;
  info_.ulFlags = browseFlags;
  info_.lpfn = browseCallback;
  // The shell hands this value back as the callback's last argument, the static function's only
  // way to the object.
  info_.lParam = reinterpret_cast<LPARAM>(this);
}

CFolderDialog::~CFolderDialog() {
  if (root_) ILFree(root_);
  std::free(displayName_);
}

int CFolderDialog::DoModal() {
  if (!displayName_) return IDCANCEL;
  info_.hwndOwner = parent_ ? parent_ : qoApp()->getAppTopWindow();
  info_.lpszTitle = title_.c_str();
  info_.pidlRoot = root_;
  LPITEMIDLIST item = SHBrowseForFolderA(&info_);
  // The browser's window is gone once the call returns, so its handle is dropped.
  browser_ = HWND();
  if (!item) return IDCANCEL;
  char path[MAX_PATH] = {};
  bool hasPath = SHGetPathFromIDListA(item, path);
  // The item list returned by the shell is the caller's to free, and is needed until the path has
  // been read from it.
  CoTaskMemFree(item);
  // chosen_ is left as it was, so GetFolderPath is meaningful only after IDOK.
  if (!hasPath) return -1;
  strCopyToField(chosen_, path);
  return IDOK;
}

// The old root is released before the new path is tried: after a failure the browser starts from
// the whole tree, not from the earlier root.
bool CFolderDialog::SetRootFolder(const char* path) {
  if (root_) ILFree(root_);
  root_ = nullptr;
  if (!path || !path[0]) return true;
  root_ = ILCreateFromPathA(path);
  return root_ != nullptr;
}

void CFolderDialog::SetSelection(const char* path) {
  // TRUE tells the browser that the last argument is a path; the overload for item lists passes
  // FALSE.
  SendMessageA(browser_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path));
}
void CFolderDialog::SetSelection(LPCITEMIDLIST item) {
  SendMessageA(browser_, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(item));
}
void CFolderDialog::SetExpanded(const char* path) {
  SendMessageA(browser_, BFFM_SETEXPANDED, TRUE, reinterpret_cast<LPARAM>(path));
}
void CFolderDialog::SetExpanded(LPCITEMIDLIST item) {
  SendMessageA(browser_, BFFM_SETEXPANDED, FALSE, reinterpret_cast<LPARAM>(item));
}
void CFolderDialog::SetStatusText(const char* text) {
  SendMessageA(browser_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(text));
}
void CFolderDialog::SetOKText(const char* text) {
  SendMessageA(browser_, BFFM_SETOKTEXT, 0, reinterpret_cast<LPARAM>(text));
}
void CFolderDialog::EnableOK(bool enable) { SendMessageA(browser_, BFFM_ENABLEOK, 0, enable ? 1 : 0); }

void CFolderDialog::OnInitialized() {
  if (initialFolder_[0]) SetSelection(initialFolder_);
}

void CFolderDialog::OnSelChanged(LPCITEMIDLIST item) {
  if (!(info_.ulFlags & BIF_STATUSTEXT)) return;
  char path[MAX_PATH] = {};
  if (SHGetPathFromIDListA(item, path)) SetStatusText(path);
}

int CFolderDialog::OnValidateFailed(const char*) {
  MessageBeep(MB_ICONHAND);
  return 1;
}

int CALLBACK CFolderDialog::browseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto* dialog = reinterpret_cast<CFolderDialog*>(data);
  if (!dialog) return 0;
  // Stored before the handlers run, since even OnInitialized already sends messages to this
  // window.
  dialog->browser_ = window;
  switch (message) {
    case BFFM_INITIALIZED: dialog->OnInitialized(); return 0;
    case BFFM_SELCHANGED: dialog->OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam)); return 0;
    case BFFM_VALIDATEFAILEDA: return dialog->OnValidateFailed(reinterpret_cast<const char*>(lParam));
    default: return 0;
  }
}

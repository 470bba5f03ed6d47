// SHBrowseForFolder: a folder chosen by walking the folder tree in a list
// (".." goes up, a double click goes in), with the caller's callback told of
// the start and of each selection and able to select or expand, show a
// status text, rename and enable OK. Items are the folders' host paths (CP949).
// Exercised by tests/platform/choice_dialogs_test.cpp.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/controls/listbox.h"
#include "platform/controls/static.h"
#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/dialog_watch.h"
#include "platform/dialogs/file_names.h"
#include "platform/files/host_path.h"
#include "platform/text/cp949.h"

struct ITEMIDLIST {
  char path[1];  // CP949, NUL-ended, as long as it needs
};

namespace qoplat::dialogs {
namespace {

using controls::dialogItem;

constexpr int kTitle = 0x3742;
constexpr int kStatus = 0x3743;
constexpr int kFolders = 0x3741;
constexpr int kPath = 0x3744;

struct Browser {
  BROWSEINFOA* info;
  std::string folder;    // the folder being looked in, host UTF-8
  std::string selected;  // the folder chosen, host UTF-8
  HWND dialog{};
  std::string root = "/";  // nothing above it is offered, host UTF-8
};

LPITEMIDLIST makeItem(const std::string& cp949) {
  auto* item = static_cast<ITEMIDLIST*>(std::malloc(cp949.size() + 1));
  if (item) std::memcpy(item->path, cp949.c_str(), cp949.size() + 1);
  return item;
}

// The item of a chosen folder, its name given to the caller as well.
LPITEMIDLIST chosenItem(BROWSEINFOA* info, const std::string& cp949) {
  if (info->pszDisplayName) {
    std::string name = namePart(cp949);
    std::strncpy(info->pszDisplayName, name.c_str(), 259);
    info->pszDisplayName[259] = 0;
  }
  return makeItem(cp949);
}

std::vector<unsigned char> browserTemplate() {
  controls::DialogTemplateWriter w(commonTemplate("폴더 찾아보기", 200, 170));
  w.add(dialogItem(nullptr, 0x82, "", kTitle, SS_NOPREFIX, 6, 6, 188, 18));
  // A long path is shortened in its middle, so that the folder's own name
  // at its end stays in view.
  w.add(dialogItem(nullptr, 0x82, "", kStatus, SS_NOPREFIX | SS_PATHELLIPSIS, 6, 26, 188, 9));
  w.add(dialogItem(nullptr, 0x82, "", kPath, SS_NOPREFIX | SS_PATHELLIPSIS, 6, 38, 188, 9));
  w.add(dialogItem(nullptr, 0x83, "", kFolders, LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 50, 188, 96));
  w.add(dialogItem(nullptr, 0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 88, 152, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 144, 152, 50, 14));
  return w.bytes();
}

void callBack(Browser& b, UINT message, LPARAM lParam) {
  if (b.info->lpfn) b.info->lpfn(b.dialog, message, lParam, b.info->lParam);
}

void select(Browser& b, const std::string& host, bool notify = true) {
  b.selected = host;
  SetDlgItemTextA(b.dialog, kPath, utf8ToCp949(host).c_str());
  if (!notify) return;
  LPITEMIDLIST item = makeItem(utf8ToCp949(host));
  callBack(b, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item));
  std::free(item);
}

void lookIn(Browser& b, const std::string& host, bool notify = true) {
  std::error_code ec;
  std::string path = std::filesystem::weakly_canonical(host, ec).string();
  b.folder = path.empty() ? host : path;
  if (b.folder.size() > 1 && b.folder.back() == '/') b.folder.pop_back();
  HWND list = GetDlgItem(b.dialog, kFolders);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (b.folder != b.root) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kParentEntry));
  for (const std::string& f : listFolder(b.folder, "").folders)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
  select(b, b.folder, notify);
}

// A folder at or below the browser's root.
bool insideRoot(const Browser& b, const std::string& host) {
  if (b.root == "/") return true;
  std::error_code ec;
  std::string whole = std::filesystem::weakly_canonical(host, ec).string();
  if (whole.empty()) whole = host;
  if (whole.size() > 1 && whole.back() == '/') whole.pop_back();
  return whole == b.root || whole.compare(0, b.root.size() + 1, b.root + "/") == 0;
}

std::string entryPath(const Browser& b, int index) {
  char text[512] = "";
  SendDlgItemMessageA(b.dialog, kFolders, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  if (std::strcmp(text, kParentEntry) == 0) return folderPart(b.folder);
  return (b.folder == "/" ? "/" : b.folder + "/") + cp949ToUtf8(text);
}

INT_PTR CALLBACK browserProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* b = reinterpret_cast<Browser*>(GetWindowLongPtrA(d, DWLP_USER));
  if (message == WM_INITDIALOG) {
    b = reinterpret_cast<Browser*>(lParam);
    SetWindowLongPtrA(d, DWLP_USER, lParam);
    b->dialog = d;
    SetDlgItemTextA(d, kTitle, b->info->lpszTitle ? b->info->lpszTitle : "");
    if (!(b->info->ulFlags & BIF_STATUSTEXT)) ShowWindow(GetDlgItem(d, kStatus), SW_HIDE);
    // The callback hears of the start before any selection.
    lookIn(*b, b->folder, false);
    centreDialog(d);
    callBack(*b, BFFM_INITIALIZED, 0);
    select(*b, b->selected);
    return TRUE;
  }
  if (!b) return FALSE;
  switch (message) {
    case BFFM_SETSELECTIONA:
    case BFFM_SETEXPANDED: {
      // A path (wParam TRUE) or an item; the list shows a folder's children
      // with the folder chosen, so expanding and selecting are one.
      const char* path = wParam ? reinterpret_cast<const char*>(lParam) : reinterpret_cast<const ITEMIDLIST*>(lParam)->path;
      std::string host;
      if (path && hostPathOf(path, host) && isFolder(host) && insideRoot(*b, host)) lookIn(*b, host);
      return TRUE;
    }
    case BFFM_SETSTATUSTEXTA: SetDlgItemTextA(d, kStatus, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case BFFM_ENABLEOK: EnableWindow(GetDlgItem(d, IDOK), lParam != 0); return TRUE;
    case BFFM_SETOKTEXT: SetDlgItemTextA(d, IDOK, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_COMMAND:
      if (endOnOkOrCancel(d, wParam)) return TRUE;
      switch (LOWORD(wParam)) {
        case kFolders: {
          LRESULT at = SendDlgItemMessageA(d, kFolders, LB_GETCURSEL, 0, 0);
          if (at < 0) return TRUE;
          if (HIWORD(wParam) == LBN_SELCHANGE) select(*b, entryPath(*b, static_cast<int>(at)));
          else if (HIWORD(wParam) == LBN_DBLCLK) lookIn(*b, entryPath(*b, static_cast<int>(at)));
          return TRUE;
        }
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace
}  // namespace qoplat::dialogs

using namespace qoplat::dialogs;

extern "C" {

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info) {
  if (!info) return nullptr;
  qoplat::DialogChoice choice;
  Browser b{info, "", "", HWND()};
  const char* home = std::getenv("HOME");
  std::string root;
  if (info->pidlRoot && qoplat::hostPathOf(info->pidlRoot->path, root)) {
    std::error_code ec;
    std::string whole = std::filesystem::weakly_canonical(root, ec).string();
    b.root = whole.empty() ? root : whole;
    if (b.root.size() > 1 && b.root.back() == '/') b.root.pop_back();
    b.folder = b.root;
  } else {
    b.folder = home ? home : "/";
  }
  switch (qoplat::askCommonDialogWatcher(qoplat::CommonDialog::Folder, info, &choice)) {
    case qoplat::DialogAnswer::Cancel: return nullptr;
    case qoplat::DialogAnswer::Confirm:
      return choice.names.empty() ? nullptr : chosenItem(info, choice.names[0]);
    case qoplat::DialogAnswer::Show: break;
  }
  if (runOwnDialog(browserTemplate(), info->hwndOwner, browserProc, &b) != IDOK) return nullptr;
  return chosenItem(info, qoplat::utf8ToCp949(b.selected));
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST item, LPSTR path) {
  if (!item || !path) return FALSE;
  std::strncpy(path, item->path, 259);
  path[259] = 0;
  return TRUE;
}

LPITEMIDLIST ILCreateFromPathA(LPCSTR path) {
  std::string host;
  if (!path || !qoplat::hostPathOf(path, host) || !isFolder(host)) return nullptr;
  return makeItem(path);
}

void ILFree(LPITEMIDLIST item) { std::free(item); }
void CoTaskMemFree(void* memory) { std::free(memory); }
}

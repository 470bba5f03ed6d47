/*
 * Runs the open, save and folder dialogs and walks the names of a multiple selection. A Dlg
 * function fills a record, gives it a hook that adjusts the dialog, and hands it to
 * qoRunFileDialog; the choosers of files then move the work folder to the result. Hooks and
 * callers exchange values through file-level variables, so dialogs run on two threads at once
 * would overwrite each other's. ParseMultiFile must come before ParseMultiFileNext, because it
 * sets where the walk goes on.
 */
#include "shell/file_dialogs.h"

#include <sys/vfs.h>

#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/str_functions.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/host_path.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/file_dialog_run.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

const char* extYb() { return kMsgFilterYb; }
const char* extYbYbi() { return kMsgFilterYbYbi; }
const char* extAll() { return kMsgFilterAll; }
const char* extYq() { return kMsgFilterYq; }
const char* extFd() { return kMsgFilterFd; }
const char* extRd() { return kMsgFilterRd; }
const char* extImages() { return kMsgFilterImages; }
const char* extText() { return kMsgFilterText; }

// The result has NULs inside, so it must stay a std::string and be passed on by c_str().
// "Text|*.txt" becomes "Text", NUL, "*.txt", NUL; a null text gives an empty list.
std::string qoDialogFilter(const char* text) {
  std::string filter = std::string(text ? text : "") + "|";
  for (char& c : filter)
    if (c == '|') c = '\0';
  return filter;  // the string's own NUL ends the list
}

const char* qoDialogExtension(const char* extension) {
  if (!extension) return nullptr;
  return extension[0] == '.' ? extension + 1 : extension;
}

OPENFILENAMEA qoFileDialogRecord(HWND owner, const char* title, char* file, int fileSize) {
  OPENFILENAMEA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner;
  record.hInstance = qolObjects().instance;
  record.lpstrFile = file;
  record.nMaxFile = static_cast<DWORD>(fileSize);
  record.lpstrTitle = title;
  record.lpstrInitialDir = qoApp()->workDir();
  record.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
  return record;
}

bool qoRunFileDialog(HWND owner, OPENFILENAMEA& record, bool save) {
  cNoti begin;
  begin.sendTop(NOTI_MODALBEGIN);
  BOOL chosen = save ? GetSaveFileNameA(&record) : GetOpenFileNameA(&record);
  cNoti end;
  // Sent whatever the dialog answered, so the top window gets an end for each begin.
  end.sendTop(NOTI_MODALEND);
  if (chosen) return true;
  // A false answer means cancel or failure; the extended error is 0 for a cancel, which stays
  // silent.
  if (CommDlgExtendedError() != 0) {
    qoErrorSetCommonDlg(save ? kMsgSaveDialogFailed : kMsgOpenDialogFailed);
    qoErrorShow(owner);
  }
  return false;
}

// This also restarts the shared walk, as it calls ParseMultiFile. An empty result leaves the work
// folder alone.
void qoFollowChosenFile(const char* result) {
  char first[QO_MAX_PATH] = {};
  if (ParseMultiFile(result, first)) qoApp()->setWorkDir(first);
}

namespace {

// ---- Names of a multiple selection -----------------------------------------

const char* multiStart = nullptr;  // the folder of the result being walked
// Both pointers lead into the caller's result buffer, which must stay in place and unchanged until
// the walk ends.
const char* multiNext = nullptr;   // the next name in it, or null

// folder + separator + name into out (260 bytes); the separator is the
// folder's own kind, none when the folder already ends with one.
void joinName(char* out, const char* folder, const char* name) {
  // A slash anywhere in the folder selects a slash: "/data" with "a.yb" gives "/data/a.yb",
  // "C:\DATA" gives "C:\DATA\a.yb", and "C:\" gets no second backslash.
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/')
    path += path.find('/') != std::string::npos ? '/' : '\\';
  path += name;
  strCopyToField(out, QO_MAX_PATH, path.c_str());
}

// ---- Choices shared by the hooks ------------------------------------------

// The document chooser's result while it runs: 1 opened, 2 design.
int selFileResult = 0;

// An Explorer-style hook receives a child dialog; the OK button belongs to its parent.
HWND okButtonOf(HWND hook) { return GetDlgItem(GetParent(hook), IDOK); }

RECT rectIn(HWND parent, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(parent, &a);
  ScreenToClient(parent, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// Whether the host folder (CP949 name) lies on a CD or DVD.
bool onOpticalDisc(const char* folder) {
  std::string host;
  // A folder that cannot be mapped or examined counts as not on a disc, so the design button stays
  // enabled.
  if (!qoplat::hostPathOf(folder, host)) return false;
  struct statfs info {};
  if (statfs(host.c_str(), &info) != 0) return false;
  constexpr long kIso9660 = 0x9660, kUdf = 0x15013346;
  return info.f_type == kIso9660 || info.f_type == kUdf;
}

std::string folderOfDialog(HWND hook) {
  char folder[QO_MAX_PATH * 4] = {};
  SendMessageA(GetParent(hook), CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
  return folder;
}

UINT_PTR CALLBACK selFileHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: SetDlgItemTextA(hook, qo::dlg::kSelFileDesign, kMsgFileDesignButton); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != qo::dlg::kSelFileDesign) return FALSE;
      SendMessageA(GetParent(hook), WM_COMMAND, IDOK, 0);
      // Set after the send, because CDN_FILEOK arrives during it and stores 1. If the dialog
      // refuses the name, a later plain OK stores 1 again.
      selFileResult = 2;
      return TRUE;
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const OFNOTIFYA*>(lParam);
      HWND design = GetDlgItem(hook, qo::dlg::kSelFileDesign);
      // By this notification the standard controls have their final places, so the OK button can
      // be measured.
      if (note->hdr.code == CDN_INITDONE) {
        // The design button goes under the OK button, as wide and as high.
        RECT ok = rectIn(hook, okButtonOf(hook));
        RECT own = rectIn(hook, design);
        SetWindowPos(design, HWND(), ok.left, own.top, ok.right - ok.left, ok.bottom - ok.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        qoCenterWindow(GetParent(hook));
      } else if (note->hdr.code == CDN_FOLDERCHANGE) {
        EnableWindow(design, !onOpticalDisc(folderOfDialog(hook).c_str()));
      } else if (note->hdr.code == CDN_FILEOK) {
        selFileResult = 1;
      }
      return FALSE;
    }
  }
  return FALSE;
}

// The hook of the plain open and save dialogs: centred, OK reads "선택".
UINT_PTR CALLBACK openFileHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  // The message is tested first because lParam points to a notification record only for WM_NOTIFY.
  if (message == WM_NOTIFY && reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code == CDN_INITDONE) {
    qoCenterWindow(GetParent(hook));
    SendMessageA(GetParent(hook), CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(kMsgFileChooseButton));
  }
  return FALSE;
}

struct DocumentKind {
  short kind;
  const char* extension;
  int filterEntry;
};
// Filter entries count from 1. Kind 3 starts on entry 4, and kKindOfEntry[4] turns that back into
// 3, so both tables must change together with the order of the filter text.
constexpr DocumentKind kDocumentKinds[] = {
    {1, "yb", 2}, {2, "yq", 3}, {3, "fd", 4}, {4, "rd", 5}, {7, "qot", 6}, {128, "yb", 1},
};
constexpr short kKindOfEntry[] = {0, 128, 1, 2, 3, 4, 7};

DocumentKind documentKind(short kind) {
  for (const DocumentKind& k : kDocumentKinds)
    if (k.kind == kind) return k;
  return {128, "yb", 1};
}

// Splits a name given as the start into the folder to open in and the name
// the dialog shows; the folder is empty when the name has none.
void splitInitialName(char* file, char* folder) {
  // The folder is taken out first, because the last step overwrites the full name with the bare
  // one.
  qoSplitPath(folder, file, QO_PATH_DRIVE_FOLDER);
  cString name = cFileName(file).getNameExt();
  strCopyToField(file, QO_MAX_PATH, name.isBlank() ? "" : static_cast<const char*>(name));
}

// ---- The folder chooser -----------------------------------------------------

// The folder chooser's start and the folder it showed at OK.
const char* getDirInitial = nullptr;
// Still empty after the dialog when the hook saw no OK; DlgGetDir then works from the result
// buffer.
char getDirChosen[QO_MAX_PATH] = {};

constexpr int kGetDirMargin = 20;

// Without OFN_EXPLORER the hook gets the dialog itself, so the controls are looked up here and not
// in the parent.
UINT_PTR CALLBACK getDirHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    RECT ok = rectIn(dialog, GetDlgItem(dialog, IDOK));
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // What the borders add to the client width. With OK ending at 300, a window of 410 and a
    // client area of 400, the new width is 300 + 20 + 10 = 330.
    int frame = (window.right - window.left) - client.right;
    SetWindowPos(dialog, HWND(), 0, 0, ok.right + kGetDirMargin + frame, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetDlgItemTextA(dialog, qo::dlg::kCurrentDir, getDirInitial);
    qoCenterWindow(dialog);
    return FALSE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // The dialog takes OK only with a name: one it will not look at.
    SetDlgItemTextA(dialog, edt1, "GetDir.txt");
    GetDlgItemTextA(dialog, qo::dlg::kBrowsedDir, getDirChosen, sizeof getDirChosen);
  }
  return FALSE;
}

}  // namespace

extern "C" {

// Several names come as folder, NUL, name, NUL and so on, closed by an extra NUL. For "C:\D", "a",
// "b" this gives "C:\D\a" and leaves multiNext at "b"; the next call gives "C:\D\b" and the one
// after it 0. A lone name has nothing after its NUL and is copied whole. The byte after the first
// NUL is read, so the buffer must reach that far.
int ParseMultiFile(const char* result, char* out) {
  multiStart = multiNext = nullptr;
  if (!result || !result[0]) return 0;
  const char* second = result + std::strlen(result) + 1;
  if (!second[0]) {
    strCopyToField(out, QO_MAX_PATH, result);
    return 1;
  }
  multiStart = result;
  joinName(out, result, second);
  multiNext = second + std::strlen(second) + 1;
  return 1;
}

int ParseMultiFileNext(char* out) {
  // A single name also ends here, since ParseMultiFile left both pointers null.
  if (!multiStart || !multiNext || !multiNext[0]) return 0;
  joinName(out, multiStart, multiNext);
  multiNext += std::strlen(multiNext) + 1;
  return 1;
}

int DlgSelFile(HWND owner, const char* title, char* file, int fileSize, short* kind, int flags) {
  DocumentKind start = documentKind(kind ? *kind : 128);
  std::string filter = qoDialogFilter(kMsgFilterDocuments);
  file[0] = '\0';
  OPENFILENAMEA record = qoFileDialogRecord(owner, title, file, fileSize);
  record.lpstrFilter = filter.c_str();
  record.nFilterIndex = static_cast<DWORD>(start.filterEntry);
  record.lpstrDefExt = start.extension;
  record.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  if (flags & QO_FILE_MULTIPLE) record.Flags |= OFN_ALLOWMULTISELECT;
  record.lpfnHook = selFileHook;
  record.lpTemplateName = "SELFILE";
  // Kept and put back so that a chooser opened while another runs leaves the outer one's result
  // alone.
  int outer = selFileResult;
  selFileResult = 0;
  bool chosen = qoRunFileDialog(owner, record, false);
  // A dialog accepted without the hook setting a result counts as opened.
  int result = chosen ? (selFileResult ? selFileResult : 1) : 0;
  selFileResult = outer;
  if (!result) return 0;
  qoFollowChosenFile(file);
  if (kind) {
    // The dialog writes the filter entry last in use back into the record; an entry outside the
    // table gives kind 0.
    DWORD entry = record.nFilterIndex;
    *kind = entry < sizeof kKindOfEntry / sizeof kKindOfEntry[0] ? kKindOfEntry[entry] : 0;
  }
  return result;
}

int DlgOpenFile(HWND owner, const char* title, char* file, int fileSize, const char* defExt, const char* filter,
                int flags) {
  std::string filters = qoDialogFilter(filter);
  char folder[QO_MAX_PATH] = {};
  if (flags & QO_FILE_INITIAL) {
    cFileName name(file);
    // Done before the split, so folder and name both come from the resolved text.
    name.parseAlias();
    strCopyToField(file, fileSize, name);
    splitInitialName(file, folder);
  } else {
    file[0] = '\0';
  }
  OPENFILENAMEA record = qoFileDialogRecord(owner, title, file, fileSize);
  // A starting name without a folder keeps the work folder set by qoFileDialogRecord.
  if (folder[0]) record.lpstrInitialDir = folder;
  record.lpstrFilter = filters.c_str();
  record.lpstrDefExt = qoDialogExtension(defExt);
  record.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
  if (flags & QO_FILE_MULTIPLE) record.Flags |= OFN_ALLOWMULTISELECT;
  record.lpfnHook = openFileHook;
  if (!qoRunFileDialog(owner, record, false)) return 0;
  qoFollowChosenFile(file);
  return 1;
}

int DlgSaveFile(HWND owner, const char* title, char* file, const char* defExt, const char* filter, int flags) {
  std::string filters = qoDialogFilter(filter);
  char folder[QO_MAX_PATH] = {};
  if (flags & QO_FILE_INITIAL) splitInitialName(file, folder);
  else file[0] = '\0';
  OPENFILENAMEA record = qoFileDialogRecord(owner, title, file, QO_MAX_PATH);
  if (folder[0]) record.lpstrInitialDir = folder;
  record.lpstrFilter = filters.c_str();
  record.lpstrDefExt = qoDialogExtension(defExt);
  record.Flags |= OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
  // Without this flag an existing file is accepted with no question, and the caller has to ask.
  if (flags & QO_FILE_ASK_REPLACE) record.Flags |= OFN_OVERWRITEPROMPT;
  record.lpfnHook = openFileHook;
  if (!qoRunFileDialog(owner, record, true)) return 0;
  qoFollowChosenFile(file);
  return 1;
}

// The folder is read as the start and written only on success, so a cancel leaves it unchanged.
// The work folder does not move here.
int DlgGetDir(HWND owner, char* folder, const char* title) {
  // The dialog needs a name at OK; this buffer takes it and is then dropped.
  char scratch[QO_MAX_PATH * 2] = {};
  const char* start = qoIsDir(folder) ? folder : qoApp()->workDir();
  OPENFILENAMEA record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner;
  record.hInstance = qolObjects().instance;
  record.lpstrFile = scratch;
  record.nMaxFile = sizeof scratch;
  record.lpstrInitialDir = start;
  record.lpstrTitle = title;
  // OFN_FILEMUSTEXIST is left out because the name the hook enters need not exist.
  record.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  record.lpfnHook = getDirHook;
  record.lpTemplateName = "GETDIR";
  const char* outerInitial = getDirInitial;
  getDirInitial = start;
  getDirChosen[0] = '\0';
  bool chosen = qoRunFileDialog(owner, record, false);
  getDirInitial = outerInitial;
  if (!chosen) return 0;
  // A dialog answered without being shown names the folder in the result.
  if (!getDirChosen[0]) {
    // The result may be the folder itself or a file in it; for a file only the drive and folder
    // are kept.
    if (qoIsDir(scratch)) strCopyToField(getDirChosen, QO_MAX_PATH, scratch);
    else qoSplitPath(getDirChosen, scratch, QO_PATH_DRIVE_FOLDER);
  }
  strCopyToField(folder, QO_MAX_PATH, getDirChosen);
  return 1;
}
}

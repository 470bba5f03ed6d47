/*
 * Drives the open and save dialog from WM_INITDIALOG to its result. fileDialogProc keeps the
 * FileDialog as a window property, has startFileDialog fill the controls, and passes later
 * commands to accept, changeFolder or the list fillers. The folder is held as a UTF-8 host path,
 * while controls and the caller's record get CP949, so text is converted on each crossing. A
 * hook's child dialog hears of changes through notifyHook and asks back with CDM_ messages. accept
 * ends the dialog with IDOK once writeFileResult has stored the names.
 */
#include "platform/dialogs/file_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/controls/static.h"
#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/file_names.h"
#include "platform/files/host_path.h"
#include "platform/text/cp949.h"
#include "platform/window/owner_draw.h"

namespace qoplat::dialogs {
namespace {

FileDialog* stateOf(HWND dialog) { return reinterpret_cast<FileDialog*>(GetPropA(dialog, "QoFileDialog")); }

bool exists(const std::string& hostPath) { return access(hostPath.c_str(), F_OK) == 0; }

// Serves list and combo boxes alike, since the caller names the message pair. A negative length,
// as for an index out of range, gives an empty string.
std::string itemText(HWND dialog, int id, UINT getText, UINT getLength, WPARAM index) {
  LRESULT n = SendDlgItemMessageA(dialog, id, getLength, index, 0);
  if (n < 0) return "";
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendDlgItemMessageA(dialog, id, getText, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string windowText(HWND window) {
  char buffer[512] = "";
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

std::string dlgText(HWND dialog, int id) {
  char buffer[1024] = "";
  GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// A name the person typed or chose, as a host path (UTF-8).
std::string hostPathOfTyped(const FileDialog& s, const std::string& cp949) {
  if (cp949.empty()) return s.folder;
  // A leading slash or a ':' in second place marks a full path, such as C:\docs\a.txt, which
  // hostPathOf maps; when it cannot, the text is only converted to UTF-8.
  if (cp949[0] == '/' || cp949[0] == '\\' || (cp949.size() > 1 && cp949[1] == ':')) {
    std::string host;
    return hostPathOf(cp949.c_str(), host) ? host : cp949ToUtf8(cp949);
  }
  std::string rest = cp949;
  // CP949 trail bytes are never 0x5C, so replacing byte by byte does not split a Korean character.
  // In /home/u, sub\a.txt becomes /home/u/sub/a.txt; the root gets no second slash.
  std::replace(rest.begin(), rest.end(), '\\', '/');
  return (s.folder == "/" ? "/" : s.folder + "/") + cp949ToUtf8(rest);
}

// The names in the name box: one, or several in double quotes.
std::vector<std::string> typedNames(const std::string& text) {
  std::vector<std::string> names;
  if (text.find('"') == std::string::npos) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a != std::string::npos) names.push_back(text.substr(a, b - a + 1));
    return names;
  }
  for (size_t at = 0;;) {
    size_t open = text.find('"', at);
    if (open == std::string::npos) break;
    size_t close = text.find('"', open + 1);
    // A quote left open runs to the end of the text; the next search then starts past the end and
    // finds nothing, which ends the loop. Empty quotes add no name.
    if (close == std::string::npos) close = text.size();
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return names;
}

// Sends a CDN_ code to the child dialog and returns what it left in DWLP_MSGRESULT, or 0 when
// there is no child or it did not handle the message. An old-style dialog has no child, so its
// hook gets none of these codes.
UINT_PTR notifyHook(FileDialog& s, UINT code) {
  if (!s.child) return 0;
  OFNOTIFYA n{NMHDR{s.dialog, 0, code}, s.ofn, nullptr};
  // Zeroed first, so that a hook answering TRUE without setting a result is not read as giving an
  // earlier one.
  SetWindowLongPtrA(s.child, DWLP_MSGRESULT, 0);
  LRESULT answer = SendMessageA(s.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  return answer ? static_cast<UINT_PTR>(GetWindowLongPtrA(s.child, DWLP_MSGRESULT)) : 0;
}

// A typed wildcard wins over the chosen filter. With no filters the empty static is returned, for
// which listFolder leaves out no file by pattern; being static, it outlives the call, as the
// returned reference needs.
const std::string& currentPatterns(const FileDialog& s) {
  static const std::string all;
  if (!s.typedPattern.empty()) return s.typedPattern;
  return s.filter < static_cast<int>(s.filters.size()) ? s.filters[s.filter].patterns : all;
}

void tell(FileDialog& s, const std::string& text);

// A list filled anew in one go: room made once, and neither scroll bars
// nor painting redone for each of thousands of names.
void fillList(HWND list, const std::vector<std::string>& names) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  SendMessageA(list, LB_INITSTORAGE, names.size(), 0);
  for (const std::string& name : names) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);  // scroll bars set and painted once
}

// The drive box shows the root the folder lies under (the longest one).
void selectDrive(FileDialog& s) {
  HWND drives = GetDlgItem(s.dialog, cmb2);
  int count = static_cast<int>(SendMessageA(drives, CB_GETCOUNT, 0, 0));
  int best = -1;
  size_t bestLength = 0;
  for (int i = 0; i < count; ++i) {
    std::string root = cp949ToUtf8(itemText(s.dialog, cmb2, CB_GETLBTEXT, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
    // The slash is dropped so that the test below can add its own; with it, /home/u holds
    // /home/u/docs but not /home/u2.
    if (root.size() > 1 && root.back() == '/') root.pop_back();
    bool under = root == "/" || s.folder == root || s.folder.compare(0, root.size() + 1, root + "/") == 0;
    // Folder /home/u/docs lies under both / and /home/u, and the longer root wins. With no match
    // best stays -1, which clears the selection.
    if (under && (best < 0 || root.size() > bestLength)) best = i, bestLength = root.size();
  }
  SendMessageA(drives, CB_SETCURSEL, static_cast<WPARAM>(best), 0);
}

// False (said, nothing changed) when the folder is gone or cannot be read.
bool fillLists(FileDialog& s) {
  HWND d = s.dialog;
  FolderEntries e = listFolder(s.folder, currentPatterns(s));
  // Returns before a control is touched, so the old lists stay up and changeFolder can put the old
  // folder back.
  if (!e.readable) return false;
  fillList(GetDlgItem(d, lst1), e.files);
  std::vector<std::string> folders;
  if (s.folder != "/") folders.push_back(kBracketedParentEntry);
  for (const std::string& f : e.folders) folders.push_back("[" + f + "]");
  fillList(GetDlgItem(d, lst2), folders);
  // A folder deeper than its line is shown shortened in the middle, so that
  // the person still sees the name of the folder they are in; a template
  // that asks for another shortening keeps it.
  if (HWND shown = GetDlgItem(d, stc1)) {
    LONG_PTR style = GetWindowLongPtrA(shown, GWL_STYLE);
    if (!(style & SS_ELLIPSISMASK)) SetWindowLongPtrA(shown, GWL_STYLE, style | SS_PATHELLIPSIS);
  }
  SetDlgItemTextA(d, stc1, utf8ToCp949(s.folder).c_str());
  selectDrive(s);
  return true;
}

void changeFolder(FileDialog& s, const std::string& hostFolder) {
  std::error_code ec;
  std::string canonical = std::filesystem::weakly_canonical(hostFolder, ec).string();
  std::string before = s.folder;
  // fillLists reads s.folder, so the new folder is stored before the attempt. On failure the
  // message names it, the old one is restored, and the hook is not told of a change.
  s.folder = canonical.empty() ? hostFolder : canonical;
  if (s.folder.size() > 1 && s.folder.back() == '/') s.folder.pop_back();
  if (!fillLists(s)) {
    tell(s, utf8ToCp949(s.folder) + "\n폴더를 읽을 수 없습니다.");
    s.folder = before;
    return;
  }
  notifyHook(s, CDN_FOLDERCHANGE);
}

// A name the disk can hold: whole CP949, no control characters, and each
// part short enough once written in UTF-8.
bool holdableName(const std::string& cp949) {
  if (!isValidCp949(cp949)) return false;
  for (unsigned char c : cp949)
    if (c < 32) return false;
  std::string utf8 = cp949ToUtf8(cp949);
  // Each part between slashes may take 255 bytes in UTF-8, where a Hangul syllable takes three: 85
  // of them fit, 86 make 258 and are refused.
  for (size_t at = 0; at <= utf8.size();) {
    size_t end = utf8.find_first_of("/\\", at);
    if (end == std::string::npos) end = utf8.size();
    if (end - at > 255) return false;
    at = end + 1;
  }
  return true;
}

// Fills the filter and drive boxes. It has to run before fillLists, whose selectDrive picks among
// the roots added here: / and, when HOME is set, the home folder.
void fillTypes(FileDialog& s) {
  SendDlgItemMessageA(s.dialog, cmb1, CB_RESETCONTENT, 0, 0);
  for (const FileFilter& f : s.filters)
    SendDlgItemMessageA(s.dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
  SendDlgItemMessageA(s.dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(s.filter), 0);
  SendDlgItemMessageA(s.dialog, cmb2, CB_RESETCONTENT, 0, 0);
  const char* home = std::getenv("HOME");
  for (std::string root : {std::string("/"), std::string(home ? home : "")})
    if (!root.empty()) SendDlgItemMessageA(s.dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf8ToCp949(root).c_str()));
}

// The names chosen in the file list, as the name box shows them.
void selectionToName(FileDialog& s) {
  std::vector<std::string> chosen;
  int count = static_cast<int>(SendDlgItemMessageA(s.dialog, lst1, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (SendDlgItemMessageA(s.dialog, lst1, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
      chosen.push_back(itemText(s.dialog, lst1, LB_GETTEXT, LB_GETTEXTLEN, static_cast<WPARAM>(i)));
  // One name goes in bare; several are quoted, as in "a.txt" "b.txt", the form typedNames takes
  // apart when accept runs.
  std::string text;
  if (chosen.size() == 1) text = chosen[0];
  else
    for (const std::string& c : chosen) text += (text.empty() ? "\"" : " \"") + c + "\"";
  SetDlgItemTextA(s.dialog, edt1, text.c_str());
  notifyHook(s, CDN_SELCHANGE);
}

bool askYesNo(FileDialog& s, const std::string& text) {
  return MessageBoxA(s.dialog, text.c_str(), windowText(s.dialog).c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}
void tell(FileDialog& s, const std::string& text) {
  MessageBoxA(s.dialog, text.c_str(), windowText(s.dialog).c_str(), MB_OK | MB_ICONWARNING);
}

// Adds the caller's default extension to a name without a dot: with txt or .txt, report becomes
// report.txt, while v1.2 stays as it is because its dot counts as an extension.
std::string withDefaultExtension(const FileDialog& s, const std::string& hostPath) {
  const char* ext = s.ofn->lpstrDefExt;
  if (!ext || !*ext) return hostPath;
  std::string name = namePart(hostPath);
  if (name.find('.') != std::string::npos) return hostPath;
  std::string with = hostPath + "." + (ext[0] == '.' ? ext + 1 : ext);
  // Opening keeps a name without an extension that is there as it is.
  return (!s.save && exists(hostPath)) ? hostPath : with;
}

// OK: a folder or a wildcard changes the view; names are checked as the
// flags ask, the hook may refuse them, and the result is written.
void accept(FileDialog& s) {
  std::vector<std::string> typed = typedNames(dlgText(s.dialog, edt1));
  if (typed.empty()) return;
  if (typed.size() == 1) {
    if (patternHasWildcard(typed[0])) {
      s.typedPattern = typed[0];
      fillLists(s);
      return;
    }
    std::string host = hostPathOfTyped(s, typed[0]);
    if (isFolder(host)) {
      SetDlgItemTextA(s.dialog, edt1, "");
      changeFolder(s, host);
      return;
    }
  }
  DWORD flags = s.ofn->Flags;
  std::vector<std::string> chosen;
  // A refusal returns at once with the dialog still open. The record is written after the loop, so
  // one bad name keeps the whole set out of it.
  for (const std::string& t : typed) {
    if (!holdableName(t)) {
      tell(s, t + "\n파일 이름이 올바르지 않습니다.");
      return;
    }
    std::string host = withDefaultExtension(s, hostPathOfTyped(s, t));
    std::string shown = utf8ToCp949(host);
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !isFolder(folderPart(host))) {
      tell(s, shown + "\n경로가 없습니다.\n경로를 확인하고 다시 시도하십시오.");
      return;
    }
    if (!s.save && (flags & OFN_FILEMUSTEXIST) && !exists(host)) {
      tell(s, namePart(shown) + "\n파일을 찾을 수 없습니다.\n파일 이름을 확인하고 다시 시도하십시오.");
      return;
    }
    if (!s.save && (flags & OFN_CREATEPROMPT) && !exists(host) &&
        !askYesNo(s, namePart(shown) + "\n파일이 없습니다.\n파일을 만드시겠습니까?"))
      return;
    if (s.save && (flags & OFN_OVERWRITEPROMPT) && exists(host) &&
        !askYesNo(s, namePart(shown) + "이(가) 이미 있습니다.\n바꾸시겠습니까?"))
      return;
    chosen.push_back(shown);
  }
  if (!(flags & OFN_ALLOWMULTISELECT) && chosen.size() > 1) return;
  // The hook sees the result before the dialog ends, and may keep it open.
  bool written = writeFileResult(s.ofn, chosen, s.filter + 1);
  // A nonzero result from the hook keeps the dialog open; the record already holds these names,
  // and a later OK writes over them.
  if (written && notifyHook(s, CDN_FILEOK)) return;
  // -2 and not -1, which runFileDialog and runOwnDialog take for a dialog that could not be made;
  // this way the error writeFileResult set is kept.
  EndDialog(s.dialog, written ? IDOK : -2);
}

// Copies only when the text and its NUL fit, and otherwise leaves the buffer alone. The size
// needed is returned either way: a text of 5 bytes needs a size of 6 and returns 6.
LRESULT copyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  if (buffer && size > text.size()) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size() + 1);
}

INT_PTR hookMessage(FileDialog& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CDM_GETSPEC: return copyOut(dlgText(s.dialog, edt1), wParam, lParam);
    case CDM_GETFILEPATH: {
      std::vector<std::string> typed = typedNames(dlgText(s.dialog, edt1));
      return copyOut(utf8ToCp949(hostPathOfTyped(s, typed.empty() ? "" : typed[0])), wParam, lParam);
    }
    case CDM_GETFOLDERPATH: return copyOut(utf8ToCp949(s.folder), wParam, lParam);
    case CDM_SETCONTROLTEXT: SetDlgItemTextA(s.dialog, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam)); return 1;
    case CDM_HIDECONTROL: ShowWindow(GetDlgItem(s.dialog, static_cast<int>(wParam)), SW_HIDE); return 1;
    // Keeps the caller's pointer, not a copy, so the string has to live until accept has read it.
    case CDM_SETDEFEXT: s.ofn->lpstrDefExt = reinterpret_cast<LPCSTR>(lParam); return 1;
  }
  return 0;
}

// Owner-drawn lists of a caller's template draw their texts plainly.
void drawItem(const DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) return;
  bool selected = item->itemState & ODS_SELECTED;
  HBRUSH back = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  FillRect(item->hDC, &item->rcItem, back);
  UINT getText = item->CtlType == ODT_COMBOBOX ? CB_GETLBTEXT : LB_GETTEXT;
  UINT getLength = item->CtlType == ODT_COMBOBOX ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  LRESULT n = SendMessageA(item->hwndItem, getLength, item->itemID, 0);
  std::string text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  SendMessageA(item->hwndItem, getText, item->itemID, reinterpret_cast<LPARAM>(text.data()));
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT r = item->rcItem;
  r.left += 2;
  DrawTextA(item->hDC, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// True when the command was the dialog's to handle.
bool command(FileDialog& s, int id, int code) {
  switch (id) {
    case IDOK: accept(s); break;
    case IDCANCEL: EndDialog(s.dialog, IDCANCEL); break;
    case lst1:
      if (code == LBN_SELCHANGE) selectionToName(s);
      else if (code == LBN_DBLCLK) accept(s);
      break;
    case lst2:
      if (code == LBN_DBLCLK) {
        LRESULT at = SendDlgItemMessageA(s.dialog, lst2, LB_GETCURSEL, 0, 0);
        if (at < 0) break;
        std::string entry = itemText(s.dialog, lst2, LB_GETTEXT, LB_GETTEXTLEN, static_cast<WPARAM>(at));
        // The brackets are those fillLists put on: [docs] is 6 long, so 4 characters from index 1
        // give docs, which is then taken relative to the current folder.
        if (entry == kBracketedParentEntry) changeFolder(s, folderPart(s.folder));
        else if (entry.size() > 2) changeFolder(s, hostPathOfTyped(s, entry.substr(1, entry.size() - 2)));
      }
      break;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        s.filter = static_cast<int>(std::max<LRESULT>(0, SendDlgItemMessageA(s.dialog, cmb1, CB_GETCURSEL, 0, 0)));
        // Cleared, or the typed wildcard would go on overriding the type just chosen.
        s.typedPattern.clear();
        fillLists(s);
        notifyHook(s, CDN_TYPECHANGE);
      }
      break;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        LRESULT at = SendDlgItemMessageA(s.dialog, cmb2, CB_GETCURSEL, 0, 0);
        if (at >= 0) changeFolder(s, cp949ToUtf8(itemText(s.dialog, cmb2, CB_GETLBTEXT, CB_GETLBTEXTLEN, static_cast<WPARAM>(at))));
      }
      break;
    default: return false;
  }
  return true;
}

}  // namespace

void layOutChild(FileDialog& s);
void startFileDialog(FileDialog& s);

// Takes the FileDialog from the WM_INITDIALOG parameter and finds it by window property
// afterwards. An old-style hook is called directly with the dialog's messages, while an
// Explorer-style one is the procedure of the child and is reached through notifyHook.
INT_PTR CALLBACK fileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<FileDialog*>(lParam);
    SetPropA(dialog, "QoFileDialog", reinterpret_cast<HANDLE>(s));
    s->dialog = dialog;
    startFileDialog(*s);
    if (!s->explorer && s->ofn->lpfnHook && (s->ofn->Flags & OFN_ENABLEHOOK))
      s->ofn->lpfnHook(dialog, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(s->ofn));
    notifyHook(*s, CDN_INITDONE);
    notifyHook(*s, CDN_FOLDERCHANGE);
    return FALSE;  // the focus is in the name box
  }
  FileDialog* s = stateOf(dialog);
  if (!s) return FALSE;
  // An old-style hook sees every message first and may take it.
  if (!s->explorer && s->ofn->lpfnHook && (s->ofn->Flags & OFN_ENABLEHOOK) &&
      s->ofn->lpfnHook(dialog, message, wParam, lParam))
    return TRUE;
  switch (message) {
    case WM_COMMAND: return command(*s, LOWORD(wParam), HIWORD(wParam));
    case WM_DRAWITEM: drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DESTROY: RemovePropA(dialog, "QoFileDialog"); return FALSE;
  }
  if (message >= CDM_FIRST && message <= CDM_SETDEFEXT) {
    // TRUE from a dialog procedure only says that the message was handled; the value the sender
    // gets back is the one stored here.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, hookMessage(*s, message, wParam, lParam));
    return TRUE;
  }
  return FALSE;
}

void startFileDialog(FileDialog& s) {
  OPENFILENAMEA* ofn = s.ofn;
  HWND d = s.dialog;
  SetWindowTextA(d, ofn->lpstrTitle ? ofn->lpstrTitle : (s.save ? "다른 이름으로 저장" : "열기"));
  if (s.explorer || !(ofn->Flags & OFN_ENABLETEMPLATE)) SetDlgItemTextA(d, IDOK, s.save ? "저장(&S)" : "열기(&O)");
  if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(d, chx1), SW_HIDE);
  if (!(ofn->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(d, pshHelp), SW_HIDE);
  CheckDlgButton(d, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  s.filters = parseFilters(ofn->lpstrFilter);
  // nFilterIndex counts from 1: with three filters, 2 becomes index 1, while 0 or 4 falls back to
  // the first.
  s.filter = ofn->nFilterIndex > 0 && ofn->nFilterIndex <= s.filters.size() ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
  // The folder: the initial folder, else the one the initial name names, else the current one.
  std::string initialName = ofn->lpstrFile ? ofn->lpstrFile : "";
  std::string host;
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir && hostPathOf(ofn->lpstrInitialDir, host) && isFolder(host)) {
    s.folder = host;
  } else if (!initialName.empty() && hostPathOf(initialName.c_str(), host) && isFolder(folderPart(host)) &&
             initialName.find_first_of("/\\") != std::string::npos) {
    s.folder = folderPart(host);
  } else {
    char cwd[4096];
    s.folder = getcwd(cwd, sizeof cwd) ? cwd : "/";
  }
  std::string shownName = initialName;
  // A folder in the initial name is left out of the name box, even when lpstrInitialDir decided
  // the folder.
  size_t slash = shownName.find_last_of("/\\");
  if (slash != std::string::npos) shownName = shownName.substr(slash + 1);
  SetDlgItemTextA(d, edt1, shownName.c_str());
  fillTypes(s);
  // Keeps the form the path building relies on: no trailing slash, except for the root itself.
  s.folder = s.folder.size() > 1 && s.folder.back() == '/' ? s.folder.substr(0, s.folder.size() - 1) : s.folder;
  fillLists(s);
  if (s.explorer && ((ofn->lpfnHook && (ofn->Flags & OFN_ENABLEHOOK)) || (ofn->Flags & OFN_ENABLETEMPLATE)))
    layOutChild(s);
  // Comes after layOutChild, which sets a new size for the dialog.
  centreDialog(d);
  SendDlgItemMessageA(d, edt1, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(d, edt1));
}

}  // namespace qoplat::dialogs

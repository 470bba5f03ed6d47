// GetOpenFileName and GetSaveFileName: the dialog's template (ours, or the
// caller's old-style one), the Explorer-style child of a hook or template
// laid out around ours, and the answers of a watcher.
// Exercised by tests/platform/file_dialog_test.cpp.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/controls/static.h"
#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/dialog_watch.h"
#include "platform/dialogs/file_dialog.h"

namespace qoplat::dialogs {

// Builds, lays out and runs the open and save dialogs. Both entry points put a FileDialog on the
// stack and pass it to runFileDialog, which checks the record, asks the watcher, and runs a dialog
// only when the answer is Show. The state can live on the stack because the run is modal. During
// WM_INITDIALOG fileDialogProc comes back here for layOutChild when an Explorer-style dialog has a
// hook or template.
INT_PTR CALLBACK fileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

using controls::dialogItem;

std::vector<unsigned char> ownTemplate(bool multiple) {
  controls::DialogTemplateWriter w(commonTemplate("", 272, 134));
  const DWORD list = LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  w.add(dialogItem(nullptr, 0x82, "파일 이름(&N):", stc3, 0, 6, 6, 90, 9));
  w.add(dialogItem(nullptr, 0x81, "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 100, 12));
  w.add(dialogItem(nullptr, 0x83, "", lst1, list | LBS_SORT | (multiple ? LBS_EXTENDEDSEL : 0), 6, 32, 100, 68));
  w.add(dialogItem(nullptr, 0x82, "파일 형식(&T):", stc2, 0, 6, 104, 90, 9));
  w.add(dialogItem(nullptr, 0x85, "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 114, 100, 60));
  w.add(dialogItem(nullptr, 0x82, "폴더(&F):", static_cast<DWORD>(-1), 0, 112, 6, 96, 9));
  w.add(dialogItem(nullptr, 0x82, "", stc1, SS_NOPREFIX, 112, 16, 96, 9));
  // No LBS_SORT, unlike the file list: fillLists puts the parent entry first and it has to stay
  // there.
  w.add(dialogItem(nullptr, 0x83, "", lst2, list, 112, 32, 96, 68));
  w.add(dialogItem(nullptr, 0x82, "드라이브(&V):", stc4, 0, 112, 104, 96, 9));
  w.add(dialogItem(nullptr, 0x85, "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 112, 114, 96, 60));
  w.add(dialogItem(nullptr, 0x80, "열기(&O)", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 216, 6, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 216, 24, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "도움말(&H)", pshHelp, BS_PUSHBUTTON | WS_TABSTOP, 216, 46, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "읽기 전용(&R)", chx1, BS_AUTOCHECKBOX | WS_TABSTOP, 216, 68, 54, 12));
  return w.bytes();
}

// A child without controls, so that a hook that brings no template still has a window of its own
// to get messages in.
std::vector<unsigned char> emptyChildTemplate() {
  controls::DialogTemplate t;
  t.style = WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK;
  return controls::DialogTemplateWriter(t).bytes();
}

INT_PTR CALLBACK plainChildProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

RECT childRect(HWND parent, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(parent, &a);
  ScreenToClient(parent, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

// The hook's (or template's) child dialog goes at the top left; our
// controls go where its stc32 stands (below it when it has none), and its
// controls right of or below stc32 move out by the room ours need.
void layOutChild(FileDialog& s) {
  OPENFILENAMEA* ofn = s.ofn;
  DLGPROC proc = (ofn->lpfnHook && (ofn->Flags & OFN_ENABLEHOOK)) ? reinterpret_cast<DLGPROC>(ofn->lpfnHook) : plainChildProc;
  LPARAM param = reinterpret_cast<LPARAM>(ofn);
  if (ofn->Flags & OFN_ENABLETEMPLATE)
    s.child = CreateDialogParamA(ofn->hInstance, ofn->lpTemplateName, s.dialog, proc, param);
  if (!s.child) {
    std::vector<unsigned char> bytes = emptyChildTemplate();
    s.child = CreateDialogIndirectParamA(nullptr, bytes.data(), s.dialog, proc, param);
  }
  if (!s.child) return;
  RECT own;
  GetClientRect(s.dialog, &own);
  int ownW = own.right, ownH = own.bottom;
  RECT child;
  GetClientRect(s.child, &child);
  HWND place = GetDlgItem(s.child, stc32);
  // Without stc32 the slot is a strip of no height along the child's bottom edge, which puts our
  // controls below the child's own.
  RECT slot = place ? childRect(s.child, place) : RECT{0, child.bottom, child.right, child.bottom};
  // The room the slot lacks: our 400 in a slot 150 wide gives a dx of 250, and a slot already
  // large enough gives 0.
  int dx = std::max(0, ownW - static_cast<int>(slot.right - slot.left));
  int dy = std::max(0, ownH - static_cast<int>(slot.bottom - slot.top));
  if (!place) dx = 0;
  for (HWND c = GetWindow(s.child, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == place) continue;
    RECT r = childRect(s.child, c);
    // The two directions are judged apart: a control right of the slot moves by dx, one below it
    // by dy, and one past both edges by both.
    int mx = r.left >= slot.right ? dx : 0, my = r.top >= slot.bottom ? dy : 0;
    if (mx || my) SetWindowPos(c, HWND(), r.left + mx, r.top + my, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (HWND c = GetWindow(s.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == s.child) continue;
    RECT r = childRect(s.dialog, c);
    SetWindowPos(c, HWND(), r.left + slot.left, r.top + slot.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // With a child 300 wide, a dx of 250, and our 400 starting at 100, the width is the larger of
  // 550 and 500, so neither set of controls is cut off.
  int width = std::max(static_cast<int>(child.right) + dx, static_cast<int>(slot.left) + ownW);
  int height = std::max(static_cast<int>(child.bottom) + dy, static_cast<int>(slot.top) + ownH);
  // Put at the bottom of the z-order, since the child now fills the whole dialog and would
  // otherwise cover our controls.
  SetWindowPos(s.child, HWND_BOTTOM, 0, 0, width, height, SWP_NOACTIVATE);
  RECT frame{0, 0, width, height};
  // width and height are client sizes. Adding the frame and caption makes left and top negative,
  // hence the subtraction below.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(s.dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(s.dialog, GWL_EXSTYLE)));
  SetWindowPos(s.dialog, HWND(), 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(s.child, SW_SHOWNA);
}

BOOL runFileDialog(FileDialog& s) {
  OPENFILENAMEA* ofn = s.ofn;
  // A shorter record that ends just before pvReserved is accepted too, so fields from there on
  // must not be read without checking the size.
  if (!ofn || ofn->lStructSize < offsetof(OPENFILENAMEA, pvReserved)) return refuseRecord();
  DialogChoice choice;
  switch (askCommonDialogWatcher(s.save ? CommonDialog::Save : CommonDialog::Open, ofn, &choice)) {
    case DialogAnswer::Cancel: return FALSE;
    case DialogAnswer::Confirm: return writeFileResult(ofn, choice.names, choice.filterIndex) ? TRUE : FALSE;
    case DialogAnswer::Show: break;
  }
  // With neither hook nor template the dialog counts as Explorer-style whatever the caller set.
  // The layout of several names still goes by the OFN_EXPLORER flag itself, in writeFileResult.
  s.explorer = (ofn->Flags & OFN_EXPLORER) || !(ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
  INT_PTR result;
  LPARAM param = reinterpret_cast<LPARAM>(&s);
  if (!s.explorer && (ofn->Flags & OFN_ENABLETEMPLATE)) {
    result = DialogBoxParamA(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, fileDialogProc, param);
    if (result == -1) {
      setCommDlgExtendedError(CDERR_FINDRESFAILURE);
      return FALSE;
    }
  } else {
    result = runOwnDialog(ownTemplate(ofn->Flags & OFN_ALLOWMULTISELECT), ofn->hwndOwner, fileDialogProc, &s);
  }
  // IDCANCEL, -1 and accept's -2 all become FALSE; the extended error tells a cancel from a
  // failure.
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace qoplat::dialogs

using qoplat::dialogs::FileDialog;

extern "C" {

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
  FileDialog s;
  s.ofn = ofn;
  return qoplat::dialogs::runFileDialog(s);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) {
  FileDialog s;
  s.ofn = ofn;
  s.save = true;
  return qoplat::dialogs::runFileDialog(s);
}

// Copies the part after the last slash, backslash or colon and returns 0. When the buffer is
// missing or too small it returns the size needed, NUL included: C:\d\a.txt has the title a.txt,
// so a size of 5 copies nothing and returns 6. A null file gives -1.
short GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
  if (!file) return -1;
  const char* name = file;
  for (const char* p = file; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  size_t n = std::strlen(name);
  if (!title || size < n + 1) return static_cast<short>(n + 1);
  std::memcpy(title, name, n + 1);
  return 0;
}
}

// A property sheet at work: changing pages (the page left may keep the
// focus by answering PSN_KILLACTIVE), OK, Cancel and Apply with the pages'
// PSN_APPLY, PSN_RESET and PSN_QUERYCANCEL answers, the PSM_ messages, and
// Ctrl+Tab / Ctrl+Shift+Tab between pages.
// Exercised by tests/platform/property_sheet_test.cpp.
#include "platform/controls/control_common.h"
#include "platform/controls/property_sheet_state.h"
#include "platform/controls/tab_control.h"
#include "platform/window/keys.h"

namespace qoplat::controls {

LRESULT PropertySheet::tellPage(HWND page, UINT code, LPARAM lParam) {
  if (!page) return 0;
  PSHNOTIFY record{};
  record.hdr.hwndFrom = sheet_;
  record.hdr.code = code;
  record.lParam = lParam;
  return SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
}

RECT PropertySheet::pageRect() const {
  return RECT{pageOrigin_.x, pageOrigin_.y, pageOrigin_.x + pageSize_.cx, pageOrigin_.y + pageSize_.cy};
}

// Shows page `index`, making its dialog the first time; the page hears
// PSN_SETACTIVE before it shows.
bool PropertySheet::showPage(int index) {
  SheetPage& page = pages_[index];
  if (!page.window) {
    page.window = createPageDialog(page.handle, page.dialog, sheet_);
    if (!page.window) return false;
    RECT r = pageRect();
    // Above the tab control, whose page frame it stands in; first in tab
    // order, then the buttons, then the tabs.
    SetWindowPos(page.window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  }
  HWND old = current_ >= 0 ? pages_[current_].window : HWND();
  current_ = index;
  tellPage(page.window, PSN_SETACTIVE);
  ShowWindow(page.window, SW_SHOW);
  if (old && old != page.window) ShowWindow(old, SW_HIDE);
  return true;
}

bool PropertySheet::leavePage() {
  if (current_ < 0) return true;
  return tellPage(pages_[current_].window, PSN_KILLACTIVE) == FALSE;
}

bool PropertySheet::changePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  if (index == current_) return true;
  if (!leavePage()) return false;
  SendMessageA(tab_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return showPage(index);
}

// The pages made so far hear PSN_APPLY in order; one that answers
// PSNRET_INVALID is shown, one that answers PSNRET_INVALID_NOCHANGEPAGE
// keeps the page on show; either keeps the sheet open.
bool PropertySheet::apply(bool closing) {
  if (!leavePage()) return false;
  for (size_t i = 0; i < pages_.size(); ++i) {
    LRESULT answer = tellPage(pages_[i].window, PSN_APPLY, closing);
    if (answer == PSNRET_INVALID) changePage(static_cast<int>(i));
    if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  saved_ = true;
  changed_.clear();
  HWND applyButton = GetDlgItem(sheet_, IDC_PROPSHEET_APPLY);
  // A disabled button cannot keep the focus: it passes to OK.
  if (GetFocus() == applyButton) SendMessageA(sheet_, WM_NEXTDLGCTL, GetDlgItem(sheet_, IDOK).id, TRUE);
  EnableWindow(applyButton, FALSE);
  return true;
}

void PropertySheet::ok() {
  if (apply(true)) end();
}

void PropertySheet::cancel() {
  if (!IsWindowEnabled(GetDlgItem(sheet_, IDCANCEL))) return;  // after PSM_CANCELTOCLOSE
  if (current_ >= 0 && tellPage(pages_[current_].window, PSN_QUERYCANCEL)) return;
  for (SheetPage& page : pages_) tellPage(page.window, PSN_RESET);
  end();
}

// A modal sheet's loop ends here; a modeless one stays until its program
// destroys it, seeing that it has no current page any more.
void PropertySheet::end() {
  ended_ = true;
  current_ = -1;
}

INT_PTR PropertySheet::result() const {
  if (restart_) return restart_;
  return saved_ ? 1 : 0;
}

void PropertySheet::pressButton(int button) {
  switch (button) {
    case PSBTN_OK: ok(); break;
    case PSBTN_CANCEL: cancel(); break;
    case PSBTN_APPLYNOW:
      if (IsWindowEnabled(GetDlgItem(sheet_, IDC_PROPSHEET_APPLY))) apply(false);
      break;
  }
}

void PropertySheet::setTitle(DWORD flags, LPCSTR text) {
  if (!text) return;
  std::string title = textOrString(header_.hInstance, text);
  if (flags & PSH_PROPTITLE) title += " 등록 정보";
  SetWindowTextA(sheet_, title.c_str());
}

int PropertySheet::indexOf(HWND page) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].window == page) return static_cast<int>(i);
  return -1;
}

void PropertySheet::pageChanged(HWND page, bool changed) {
  if (indexOf(page) < 0) return;
  if (changed)
    changed_.insert(page.id);
  else
    changed_.erase(page.id);
  EnableWindow(GetDlgItem(sheet_, IDC_PROPSHEET_APPLY), !changed_.empty());
}

LRESULT PropertySheet::notify(const NMHDR& hdr) {
  if (hdr.hwndFrom != tab_) return 0;
  if (hdr.code == TCN_SELCHANGING) return leavePage() ? FALSE : TRUE;
  if (hdr.code == TCN_SELCHANGE) showPage(static_cast<int>(SendMessageA(tab_, TCM_GETCURSEL, 0, 0)));
  return 0;
}

bool PropertySheet::translate(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) &&
      (msg->wParam == VK_TAB || msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT) &&
      (msg->hwnd == sheet_ || IsChild(sheet_, msg->hwnd)) && !pages_.empty()) {
    bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000));
    int n = static_cast<int>(pages_.size());
    int to = ((current_ < 0 ? 0 : current_) + (back ? n - 1 : 1)) % n;
    if (changePage(to)) {
      HWND first = GetNextDlgTabItem(pages_[to].window, HWND(), FALSE);
      SetFocus(first ? first : tab_);
    }
    return true;
  }
  return IsDialogMessageA(sheet_, msg);
}

INT_PTR PropertySheet::dialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  switch (msg) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: ok(); return TRUE;
        case IDCANCEL: cancel(); return TRUE;
        case IDC_PROPSHEET_APPLY: apply(false); return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: answer = notify(*reinterpret_cast<const NMHDR*>(lParam)); break;
    case PSM_SETCURSEL: {
      int index = static_cast<int>(wParam);
      if (lParam) {
        index = -1;
        for (size_t i = 0; i < pages_.size(); ++i)
          if (reinterpret_cast<LPARAM>(pages_[i].handle) == lParam) index = static_cast<int>(i);
      }
      answer = changePage(index);
      break;
    }
    case PSM_GETCURRENTPAGEHWND: answer = current_ >= 0 ? static_cast<LRESULT>(pages_[current_].window.id) : 0; break;
    case PSM_GETTABCONTROL: answer = static_cast<LRESULT>(tab_.id); break;
    case PSM_CHANGED: pageChanged(windowParam(static_cast<LPARAM>(wParam)), true); break;
    case PSM_UNCHANGED: pageChanged(windowParam(static_cast<LPARAM>(wParam)), false); break;
    case PSM_APPLY: answer = apply(false); break;
    case PSM_PRESSBUTTON: pressButton(static_cast<int>(wParam)); break;
    case PSM_SETTITLEA: setTitle(static_cast<DWORD>(wParam), reinterpret_cast<LPCSTR>(lParam)); break;
    case PSM_RESTARTWINDOWS: restart_ |= ID_PSRESTARTWINDOWS; break;
    case PSM_REBOOTSYSTEM: restart_ |= ID_PSREBOOTSYSTEM; break;
    case PSM_CANCELTOCLOSE:
      EnableWindow(GetDlgItem(sheet_, IDCANCEL), FALSE);
      SetWindowTextA(GetDlgItem(sheet_, IDOK), "닫기");
      break;
    case PSM_QUERYSIBLINGS:
      for (SheetPage& page : pages_)
        if (page.window && (answer = SendMessageA(page.window, PSM_QUERYSIBLINGS, wParam, lParam))) break;
      break;
    case PSM_ISDIALOGMESSAGE: answer = translate(reinterpret_cast<MSG*>(lParam)); break;
    case WM_DESTROY:
      // The pages go before their records do: a page may read its record
      // as it goes.
      for (SheetPage& page : pages_)
        if (page.window) DestroyWindow(page.window);
      SetWindowLongPtrA(sheet_, DWLP_USER, 0);
      delete this;
      return FALSE;
    default: return FALSE;
  }
  SetWindowLongPtrA(sheet_, DWLP_MSGRESULT, answer);
  return TRUE;
}

}  // namespace qoplat::controls

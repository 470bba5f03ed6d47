// Making a property sheet: its pages read, the sheet as a dialog of the
// system's font holding a tab control (one tab per page, titled by the page
// or its template's caption) over room for the largest page, and the OK,
// Cancel and Apply buttons beneath, right-aligned; then PropertySheet runs
// it modal (its own loop, so Ctrl+Tab reaches the sheet) or leaves it
// modeless.
// Exercised by tests/platform/property_sheet_test.cpp.
#include <algorithm>
#include <cstdio>

#include "platform/controls/control_common.h"
#include "platform/controls/property_sheet_state.h"
#include "platform/controls/tab_control.h"
#include "platform/system/last_error.h"
#include "platform/system/resources.h"
#include "platform/window/message_queue.h"

namespace qoplat::controls {
namespace {

// In dialog units: the margin around the tab control and between it and the
// buttons, the buttons' size and the gap between them.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr BYTE kHangulCharset = 129;

std::string pageTitle(const PROPSHEETPAGEA& page, const DialogTemplate& dialog) {
  if (!(page.dwFlags & PSP_USETITLE) || !page.pszTitle) return dialog.caption;
  return textOrString(page.hInstance, page.pszTitle);
}

HWND makeChild(HWND sheet, const char* cls, const char* text, DWORD style, int id) {
  HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, sheet,
                               HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
  SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(SendMessageA(sheet, WM_GETFONT, 0, 0)), FALSE);
  return child;
}

INT_PTR CALLBACK sheetProc(HWND sheet, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<PropertySheet*>(lParam);
    SetWindowLongPtrA(sheet, DWLP_USER, lParam);
    self->build(sheet);
    return FALSE;  // build gave the focus to the page
  }
  auto* self = reinterpret_cast<PropertySheet*>(GetWindowLongPtrA(sheet, DWLP_USER));
  return self ? self->dialogMessage(msg, wParam, lParam) : FALSE;
}

// The modal sheet's loop: as a dialog's, but the sheet sees each message
// first for Ctrl+Tab. The owner is disabled while it runs.
INT_PTR runModal(HWND sheet, PropertySheet& self, HWND owner) {
  bool disabled = owner && IsWindowEnabled(owner);
  if (disabled) EnableWindow(owner, FALSE);
  ShowWindow(sheet, SW_SHOWNORMAL);
  while (IsWindow(sheet) && !self.ended()) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) {
        // Nothing can ever arrive (no display, nothing queued): rather than
        // hang, the sheet ends as cancelled.
        std::fprintf(stderr, "PropertySheet: no input source; the sheet ends as cancelled\n");
        SendMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
        if (!self.ended()) break;
      }
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop
      break;
    }
    if (!self.translate(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // A sheet destroyed under the loop took its state with it.
  INT_PTR result = IsWindow(sheet) ? self.result() : -1;
  if (disabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(sheet)) DestroyWindow(sheet);
  return result;
}

}  // namespace

PropertySheet::PropertySheet(const PROPSHEETHEADERA& header) : header_(header) {
  ownsHandles_ = true;  // the sheet destroys its pages when it goes, given or made
  for (UINT i = 0; i < header.nPages; ++i) {
    HPROPSHEETPAGE handle{};
    if (header.dwFlags & PSH_PROPSHEETPAGE) {
      const auto* record = reinterpret_cast<const unsigned char*>(header.ppsp);
      size_t offset = 0;
      for (UINT k = 0; k < i; ++k)  // records follow each other, each of its own size
        offset += reinterpret_cast<const PROPSHEETPAGEA*>(record + offset)->dwSize;
      handle = CreatePropertySheetPageA(reinterpret_cast<const PROPSHEETPAGEA*>(record + offset));
    } else {
      handle = header.phpage[i];
    }
    if (!handle) continue;
    SheetPage page;
    page.handle = handle;
    if (!loadPageTemplate(pageRecord(handle), &page.dialog)) {
      DestroyPropertySheetPage(handle);
      continue;
    }
    page.title = pageTitle(pageRecord(handle), page.dialog);
    pages_.push_back(std::move(page));
  }
}

PropertySheet::~PropertySheet() {
  for (SheetPage& page : pages_)
    if (ownsHandles_) DestroyPropertySheetPage(page.handle);
}

std::vector<unsigned char> PropertySheet::sheetTemplate() const {
  DialogTemplate sheet;
  sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER | WS_CLIPCHILDREN;
  sheet.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  sheet.pointSize = 9;
  sheet.weight = FW_NORMAL;
  sheet.charset = kHangulCharset;
  sheet.face = "굴림";
  sheet.caption = textOrString(header_.hInstance, header_.pszCaption);
  for (const SheetPage& page : pages_) {  // the sheet's room comes from its largest page
    sheet.cx = std::max(sheet.cx, page.dialog.cx);
    sheet.cy = std::max(sheet.cy, page.dialog.cy);
  }
  return DialogTemplateWriter(sheet).bytes();
}

void PropertySheet::build(HWND sheet) {
  sheet_ = sheet;
  if (header_.dwFlags & PSH_PROPTITLE) setTitle(PSH_PROPTITLE, header_.pszCaption);
  RECT units{0, 0, 0, 0};
  for (const SheetPage& page : pages_) {
    units.right = std::max<LONG>(units.right, page.dialog.cx);
    units.bottom = std::max<LONG>(units.bottom, page.dialog.cy);
  }
  MapDialogRect(sheet, &units);
  RECT sizes{kMargin, kMargin, kButtonWidth, kButtonHeight};
  MapDialogRect(sheet, &sizes);
  RECT gap{kButtonGap, 0, 0, 0};
  MapDialogRect(sheet, &gap);
  int margin = sizes.left;

  tab_ = makeChild(sheet, WC_TABCONTROLA, "", WS_TABSTOP | WS_CLIPSIBLINGS | TCS_MULTILINE, IDC_PROPSHEET_TAB);
  for (size_t i = 0; i < pages_.size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(pages_[i].title.c_str());
    SendMessageA(tab_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  // The tab control wraps its rows to its width, so it gets that first.
  SetWindowPos(tab_, HWND(), margin, margin, units.right + 8, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT tab = units;
  SendMessageA(tab_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
  int tabWidth = tab.right - tab.left, tabHeight = tab.bottom - tab.top;
  SetWindowPos(tab_, HWND(), margin, margin, tabWidth, tabHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  pageOrigin_ = POINT{margin - tab.left, margin - tab.top};
  pageSize_ = SIZE{units.right, units.bottom};

  const char* texts[] = {"확인", "취소", "적용"};
  int ids[] = {IDOK, IDCANCEL, IDC_PROPSHEET_APPLY};
  bool apply = !(header_.dwFlags & PSH_NOAPPLYNOW);
  int shown = apply ? 3 : 2;
  int y = margin + tabHeight + margin;
  int x = margin + tabWidth - shown * sizes.right - (shown - 1) * gap.left;
  for (int i = 0; i < 3; ++i) {
    DWORD style = WS_TABSTOP | (ids[i] == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = makeChild(sheet, "button", texts[i], style, ids[i]);
    if (ids[i] == IDC_PROPSHEET_APPLY) {
      EnableWindow(button, FALSE);  // until a page has a change
      if (!apply) ShowWindow(button, SW_HIDE);
    }
    SetWindowPos(button, HWND(), x, y, sizes.right, sizes.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    x += sizes.right + gap.left;
  }
  SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // under the pages
  // The sheet takes the size all of that needs, centred where it was.
  RECT outer{0, 0, margin + tabWidth + margin, y + sizes.bottom + margin};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(sheet, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(sheet, GWL_EXSTYLE)));
  RECT now;
  GetWindowRect(sheet, &now);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  SetWindowPos(sheet, HWND(), (now.left + now.right - width) / 2, (now.top + now.bottom - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);

  if ((header_.dwFlags & PSH_USECALLBACK) && header_.pfnCallback) header_.pfnCallback(sheet, PSCB_INITIALIZED, 0);
  int start = (header_.dwFlags & PSH_USEPSTARTPAGE) ? 0 : static_cast<int>(header_.nStartPage);
  if (start < 0 || start >= static_cast<int>(pages_.size())) start = 0;
  SendMessageA(tab_, TCM_SETCURSEL, static_cast<WPARAM>(start), 0);
  showPage(start);
  HWND first = current_ >= 0 ? GetNextDlgTabItem(pages_[current_].window, HWND(), FALSE) : HWND();
  SetFocus(first ? first : tab_);
}

}  // namespace qoplat::controls

using namespace qoplat::controls;

extern "C" {

INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header) {
  if (!header || (header->nPages && !header->ppsp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto* self = new (std::nothrow) PropertySheet(*header);
  if (!self || !self->ready()) {
    delete self;
    return -1;
  }
  std::vector<unsigned char> bytes = self->sheetTemplate();
  bool modeless = header->dwFlags & PSH_MODELESS;
  if ((header->dwFlags & PSH_USECALLBACK) && header->pfnCallback)
    header->pfnCallback(HWND(), PSCB_PRECREATE, reinterpret_cast<LPARAM>(bytes.data()));
  HWND sheet = CreateDialogIndirectParamA(header->hInstance, bytes.data(), header->hwndParent, sheetProc,
                                          reinterpret_cast<LPARAM>(self));
  if (!sheet) {
    delete self;
    return -1;
  }
  if (modeless) {
    ShowWindow(sheet, SW_SHOWNORMAL);
    return static_cast<INT_PTR>(sheet.id);  // the sheet frees itself when destroyed
  }
  return runModal(sheet, *self, header->hwndParent);
}
}

// The picture chooser: the open dialog with a frame beside its lists that
// shows the selected picture while "Shows Image" is ticked.
// Exercised by tests/shell/file_dialogs_test.cpp.
#include <string>

#include "core/file_name.h"
#include "core/image.h"
#include "core/messages.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/static.h"
#include "platform/gdi/gdi.h"
#include "platform/window/owner_draw.h"
#include "platform/window/window.h"
#include "shell/file_dialog_run.h"
#include "shell/file_dialogs.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using qo::dlg::kPreviewFrame;
using qo::dlg::kShowPreview;

// The picture shown while the chooser runs (one modal chooser at a time).
cImage* preview = nullptr;

constexpr COLORREF kPreviewBack = RGB(192, 192, 192);

void paintPreview(const DRAWITEMSTRUCT* item) {
  HBRUSH back = CreateSolidBrush(kPreviewBack);
  FillRect(item->hDC, &item->rcItem, back);
  DeleteObject(back);
  HWND hook = GetParent(item->hwndItem);
  if (!preview || preview->isEmpty() || IsDlgButtonChecked(hook, kShowPreview) != BST_CHECKED) return;
  const RECT& r = item->rcItem;
  // Smaller than the frame both ways: at its own size; else fitted.
  bool fits = preview->width() < r.right - r.left && preview->height() < r.bottom - r.top;
  preview->show(item->hDC, &r, fits ? 100 : 0, 1, 0);
}

// Loads the selected file when the preview is wanted; a file that cannot be
// read leaves the picture shown before.
void loadSelected(HWND hook) {
  if (IsDlgButtonChecked(hook, kShowPreview) == BST_CHECKED) {
    char path[QO_MAX_PATH * 2] = {};
    if (SendMessageA(GetParent(hook), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path)) > 0 && path[0]) {
      cImage loaded;
      if (loaded.loadFile(path, nullptr)) *preview = loaded;
    }
  }
  InvalidateRect(GetDlgItem(hook, kPreviewFrame), nullptr, TRUE);
}

UINT_PTR CALLBACK imageHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND frame = GetDlgItem(hook, kPreviewFrame);
      LONG_PTR style = GetWindowLongPtrA(frame, GWL_STYLE);
      SetWindowLongPtrA(frame, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_OWNERDRAW);
      return TRUE;
    }
    case WM_DRAWITEM:
      if (wParam != static_cast<WPARAM>(kPreviewFrame)) return FALSE;
      paintPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kShowPreview && HIWORD(wParam) == BN_CLICKED) loadSelected(hook);
      return FALSE;
    case WM_NOTIFY: {
      UINT code = reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code;
      if (code == CDN_SELCHANGE) {
        loadSelected(hook);
      } else if (code == CDN_INITDONE) {
        qoCenterWindow(GetParent(hook));
        SendMessageA(GetParent(hook), CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(kMsgFileChooseButton));
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace

int DlgOpenFileImage(HWND owner, const char* title, cString& file) {
  char chosen[QO_MAX_PATH] = {};
  std::string filter = qoDialogFilter(extImages());
  OPENFILENAMEA record = qoFileDialogRecord(owner, title, chosen, sizeof chosen);
  record.lpstrFilter = filter.c_str();
  record.lpstrDefExt = "bmp";
  record.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  record.lpfnHook = imageHook;
  record.lpTemplateName = "OPENFILEIMAGE";
  cImage shown;
  cImage* outer = preview;
  preview = &shown;
  bool ok = qoRunFileDialog(owner, record, false);
  preview = outer;
  if (!ok) {
    file = "";
    return 0;
  }
  qoFollowChosenFile(chosen);
  file = chosen;
  return 1;
}

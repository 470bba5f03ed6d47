// Exercised by tests/shell/copy_and_document_dialogs_test.cpp.
#include "shell/document_dialogs.h"

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/installed_service.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/window/menus.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

// The slot is built on the first call, so it can be used even while other static objects are still
// being set up.
cInstalledService<cRichTextViews>& installedRichTextViews() {
  static cInstalledService<cRichTextViews> slot;
  return slot;
}

// Carries the message to the dialog procedure, which is given no parameter for it; it is set only
// while DlgAskDesign runs.
const char* askDesignText = nullptr;

INT_PTR CALLBACK askDesignProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetWindowTextA(dialog, qoApp()->appName());
    SetDlgItemTextA(dialog, qo::dlg::kAskDesignText, askDesignText ? askDesignText : "");
    qoCenterWindow(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case qo::dlg::kAskDesignOpen: EndDialog(dialog, 1); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

constexpr int kCloseCommand = 100;

// The text and the font are borrowed from the caller of DlgWordFull; the view starts null and is
// filled in at WM_INITDIALOG.
struct FullText {
  cData* text;
  HFONT font;
  int readOnly;
  int option;
  HWND view;
};
FullText* runningFullText = nullptr;

// The text is saved before the dialog ends, because WM_DESTROY takes the view and its contents
// away. An unmodified view is not saved, and a failed save answers 0 just as no change does.
void finishFullText(HWND dialog) {
  FullText& full = *runningFullText;
  bool changed = full.view && richTextViews().modified(full.view) && richTextViews().saveText(full.view, *full.text);
  EndDialog(dialog, changed ? 1 : 0);
}

// Reads runningFullText on every message, so DlgWordFull must set it before the dialog is created
// and keep it until the dialog has gone.
INT_PTR CALLBACK fullTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FullText& full = *runningFullText;
  switch (message) {
    case WM_INITDIALOG:
      MoveWindow(dialog, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FALSE);
      full.view = richTextViews().createView(dialog, *full.text, full.font, full.readOnly, full.option);
      if (full.view) SetFocus(full.view);
      // FALSE tells the dialog manager to leave the focus where SetFocus put it.
      return FALSE;
    case DOC_NOTIFY: {
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      if (wParam == NOTI_KEYDOWN && noti && noti->key == VK_ESCAPE) finishFullText(dialog);
      return TRUE;
    }
    case WM_CONTEXTMENU: {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, kCloseCommand, kMsgFullTextClose);
      // Without TPM_RETURNCMD the choice comes back as a WM_COMMAND to the dialog, so Close ends
      // up in the same branch as IDCANCEL.
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, dialog,
                     nullptr);
      DestroyMenu(menu);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseCommand || LOWORD(wParam) == IDCANCEL) finishFullText(dialog);
      return TRUE;
    case WM_DESTROY:
      if (full.view && IsWindow(full.view)) DestroyWindow(full.view);
      // Cleared so that no later message uses the destroyed window.
      full.view = HWND();
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

bool cRichTextViews::load() {
  qoErrorSetMsg(kMsgRichTextNotBuilt);
  return false;
}
HWND cRichTextViews::createView(HWND, const cData&, HFONT, int, int) { return HWND(); }
bool cRichTextViews::modified(HWND) { return false; }
bool cRichTextViews::saveText(HWND, cData&) { return false; }

cRichTextViews& richTextViews() { return installedRichTextViews().get(); }

cRichTextViews* installRichTextViews(cRichTextViews* views) { return installedRichTextViews().install(views); }

extern "C" int DlgAskDesign(HWND owner, const char* message) {
  MessageBeep(MB_ICONEXCLAMATION);
  // The outer message is kept and put back, so a second question asked while one is open leaves
  // the first one's text intact.
  const char* outer = askDesignText;
  askDesignText = message;
  const int result = qoDialogBox(qolObjects().instance, "ASKDESIGN", owner, askDesignProc);
  askDesignText = outer;
  // Anything but 1, including a dialog that could not be shown, counts as no.
  return result == 1 ? 1 : 0;
}

int DlgWordFull(HWND owner, cData& text, HFONT font, int readOnly, int option) {
  // Loading comes first: on failure no dialog appears and the error state keeps the reason.
  if (!richTextViews().load()) return 0;
  FullText full{&text, font, readOnly, option, HWND()};
  FullText* outer = runningFullText;
  runningFullText = &full;
  const int result = qoDialogBox(qolObjects().instance, "BLANK", owner, fullTextProc);
  runningFullText = outer;
  return result == 1 ? 1 : 0;
}

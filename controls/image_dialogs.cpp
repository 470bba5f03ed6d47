// The picture's full-screen dialog and the dialog that asks for the name of
// an outside file to link to.
// Exercised by tests/controls/image_window_test.cpp.
#include <cstring>

#include "controls/image_window.h"
#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/window/menus.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/dialog_runners.h"
#include "shell/file_dialogs.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using qo::dlg::kLinkBrowse;
using qo::dlg::kLinkName;

// Runs two modal dialogs whose state lives on the stack of the function that opens them. The
// state's address travels as the dialog parameter, is stored in DWLP_USER at WM_INITDIALOG and is
// read back for each later message. This works because the opening function does not return before
// its dialog has closed. The picture dialog only displays; the link dialog writes the chosen name
// to the caller's buffer on OK.
constexpr int kFullPictureId = 1;
constexpr int kFullCloseCommand = 100;
// Callers of DlgLinkFile() have to supply a buffer that can take a name of this size.
constexpr int kLinkNameSize = 261;
// The text filter's option of the open dialog for a linked text.
constexpr int kLinkTextOption = 4;

// The picture is borrowed from the caller, while the window object belongs to the dialog
// procedure, which makes and deletes it.
struct FullPicture {
  const cImage* image;
  cImageWnd* window = nullptr;
};

INT_PTR CALLBACK fullPictureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that come before WM_INITDIALOG, which is why WM_DESTROY checks it.
  auto* state = reinterpret_cast<FullPicture*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<FullPicture*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      MoveWindow(dialog, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
      state->window = new cImageWnd(dialog, kFullPictureId, 0, IMAGEWND_CENTRED);
      state->window->setImage(*state->image);
      // Measured after the dialog has been stretched over the screen; earlier it would give the
      // size from the template.
      RECT client;
      GetClientRect(dialog, &client);
      MoveWindow(state->window->wnd(), 0, 0, client.right, client.bottom, TRUE);
      SetFocus(state->window->wnd());
      // FALSE tells Windows to leave the focus where it was just put, on the picture.
      return FALSE;
    }
    case WM_CONTEXTMENU: {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, kFullCloseCommand, kMsgFullTextClose);
      // The position is in screen coordinates, which are negative on a monitor left of or above
      // the main one, hence the signed casts. The choice comes back as WM_COMMAND with
      // kFullCloseCommand.
      TrackPopupMenu(menu, TPM_RIGHTBUTTON, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)),
                     0, dialog, nullptr);
      DestroyMenu(menu);
      return TRUE;
    }
    case WM_COMMAND:
      // Escape reaches a dialog as IDCANCEL, so it closes the picture too.
      if (LOWORD(wParam) == kFullCloseCommand || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      if (state) {
        delete state->window;
        state->window = nullptr;
      }
      return FALSE;
  }
  return FALSE;
}

// name is both the start value and the result. Bit 1 of flags allows an empty name.
struct LinkRequest {
  char* name;
  int kind;
  int flags;
  const char* title;
};

void updateLinkOk(HWND dialog, const LinkRequest* request) {
  char text[kLinkNameSize] = {};
  GetDlgItemTextA(dialog, kLinkName, text, sizeof text);
  EnableWindow(GetDlgItem(dialog, IDOK), (request->flags & 1) || text[0]);
}

// Starts from the name in the box and writes back only a real choice. Cancelling, or a kind not
// listed here, leaves the box as it was.
void browseForLink(HWND dialog, const LinkRequest* request) {
  char chosen[kLinkNameSize] = {};
  GetDlgItemTextA(dialog, kLinkName, chosen, sizeof chosen);
  bool picked = false;
  if (request->kind == LINKFILE_IMAGE) {
    cString file;
    picked = DlgOpenFileImage(dialog, kMsgImageLinkTitle, file) && !file.isBlank();
    if (picked) {
      // At most 260 characters are copied, so the last byte of chosen stays zero and ends a longer
      // name.
      std::strncpy(chosen, file, sizeof chosen - 1);
    }
  } else if (request->kind == LINKFILE_TEXT) {
    picked = DlgOpenFile(dialog, kMsgImageLinkTitle, chosen, sizeof chosen, nullptr, extText(), kLinkTextOption);
  } else if (request->kind == LINKFILE_TABLE) {
    picked = DlgOpenFile(dialog, kMsgSelectTableTitle, chosen, sizeof chosen, "YB", extYb(), 0);
  }
  if (!picked) return;
  SetDlgItemTextA(dialog, kLinkName, chosen);
  updateLinkOk(dialog, request);
}

INT_PTR CALLBACK linkFileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* request = reinterpret_cast<LinkRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      request = reinterpret_cast<LinkRequest*>(lParam);
      // Must come before the name is set below: filling the box can raise EN_CHANGE, whose handler
      // reads the request from here.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (request->title) SetWindowTextA(dialog, request->title);
      SetDlgItemTextA(dialog, kLinkName, request->name);
      qoCenterWindow(dialog);
      updateLinkOk(dialog, request);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kLinkName:
          if (HIWORD(wParam) == EN_CHANGE) updateLinkOk(dialog, request);
          return TRUE;
        case kLinkBrowse: browseForLink(dialog, request); return TRUE;
        case IDOK:
          // The caller's buffer is written on OK only, so after Cancel it still holds the old
          // name.
          GetDlgItemTextA(dialog, kLinkName, request->name, kLinkNameSize - 1);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int DlgImageFull(HWND owner, const cImage& image) {
  FullPicture state{&image};
  return qoDialogBoxParam(qolObjects().instance, "BLANK", owner, fullPictureProc, reinterpret_cast<LPARAM>(&state));
}

// Gives 1 only for OK. Cancel and a dialog that could not be opened both come out as 0.
int DlgLinkFile(HWND owner, char* name, int kind, int flags, const char* title) {
  LinkRequest request{name, kind, flags, title};
  return qoDialogBoxParam(qolObjects().instance, "LINK_IMAGE_FILE", owner, linkFileProc,
                          reinterpret_cast<LPARAM>(&request)) == 1;
}

#include "app/modeless.h"

#include <algorithm>
#include <cstring>

#include "core/document_messages.h"
#include "core/str_functions.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/window/messages.h"
#include "platform/window/owner_placement.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"

namespace {

// However far the remembered place lies, this much of the dialog stays on
// the screen so that it can be caught and dragged back.
constexpr int kVisibleEdge = 40;
// The widest a rolled-up dialog stays.
constexpr int kRolledUpWidth = 100;

}  // namespace

HWND cModeless::mlCreateDialog(const char* templateName, HWND owner, int x, int y, DLGPROC proc) {
  mlSetPos(x, y, 0, 0);
  return qoCreateDialog(qolObjects().instance, templateName, owner, proc);
}

void cModeless::mlSetPos(int left, int top, int width, int height) {
  x = left;
  y = top;
  cx = width;
  cy = height;
}

void cModeless::mlSetWnd(HWND dialog) {
  window = dialog;
  int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
  if (cx == 0 || cy == 0) {
    RECT own{};
    GetWindowRect(dialog, &own);
    cx = own.right - own.left;
    cy = own.bottom - own.top;
  }
  // No place of its own yet: over the window it works for when that one is
  // on the screen, else in the middle of the screen.
  if (x == 0 && y == 0) {
    const HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
      const POINT at = qoplat::placeOverOwner(owner, cx, cy);
      x = at.x;
      y = at.y;
    } else {
      x = (screenWidth - cx) / 2;
      y = (screenHeight - cy) / 2;
    }
  }
  if (x < 1) x = 0;
  if (y < 1) y = 0;
  if (x + kVisibleEdge > screenWidth) x = screenWidth - kVisibleEdge;
  if (y + kVisibleEdge > screenHeight) y = screenHeight - kVisibleEdge;
  // Moving reports WM_MOVE and WM_SIZE, which remember the place again:
  // the dialog is unrolled first so that its size is remembered too.
  small = 0;
  MoveWindow(dialog, x, y, cx, cy, FALSE);
}

void cModeless::SavePos() {
  RECT now{};
  if (!window || !GetWindowRect(window, &now)) return;
  x = now.left;
  y = now.top;
  if (!small) {
    cx = now.right - now.left;
    cy = now.bottom - now.top;
  }
}

void cModeless::mlGetRect(RECT* rect) const {
  if (!rect) return;
  *rect = RECT{x, y, x + cx, y + cy};
}

// A dialog answers a sent message through its result word, not through
// what its procedure returns; other windows answer with the return.
void cModeless::answerAsDialog(LRESULT answer) {
  char className[16] = {};
  if (window && GetClassNameA(window, className, sizeof className) && std::strcmp(className, "#32770") == 0)
    SetWindowLongPtrA(window, DWLP_MSGRESULT, answer);
}

void cModeless::toggleRollUp() {
  if (small) {
    small = 0;
    if (GetSystemMetrics(SM_CXSCREEN) < x) x = GetSystemMetrics(SM_CXSCREEN) - cx;
    if (GetSystemMetrics(SM_CYSCREEN) < y) y = GetSystemMetrics(SM_CYSCREEN) - cy;
    MoveWindow(window, x, y, cx, cy, TRUE);
    return;
  }
  // The flag goes first: remembering the place then keeps the unrolled size.
  small = 1;
  SavePos();
  RECT now{};
  GetWindowRect(window, &now);
  int width = std::min<int>(now.right - now.left, kRolledUpWidth);
  int height = GetSystemMetrics(SM_CYSMCAPTION) + 2 * GetSystemMetrics(SM_CYEDGE) + 1;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string toolDialogText(HWND dialog, int id, int maxBytes) {
  HWND edit = GetDlgItem(dialog, id);
  std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
  if (text.size() > static_cast<size_t>(maxBytes)) text.resize(static_cast<size_t>(strRemoveInterim(text.data(), maxBytes)));
  return text;
}

int cModeless::mlDlgProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE:
    case WM_SIZE: SavePos(); return 0;
    case WM_CLOSE: {
      cNoti closing;
      mlGetRect(&closing.rect);
      HWND dialog = window;
      closing.modelessClosing(dialog);
      DestroyWindow(dialog);
      return 1;
    }
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
      if (wParam != HTCAPTION) return 0;
      toggleRollUp();
      return 1;
    case WM_NCRBUTTONDOWN: return wParam == HTCAPTION ? 1 : 0;
    case DOC_MODELESSRECT:
      mlGetRect(reinterpret_cast<RECT*>(lParam));
      answerAsDialog(1);
      return 1;
    default: return 0;
  }
}

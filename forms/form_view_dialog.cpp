// runFormDialog: a form run as a modal dialog. The form's popup window
// keeps its own message loop, which pumps messages through the
// application's pump step so other windows keep working, until the form
// accepts a FORM_ENDDIALOG.
// Exercised by tests/forms/form_view_test.cpp.
#include <algorithm>
#include <memory>

#include "controls/frame.h"
#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "shell/library_classes.h"
#include "shell/message_pump.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

// WM_SETICON's choice of the small icon.
constexpr WPARAM kIconSmall = 0;

// One step of the pump: the application's when it has one.
void pumpOnce() {
  if (qoApp()->pump())
    qoMsgProcess();
  else
    peekMessages();
}

// Runs until the form accepts a FORM_ENDDIALOG (its wParam in *result), its
// window goes, or the application is quitting.
void runModalLoop(HWND window, long* result) {
  for (;;) {
    if (!IsWindow(window))
      return;
    MSG msg{};
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT)
      return;
    if (msg.message == FORM_ENDDIALOG && msg.hwnd == window) {
      // A refused end is consumed and not asked again.
      PeekMessageA(&msg, window, FORM_ENDDIALOG, FORM_ENDDIALOG, PM_REMOVE);
      if (SendMessageA(window, DOC_QUERYCLOSE, 0, 0)) {
        *result = static_cast<long>(msg.wParam);
        return;
      }
      continue;
    }
    pumpOnce();
  }
}

// The form's base table opened for the dialog, or null for a form without
// one; false when the lookup or the open failed.
bool openOwnTable(const char* path, std::unique_ptr<cTable>& out) {
  cString base;
  if (!cFormFile(path).basefile(base))
    return false;
  if (base.isBlank())
    return true;
  out = std::make_unique<cTable>();
  return out->open(base) != 0;
}

RECT dialogPlace(const cUserItem* root) {
  const int width = (root ? root->rect.right : 0) + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height =
      (root ? root->rect.bottom : 0) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const int x = std::max(0, (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2);
  return RECT{x, y, x + width, y + height};
}

}  // namespace

extern "C" int runFormDialog(HWND caller, const char* path, cTable* table, const char* title, long* result) {
  qolSetClassProc("qoFORMVIEW", FormViewProc);
  auto view = std::make_unique<cFormView>();
  HWND top = QueryAppTopWindow();
  cNoti dialog;
  dialog.sendTop(NOTI_DIALOG);
  const bool callerIsPopup = caller && (GetWindowLongA(caller, GWL_STYLE) & WS_POPUP);

  view->detachedFrame = new cFrame(nullptr);
  view->detachedFrame->setDocName(path);
  view->setFrame(view->detachedFrame);
  view->modal = 1;

  // Failures from here on leave their message in the error state.
  std::unique_ptr<cTable> own;
  if (!table) {
    if (!openOwnTable(path, own))
      return 0;
    table = own.get();
  }
  auto form = std::make_unique<cFormHeader>();
  cFormFile file(path);
  if (!file.load(*form))
    return 0;
  view->damagedObjects = file.objectsDamaged() ? 1 : 0;
  view->form = form.release();
  view->root = view->form->root();
  view->setTable(table);
  view->rights = 0xFFFF;
  if (table && !dbGetUserRight(table, &view->rights))
    view->rights = 0;
  if (view->damagedObjects)
    view->keepReadOnly();
  if (table) {
    table->setCurRno(0);
    view->setRecordSize(table->recSize() + 1);
  }
  view->setViewFlags(0);

  const RECT place = dialogPlace(view->root);
  cFormView* object = view.get();
  const DWORD style = WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME | WS_CLIPCHILDREN;
  HWND window = CreateWindowExA(0, "qoFORMVIEW", title ? title : "", style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, top, nullptr, nullptr, object);
  if (!window) {
    qoErrorSetMsg(kMsgFrameCannotCreate);
    qoErrorStop();
    object->setTable(nullptr);
    view.reset();
    qoErrorStart();
    return 0;
  }
  // The window owns the view, and the view the table it opened.
  view.release();
  object->ownsTable = own ? 1 : 0;
  own.release();
  if (HICON icon = qoApp()->iconApp())
    SendMessageA(window, WM_SETICON, kIconSmall, static_cast<LPARAM>(icon.id));
  object->initView(1, nullptr);
  UpdateWindow(window);
  HWND disabled = callerIsPopup ? caller : top;
  if (disabled)
    EnableWindow(disabled, FALSE);

  long ended = 0;
  runModalLoop(window, &ended);

  if (disabled)
    EnableWindow(disabled, TRUE);
  if (caller)
    SetFocus(caller);
  if (IsWindow(window))
    DestroyWindow(window);
  if (result)
    *result = ended;
  cNoti sync;
  sync.hwndFrom = caller;
  sync.sendTop(NOTI_SYNCDIALOGS);
  return 1;
}

/*
 * Answers the notifications that reach the main window and are not handled there, and keeps the
 * menu bar and toolbar in step with the current view. A request to open, replace or close a
 * document is copied out of its record and handed to runDocumentWork, so onTopNotify answers 0
 * without telling how the request went. The other codes act or give their answer before
 * onTopNotify returns.
 */
#include "app/main_documents.h"

#include "app/current_document.h"
#include "app/document_opening.h"
#include "app/help_file.h"
#include "app/main_menus.h"
#include "app/main_state.h"
#include "app/main_toolbar.h"
#include "app/start_libraries.h"
#include "app/tool_dialogs.h"
#include "core/notification.h"
#include "platform/window/window.h"
#include "shell/event_route.h"
#include "shell/message_pump.h"

namespace {

constexpr WPARAM kConfigCommand = 32794;

bool documentsStacked() { return !mainState().documentStack.empty(); }

// What an open request of the language carries, kept beyond the record
// (a posted record is freed once it has been handled).
struct OpenRequest {
  cString name;
  cString openText;
  int32_t reportValue;
};

OpenRequest requestOf(const cNoti* record) {
  return OpenRequest{record->docName, record->docParam, record->docValue};
}

// Blank text becomes null. Otherwise the pointer belongs to the string passed in and must not be
// used once that string is gone.
const char* textOrNull(const cString& text) { return text.isBlank() ? nullptr : static_cast<const char*>(text); }

// The open and close requests (codes 24 to 29). The open requests that
// replace the current document are ignored while documents are stacked.
void documentRequest(WPARAM code, const OpenRequest& request) {
  const char* name = textOrNull(request.name);
  const char* openText = textOrNull(request.openText);
  switch (code) {
    case NOTI_OPENDOC:
      // The stack is looked at when the work runs, not when the request arrived, so an earlier
      // request that stacked a document turns this one into nothing.
      if (!documentsStacked()) openRequestedDocument(name, openText, false);
      break;
    case NOTI_OPENFORM:
      if (!documentsStacked()) replaceWithForm(name, openText);
      break;
    case NOTI_OPENREPORT:
      if (!documentsStacked()) replaceWithReport(name, request.reportValue, openText);
      break;
    case NOTI_OPENDOCSTACKED: openRequestedDocument(name, openText, true); break;
    case NOTI_CLOSEDOC: popDocument(); break;
    default: break;
  }
}

}  // namespace

void refreshMenusAndToolbar() {
  rebuildMenuBar(mainState().currentDocument != nullptr);
  refreshMainToolbar();
}

void runBackCommand() { runDocumentWork([] { goBack(); }); }

LRESULT onTopNotify(HWND mainWindow, WPARAM code, cNoti* record) {
  switch (code) {
    case NOTI_OPENDOC:
    case NOTI_OPENFORM:
    case NOTI_OPENREPORT:
    case NOTI_OPENDOCSTACKED:
    case NOTI_CLOSEDOC: {
      OpenRequest request = requestOf(record);
      // Captured by value, since deferred work can run after this function has returned and its
      // local request is gone.
      runDocumentWork([code, request] { documentRequest(code, request); });
      return 0;
    }
    case NOTI_QUERYSWITCH: return 1;
    case NOTI_HELP: return showHelp(mainWindow, static_cast<int*>(record->data));
    case NOTI_KEYEVENT: return sendKeyEvent(mainState().currentDocument, record->key);
    case NOTI_SYNCDIALOGS:
      syncFindDialog(record->hwndFrom);
      syncQuickSelect(record->hwndFrom);
      return 0;
    case NOTI_CALCULATOR: focusOrOpenCalculator(mainWindow); return 0;
    case NOTI_CONFIG: SendMessageA(mainWindow, WM_COMMAND, kConfigCommand, 0); return 0;
    case NOTI_FINDDIALOG:
      // Going through 32 unsigned bits keeps a handle such as 0x80000010 from being sign-extended
      // where LRESULT is wider.
      return static_cast<LRESULT>(static_cast<uint32_t>(focusOrOpenFind(mainWindow, record->hwndFrom)));
    case NOTI_LOGIN: startLibraries().askLogin(mainWindow); return 0;
    case NOTI_QUICKSELECT:
      return static_cast<LRESULT>(static_cast<uint32_t>(focusOrOpenQuickSelect(mainWindow, record->hwndFrom)));
    case NOTI_MODELESSCLOSING: forgetClosingToolDialog(record->hwndFrom); return 0;
    case NOTI_MENUS:
      if (record->value) {
        // Stored before the rebuild, because rebuildMenuBar reads viewMenu and shows that bar in
        // place of the slots.
        mainState().viewMenu = HMENU(static_cast<uint32_t>(record->value));
        rebuildMenuBar(mainState().currentDocument != nullptr);
      }
      return 0;
    default: return 0;
  }
}

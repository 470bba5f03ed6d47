#include "app/main_commands.h"

#include "app/config_sheet.h"
#include "app/current_document.h"
#include "app/main_documents.h"
#include "app/main_state.h"
#include "app/tool_dialogs.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/ui/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "shell/view.h"
#include "shell/wnd.h"

namespace {

// What a command sends to the current document window.
struct DocumentCommand {
  int command;
  UINT message;
};

constexpr DocumentCommand kDocumentCommands[] = {
    {32777, WM_UNDO},         {32778, WM_CUT},          {32779, WM_COPY},         {32780, WM_PASTE},
    {32781, WM_CLEAR},        {32782, DOC_UNDORECORD},  {32795, DOC_FOCUSNEXT},   {32796, DOC_FOCUSPREV},
    {32797, DOC_FINDNEXT},
};

// The preview command: a form or a grid goes into print preview, a print
// preview goes back to its document.
void togglePreview() {
  HWND document = mainState().currentDocument;
  cView* view = currentView();
  if (!view) return;
  if (view->viewType() == VIEW_FORM || isGridView(view->viewType())) {
    SendMessageA(document, DOC_PREVIEWENTER, 0, 0);
  } else if (isPreviewView(view->viewType())) {
    SendMessageA(document, DOC_PREVIEWLEAVE, 0, 0);
  } else {
    return;
  }
  refreshMenusAndToolbar();
}

// Deletes rows through the current document's frame object: 1 the
// current row, 0 as the frame's view decides.
void deleteRows(int which) {
  HWND document = mainState().currentDocument;
  if (cWnd* frame = document ? DocWndClass(document) : nullptr) frame->deleteRow(which);
}

}  // namespace

LRESULT runMainCommand(HWND mainWindow, int command) {
  if (command >= kFirstViewCommand) {
    if (cView* view = currentView()) view->menuCommand(static_cast<uint16_t>(command), 0);
    return 0;
  }
  for (const DocumentCommand& c : kDocumentCommands) {
    if (c.command != command) continue;
    if (HWND document = mainState().currentDocument) SendMessageA(document, c.message, 0, 0);
    return 0;
  }
  switch (command) {
    case 32772:
      if (cView* view = currentView()) view->printSetup();
      break;
    case 32774:
      if (cView* view = currentView()) view->print(1);
      break;
    case 32787:
      if (cView* view = currentView()) view->zoom();
      break;
    case 32773: togglePreview(); break;
    case 32775:
      // Documents open over others are work in progress: ending closes
      // them all, so the person is asked first.
      if (!mainState().documentStack.empty() && MbYN(mainWindow, kMsgEndWithDocumentsOver) != IDYES) break;
      SendMessageA(mainWindow, WM_CLOSE, 0, 0);
      break;
    case 32784: deleteRows(1); break;
    case 32785: deleteRows(0); break;
    case 32788: runBackCommand(); break;
    case 32790:
    case 32793: toggleModeless(mainWindow, command); break;
    case 32794:
      applySettings(mainState().settings, mainWindow);
      break;
    default:
      break;
  }
  return 0;
}

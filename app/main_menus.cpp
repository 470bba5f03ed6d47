// Exercised by tests/startup/main_documents_test.cpp.
// Exercised by tests/startup/top_notifications_test.cpp.
#include "app/main_menus.h"

#include "app/current_document.h"
#include "app/main_state.h"
#include "app/program.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "shell/view.h"
#include "shell/wnd.h"

namespace {

constexpr const char* kPopupNames[POPUP_COUNT] = {"FileMenu",    "FileMenu_L_F", "FileMenu_R",   "FileMenu_P",
                                                  "EditMenu_F", "ViewMenu_PF",  "RecordMenu_F", "OtherMenu"};
constexpr const char* kSlotCaptions[4] = {kMsgMenuDocument, kMsgMenuEdit, kMsgMenuView, kMsgMenuRecord};
constexpr int kNone = -1;

// Commands of the pop-ups.
constexpr UINT kPreview = 32773, kUndo = 32777, kCut = 32778, kCopy = 32779, kPaste = 32780, kClear = 32781,
               kUndoRecord = 32782, kDeleteRecord = 32784, kUndeleteRecord = 32785, kFind = 32790,
               kCalculator = 32793;

// The edit and find items of a form and the DOC_QUERYAVAIL code that tells
// whether each can be done now.
struct Availability {
  UINT command;
  WPARAM code;
};
constexpr Availability kFormItems[] = {{kFind, 32}, {kUndo, 4},  {kUndoRecord, 11}, {kCut, 0},
                                       {kCopy, 1},  {kClear, 3}, {kPaste, 2},        {kDeleteRecord, 20},
                                       {kUndeleteRecord, 21}};

bool programHasNoMenus() { return (mainState().program.flags & kProgramNoMenu) != 0; }

UINT_PTR popupId(HMENU popup) { return static_cast<UINT_PTR>(static_cast<uint32_t>(popup)); }

int positionIn(HMENU bar, HMENU popup) {
  for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i)
    if (GetSubMenu(bar, i) == popup) return i;
  return kNone;
}

// Which pop-up goes into each slot for the current document.
void slotsFor(bool haveDocument, int out[4]) {
  out[0] = POPUP_FILE;
  out[1] = out[2] = out[3] = kNone;
  if (!haveDocument) return;
  switch (currentViewType()) {
    case VIEW_FORM:
      out[0] = POPUP_FILE_FORM;
      out[1] = POPUP_EDIT_FORM;
      out[3] = POPUP_RECORD_FORM;
      break;
    // A grid previews and prints its list, as a form does its sheet.
    case VIEW_TABLE:
    case VIEW_QUERY: out[0] = POPUP_FILE_FORM; break;
    case VIEW_TABLE_PREVIEW:
    case VIEW_QUERY_PREVIEW: out[0] = POPUP_FILE_PREVIEW; break;
    case VIEW_REPORT: out[0] = POPUP_FILE_REPORT; break;
    // A rich-text document is edited as a form's fields are: the same
    // edit commands, answered by its view.
    case VIEW_RICH_TEXT: out[1] = POPUP_EDIT_FORM; break;
    case VIEW_FORM_PREVIEW:
      out[0] = POPUP_FILE_PREVIEW;
      out[2] = POPUP_VIEW_PREVIEW;
      break;
    default: break;
  }
}

// Each edit and find item is enabled when the document says it can be
// done now; deleting and bringing back a record also when it would change
// something (no deleting a record already deleted, no bringing back one
// that is not), as the record's own popup menu offers them.
void enableByDocument(HMENU popup, HWND document) {
  const cWnd* frame = document ? DocWndClass(document) : nullptr;
  for (const Availability& item : kFormItems) {
    bool available = document && SendMessageA(document, DOC_QUERYAVAIL, item.code, 0) != 0;
    if (available && (item.command == kDeleteRecord || item.command == kUndeleteRecord))
      available = frame && frame->rowChangeable(item.command == kDeleteRecord ? 1 : 0);
    EnableMenuItem(popup, item.command, MF_BYCOMMAND | (available ? MF_ENABLED : MF_GRAYED));
  }
}

void check(HMENU popup, UINT command, bool checked) {
  CheckMenuItem(popup, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

HMENU buildMainMenus() {
  cMainState& state = mainState();
  for (int i = 0; i < POPUP_COUNT; ++i) {
    state.popups[i] = LoadMenuA(state.libraryInstance, kPopupNames[i]);
    if (!state.popups[i]) {
      destroyMainMenus();
      return nullptr;
    }
  }
  state.documentSlots[0] = state.popups[POPUP_FILE];
  state.menuBar = CreateMenu();
  AppendMenuA(state.menuBar, MF_POPUP | MF_STRING, popupId(state.popups[POPUP_FILE]), kMsgMenuDocument);
  AppendMenuA(state.menuBar, MF_POPUP | MF_STRING, popupId(state.popups[POPUP_OTHER]), kMsgMenuOther);
  return state.menuBar;
}

void destroyMainMenus() {
  cMainState& state = mainState();
  // The bar goes first without its pop-ups, so that each is destroyed once.
  if (state.menuBar) {
    while (GetMenuItemCount(state.menuBar) > 0) RemoveMenu(state.menuBar, 0, MF_BYPOSITION);
    DestroyMenu(state.menuBar);
  }
  state.menuBar = nullptr;
  for (HMENU& popup : state.popups) {
    if (popup) DestroyMenu(popup);
    popup = nullptr;
  }
  for (HMENU& slot : state.documentSlots) slot = nullptr;
}

void rebuildMenuBar(bool haveDocument) {
  cMainState& state = mainState();
  if (programHasNoMenus() || !state.mainWindow) return;
  if (state.viewMenu) {
    SetMenu(state.mainWindow, state.viewMenu);
    return;
  }
  HMENU bar = state.menuBar;
  if (!bar) return;
  for (HMENU& slot : state.documentSlots) {
    int at = slot ? positionIn(bar, slot) : kNone;
    if (at != kNone) RemoveMenu(bar, static_cast<UINT>(at), MF_BYPOSITION);
    slot = nullptr;
  }
  int wanted[4];
  slotsFor(haveDocument, wanted);
  for (int i = 0; i < 4; ++i) {
    if (wanted[i] == kNone) continue;
    state.documentSlots[i] = state.popups[wanted[i]];
    int before = positionIn(bar, state.popups[POPUP_OTHER]);
    InsertMenuA(bar, static_cast<UINT>(before), MF_BYPOSITION | MF_POPUP | MF_STRING, popupId(state.documentSlots[i]),
                kSlotCaptions[i]);
  }
  if (GetMenu(state.mainWindow) != bar) SetMenu(state.mainWindow, bar);
  DrawMenuBar(state.mainWindow);
}

void setMainMenuStates(HMENU popup) {
  cMainState& state = mainState();
  check(popup, kCalculator, state.calculator != nullptr);
  check(popup, kFind, state.findDialog != nullptr);
  HWND document = state.currentDocument;
  switch (currentViewType()) {
    case VIEW_FORM:
      check(popup, kPreview, false);
      enableByDocument(popup, document);
      break;
    case VIEW_RICH_TEXT: enableByDocument(popup, document); break;
    case VIEW_TABLE:
    case VIEW_QUERY: check(popup, kPreview, false); break;
    case VIEW_TABLE_PREVIEW:
    case VIEW_QUERY_PREVIEW:
    case VIEW_FORM_PREVIEW: check(popup, kPreview, true); break;
    default: break;
  }
}

// Exercised by tests/app/tool_windows_test.cpp.
#include "app/quick_select_dialog.h"

#include <cstring>
#include <string>

#include "core/document_messages.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/window/window.h"
#include "shell/control_wrappers.h"
#include "shell/resources/dialog_ids.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

using namespace qo::dlg;

namespace {

// The order matters: an entry's position is the number kept in the state's mode, which gather
// tests.
constexpr const char* kGatherModes[] = {kMsgFindModeWhole, kMsgFindModePart, kMsgFindModeStart};
constexpr char kSetTextTag[] = "sfind";

std::string gatherText(HWND dialog) { return toolDialogText(dialog, kSelectText, kQuickSelectTextMax); }

// Asked anew at each use rather than kept, so the pointer is the document's present answer. Null
// while no document is bound.
cTable* boundTable() {
  HWND document = quickSelectState().document;
  return document ? reinterpret_cast<cTable*>(SendMessageA(document, DOC_TABLE2, 0, 0)) : nullptr;
}

// A name missing from the list, such as an image field's, leaves the choice as it was.
void selectFieldNamed(HWND list, const cString& name) {
  int at = CbFindStringExact(list, name);
  if (at >= 0) CbSetCurSel(list, static_cast<short>(at));
}

// The bound table's fields (image fields left out) with its current field
// chosen; an empty list without a table.
void fillGatherFields(HWND dialog) {
  HWND list = GetDlgItem(dialog, kSelectField);
  cTable* table = boundTable();
  if (!table) {
    CbResetContent(list);
    return;
  }
  CbSetFldList(list, table, FLDFILTER_IMAGE, nullptr);
  HWND document = quickSelectState().document;
  auto current = document ? static_cast<int>(SendMessageA(document, DOC_CURFLD, 0, 0)) : -1;
  cString name;
  if (current >= 0 && table->fldName(current, name)) selectFieldNamed(list, name);
}

// Takes the window the document names through DOC_WINDOW. Without a document or an answer the
// earlier binding stays. Being told of the same window again changes nothing, which keeps the
// field the user has chosen.
void bindGather(HWND dialog, HWND document) {
  HWND view = document ? HWND(static_cast<uint32_t>(SendMessageA(document, DOC_WINDOW, 0, 0))) : HWND();
  if (!view || view == quickSelectState().document) return;
  // Set before the list is filled, because boundTable finds the document there.
  quickSelectState().document = view;
  fillGatherFields(dialog);
}

void moveGatherField(HWND dialog, int field) {
  cTable* table = boundTable();
  cString name;
  if (table && table->fldName(field, name)) selectFieldNamed(GetDlgItem(dialog, kSelectField), name);
}

void gather(HWND dialog) {
  cQuickSelectState& state = quickSelectState();
  cFindRequest request;
  request.text = gatherText(dialog).c_str();
  uint16_t flags = 0;
  if (IsDlgButtonChecked(dialog, kSelectCase) == BST_CHECKED) flags |= FIND_WITH_CASE;
  // Mode 0 sets both flags, mode 2 the beginning alone and mode 1 neither.
  if (state.mode == 0) flags |= FIND_BEGINNING | FIND_WHOLE;
  if (state.mode == 2) flags |= FIND_BEGINNING;
  request.flags = flags;
  HWND list = GetDlgItem(dialog, kSelectField);
  int chosen = CbGetCurSel(list);
  if (chosen >= 0) CbGetLBString(list, static_cast<short>(chosen), request.field);
  request.word = 1;
  // The request lives on this stack; that is enough because SendMessageA returns only after the
  // document has handled it.
  if (state.document) SendMessageA(state.document, DOC_SELECTQUICK, 0, reinterpret_cast<LPARAM>(&request));
}

void startGather(HWND dialog) {
  cQuickSelectState& state = quickSelectState();
  state.dialog = dialog;
  SendDlgItemMessageA(dialog, kSelectText, EM_LIMITTEXT, kQuickSelectTextMax, 0);
  SetDlgItemTextA(dialog, kSelectText, state.text.isBlank() ? "" : static_cast<const char*>(state.text));
  HWND modes = GetDlgItem(dialog, kSelectMode);
  for (const char* text : kGatherModes) CbAddString(modes, text);
  // A mode outside 0 to 2 matches no entry and falls back to 1.
  if (state.mode < 0 || state.mode > 2) state.mode = 1;
  CbSetCurSel(modes, static_cast<short>(state.mode));
  state.place.mlSetWnd(dialog);
}

}  // namespace

// One state for the process, made on the first call. It outlives the dialog window, so text and
// mode are there for startGather the next time.
cQuickSelectState& quickSelectState() {
  static cQuickSelectState state;
  return state;
}

HWND createQuickSelectDialog(HWND owner, int x, int y, HWND document) {
  HWND dialog = quickSelectState().place.mlCreateDialog("QSELECT", owner, x, y, QuickSelectDlgProc);
  if (!dialog) return nullptr;
  // Sent, not posted: the binding and the field list are finished before the caller gets the
  // window.
  SendMessageA(dialog, DOC_TOOLUPDATE, static_cast<WPARAM>(static_cast<uint32_t>(document)), 0);
  return dialog;
}

extern "C" INT_PTR CALLBACK QuickSelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  cQuickSelectState& state = quickSelectState();
  switch (message) {
    case WM_INITDIALOG: startGather(dialog); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kSelectMode:
          if (HIWORD(wParam) == CBN_SELCHANGE) state.mode = CbGetCurSel(GetDlgItem(dialog, kSelectMode));
          return TRUE;
        case kSelectRun: gather(dialog); return TRUE;
        case IDCANCEL:
          // Read while the edit control still exists; startGather puts it back into the next
          // dialog.
          state.text = gatherText(dialog).c_str();
          SendMessageA(dialog, WM_CLOSE, 0, 0);
          return TRUE;
        default: return TRUE;
      }
    case DOC_TOOLUPDATE: bindGather(dialog, HWND(static_cast<uint32_t>(wParam))); return TRUE;
    case DOC_MOVEFLD: moveGatherField(dialog, static_cast<int>(wParam)); return TRUE;
    case kQuickSelectSetText: {
      const char* tag = reinterpret_cast<const char*>(wParam);
      const char* text = reinterpret_cast<const char*>(lParam);
      // A null pointer or another tag is ignored, though the message still counts as handled.
      if (tag && text && std::strcmp(tag, kSetTextTag) == 0) SetDlgItemTextA(dialog, kSelectText, text);
      return TRUE;
    }
    case WM_DESTROY:
      // Must be cleared: a new dialog starts with an empty field list, and bindGather would skip
      // filling it if the same window still counted as bound.
      state.document = nullptr;
      state.dialog = nullptr;
      return FALSE;
    default: return state.place.mlDlgProc(message, wParam, lParam);
  }
}

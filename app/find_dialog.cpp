/*
 * Runs the find window through one dialog procedure and one process-wide state record. Creation
 * fills the controls from that record, then bind attaches the window to a document and asks it
 * which controls to show; DOC_TOOLUPDATE binds again when it names a different document. A find
 * button leads to search, which packs the controls into a request, sends it and moves the focus by
 * the outcome. Destroying the window clears both handles but leaves the rest of the record in
 * place.
 */
#include "app/find_dialog.h"

#include <string>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/control_wrappers.h"
#include "shell/resources/dialog_ids.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

using namespace qo::dlg;

namespace {

// What a document answers DOC_QUERYAVAIL with about finding.
constexpr WPARAM kOffersFields = 33;
constexpr WPARAM kOffersInField = 34;

// Indexed by match mode, so the order must stay that of the FINDMODE values: the list's selected
// index is stored directly as the mode.
constexpr const char* kModeTexts[] = {kMsgFindModeWhole, kMsgFindModePart, kMsgFindModeStart};

// The toggle's text says what pressing it does to the field list.
constexpr char kToggleHides[] = "x";
constexpr char kToggleShows[] = "o";

// Without a document the answer is false and no message is sent.
bool offers(HWND document, WPARAM question) {
  return document && SendMessageA(document, DOC_QUERYAVAIL, question, 0) != 0;
}

HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

bool ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void show(HWND dialog, int id, bool shown) { ShowWindow(item(dialog, id), shown ? SW_SHOW : SW_HIDE); }

// Moves the focus the way the dialog manager does, so that the default
// button follows it.
void focusOn(HWND dialog, int id) {
  // TRUE in lParam makes wParam the handle of the control to focus; with FALSE it would only mean
  // the next or previous control.
  SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(static_cast<uint32_t>(item(dialog, id))), TRUE);
}

std::string searchText(HWND dialog) { return toolDialogText(dialog, kFindText, kFindTextMax); }

void enableFindButtons(HWND dialog) {
  // Counts raw length, so a text of spaces enables the buttons, though search trims it to nothing
  // and returns.
  bool any = GetWindowTextLengthA(item(dialog, kFindText)) > 0;
  EnableWindow(item(dialog, kFindFromStart), any);
  EnableWindow(item(dialog, kFindNext), any);
}

// Leaves listHidden alone; callers that change the person's choice set it themselves.
void showFieldList(HWND dialog, bool shown) {
  show(dialog, kFindFields, shown);
  SetDlgItemTextA(dialog, kFindFieldsToggle, shown ? kToggleHides : kToggleShows);
}

// Modes 0 and 1 always; 2 when the bound document offers the field
// controls. A remembered mode that is no longer offered falls back to 0.
void fillModes(HWND dialog) {
  cFindDialogState& state = findDialogState();
  HWND modes = item(dialog, kFindMode);
  CbResetContent(modes);
  // Either offer is enough for the third mode, while the in-field tick box needs both.
  bool withStart = offers(state.document, kOffersFields) || offers(state.document, kOffersInField);
  int count = withStart ? 3 : 2;
  for (int i = 0; i < count; ++i) CbAddString(modes, kModeTexts[i]);
  if (state.mode >= count || state.mode < 0) state.mode = FINDMODE_WHOLE;
  CbSetCurSel(modes, static_cast<short>(state.mode));
}

// The document's table's fields, image fields left out, with its current
// field selected; empty without a table.
void fillFields(HWND dialog) {
  HWND document = findDialogState().document;
  HWND list = item(dialog, kFindFields);
  auto* table = reinterpret_cast<cTable*>(SendMessageA(document, DOC_TABLE, 0, 0));
  if (!table) {
    CbResetContent(list);
    return;
  }
  CbSetFldList(list, table, FLDFILTER_IMAGE, nullptr);
  auto current = static_cast<int>(SendMessageA(document, DOC_CURFLD, 0, 0));
  cString name;
  // With no current field, or one without a name, the list stays filled and nothing is selected
  // here.
  if (current < 0 || !table->fldName(current, name)) return;
  int at = CbFindStringExact(list, name);
  if (at >= 0) CbSetCurSel(list, static_cast<short>(at));
}

void bind(HWND dialog, HWND document) {
  cFindDialogState& state = findDialogState();
  // Stored before anything is filled, because fillFields and fillModes take the document from the
  // state and not from a parameter.
  state.document = document;
  bool fields = offers(document, kOffersFields);
  bool inField = offers(document, kOffersInField);
  for (int id : {kFindFieldsToggle, kFieldLabel, kFindUpward}) show(dialog, id, fields);
  show(dialog, kFindInField, fields && inField);
  if (fields) {
    showFieldList(dialog, !state.listHidden);
    fillFields(dialog);
  } else {
    // Hides the list without touching listHidden, so the next document that offers fields gets the
    // person's own choice back.
    show(dialog, kFindFields, false);
  }
  fillModes(dialog);
}

void toggleFieldList(HWND dialog) {
  cFindDialogState& state = findDialogState();
  state.listHidden = !state.listHidden;
  showFieldList(dialog, !state.listHidden);
}

// The field chosen by number (its item data), with the list shown.
void moveToField(HWND dialog, int field) {
  HWND list = item(dialog, kFindFields);
  for (int i = 0, n = CbGetCount(list); i < n; ++i)
    if (CbGetItemData(list, static_cast<short>(i)) == field) CbSetCurSel(list, static_cast<short>(i));
  // Cleared even when no entry carries the number; the selection then stays as it was.
  findDialogState().listHidden = 0;
  // A document without field controls keeps the list out of sight.
  if (IsWindowVisible(item(dialog, kFindFieldsToggle))) showFieldList(dialog, true);
}

uint16_t modeFlags(int mode) {
  // Part matching needs neither flag, so FINDMODE_PART ends at 0.
  if (mode == FINDMODE_WHOLE) return FIND_BEGINNING | FIND_WHOLE;
  if (mode == FINDMODE_START) return FIND_BEGINNING;
  return 0;
}

void search(HWND dialog, bool fromStart) {
  cFindDialogState& state = findDialogState();
  std::string text = searchText(dialog);
  strTrimRight(text.data());
  // The trim shortens the text inside its buffer, so the string's length must follow: "abc" with
  // two trailing spaces goes from 5 to 3.
  text.resize(std::char_traits<char>::length(text.c_str()));
  if (text.empty()) return;
  cFindRequest request;
  // The request only borrows this buffer, so text must stay unchanged until DOC_FIND has returned.
  request.text = text.c_str();
  uint16_t flags = modeFlags(state.mode);
  if (fromStart) flags |= FIND_FROM_END;
  if (ticked(dialog, kFindCase)) flags |= FIND_WITH_CASE;
  // Set only when the in-field box is clear and the document offers that choice. In every other
  // case the request names the field selected in the list.
  if (!ticked(dialog, kFindInField) && offers(state.document, kOffersInField)) flags |= FIND_FROM_DIALOG;
  if (ticked(dialog, kFindUpward)) flags |= FIND_BACKWARD;
  request.flags = flags;
  if (!(flags & FIND_FROM_DIALOG)) {
    HWND list = item(dialog, kFindFields);
    CbGetLBString(list, static_cast<short>(CbGetCurSel(list)), request.field);
  }
  request.word = state.listHidden;
  // Only what this search leaves is shown on a miss.
  qoErrorClear();
  // A nonzero answer is a hit. A missing document takes the same path as a miss.
  if (state.document && SendMessageA(state.document, DOC_FIND, 0, reinterpret_cast<LPARAM>(&request))) {
    // After a hit from the start, Enter goes on to the next match; a find-next leaves the focus
    // where it is.
    if (fromStart) focusOn(dialog, kFindNext);
    return;
  }
  qoErrorShow(dialog);
  focusOn(dialog, kFindFromStart);
}

void initialise(HWND dialog) {
  cFindDialogState& state = findDialogState();
  state.dialog = dialog;
  SetDlgItemTextA(dialog, kFindText, state.text.isBlank() ? "" : static_cast<const char*>(state.text));
  fillModes(dialog);
  CheckDlgButton(dialog, kFindInField, state.inField ? BST_CHECKED : BST_UNCHECKED);
  enableFindButtons(dialog);
  showFieldList(dialog, !state.listHidden);
  state.place.mlSetWnd(dialog);
}

void onCommand(HWND dialog, int id, int code) {
  cFindDialogState& state = findDialogState();
  switch (id) {
    case kFindText:
      if (code == EN_CHANGE) enableFindButtons(dialog);
      break;
    case kFindMode:
      if (code == CBN_SELCHANGE) state.mode = CbGetCurSel(item(dialog, kFindMode));
      break;
    case kFindInField: state.inField = ticked(dialog, kFindInField); break;
    case kFindFieldsToggle: toggleFieldList(dialog); break;
    case kFindFromStart: search(dialog, true); break;
    case kFindNext: search(dialog, false); break;
    case IDCANCEL:
      // Read before WM_CLOSE is sent, while the edit control still exists.
      state.text = searchText(dialog).c_str();
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    default: break;
  }
}

}  // namespace

cFindDialogState& findDialogState() {
  // Built at the first call and kept until the process ends, so it outlives each dialog window.
  static cFindDialogState state;
  return state;
}

HWND createFindDialog(HWND owner, int x, int y, HWND document) {
  HWND dialog = findDialogState().place.mlCreateDialog("FIND", owner, x, y, FindDlgProc);
  if (!dialog) return nullptr;
  // The first binding always runs: a dialog for no document shows no field
  // controls either.
  bind(dialog, document);
  return dialog;
}

extern "C" INT_PTR CALLBACK FindDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  cFindDialogState& state = findDialogState();
  switch (message) {
    case WM_INITDIALOG: initialise(dialog); return TRUE;
    case WM_COMMAND: onCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case DOC_TOOLUPDATE: {
      HWND document = HWND(static_cast<uint32_t>(wParam));
      // An update for the document already bound changes nothing, so the chosen field is not
      // reset.
      if (document != state.document) bind(dialog, document);
      return TRUE;
    }
    case DOC_MOVEFLD: moveToField(dialog, static_cast<int>(wParam)); return TRUE;
    case WM_DESTROY:
      state.document = nullptr;
      state.dialog = nullptr;
      return FALSE;
    default: return state.place.mlDlgProc(message, wParam, lParam);
  }
}

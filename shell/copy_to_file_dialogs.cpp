// Exercised by tests/shell/copy_and_document_dialogs_test.cpp.
#include "shell/copy_to_file_dialogs.h"

#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/str_functions.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/control_wrappers.h"
#include "shell/dialog_runners.h"
#include "shell/file_dialogs.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"

namespace {

using namespace qo::dlg;

// The constants of one target kind: its text in the kind list, the extension completing the target
// name and what the save dialog needs. The extension is kept twice because it is passed with its
// dot when the full name is built and without it to the save dialog.
struct CopyKind {
  const char* listText;
  const char* extension;  // added to a bare name
  const char* browseExtension;
  const char* filter;
};
// The rows must stay in the order of the COPYKIND_ values, because the selected list index serves
// directly as the kind and as the index into this table. Index 3, for example, is both the "Text
// (CSV)" row and COPYKIND_CSV.
const CopyKind kCopyKinds[] = {
    {"YB File", ".YB", "YB", kMsgFilterYb},
    {"Excel (XLS)", ".XLS", "XLS", "Excel File (*.XLS)|*.xls"},
    {"Text", ".TXT", "TXT", "ASCII File (*.TXT)|*.txt|All Files (*.*)|*.*"},
    {"Text (CSV)", ".CSV", "CSV", "CSV File (*.CSV)|*.csv|All Files (*.*)|*.*"},
    {"Text (Delimited)", ".TXT", "TXT", "ASCII File (*.TXT)|*.txt|All Files (*.*)|*.*"},
    {"dBaseIII", ".DBF", "DBF", "DBF File (*.DBF)|*.dbf"},
};
constexpr int kCopyKindCount = static_cast<int>(sizeof kCopyKinds / sizeof kCopyKinds[0]);

// The positions here and in kQuoteTexts are what chosenDelimiter and chosenQuote switch on, so
// moving an entry means changing the matching case: "tab" at index 2 gives '\t', and
// kMsgCopyQuoteNone at index 2 gives 0.
const char* const kDelimiterTexts[] = {",", kMsgCopyDelimiterBlank, "tab", ";", "^"};
const char* const kQuoteTexts[] = {"\"", "'", kMsgCopyQuoteNone};

// The state of one open dialog, living on the stack of DlgCopyToFile. The kind is the one last
// handled, which lets kindChanged tell a real change from choosing the same entry again.
struct CopyRequest {
  cTable* table;
  const char* documentName;
  CopyFileSettings* settings;
  int kind;
  std::string replaceAgreed;  // the file the person already agreed to replace
};
// The dialog procedure finds its request here, since qoDialogBox passes no initial parameter. It
// points at a live request only while DlgCopyToFile runs.
CopyRequest* runningCopy = nullptr;

HWND copyItem(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// With nothing selected the list answers a negative index, which becomes COPYKIND_TABLE here; the
// result can therefore always index kCopyKinds.
int currentKind(HWND dialog) {
  int kind = CbGetCurSel(copyItem(dialog, kCopyKind));
  return kind >= 0 && kind < kCopyKindCount ? kind : COPYKIND_TABLE;
}

// The delimiter and quote controls belong to the delimited kind alone, while the header box serves
// the three text kinds. Hiding a control leaves its state as it was, so choices survive a change
// of kind and back.
void showForKind(HWND dialog, int kind) {
  bool delimited = kind == COPYKIND_DELIMITED;
  for (int id : {kCopyDelimiterLabel, kCopyDelimiter, kCopyQuoteLabel, kCopyQuote})
    ShowWindow(copyItem(dialog, id), delimited ? SW_SHOW : SW_HIDE);
  bool text = kind == COPYKIND_TEXT || kind == COPYKIND_CSV || kind == COPYKIND_DELIMITED;
  ShowWindow(copyItem(dialog, kCopyHeader), text ? SW_SHOW : SW_HIDE);
}

void enableCopyButtons(HWND dialog) {
  bool named = GetWindowTextLengthA(copyItem(dialog, kCopyTarget)) > 0;
  EnableWindow(copyItem(dialog, IDOK), named);
  EnableWindow(copyItem(dialog, kCopyAndOpen), named);
}

bool someFields(HWND dialog) { return IsDlgButtonChecked(dialog, kCopySomeFields) == BST_CHECKED; }

void startCopy(HWND dialog) {
  SetDlgItemTextA(dialog, kCopySource, runningCopy->documentName ? runningCopy->documentName : "");
  HWND kinds = copyItem(dialog, kCopyKind);
  for (const CopyKind& k : kCopyKinds) CbAddString(kinds, k.listText);
  CbSetCurSel(kinds, COPYKIND_TABLE);
  runningCopy->kind = COPYKIND_TABLE;
  for (const char* d : kDelimiterTexts) CbAddString(copyItem(dialog, kCopyDelimiter), d);
  CbSetCurSel(copyItem(dialog, kCopyDelimiter), 0);
  for (const char* q : kQuoteTexts) CbAddString(copyItem(dialog, kCopyQuote), q);
  CbSetCurSel(copyItem(dialog, kCopyQuote), 0);
  showForKind(dialog, COPYKIND_TABLE);
  CheckRadioButton(dialog, kCopyAllFields, kCopySomeFields, kCopyAllFields);
  if (runningCopy->table) LbSetFldList(copyItem(dialog, kCopyFields), runningCopy->table, 0, nullptr);
  ShowWindow(copyItem(dialog, kCopyFields), SW_HIDE);
  // 259 characters and the terminating null exactly fill the 260 bytes into which acceptCopy reads
  // the name.
  SendDlgItemMessageA(dialog, kCopyTarget, EM_LIMITTEXT, 259, 0);
  enableCopyButtons(dialog);
  qoCenterWindow(dialog);
}

void kindChanged(HWND dialog) {
  // The previous kind has to be read before it is overwritten below, as it decides whether the
  // typed name survives: Text to Text (Delimited) keeps it, Text to Text (CSV) clears it and so
  // disables both copy buttons.
  int before = runningCopy->kind, now = currentKind(dialog);
  if (before == now) return;
  // Both text kinds write ".TXT": the name typed still fits.
  bool bothText = (before == COPYKIND_TEXT || before == COPYKIND_DELIMITED) &&
                  (now == COPYKIND_TEXT || now == COPYKIND_DELIMITED);
  if (!bothText) SetDlgItemTextA(dialog, kCopyTarget, "");
  runningCopy->kind = now;
  showForKind(dialog, now);
  enableCopyButtons(dialog);
}

void browseTarget(HWND dialog) {
  const CopyKind& k = kCopyKinds[currentKind(dialog)];
  char file[QO_MAX_PATH] = {};
  if (DlgSaveFile(dialog, kMsgCopySaveAsTitle, file, k.browseExtension, k.filter, 0))
    SetDlgItemTextA(dialog, kCopyTarget, file);
}

char chosenDelimiter(HWND dialog) {
  // The first entry, index 0, and a missing selection both end in the default, the comma.
  switch (CbGetCurSel(copyItem(dialog, kCopyDelimiter))) {
    case 1: return ' ';
    case 2: return '\t';
    case 3: return ';';
    case 4: return '^';
    default: return ',';
  }
}

char chosenQuote(HWND dialog) {
  switch (CbGetCurSel(copyItem(dialog, kCopyQuote))) {
    case 1: return '\'';
    case 2: return 0;
    default: return '"';
  }
}

// The selected fields by number, at most the table's field count; false
// (said) when none is found.
bool takeFields(HWND dialog, CopyFileSettings& settings) {
  HWND list = copyItem(dialog, kCopyFields);
  cTable* table = runningCopy->table;
  // The field count caps how many numbers are written, because the caller's array only has room
  // for that many. Without a table the limit is 0, the loop never runs and the table pointer is
  // not touched.
  int limit = table ? table->fldCount() : 0;
  int count = 0;
  for (int i = 0, n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); i < n && count < limit; ++i) {
    // Zero means the row is not selected and a negative answer is an error; both are skipped.
    if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
    char name[64] = {};
    // LB_GETTEXT takes no buffer size, so the length is checked first: a name of 63 characters
    // still fits with its null, one of 64 is passed over.
    if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof name)) continue;
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    // Numbers are stored in list order. Names the table does not know are left out, so the count
    // can be lower than the number of selected rows.
    int number = table->fldNo(name);
    if (number >= 0 && settings.fields) settings.fields[count++] = number;
  }
  if (count == 0) {
    MbOK(dialog, kMsgCopyNoFields);
    return false;
  }
  settings.fieldCount = count;
  return true;
}

// Reads the controls into the caller's settings and answers whether the dialog may close. On
// false, after an empty name, a declined replacement or no usable field, the dialog stays open for
// a correction.
bool acceptCopy(HWND dialog, bool viewAfter) {
  char target[260] = {};
  GetDlgItemTextA(dialog, kCopyTarget, target, sizeof target);
  if (!target[0]) return false;
  CopyFileSettings& settings = *runningCopy->settings;
  int kind = currentKind(dialog);
  cFileName full;
  full.fullWithFriend(target, runningCopy->documentName, kCopyKinds[kind].extension);
  strCopyToField(settings.path, sizeof settings.path, full);
  // An existing file is only confirmed here: it stays until the copy writes
  // its replacement, so a copy that is cancelled, refused or fails later
  // never costs the person the file they had.
  if (kind != COPYKIND_TABLE && qoIsFile(settings.path) && runningCopy->replaceAgreed != settings.path) {
    if (MbAskOverWrite(dialog, settings.path) != 1) return false;
    // Remembering the agreed path avoids asking twice: if the field choice then fails and OK is
    // pressed again, the same path passes silently, while a different existing file is asked
    // about.
    runningCopy->replaceAgreed = settings.path;
  }
  // The remaining choices are gathered in a copy and assigned back only once all checks have
  // passed. The copy shares the caller's fields array, so takeFields writes the numbers straight
  // into that array.
  CopyFileSettings taken = settings;
  taken.withNames = IsDlgButtonChecked(dialog, kCopyHeader) == BST_CHECKED;
  // CSV has a fixed comma and no quote character. Kinds other than the two handled here keep the
  // delimiter and quote the caller passed in.
  if (kind == COPYKIND_CSV) {
    taken.delimiter = ',';
    taken.quote = 0;
  } else if (kind == COPYKIND_DELIMITED) {
    taken.delimiter = chosenDelimiter(dialog);
    taken.quote = chosenQuote(dialog);
  }
  // Zero stands for every field, so it remains when the choice is all fields; takeFields sets a
  // count only after finding at least one.
  taken.fieldCount = 0;
  if (someFields(dialog) && !takeFields(dialog, taken)) return false;
  taken.kind = kind;
  taken.viewAfter = viewAfter ? 1 : 0;
  settings = taken;
  return true;
}

INT_PTR CALLBACK copyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    startCopy(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int code = HIWORD(wParam);
  switch (LOWORD(wParam)) {
    case kCopyTarget:
      if (code == EN_CHANGE) enableCopyButtons(dialog);
      return TRUE;
    case kCopyKind:
      if (code == CBN_SELCHANGE) kindChanged(dialog);
      return TRUE;
    case kCopyBrowse: browseTarget(dialog); return TRUE;
    case kCopyAllFields:
    case kCopySomeFields:
      ShowWindow(copyItem(dialog, kCopyFields), someFields(dialog) ? SW_SHOW : SW_HIDE);
      enableCopyButtons(dialog);
      return TRUE;
    case kHelp: {
      cNoti help;
      help.text = "QO";
      help.text2 = kMsgCopyHelpTopic;
      help.sendTop(NOTI_PRODUCTHELP);
      return TRUE;
    }
    case IDOK:
    case kCopyAndOpen:
      // Both buttons take the same path and differ only in viewAfter.
      if (acceptCopy(dialog, LOWORD(wParam) == kCopyAndOpen)) EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

// Where existsDialogProc puts its answers. Either pointer may be null, and that answer is then
// dropped; cancelling writes neither.
struct ExistsAnswer {
  int* mode;
  int* runTrigger;
};
ExistsAnswer* runningExists = nullptr;

INT_PTR CALLBACK existsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Adding to the existing table is preselected, the choice that does not empty it, and the
    // record triggers are set to run.
    CheckRadioButton(dialog, kCopyAppend, kCopyNewTable, kCopyAppend);
    CheckDlgButton(dialog, kCopyRunAutoValues, BST_CHECKED);
    qoCenterWindow(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      if (runningExists->mode)
        *runningExists->mode = IsDlgButtonChecked(dialog, kCopyReplace) == BST_CHECKED    ? 1
                               : IsDlgButtonChecked(dialog, kCopyNewTable) == BST_CHECKED ? 4
                                                                                           : 0;
      if (runningExists->runTrigger)
        *runningExists->runTrigger = IsDlgButtonChecked(dialog, kCopyRunAutoValues) == BST_CHECKED;
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int DlgCopyToFile(HWND owner, cTable* table, const char* documentName, CopyFileSettings& settings) {
  CopyRequest request{table, documentName, &settings, COPYKIND_TABLE, {}};
  // The outer pointer is put back afterwards, so a dialog opened while another of its kind is
  // running does not leave that one without its request.
  CopyRequest* outer = runningCopy;
  runningCopy = &request;
  const int result = qoDialogBox(qolObjects().instance, "COPYTOFILE", owner, copyDialogProc);
  runningCopy = outer;
  // Cancel gives 0 and a dialog that cannot be made gives -1; both are reported as 0.
  return result == 1 ? 1 : 0;
}

extern "C" int DlgCopyToFileExists(HWND owner, int* mode, int* runTrigger) {
  ExistsAnswer answer{mode, runTrigger};
  ExistsAnswer* outer = runningExists;
  runningExists = &answer;
  const int result = qoDialogBox(qolObjects().instance, "COPYTOFILE2", owner, existsDialogProc);
  runningExists = outer;
  return result == 1 ? 1 : 0;
}

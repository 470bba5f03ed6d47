// Closing and saving the documents a frame keeps a temporary copy of:
// queries, forms and reports, run or designed.
#include <cstdio>
#include <cstring>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_makers.h"
#include "core/cstring.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/file_api.h"
#include "platform/ui/message_box.h"
#include "services/message_boxes.h"
#include "shell/file_dialogs.h"
#include "shell/save_name_dialogs.h"
#include "shell/view.h"
#include "storage/tables/table.h"

namespace {

// Decides whether a frame may close and writes its temporary copy to the document's real file.
// Each operation first sends DOC_QUERYCLOSE to the view and stops if it answers 0. The name comes
// from the frame or from a dialog, and saveFile() then builds a complete new file before replacing
// the old one. The modified and new states are cleared only after that has succeeded, so a failed
// or cancelled save leaves the document marked as changed. The type tests here choose the
// extension, the dialog and the way of copying.
bool isFormType(int type) { return type == VIEW_FORM || type == VIEW_FORM_DESIGN || type == VIEW_FORM_PREVIEW; }
bool isReportType(int type) { return type == VIEW_REPORT || type == VIEW_REPORT_DESIGN; }
bool isQueryType(int type) { return type == VIEW_QUERY || type == VIEW_QUERY_DESIGN; }

// The extension as the name dialogs take it.
const char* dottedExtension(int type) { return isFormType(type) ? ".FD" : ".RD"; }

const char* documentExtension(int type) {
  if (isQueryType(type)) return "YQ";
  if (isFormType(type)) return "FD";
  return "RD";
}

const char* documentFilter(int type) {
  if (isQueryType(type)) return extYq();
  if (isFormType(type)) return extFd();
  return extRd();
}

}  // namespace

// The frame takes part only for these types. For others, and for an empty frame, wndProcDocm()
// leaves closing and saving to the view.
bool cFrame::handlesSaving() const {
  if (!controls[FRAME_DATA]) return false;
  switch (viewType()) {
    case VIEW_QUERY:
    case VIEW_FORM:
    case VIEW_REPORT:
    case VIEW_QUERY_DESIGN:
    case VIEW_FORM_DESIGN:
    case VIEW_REPORT_DESIGN:
    case VIEW_FORM_PREVIEW: return true;
    default: return false;
  }
}

// Answers 1 when the frame may close and 0 to keep it open. The view is asked before the modified
// state is read, and its refusal is final.
LRESULT cFrame::queryClose() {
  if (!SendMessageA(controls[FRAME_DATA], DOC_QUERYCLOSE, 0, 0)) return 0;
  if (!GetModify() || (frameFlags & FRAME_IN_PLACE)) return 1;
  SetFocus(hwnd);
  cString text = kMsgFrameAskSave;
  text << docName;
  switch (MbYNC(hwnd, text)) {
    // The changes are given up, and clearing the state keeps a second close query from asking
    // again.
    case IDNO: SetModify(0); return 1;
    // The result of the save becomes the answer, so a cancelled name dialog or a failed write
    // keeps the document open.
    case IDYES: return SendMessageA(hwnd, isNew ? DOC_SAVEAS : DOC_SAVE, 0, 0);
    default: return 0;
  }
}

LRESULT cFrame::save() {
  if (isNew) return saveAs();
  if (!SendMessageA(controls[FRAME_DATA], DOC_QUERYCLOSE, 0, 0)) return 0;
  // The document file stays as it is until the new one is complete.
  if (!saveFile(docName)) return 0;
  SetModify(0);
  return 1;
}

LRESULT cFrame::saveAs() {
  if (!SendMessageA(controls[FRAME_DATA], DOC_QUERYCLOSE, 0, 0)) return 0;
  char name[261] = {};
  if (!chooseSaveName(name)) return 0;
  if (!saveFile(name)) return 0;
  // The frame takes the new name only after the write, so a failure leaves the old name and states
  // in force. NOTI_RENAMED goes out last, when docName already holds the new name for whoever
  // asks.
  SetModify(0);
  SetNew(0);
  setDocName(name);
  cNoti renamed;
  renamed.send(hwnd, NOTI_RENAMED);
  return 1;
}

// Fills out, which must hold 261 characters, with a full path. False means the user gave up, and
// out should then not be used.
bool cFrame::chooseSaveName(char* out) {
  int type = viewType();
  cView* shown = view();
  if ((isFormType(type) || isReportType(type)) && shown && shown->baseTable()) {
    // A form or report is kept beside its table.
    char name[261] = {};
    const char* tablePath = shown->baseTable()->path();
    if (!DlgNewFileName(hwnd, name, dottedExtension(type), tablePath)) return false;
    // Only the table's folder is used: the name from the dialog is joined to it with .FD or .RD.
    cString folder = cFileName(tablePath).getDir();
    qoMakeFullName(out, name, folder, dottedExtension(type));
    return true;
  }
  char chosen[261] = {};
  if (!DlgSaveFile(hwnd, kMsgFrameSaveTitle, chosen, documentExtension(type), documentFilter(type), 0) || !chosen[0])
    return false;
  qoChangeExtension(out, chosen, documentExtension(type));
  // An existing file is only confirmed here: the save puts the new one in
  // its place once it is complete.
  return MbAskOverWrite(hwnd, out) == 1;
}

// Writes a second document for another table. The frame keeps its own name and its modified and
// new states, and the new document is announced with a request to open it.
LRESULT cFrame::saveForOtherBase() {
  if (!SendMessageA(controls[FRAME_DATA], DOC_QUERYCLOSE, 0, 0)) return 0;
  bool form = isFormType(viewType());
  char baseTable[261] = {};
  char name[261] = {};
  if (!DlgSaveAsOtherBase(hwnd, baseTable, name, form ? ".FD" : ".RD",
                          form ? kMsgSaveFormOtherBase : kMsgSaveReportOtherBase))
    return 0;
  // The new document lies beside the table it is made for.
  char document[261] = {};
  qoMakeFullName(document, name, cFileName(baseTable).getDir(), form ? ".FD" : ".RD");
  if (!saveFile(document, baseTable)) return 0;
  cNoti open;
  open.docName = document;
  open.docFlag1 = 1;
  open.docFlag2 = 1;
  open.hwndFrom = hwnd;
  open.post(hwnd, NOTI_OPENDOC);
  return 1;
}

int cFrame::saveFile(const char* name, const char* baseTable) {
  // A document edited in place has no separate copy to bring back, so there is nothing to write
  // and the save counts as done.
  if (frameFlags & FRAME_IN_PLACE) return 1;
  int type = viewType();
  cString writing = name;
  // The passing file has the target's full name plus a suffix, as in orders.FD.$$$, so it lies in
  // the same folder as the file it will replace.
  writing << ".$$$";
  int written = 0;
  if (isFormType(type) || isReportType(type)) {
    cView* shown = view();
    // The table given wins over the view's own; with neither, the path is empty.
    const char* base = baseTable            ? baseTable
                       : shown && shown->baseTable() ? shown->baseTable()->path()
                                                     : "";
    written = viewMakers().copyDocument(isFormType(type) ? DOCKIND_FORM : DOCKIND_REPORT, tempName, writing, base);
  } else {
    // A passing file, made durable when it takes the document's name.
    written = qoCopyFileOver(writing, tempName);
  }
  // A failed copy is not handled separately: its result goes in here, so both kinds of failure end
  // in the same error message and 0.
  if (!qoPutWrittenInPlace(written, writing, name)) {
    qoErrorShow(hwnd);
    return 0;
  }
  // The .FDD file beside a form belongs to its earlier contents, so it is removed once the new
  // form is in place: saving orders.FD deletes orders.FDD.
  if (isFormType(type)) {
    char compiled[261] = {};
    qoChangeExtension(compiled, name, "FDD");
    if (cFileName(compiled).isExistNoError()) qoDeleteFile(compiled);
  }
  return 1;
}

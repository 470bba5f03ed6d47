// The grid view's object and window: creation from an open request, the
// window procedure, the layout set-up, resets, the record buffer and the
// read-only switches.
#include "tableview/table_view.h"

#include <algorithm>
#include <memory>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "exchange/query_run.h"
#include "language/actions/macro.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/text_draw.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/relations.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"
#include "tableview/column_layout.h"
#include "tableview/print_sheet.h"

namespace {

constexpr const char* kGridClass = "qoLISTVIEWDATA";

// Reset kinds.
constexpr int kResetColumns = 0x01;
constexpr int kResetKeepRecord = 0x02;
constexpr int kResetCurrentRow = 0x04;
constexpr int kResetQuiet = 0x08;
constexpr int kResetNoRefresh = 0x10;

// The form's table when the grid shows a child table of a form whose
// current record is stored, with that record's number in `parentRecord`;
// null otherwise (on the form's own new record there is nothing to take
// the link fields from yet).
cTable* storedParentRecord(HWND form, long* parentRecord) {
  if (!form) return nullptr;
  auto* parent = reinterpret_cast<cTable*>(SendMessageA(form, DOC_TABLE, 0, 0));
  *parentRecord = static_cast<long>(SendMessageA(form, DOC_CURRNO, 0, 0));
  return parent && *parentRecord >= 0 && *parentRecord < parent->entries() ? parent : nullptr;
}

}  // namespace

cTableView::cTableView() = default;

cTableView::~cTableView() {
  // The table of a grid is its opener's, but for a query's result, which
  // goes with its files; otherwise only the grid's own parts go.
  qoErrorStop();
  // The layout window goes after its grid: it no longer reaches the view.
  if (listPreview.layoutWindow && IsWindow(listPreview.layoutWindow)) SetWindowLongPtrA(listPreview.layoutWindow, 0, 0);
  deleteFid(fid);
  delete printSheet;
  delete cellEdit.editor;
  cellEdit.freeLookupParts();
  if (ownsResult) {
    delete table;
    table = nullptr;
    queryDeleteResult(resultPath);
  }
  qoErrorStart();
}

LRESULT cTableView::notify(WORD code, int32_t value) {
  cNoti noti;
  noti.value = value;
  return noti.send(hwnd, code);
}

long cTableView::entries() const {
  if (preview && printSheet) return printSheet->lastPage + 1;
  return table ? table->entries() : 0;
}

HFONT cTableView::gridFont() const {
  if (requestFont) return requestFont;
  cNoti noti;
  noti.value = 0;
  if (LRESULT answer = noti.send(hwnd, NOTI_QUERYFONT)) return HFONT(answer);
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int cTableView::lineHeight() const { return qoGetTextCy(gridFont()) + 3; }

int cTableView::updatable() const { return !(flags & VIEW_NO_MODIFY) && !noModify && referable; }
int cTableView::appendable() const { return !(flags & VIEW_NO_APPEND) && !noAppend && referable; }

int cTableView::canEdit() const {
  if (status == REC_OCCUPIED) return 0;
  return table && table->curRno() >= entries() ? appendable() : updatable();
}

void cTableView::setFocus() {
  // The editor takes the keys; it tells the parent when it gets them. The
  // preview takes them in the grid's own window.
  if (cellEdit.editor && cellEdit.editor->wnd() && !preview) {
    if (GetFocus() != cellEdit.editor->wnd())
      SetFocus(cellEdit.editor->wnd());
    else
      qoNotifyActivated(hwnd);
    return;
  }
  if (GetFocus() != hwnd)
    SetFocus(hwnd);
  else
    qoNotifyActivated(hwnd);
}

int cTableView::setRecStatus(int32_t newStatus) {
  const int32_t before = status;
  if (!cView::setRecStatus(newStatus)) return 0;
  // Every key typed asks for the writing status: the selector shows a change only.
  if (!table || status == before) return 1;
  // The pencil shows at once under the key that took the record. The
  // selector given back after a write waits for the paint of the written
  // row, which draws it once, as the row then stands.
  if (status == REC_IDLE)
    painter.invalidateRecordSelector(table->curRno());
  else
    painter.repaintRecordSelector(table->curRno());
  return 1;
}

int cTableView::unselect(int all) {
  if (viewType() == VIEW_TABLE_PREVIEW || viewType() == VIEW_QUERY_PREVIEW) return qoErrorSetMsg(kMsgGridPreviewNoUnselect);
  if (isWorking() || !saveCurRec()) return 0;
  if (!table->order().selected()) return qoErrorSetMsg(kMsgCollected);
  int done = all ? table->order().unselectAll() : table->order().unselect();
  onDocReset(kResetKeepRecord, table->curRno());
  notify(NOTI_SELECTED, 0);
  if (!done) qoErrorShow(hwnd);
  return done;
}

void cTableView::SetNoAppendEx(int on) {
  noAppend = on ? 1 : 0;
  if (frame) {
    if (on) {
      frame->hideControl(FRAME_NEW);
      if (table->curRno() >= entries()) {
        int atEdge = 0;
        moves.moveUp(&atEdge);
      }
    } else {
      frame->showControl(FRAME_NEW);
    }
    frame->resize();
  }
  painter.invalidateFromCurrentRow();
  painter.move_block();
}

void cTableView::SetNoModifyEx(int on) {
  noModify = on ? 1 : 0;
  painter.invalidateFromCurrentRow();
  painter.move_block();
}

void cTableView::getRecord(long n, char* buffer) {
  if (n >= entries()) {
    // The new row shows what a record added there starts with: under a
    // form, the fields that link it to the form's record.
    table->records().recNewDef(buffer);
    long parentRecord = 0;
    if (cTable* parent = storedParentRecord(parentFormWnd, &parentRecord)) {
      qoErrorStop();
      relations().fillLinkFields(table, buffer, parent, parentRecord);
      qoErrorStart();
    }
    return;
  }
  if (!table->records().recRead(buffer, n)) qoErrorShow(hwnd);
}

void cTableView::readCurRecord() {
  long current = table->curRno();
  if (current < entries() && entries() > 0) {
    if (!table->records().recRead(record, current)) qoErrorShow(hwnd);
  } else if (!makeNewRecord(record)) {
    qoErrorShow(hwnd);
  }
  status = (static_cast<unsigned char>(record[0]) & RECFLAG_LOCKED) ? REC_OCCUPIED : REC_IDLE;
}

int cTableView::makeNewRecord(char* buffer) {
  long parentRecord = 0;
  cTable* parent = storedParentRecord(parentFormWnd, &parentRecord);
  return parent ? table->records().recNewEx(buffer, parent, parentRecord) : table->records().recNew(buffer);
}

void cTableView::onDocUndoRecord() {
  setRecStatus(REC_IDLE);
  readCurRecord();
  painter.invalidateCurrentRow();
  if (cellEdit.editor && cellEdit.editor->wnd()) {
    cellEdit.editCur(0);
    UpdateWindow(cellEdit.editor->wnd());
  }
}

void cTableView::OnCreate() {
  cellEdit.makeEditor(false);
  cellEdit.makeLookupParts();
  ptable_changed();
}

int cTableView::offCurrentRno(long d) { return moves.setCurrentRno(table->curRno() + d); }

void cTableView::showComment() {
  cFld* field = table->getFld(fid->fldNo(curFid));
  if (!field) return;
  if (field->comment.length() > 0)
    qoNotifyComment(hwnd, field->comment);
  else
    qoNotifyComment(hwnd, cType(field).name());
}

void cTableView::ptable_changed() {
  deleteFid(fid);
  fid = nullptr;
  if (layoutText.length() > 0) fid = ciCreateEx(table, layoutText);
  if (!fid && layoutText.length() == 0) fid = ciLoad(table, nullptr);
  qoErrorClear();
  if (!fid) fid = ciCreate(table, nullptr, nullptr, 0, gridFont(), 0);
  int first = ciFidFirstShow(fid);
  curFid = static_cast<uint16_t>(std::max(first, 0));
  fid->setLeft(curFid);
  topRno = table->curRno();
  int line = lineHeight();
  fid->headerCy = static_cast<int16_t>(line + 2);
  if (fid->rowCy < line) fid->rowCy = static_cast<int16_t>(line);
  painter.blockRecord = -1;
  painter.blockColumn = -1;
  moves.show_vscroll();
  moves.refreshHScroll();
  if (frame) {
    frame->setEntry(entries());
    frame->setRecNo(table->curRno());
  }
  readCurRecord();
  painter.move_block();
  showComment();
}

void cTableView::onDocReset(int resetKind, long recordNo) {
  if (!parentFormWnd && !(resetKind & kResetNoRefresh)) table->records().refreshEntries();
  if (!(resetKind & kResetKeepRecord)) {
    long n = entries();
    long r = std::max(0L, std::min(recordNo, appendable() ? n : n - 1));
    topRno = r;
    table->setCurRno(r);
  }
  moves.show_vscroll();
  readCurRecord();
  if (!(resetKind & kResetQuiet)) notify(NOTI_RECNO, static_cast<int32_t>(table->curRno()));
  if (resetKind & kResetColumns) {
    curFid = static_cast<uint16_t>(std::max(ciFidFirstShow(fid), 0));
    fid->setLeft(curFid);
    moves.refreshHScroll();
    if (GetFocus() == hwnd || !(resetKind & kResetQuiet))
      notify(NOTI_FLDFOCUS, fid->fldNo(curFid));
    painter.blockRecord = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
  } else if (resetKind & kResetCurrentRow) {
    painter.invalidateCurrentRow();
  } else {
    painter.invalidateRows();
  }
  painter.move_block();
  if (!(resetKind & kResetQuiet) && frame) frame->setEntry(entries());
  if (frame) frame->setRecNo(table->curRno());
}

extern "C" HWND createTableView(HWND frameWindow, int id, cOpen* request) {
  qolSetClassProc(kGridClass, ListViewDataProc);
  auto view = std::make_unique<cTableView>();
  view->kind = request->kind;
  view->frame = frameGet(frameWindow);
  cTable* table = request->table;
  uint16_t rights = kAllRights;
  if (request->kind == DOCKIND_QUERY) {
    // The query runs from the frame's copy of the document; its folder is
    // that of the document itself. The result is the view's own table.
    const char* document = view->frame && view->frame->docfile()[0] ? view->frame->docfile() : request->name;
    const char* copy = view->frame && view->frame->tempfile()[0] ? view->frame->tempfile() : document;
    table = queryResultTable(cQueryFile(copy), view->resultPath, document);
    if (!table) {
      qoErrorSetTask(kMsgTaskExecuteQuery);
      return nullptr;
    }
    view->table = table;
    view->ownsResult = true;
    if (view->frame && !(request->flags & FRAME_EMBEDDED)) view->frame->setDocName(request->name);
    view->layoutText = request->columns;
  } else {
    if (!table) {
      qoErrorSetMsg(kMsgNoTableInfo);
      qoErrorShow(GetParent(frameWindow));
      return nullptr;
    }
    view->table = table;
    if (view->frame && !(request->flags & FRAME_EMBEDDED)) view->frame->setDocName(table->path());
    view->layoutText = request->columns;
    if (!dbGetUserRight(table, &rights)) rights = 0;
    if (table->isReadOnly()) rights &= static_cast<uint16_t>(~(RIGHT_MODIFY | RIGHT_ADD));
    // The rows of a server-linked table are the server's: the grid edits
    // and deletes them but offers no new row.
    if (table->serverLinkHandle()) rights &= static_cast<uint16_t>(~RIGHT_ADD);
  }
  view->rights = rights;
  view->scratch.assign(static_cast<size_t>(table->recSize()) + 1, 0);
  uint16_t viewFlags = request->flags;
  if (!(rights & RIGHT_MODIFY)) viewFlags |= VIEW_NO_MODIFY;
  if (!(rights & RIGHT_ADD)) viewFlags |= 0x0220;
  view->requestFont = request->font;
  view->parentFormWnd = request->hostWnd;
  long n = table->entries();
  long current = table->curRno();
  if (current >= n) current = (rights & RIGHT_ADD) && !(viewFlags & VIEW_NO_APPEND) ? n : n - 1;
  if (current < 0) current = 0;
  table->setCurRno(current);
  view->record.alloc(table->recSize() + 1);
  if (viewFlags & VIEW_NO_APPEND) viewFlags |= FRAME_NO_NEW_BUTTON;
  view->flags = viewFlags;
  if (view->frame) {
    view->frame->hideControlGeneral();
    view->frame->setFlags(viewFlags);
    view->frame->showControlGeneral();
  }
  if (viewFlags & FRAME_EMBEDDED) view->ownerFormWnd = request->parent;
  cTableView* object = view.get();
  HWND window = CreateWindowExA(0, kGridClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                1024, 1024, frameWindow, HMENU(static_cast<uint32_t>(static_cast<uint16_t>(id))),
                                nullptr, object);
  if (!window) {
    qoErrorSetSystem(kMsgTableWindowCannotCreate);
    qoErrorShow(GetParent(frameWindow));
    return nullptr;
  }
  // The window owns the object from here on.
  view.release();
  // The open macro runs once the grid is there; a failure is shown and
  // the grid stays open.
  if (request->param && *request->param) {
    cMacro macro;
    if (!object->actionRunner.findGridMacro(macro, request->param) || !object->actionRunner.runMacro(&macro)) qoErrorShow(window);
  }
  if (object->frame) {
    object->frame->setEntry(object->entries());
    object->frame->setRecNo(table->curRno());
  }
  return window;
}

extern "C" LRESULT CALLBACK ListViewDataProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* view = static_cast<cTableView*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(view));
      if (view) {
        view->attach(window);
        view->OnCreate();
      }
      return 0;
    }
    case WM_DESTROY: {
      auto* view = reinterpret_cast<cTableView*>(GetWindowLongPtrA(window, 0));
      qoNotifyCommentFree(window);
      SetWindowLongPtrA(window, 0, 0);
      delete view;
      return 0;
    }
    default: break;
  }
  auto* view = reinterpret_cast<cTableView*>(GetWindowLongPtrA(window, 0));
  return view ? view->wndProc(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

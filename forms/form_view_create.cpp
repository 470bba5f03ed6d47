// Making a form view: as the document view inside a frame (createFormView)
// and as a modal dialog with its own message loop (runFormDialog).
// Exercised by tests/forms/form_view_test.cpp.
#include <algorithm>
#include <memory>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/app_identity.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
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
#include "services/message_boxes.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "storage/tables/table.h"
#include "storage/tables/table_users.h"

namespace {

// Builds form views inside a frame. createFormView gets a form, either laid out from a design
// block or loaded from the frame's file, and hands it to createFormViewOf. That function derives
// the rights, the starting record and the frame flags from the form and its table, creates the
// window and then starts the view with initView. Ownership moves only once the window exists:
// until then the form and the table belong to the caller, which frees them on failure.
constexpr const char* kFormViewClass = "qoFORMVIEW";
constexpr UINT kDriveCdRom = 5;

// The form's view flags beyond those of the open request.
constexpr uint16_t kGridFormFlags = 0x3F;
constexpr uint16_t kNoTableFlags = 0x227;
constexpr uint16_t kNoRecordControls = 0x27;
constexpr uint16_t kFixedRecordFlags = 0x1027;

void useFormViewProc() { qolSetClassProc(kFormViewClass, FormViewProc); }

// Without a table every right is granted; when the lookup fails none is, so the view cannot modify
// or add.
uint16_t tableRights(cTable* table) {
  uint16_t rights = kAllRights;
  if (table && !dbGetUserRight(table, &rights))
    rights = 0;
  return rights;
}

// The rights and the record the view starts on, from its table.
void takeTable(cFormView* view, cTable* table) {
  view->setTable(table);
  view->rights = tableRights(table);
  if (view->readOnlyMedium)
    view->rights &= static_cast<uint16_t>(~(RIGHT_MODIFY | RIGHT_ADD));
  if (view->damagedObjects)
    view->keepReadOnly();
  if (!table)
    return;
  const long count = table->entries();
  long current = table->curRno();
  // Records count from 0. With 10 entries a stored position of 12 becomes 10, one past the last,
  // if records may be added, else 9. An empty table without that right gives -1, which the next
  // test raises to 0.
  if (current >= count)
    current = (view->rights & RIGHT_ADD) ? count : count - 1;
  if (current < 0)
    current = 0;
  table->setCurRno(current);
  view->setRecordSize(table->recSize() + 1);
}

uint16_t rightsFlags(uint16_t rights) {
  uint16_t flags = 0;
  if (!(rights & RIGHT_MODIFY))
    flags |= VIEW_NO_MODIFY;
  if (!(rights & RIGHT_ADD))
    flags |= 0x220;
  return flags;
}

// Only adds bits to the flags it is given and clears none, so a restriction set by the request or
// the rights stays.
uint16_t layoutFlags(const cFormHeader& form, bool hasTable, uint16_t flags) {
  if (form.formStyle == FORMSTYLE_GRID)
    flags |= kGridFormFlags;
  if (!hasTable)
    flags |= kNoTableFlags;
  // Tests the request's flags together with the grid and no-table bits added above; bits added
  // further down do not count here.
  if (flags & VIEW_NO_APPEND)
    flags |= FRAME_NO_NEW_BUTTON;
  if (form.formFlags & FORMF_NO_RECORD_CONTROLS)
    flags |= kNoRecordControls;
  if (form.formFlags & FORMF_RECORD_READONLY)
    flags |= kFixedRecordFlags;
  if (form.formFlags & FORMF_NO_HSCROLL)
    flags |= FRAME_NO_HSCROLL;
  if (form.formFlags & FORMF_NO_VSCROLL)
    flags |= FRAME_NO_VSCROLL;
  return flags;
}

}  // namespace

HWND createFormViewOf(HWND frameWindow, int id, cOpen* request, cFormHeader* loaded, cTable* ownTable,
                      bool objectsDamaged) {
  // The class must have its procedure before the window is created, since WM_CREATE is what
  // attaches the view.
  useFormViewProc();
  auto view = std::make_unique<cFormView>();
  // This and readOnlyMedium must be set before takeTable, which reads both when it limits the
  // rights.
  view->damagedObjects = objectsDamaged ? 1 : 0;
  cFrame* frame = frameGet(frameWindow);
  view->setFrame(frame);
  view->form = loaded;
  if (frame && qoGetDriveType(frame->docfile()) == kDriveCdRom)
    view->readOnlyMedium = 1;
  view->root = loaded->root();
  if (view->root)
    view->root->borderStyle = static_cast<uint16_t>(request->border);
  takeTable(view.get(), ownTable ? ownTable : request->table);
  uint16_t flags = request->flags | rightsFlags(view->rights);
  if (frame) {
    frame->hideControlGeneral();
    frame->hideControl(FRAME_HSCALE);
    frame->hideControl(FRAME_VSCALE);
  }
  flags = layoutFlags(*loaded, view->baseTable() != nullptr, flags);
  view->setViewFlags(flags);
  if (frame) {
    frame->setFlags(flags);
    frame->showControlGeneral();
  }
  cFormView* object = view.get();
  // The view clips its item controls: painting the background and the
  // windowless items must not wipe a control that has drawn itself.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  HWND window = CreateWindowExA(0, kFormViewClass, "", style, 0, 0, 1024, 1024, frameWindow,
                                HMENU(static_cast<uint32_t>(static_cast<uint16_t>(id))), nullptr, object);
  if (!window) {
    // The form and the table stay the caller's.
    qoErrorStop();
    // The view's destructor deletes its form, so the pointer is cleared before the reset;
    // otherwise the caller's deleteFormHeader would free it a second time.
    object->form = nullptr;
    object->setTable(nullptr);
    view.reset();
    qoErrorStart();
    MbOK(GetParent(frameWindow), kMsgFrameCannotCreate);
    return nullptr;
  }
  // The window owns the view from here on.
  view.release();
  // Called after the release because WM_DESTROY now deletes the view, and a unique_ptr still
  // holding it would delete it twice. The request's param is the name of the start macro.
  object->initView(1, request->param);
  return window;
}

extern "C" HWND createFormView(HWND frameWindow, int id, cOpen* request, cNewDesign* design) {
  if (!request)
    return nullptr;
  HWND parent = GetParent(frameWindow);
  cFrame* frame = frameGet(frameWindow);
  if (request->mode == OPEN_NEW) {
    std::unique_ptr<cTable> table;
    // An empty base name makes a form without a table of its own, and table stays null.
    if (design && design->baseName[0]) {
      table = std::make_unique<cTable>();
      if (!table->open(design->baseName)) {
        qoErrorShow(parent);
        return nullptr;
      }
    }
    cFormHeader* made = newFormFromTable(design, table.get());
    HWND window = createFormViewOf(frameWindow, id, request, made, table.get());
    if (!window) {
      // The form is a raw pointer and is freed by hand; the table goes with its unique_ptr.
      deleteFormHeader(made);
      return nullptr;
    }
    // The window is up and the view uses the table, so the unique_ptr must let go of it without
    // deleting it.
    table.release();
    if (cFormView* view = static_cast<cFormView*>(DocViewClass(window))) {
      view->ownsTable = 1;
      view->markModified();
    }
    return window;
  }
  // A request to work in place reads the document itself, otherwise the frame's temporary copy is
  // read; without a frame the path is empty.
  const char* path = frame && (request->flags & FRAME_IN_PLACE) ? frame->docfile() : frame ? frame->tempfile() : "";
  auto form = std::make_unique<cFormHeader>();
  cFormFile file(path);
  if (!file.load(*form, false)) {
    qoErrorShow(parent);
    return nullptr;
  }
  if (file.objectsDamaged()) {
    // Said once, with the document's own name rather than its copy's; the
    // form then runs read-only.
    qoErrorSetMsg(kMsgFormObjectsDamaged);
    qoErrorSetFile(frame ? frame->docfile() : path);
    qoErrorShow(parent);
  }
  // Released because the view takes a raw pointer; if no window comes up, the form is deleted
  // below.
  cFormHeader* loaded = form.release();
  HWND window = createFormViewOf(frameWindow, id, request, loaded, nullptr, file.objectsDamaged());
  if (!window)
    deleteFormHeader(loaded);
  return window;
}

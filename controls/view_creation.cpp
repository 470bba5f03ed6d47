#include "controls/view_creation.h"

#include <cstdio>
#include <memory>

#include "controls/designer_entries.h"
#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_makers.h"
#include "controls/word_view.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "storage/tables/table.h"

namespace {

const char* copyExtension(int kind) {
  switch (kind) {
    case DOCKIND_QUERY: return "YQ";
    case DOCKIND_FORM: return "FD";
    default: return "RD";
  }
}

// A temporary file of the frame's own, claimed by creating it: a name
// taken only by looking could be another process's copy, made in the
// same millisecond, and the frame deletes its copy when it goes.
bool claimTempFile(char* name, const char* extension) {
  HFILE file = qoCreateTempFile(name, nullptr, extension);
  if (!file) return false;
  qoCloseFile(file);
  return true;
}

void takeTempName(cFrame* frame, const char* extension) {
  char name[261] = {};
  if (claimTempFile(name, extension)) frame->SetTempFile(name);
}

// The document loaded and written again, in the current format, as the
// frame's temporary copy; false with the reason shown over the parent.
// The claimed file is the frame's from the start, so a failed copy goes
// with the frame.
bool copyToTemp(cFrame* frame, const cOpen* request) {
  char name[261] = {};
  if (claimTempFile(name, copyExtension(request->kind))) {
    frame->SetTempFile(name);
    if (viewMakers().copyDocument(request->kind, request->name, name, nullptr)) return true;
  }
  qoErrorSetFile(request->name);
  qoErrorShow(request->parent);
  return false;
}

HWND makeFrame(const cOpen* request) {
  registerFrameProc();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  if (!(request->flags & FRAME_EMBEDDED)) style |= WS_CLIPCHILDREN;
  HWND window = CreateWindowExA(0, "qoVIEWFRAME", "", style, -1600, -1600, 1500, 1500, request->parent,
                                HMENU(static_cast<uint32_t>(static_cast<uint16_t>(request->ctrlId))), nullptr, nullptr);
  if (!window) {
    qoErrorSetSystem(kMsgFrameCannotCreate);
    qoErrorShow(request->parent);
  }
  return window;
}

void makeRecordCurrent(cOpen* request) {
  if (request->table) request->table->setCurRno(request->recNo);
}

HWND openQuery(cFrame* frame, cOpen* request) {
  HWND window = frame->wnd();
  if (request->mode == OPEN_NEW) {
    frame->SetNew(1);
    takeTempName(frame, copyExtension(DOCKIND_QUERY));
    // An empty query document belongs to the query designer, which is
    // outside the system.
    return designQuery(window, 1, request);
  }
  if (!copyToTemp(frame, request)) return nullptr;
  if (request->mode == OPEN_DESIGN) {
    request->border = 0;
    return designQuery(window, 1, request);
  }
  return viewMakers().createGridView(window, 1, request);
}

HWND openFormOrReport(cFrame* frame, cOpen* request, cNewDesign* design) {
  HWND window = frame->wnd();
  bool form = request->kind == DOCKIND_FORM;
  makeRecordCurrent(request);
  if (request->mode == OPEN_NEW) {
    frame->SetNew(1);
    takeTempName(frame, copyExtension(request->kind));
  } else if (!(request->flags & FRAME_IN_PLACE) && !copyToTemp(frame, request)) {
    return nullptr;
  }
  HWND made = nullptr;
  if (request->mode == OPEN_DESIGN)
    made = form ? designForm(window, 1, request) : designReport(window, 1, request);
  else
    made = form ? viewMakers().createFormView(window, 1, request, design) : viewMakers().createReportView(window, 1, request, design);
  frame->setBorder(request->border);
  return made;
}

// A rich-text document (an empty one without a name) in its view, which
// reads and saves the file itself; the frame shows no record controls.
HWND openText(cFrame* frame, cOpen* request) {
  const char* name = request->name;
  if (name && *name && !cFileName(name).exists()) return nullptr;
  if (!LoadWordLibrary()) return nullptr;
  frame->setFlags(static_cast<uint16_t>(frame->flags() | FRAME_NO_MOVE_BUTTONS | FRAME_NO_RECNO | FRAME_NO_ENTRY |
                                        FRAME_NO_HSCROLL | FRAME_NO_VSCROLL | FRAME_NO_NEW_BUTTON));
  cWordCreate params;
  params.parent = frame->wnd();
  params.id = 1;
  params.fileName = name ? name : "";
  params.border = request->border;
  params.readOnly = (request->flags & FRAME_NO_MODIFY) ? 1 : 0;
  cWord* view = newWord(params);
  if (!view) return nullptr;
  view->deleteWithWindow();
  return view->wnd();
}

}  // namespace

extern "C" HWND createView(cOpen* request) {
  if (!request) return nullptr;
  std::unique_ptr<cNewDesign> design;
  bool newDocument = request->mode == OPEN_NEW;
  if (newDocument && (request->kind == DOCKIND_FORM || request->kind == DOCKIND_REPORT)) {
    design = std::make_unique<cNewDesign>();
    if (request->baseName[0]) std::snprintf(design->baseName, sizeof design->baseName, "%s", request->baseName);
    int finished = request->kind == DOCKIND_FORM ? wizardNewForm(request->parent, design.get())
                                                 : wizardNewReport(request->parent, design.get());
    if (!finished) return nullptr;
  }
  HWND window = makeFrame(request);
  if (!window) return nullptr;
  cFrame* frame = frameGet(window);
  frame->setBorder(request->border);
  frame->setDocName(request->name);
  frame->setFlags(request->flags);

  HWND made = nullptr;
  switch (request->kind) {
    case DOCKIND_TABLE:
      if (request->mode != OPEN_RUN) {
        request->border = 0;
        made = designStructure(window, 1, request->table);
      } else {
        makeRecordCurrent(request);
        made = viewMakers().createGridView(window, 1, request);
      }
      break;
    case DOCKIND_QUERY: made = openQuery(frame, request); break;
    case DOCKIND_FORM:
    case DOCKIND_REPORT: made = openFormOrReport(frame, request, design.get()); break;
    case DOCKIND_TEXT: made = openText(frame, request); break;
    default: break;
  }
  if (!made) {
    // The frame's end deletes its temporary copy.
    DestroyWindow(window);
    return nullptr;
  }
  frame->setDataControl(made);
  frame->resize();
  return window;
}

// What scripts do to where a running form's objects are and what they
// hold: moving and sizing an object, loading a picture box from a file,
// opening a form or report document inside an object and closing it,
// printing that document, and the text commands a form posts.
// Exercised by tests/forms/form_object_operations_test.cpp.
#include <memory>
#include <string>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/file_name.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_named_objects.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "shell/view.h"
#include "storage/tables/any_file.h"
#include "storage/tables/table.h"

namespace {

// The table a document window works on, or null.
cTable* tableOfWindow(HWND window) {
  return window ? reinterpret_cast<cTable*>(SendMessageA(window, DOC_TABLE, 0, 0)) : nullptr;
}

// The folder part of a path, with its last separator.
std::string folderOf(const char* path) {
  std::string all = path ? path : "";
  // Both kinds of separator count: "data/sales/x.tab" gives "data/sales/", and a bare file name
  // gives an empty folder.
  size_t cut = all.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : all.substr(0, cut + 1);
}

}  // namespace

// Showing what is already visible succeeds and only updates the bars, and so does nothing at all
// for the background. An object with its own window is shown without being activated; one without
// is drawn by the view, so its area is invalidated.
int cFormNamedObjects::showItem(cUserItem* item) {
  if (!item) return qoErrorSetMsg(kMsgFormObjectNotSpecified);
  if (item == view_.root) return 1;
  if (item->hasFlag(ITEMF_HIDDEN)) {
    item->removeFlag(ITEMF_HIDDEN);
    if (item->window) ShowWindow(item->window, SW_SHOWNA);
    else view_.surface.invalidateItem(item);
  }
  view_.surface.updateScrollBars();
  return 1;
}

int cFormNamedObjects::hideItem(cUserItem* item) {
  if (!item) return qoErrorSetMsg(kMsgFormObjectNotSpecified);
  if (item == view_.root) return 1;
  if (!item->hasFlag(ITEMF_HIDDEN)) {
    item->addFlag(ITEMF_HIDDEN);
    if (item->window) ShowWindow(item->window, SW_HIDE);
    else view_.surface.invalidateItem(item);
    // The focus moves on only after the object is marked hidden and off the screen.
    if (item == view_.focused) view_.focusOrder.focusNext();
  }
  view_.surface.updateScrollBars();
  return 1;
}

// A name that finds nothing keeps the lookup's message.
int cFormNamedObjects::objShow(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  return item ? showItem(item) : 0;
}
int cFormNamedObjects::objHide(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  return item ? hideItem(item) : 0;
}

// For the background only the form's extent changes, so updating the scroll bars is enough.
int cFormNamedObjects::replaceItem(cUserItem* item, const RECT& r) {
  if (item == view_.root) {
    view_.root->rect = r;
    view_.surface.updateScrollBars();
    return 1;
  }
  // A visible object is taken away and put back, so that a focused one
  // hands the focus on and both places are drawn again.
  const bool visible = !item->hasFlag(ITEMF_HIDDEN);
  // A hidden object must skip both calls, since showItem would reveal it. For a visible one
  // without a window, hiding invalidates the old place, placeItem then merely stores r because the
  // object counts as hidden, and showing invalidates the new place.
  if (visible) hideItem(item);
  view_.surface.placeItem(item, r);
  if (visible) showItem(item);
  return 1;
}

// An object already at x, y gives 1 without EVENT_MOVED. The size is kept, as the whole rectangle
// is shifted, and the event is fired once the new place is stored.
int cFormNamedObjects::objMoveTo(const char* name, int x, int y) {
  cUserItem* item = view_.input.findObject(name);
  if (!item || item == view_.root) return 0;
  if (item->rect.left == x && item->rect.top == y) return 1;
  RECT r = item->rect;
  OffsetRect(&r, x - r.left, y - r.top);
  replaceItem(item, r);
  view_.actionRunner.fireEvent(item, EVENT_MOVED);
  return 1;
}

// Unlike objMoveTo this accepts the background, which changes the extent of the form. Left and top
// stay, so no EVENT_MOVED is fired.
int cFormNamedObjects::objSetSize(const char* name, int width, int height) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  RECT r = item->rect;
  r.right = r.left + width;
  r.bottom = r.top + height;
  if (r.right == item->rect.right && r.bottom == item->rect.bottom) return 1;
  return replaceItem(item, r);
}

int cFormNamedObjects::objSetImageFile(const char* name, const char* fileName) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  if (item->kind != ITEM_IMAGEBOX)
    return qoErrorSetMsg((std::string("'") + name + kMsgNotPictureBoxTail).c_str());
  cImage picture;
  std::string folder = view_.table ? folderOf(view_.table->path()) : std::string();
  // The object is touched only after loading has succeeded, so a failed load leaves the old
  // picture in place.
  if (!picture.loadFile(fileName ? fileName : "", folder.empty() ? nullptr : folder.c_str())) return 0;
  item->setImage(picture);
  view_.surface.invalidateItem(item);
  return 1;
}

// The document may refuse through DOC_QUERYCLOSE; then 0 is returned and the object keeps its
// window.
int cFormNamedObjects::closeItemWindow(cUserItem* item) {
  if (!item->window) return 1;
  if (!SendMessageA(item->window, DOC_QUERYCLOSE, 0, 0)) return 0;
  HWND window = item->window;
  // Cleared before the window is destroyed: DestroyWindow sends messages before it returns, and
  // code they reach must not find a dying window in the item.
  item->window = nullptr;
  item->deleteClass();
  item->setWndType(ITEMWND_NONE);
  DestroyWindow(window);
  return 1;
}

int cFormNamedObjects::closeItemDocument(cUserItem* item) {
  if (!item || !item->window) return 1;
  // The table must be asked for while the window still lives. It is deleted only after the
  // document has closed, and not if it is the form's own, which the form goes on using.
  cTable* shown = tableOfWindow(item->window);
  if (closeItemWindow(item) && shown && shown != view_.table) delete shown;
  return 1;
}

int cFormNamedObjects::objClose(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  if (item) closeItemDocument(item);
  return 1;
}

// Replaces whatever document the object shows. Failures before the old one is closed leave it in
// place; a later failure leaves the object empty.
int cFormNamedObjects::objOpen(const char* name, const char* document) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  const cString path = view_.docRelativePath(cString(document ? document : ""));
  cAnyFile file(path);
  const uint16_t kind = file.fileType();
  if (kind != ANYFILE_FORM && kind != ANYFILE_REPORT) return 0;
  // The document shown before: the same one stays; another gives way,
  // its table kept in case the new document works on it too.
  cTable* kept = nullptr;
  if (item->wndType() == ITEMWND_DOCUMENT && item->window) {
    cFrame* shownFrame = frameGet(item->window);
    // The same document is left running as it is, with its current record and unsaved entries.
    if (shownFrame && qoSamePath(shownFrame->docfile(), path)) return 1;
    kept = tableOfWindow(item->window);
    if (!closeItemWindow(item)) return 0;
  } else if (item->window) {
    // The object holds a window that is not a document, and that one is not replaced.
    return 0;
  }
  // Takes ownership only now: had the old document refused to close, it would still be using its
  // table. The form's own table is left out, and any other is deleted on return unless it is moved
  // to opened below.
  std::unique_ptr<cTable> keptOwned(kept && kept != view_.table ? kept : nullptr);
  cString baseName;
  file.basefile(baseName);
  std::unique_ptr<cTable> opened;
  cTable* shown = nullptr;
  if (baseName.hasContent()) {
    // Reusing the old table saves opening it again. If it is the form's own, opened stays empty
    // and shown merely borrows it.
    if (kept && qoSamePath(kept->path(), baseName)) {
      shown = kept;
      if (keptOwned) opened = std::move(keptOwned);
    } else {
      opened = std::make_unique<cTable>();
      if (!opened->open(baseName)) return 0;
      shown = opened.get();
    }
  }
  cOpen request;
  request.kind = kind == ANYFILE_FORM ? DOCKIND_FORM : DOCKIND_REPORT;
  request.name = path;
  request.mode = OPEN_RUN;
  request.parent = view_.hwnd;
  request.ctrlId = static_cast<int16_t>(kItemControlIdBase + item->index);
  request.table = shown;
  request.recNo = shown ? static_cast<int32_t>(shown->curRno()) : 0;
  request.flags = FRAME_IN_PLACE;
  HWND window = createView(&request);
  if (!window) return 0;
  // From here the running document uses the table, and closeItemDocument deletes it later. Until
  // this point opened frees it on each failing return. A borrowed table differs from the empty
  // opened, so nothing is released.
  if (opened.get() == shown) opened.release();
  if (cFrame* made = frameGet(window)) made->setBorder(item->border());
  // The same conversion as in placeItem: form coordinates minus the scroll origin, with the last
  // pixel included.
  MoveWindow(window, item->rect.left - view_.scrollX, item->rect.top - view_.scrollY, item->rect.right - item->rect.left + 1,
             item->rect.bottom - item->rect.top + 1, TRUE);
  UpdateWindow(window);
  item->window = window;
  item->setWndType(ITEMWND_DOCUMENT);
  return 1;
}

// An object that is missing or holds no document counts as done and gives 1.
int cFormNamedObjects::objPrint(const char* name, int how) {
  cUserItem* item = view_.input.findObject(name);
  cView* inside = item && item->window ? DocViewClass(item->window) : nullptr;
  return inside ? inside->print(how) : 1;
}

int cFormNamedObjects::objPrintSetup(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  cView* inside = item && item->window ? DocViewClass(item->window) : nullptr;
  return inside ? inside->printSetup() : 1;
}

void cFormView::postCommand(const char* text) {
  cNoti noti;
  // A null text is posted as an empty one.
  noti.text = text ? text : "";
  noti.post(hwnd, NOTI_TEXTCOMMAND);
}

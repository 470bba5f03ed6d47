/*
 * Delivers a notification record in one of two ways: synchronously through sendTo, or as a heap
 * copy through postCopyTo. The helpers fill in the sender and its details, then go through send,
 * which targets the window's parent, or sendTop. A sent record stays with its caller, so the
 * qoNotify functions can keep theirs on the stack. A posted copy instead belongs to the receiving
 * side, which releases it through endNotiWay.
 */
#include "core/notification.h"

#include <new>

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

// needDelete starts at 0, so endNotiWay leaves a record alone unless postCopyTo has marked it.
cNoti::cNoti()
    : hwndFrom(nullptr),
      value(0),
      key(0),
      x(0),
      y(0),
      rect{0, 0, 0, 0},
      data(nullptr),
      col(0),
      row(0),
      needDelete(0),
      docValue(0),
      docFlag1(0),
      docFlag2(0) {}

// The data pointer is copied as it stands, so what it points to must outlive a posted copy.
cNoti::cNoti(const cNoti& other) = default;

cNoti& cNoti::operator=(const cNoti& other) = default;

cNoti::~cNoti() = default;

namespace {

LRESULT sendTo(HWND receiver, WORD code, cNoti* noti) {
  if (!receiver) return 0;
  return SendMessageA(receiver, DOC_NOTIFY, code, reinterpret_cast<LPARAM>(noti));
}

// A posted record must carry everything it refers to: the heap copy holds
// its own handles on the texts, and the receiver frees it.
void postCopyTo(HWND receiver, WORD code, const cNoti& noti) {
  if (!receiver) return;
  cNoti* copy = newNoti(noti);
  if (!copy) return;
  // Set on the copy alone: the caller's record may be on the stack and must not reach delete.
  copy->needDelete = 1;
  // When posting fails no window will receive the copy, so it is freed here or it would leak.
  if (!PostMessageA(receiver, DOC_NOTIFY, code, reinterpret_cast<LPARAM>(copy))) deleteNoti(copy);
}

}  // namespace

LRESULT cNoti::send(HWND window, WORD code) {
  if (!window) return 0;
  if (!hwndFrom) hwndFrom = window;
  return sendTo(GetParent(window), code, this);
}

void cNoti::post(HWND window, WORD code) {
  if (!window) return;
  if (!hwndFrom) hwndFrom = window;
  postCopyTo(GetParent(window), code, *this);
}

// Unlike send, this does not fill in hwndFrom, so a caller that wants the sender known sets it
// first.
LRESULT cNoti::sendTop(WORD code) { return sendTo(QueryAppTopWindow(), code, this); }

void cNoti::postTop(WORD code) { postCopyTo(QueryAppTopWindow(), code, *this); }

LRESULT cNoti::keyDown(HWND window, int virtualKey) {
  // Assigned outright, because send would keep the earlier sender of a reused record.
  hwndFrom = window;
  key = virtualKey;
  return send(window, NOTI_KEYDOWN);
}

void cNoti::keyUp(HWND window, int virtualKey) {
  hwndFrom = window;
  key = virtualKey;
  send(window, NOTI_KEYUP);
}

LRESULT cNoti::doubleClick(HWND window, int atX, int atY) {
  hwndFrom = window;
  x = atX;
  y = atY;
  return send(window, NOTI_DBLCLK);
}

LRESULT cNoti::mouseMove(HWND window, int atX, int atY) {
  hwndFrom = window;
  x = atX;
  y = atY;
  return send(window, NOTI_MOUSEMOVE);
}

LRESULT cNoti::mouseDown(HWND window, int atX, int atY) {
  hwndFrom = window;
  x = atX;
  y = atY;
  return send(window, NOTI_MOUSEDOWN);
}

LRESULT cNoti::initChildDialog(HWND dialog) {
  hwndFrom = dialog;
  value = static_cast<int32_t>(dialog);
  return sendTop(NOTI_INITCHILDDIALOG);
}

LRESULT cNoti::destroyChildDialog(HWND dialog) {
  hwndFrom = dialog;
  value = static_cast<int32_t>(dialog);
  return sendTop(NOTI_DESTROYCHILDDIALOG);
}

LRESULT cNoti::globalVarChanged() { return sendTop(NOTI_GLOBALVAR); }

LRESULT cNoti::saveProject() { return sendTop(NOTI_SAVEPROJECT); }

LRESULT cNoti::queryFileOpenCount(HWND window) {
  if (!window) return 0;
  return send(window, NOTI_FILEOPENCOUNT);
}

LRESULT cNoti::modelessClosing(HWND dialog) {
  hwndFrom = dialog;
  return sendTop(NOTI_MODELESSCLOSING);
}

LRESULT cNoti::showPanel(HWND window, long panelValue, void* panelData) {
  hwndFrom = window;
  value = static_cast<int32_t>(panelValue);
  data = panelData;
  return send(window, NOTI_SHOWPANEL);
}

LRESULT passNotiToParent(HWND window, WPARAM code, cNoti* noti) {
  if (!window) return 0;
  HWND parent = GetParent(window);
  if (!parent) return 0;
  // hwndFrom is left untouched, so windows further up still see the original sender rather than
  // the one passing the record on.
  return SendMessageA(parent, DOC_NOTIFY, code, reinterpret_cast<LPARAM>(noti));
}

void endNotiWay(cNoti* noti) {
  // After this call a posted record is gone and the caller must not touch it again.
  if (noti && noti->needDelete) deleteNoti(noti);
}

cNoti* newNoti() {
  try {
    return new cNoti;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

cNoti* newNoti(const cNoti& other) {
  try {
    return new cNoti(other);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void deleteNoti(cNoti* noti) { delete noti; }

extern "C" {

void qoNotifyComment(HWND window, const char* text) {
  cNoti noti;
  noti.hwndFrom = window;
  // Only the pointer travels, and the cast is there because data is not const. The text has to
  // stay valid until sendTop returns.
  noti.data = const_cast<char*>(text);
  noti.sendTop(NOTI_COMMENT);
}

void qoNotifyCommentFree(HWND window) {
  cNoti noti;
  noti.hwndFrom = window;
  noti.sendTop(NOTI_COMMENTFREE);
}

void qoNotifyActivated(HWND window) {
  cNoti noti;
  noti.hwndFrom = window;
  noti.send(window, NOTI_ACTIVATED);
}

void sendMessageToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return;
  // The next sibling is looked up from the child after it has handled the message, so handlers
  // must not destroy or reorder their windows during the walk.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Skipping an owned window leaves out its whole subtree as well.
    if (GetWindow(child, GW_OWNER)) continue;
    sendMessageToDescendants(child, message, wParam, lParam);
    SendMessageA(child, message, wParam, lParam);
  }
}
}

#include "core/notification.h"

#include "core/app_identity.h"
#include "core/document_messages.h"
#include "platform/window/window.h"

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

cNoti::cNoti(const cNoti& other) = default;

cNoti& cNoti::operator=(const cNoti& other) = default;

cNoti::~cNoti() = default;

LRESULT cNoti::send(HWND window, WORD code) {
  if (!window) return 0;
  if (!hwndFrom) hwndFrom = window;
  HWND parent = GetParent(window);
  if (!parent) return 0;
  return SendMessageA(parent, DOC_NOTIFY, code, reinterpret_cast<LPARAM>(this));
}

LRESULT cNoti::sendTop(WORD code) {
  HWND top = QueryAppTopWindow();
  if (!top) return 0;
  return SendMessageA(top, DOC_NOTIFY, code, reinterpret_cast<LPARAM>(this));
}

LRESULT cNoti::globalVarChanged() { return sendTop(NOTI_GLOBALVARCHANGED); }

extern "C" {

void qoNotifyComment(HWND window, const char* text) {
  cNoti noti;
  noti.hwndFrom = window;
  noti.data = const_cast<char*>(text);
  noti.sendTop(NOTI_COMMENT);
}

void qoNotifyCommentFree(HWND window) {
  cNoti noti;
  noti.hwndFrom = window;
  noti.sendTop(NOTI_COMMENTFREE);
}
}

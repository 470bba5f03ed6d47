// cNoti: the notification record a window sends up to the windows above it
// (view, frame, main window) in DOC_NOTIFY, or straight to the top window.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/wintypes.h"

// Notification codes sent to the application's top window.
enum : WORD {
  NOTI_GLOBALVARCHANGED = 14,
  NOTI_COMMENT = 58,
  NOTI_COMMENTFREE = 59,
  NOTI_WORKSET = 60,
  NOTI_WORKFREE = 61,
  NOTI_MESSAGEBOX = 400,
};

class cNoti : public cBase {
 public:
  cNoti();
  cNoti(const cNoti& other);
  cNoti& operator=(const cNoti& other);
  ~cNoti();

  // Sends the record to the window's parent; 0 for a null window.
  LRESULT send(HWND window, WORD code);
  // Sends the record to the application's top window; 0 when there is none.
  LRESULT sendTop(WORD code);
  LRESULT globalVarChanged();

  HWND hwndFrom;
  int32_t value;
  int32_t key;
  int32_t x;
  int32_t y;
  RECT rect;
  void* data;
  int32_t col;
  int32_t row;
  cString text;
  cString text2;
  int32_t needDelete;
  cString docName;
  cString docParam;
  int32_t docValue;
  int32_t docFlag1;
  int32_t docFlag2;
};

extern "C" {
void qoNotifyComment(HWND window, const char* text);
void qoNotifyCommentFree(HWND window);
}

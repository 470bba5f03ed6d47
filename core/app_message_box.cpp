// Exercised by tests/services/message_boxes_test.cpp.
// Exercised by tests/app/main_window_test.cpp.
#include "core/app_message_box.h"

#include "core/app_identity.h"
#include "core/notification.h"
#include "platform/ui/message_box.h"

void announceMessageBox() {
  cNoti noti;
  noti.sendTop(NOTI_MESSAGEBOX);
}

// The announcement and the beep must come before MessageBoxA, which does not return until the box
// is closed. With no main window either, the box is shown without an owner.
extern "C" int qoMessageBox(HWND owner, const char* text, const char* caption, int beep, int style) {
  announceMessageBox();
  if (!owner) owner = QueryAppTopWindow();
  if (beep) MessageBeep(static_cast<UINT>(beep));
  if (!caption || !*caption) caption = qoAppIdentity().appName();
  return MessageBoxA(owner, text, caption, static_cast<UINT>(style));
}

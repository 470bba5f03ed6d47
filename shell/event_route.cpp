// Exercised by tests/shell/event_test.cpp.
#include "shell/event_route.h"

#include "core/document_messages.h"
#include "core/event.h"
#include "platform/window/window.h"

namespace {

void deliver(HWND document, cEvent& event) {
  if (document) SendMessageA(document, DOC_EVENT, 0, reinterpret_cast<LPARAM>(&event));
}

}  // namespace

LRESULT relayEventToDocument(HWND document, cEvent* incoming) {
  if (!incoming) return 0;
  cEvent own;
  own = *incoming;
  // A posted record is freed as soon as it is copied, before the copy is
  // delivered: whatever the document does, it is freed exactly once.
  if (incoming->needDelete()) delete incoming;
  deliver(document, own);
  return 0;
}

LRESULT sendKeyEvent(HWND document, int key) {
  cEvent event(EVENT_KEYDOWN, "");
  event.setValue(key);
  deliver(document, event);
  return 0;
}

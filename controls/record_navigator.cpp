#include "controls/record_navigator.h"

#include "controls/record_number_edit.h"
#include "core/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

HWND childWindow(const char* className, DWORD style, int x, int y, int width, int height, HWND parent, int id) {
  return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, width, height,
                         parent, HMENU(static_cast<uint32_t>(id & 0xFFFF)), qolObjects().instance, nullptr);
}

}  // namespace

const char* recordButtonCaption(int kind) {
  static const char* const kCaptions[kRecordKindCount] = {kMsgRecordFirst, kMsgRecordPrevious, kMsgRecordNext,
                                                          kMsgRecordLast, kMsgRecordNew};
  return kind >= 0 && kind < kRecordKindCount ? kCaptions[kind] : nullptr;
}

HWND CreateRecordNo(HWND parent, int id) { return createRecNoEdit(parent, id); }

HWND CreateRecordEntry(HWND parent, int id) { return childWindow("qoStaticClass", WS_BORDER, 0, 0, 0, 0, parent, id); }

HWND CreateRecordButton(int kind, int x, int y, int width, int height, HWND parent, int id) {
  qolSetClassProc("qoRECORDBUTTON", qoRecordButtonProc);
  HWND button = childWindow("qoRECORDBUTTON", 0, x, y, width, height, parent, id);
  if (button) setRecordButtonKind(button, kind);
  return button;
}

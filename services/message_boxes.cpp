/*
 * Gives the run time its standard boxes, which differ in icon and buttons and pass through
 * qoMessageBox, returning its answer. The out-of-memory box calls the system directly instead, and
 * the overwrite question builds on MbYN.
 */
#include "services/message_boxes.h"

#include "core/app_message_box.h"
#include "core/cstring.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "platform/ui/message_box.h"

extern "C" {

int MbOK(HWND owner, const char* text) {
  return qoMessageBox(owner, text, nullptr, MB_ICONEXCLAMATION, MB_ICONEXCLAMATION | MB_OK);
}

int MbOC(HWND owner, const char* text) {
  return qoMessageBox(owner, text, nullptr, MB_ICONQUESTION, MB_ICONQUESTION | MB_OKCANCEL);
}

int MbYN(HWND owner, const char* text) {
  return qoMessageBox(owner, text, nullptr, MB_ICONQUESTION, MB_ICONQUESTION | MB_YESNO);
}

int MbYNC(HWND owner, const char* text) {
  return qoMessageBox(owner, text, nullptr, MB_ICONQUESTION, MB_ICONQUESTION | MB_YESNOCANCEL);
}

int MbError(HWND owner, const char* text) {
  return qoMessageBox(owner, text, nullptr, MB_ICONHAND, MB_ICONHAND | MB_OK);
}

void MbOutOfMemory(void) {
  // This box bypasses qoMessageBox, so it has to make the announcement itself before it appears.
  announceMessageBox();
  MessageBeep(MB_ICONHAND);
  // The system's default caption, which a system-modal box shows.
  MessageBoxA(nullptr, kMsgOutOfMemory, nullptr, MB_ICONHAND | MB_SYSTEMMODAL | MB_OK);
}

int MbAskOverWrite(HWND owner, const char* fileName) {
  if (!cFileName(fileName).isExistNoError()) return 1;
  // The name stands in quotes on a line of its own, with the question below: "a.txt", then the
  // overwrite text.
  cString text = "\"";
  text << fileName << "\"\n" << kMsgFileExistsOverwrite;
  return MbYN(owner, text) == IDNO ? 0 : 1;
}
}

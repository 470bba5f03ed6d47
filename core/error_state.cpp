/*
 * Holds one error message for the whole process and a trail of context lines that grows as the
 * failure passes up through callers. A new message wipes the old trail and notes; setters then
 * note file, record and field, which qoErrorSetTask folds into the trail and empties. qoErrorShow
 * joins message and trail, displays them and clears both. While the qoErrorStop counter is above
 * zero, the setters leave message, notes and trail alone.
 */
#include "core/error_state.h"

#include <cstdio>
#include <cstring>

#include "core/app_identity.h"
#include "core/app_message_box.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/system/last_error.h"
#include "platform/ui/common_dialog_error.h"
#include "platform/ui/message_box.h"
#include "platform/window/window.h"

namespace {

constexpr int kTrailLimit = 300;

struct qoErrorState {
  char fieldName[260];
  char recordPosition[12];
  char documentName[260];
  int number;
  int suppressed;
  cString message;
  cString trail;
};

qoErrorState& state() {
  static qoErrorState s{};
  return s;
}

void clearNotes(qoErrorState& s) {
  s.fieldName[0] = 0;
  s.recordPosition[0] = 0;
  s.documentName[0] = 0;
}

void addLine(cString& entry, const char* label, const char* value) {
  entry << "\n" << label << " : " << value;
}

}  // namespace

extern "C" {

int qoErrorSetMsg(const char* message) {
  qoErrorState& s = state();
  if (s.suppressed) return 0;
  s.trail.setBlank();
  clearNotes(s);
  s.message = message;
  s.number = 0;
  return 0;
}

int errSetMsg(const char* message, int number) {
  qoErrorSetMsg(message);
  // Stored after the call, because qoErrorSetMsg resets the number to 0.
  state().number = number;
  return 0;
}

int errNo(void) { return state().number; }

void qoErrorChangeMsg(const char* message) {
  qoErrorState& s = state();
  if (s.suppressed) return;
  s.message = message;
}

void qoErrorClear(void) {
  qoErrorState& s = state();
  if (s.suppressed) return;
  s.trail.setBlank();
  clearNotes(s);
  s.message.setBlank();
}

// Stops nest: after two calls the count is 2, and recording resumes only after two qoErrorStart
// calls.
int qoErrorStop(void) { return ++state().suppressed; }

void qoErrorStart(void) {
  qoErrorState& s = state();
  if (s.suppressed > 0) --s.suppressed;
}

void qoErrorSetFile(const char* name) {
  qoErrorState& s = state();
  if (s.suppressed) return;
  strCopyToField(s.documentName, name);
}

void qoErrorSetRecNo(int position) {
  qoErrorState& s = state();
  if (s.suppressed) return;
  // Position 0 is noted as "1". Widening before the addition keeps 2147483647 from overflowing,
  // and the resulting 2147483648 fits the 12 bytes.
  std::snprintf(s.recordPosition, sizeof s.recordPosition, "%lld", static_cast<long long>(position) + 1);
}

void qoErrorSetFldName(const char* name) {
  qoErrorState& s = state();
  if (s.suppressed) return;
  strCopyToField(s.fieldName, name);
}

int qoErrorSetTask(const char* task) {
  qoErrorState& s = state();
  if (s.suppressed) return 0;
  int result = 0;
  // The limit is tested before adding, so a trail of 299 still takes a whole entry and may end
  // past 300. After that the notes are dropped and the trail's length is returned.
  if (s.trail.length() < kTrailLimit) {
    cString entry;
    if (task) addLine(entry, kMsgLabelTask, task);
    if (s.documentName[0]) addLine(entry, kMsgLabelFileName, s.documentName);
    if (s.recordPosition[0]) addLine(entry, kMsgLabelRecordPosition, s.recordPosition);
    if (s.fieldName[0]) addLine(entry, kMsgLabelFieldName, s.fieldName);
    // The new entry goes in front, so the outermost task is read first.
    entry << s.trail;
    s.trail = entry;
  } else {
    result = s.trail.length();
  }
  clearNotes(s);
  return result;
}

void qoErrorShow(HWND owner) {
  qoErrorState& s = state();
  if (s.message.isBlank()) return;
  if (!owner) owner = QueryAppTopWindow();
  qoMessageBox(owner, qoErrorGetMsg(), nullptr, MB_ICONHAND, MB_ICONHAND | MB_OK);
  qoErrorClear();
  SetFocus(owner);
}

void qoErrorSetSystem(const char* text) {
  qoErrorState& s = state();
  if (s.suppressed) return;
  char buffer[260];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(),
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
  qoErrorSetMsg(n ? buffer : text);
}

const void* checkMemory(const void* block) {
  if (!block) qoErrorSetSystem(kMsgNoMemory);
  return block;
}
}

cString qoErrorGetMsg() {
  // A null task adds no task line but still moves the notes; they are emptied, so a second call
  // does not repeat them.
  qoErrorSetTask(nullptr);
  qoErrorState& s = state();
  return s.message + s.trail;
}

bool qoErrorPending() { return state().message.hasContent(); }

bool qoErrorSuppressed() { return state().suppressed > 0; }

void qoErrorShowFileFailure(HWND owner) {
  if (!qoErrorSuppressed()) qoErrorShow(owner);
}

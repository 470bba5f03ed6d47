#include "services/progress.h"

#include "core/notification.h"
#include "core/str_functions.h"
#include "services/app_info.h"
#include "services/environment.h"

namespace {

struct ProgressState {
  HWND active;
  char title[31];
  int64_t lastPainted;
  int64_t step;
};

ProgressState& progress() {
  static ProgressState state{};
  return state;
}

cProgressRecorder*& recorder() {
  static cProgressRecorder* current = nullptr;
  return current;
}

// The recorder's stand-in status window: an id that no window table gives.
const HWND kRecordedStatusWindow = HWND(0x7ffffff1u);

void setBarPosition(int position) {
  if (cProgressRecorder* r = recorder()) r->positions.push_back(position);
}

}  // namespace

cProgressRecorder::cProgressRecorder() { recorder() = this; }

cProgressRecorder::~cProgressRecorder() {
  if (recorder() == this) recorder() = nullptr;
}

HWND cProgressRecorder::statusWindow() const { return kRecordedStatusWindow; }

extern "C" {

HWND QueryProgressWnd(void) {
  if (recorder()) return kRecordedStatusWindow;
  return queryEnvironment().statusWindow;
}

HWND initProgress(const char* title) {
  ProgressState& state = progress();
  if (state.active) return nullptr;
  strCopyToField(state.title, title);
  HWND status = QueryProgressWnd();
  if (!status) return nullptr;
  state.active = status;
  state.lastPainted = 0;
  state.step = 0;
  qoNotifyComment(HWND(), state.title);
  if (cProgressRecorder* r = recorder()) {
    r->titles.push_back(state.title);
    ++r->started;
  }
  qoMsgProcess();
  setBarPosition(1);
  setBarPosition(0);
  return status;
}

void paintProgress(HWND handle, int64_t total, int64_t done) {
  ProgressState& state = progress();
  if (!handle || handle != state.active || total <= 0) return;
  state.step = total / 50;
  if (done < state.lastPainted + state.step) return;
  state.lastPainted = done;
  int64_t position = (done + 1) * 100 / total;
  setBarPosition(static_cast<int>(position > 100 ? 100 : position));
}

void termProgress(HWND handle) {
  ProgressState& state = progress();
  if (!handle || handle != state.active) return;
  qoNotifyCommentFree(HWND());
  state.active = HWND();
  if (cProgressRecorder* r = recorder()) ++r->ended;
}
}

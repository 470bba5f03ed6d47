#include "services/progress.h"

#include "core/notification.h"
#include "core/str_functions.h"
#include "platform/controls/progress_bar.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "services/environment.h"

namespace {

struct ProgressState {
  HWND active;  // the status window of the running progress
  HWND bar;     // its progress bar; null for the recorder's
  WNDPROC barProc;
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
  ProgressState& state = progress();
  if (state.bar) SendMessageA(state.bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  if (cProgressRecorder* r = recorder()) {
    r->positions.push_back(position);
    if (r->whenMoved) r->whenMoved(position);
  }
}

// A click on the running bar asks the operation to stop.
LRESULT CALLBACK barProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = progress().barProc;
  if (message == WM_LBUTTONDOWN) progressAskCancel();
  return base ? CallWindowProcA(base, window, message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

int titleWidth(HWND status, const char* title) {
  HDC dc = GetDC(status);
  HGDIOBJ font = HGDIOBJ(static_cast<uint32_t>(SendMessageA(status, WM_GETFONT, 0, 0)));
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
  SIZE size{};
  GetTextExtentPoint32A(dc, title, strLen(title), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(status, dc);
  return size.cx;
}

HWND createBar(HWND status) {
  InitCommonControls();
  HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, status,
                             HMENU(static_cast<uint32_t>(kProgressBarId)), nullptr, nullptr);
  if (!bar) return bar;
  SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  progress().barProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&barProc)));
  return bar;
}

// The bar inside the status window, 2 pixels in from its edges, right of
// the title, 200 pixels wide. The status bar draws its text a few pixels in
// from its edge: the bar keeps that much further right, so that the title's
// last character stays whole.
void placeBar(HWND status, HWND bar, const char* title) {
  RECT room{};
  GetClientRect(status, &room);
  InflateRect(&room, -2, -2);
  int left = room.left + titleWidth(status, title) + kProgressTitleGap;
  MoveWindow(bar, left, room.top, kProgressBarWidth, room.bottom - room.top, TRUE);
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
  state.bar = status == kRecordedStatusWindow ? HWND() : createBar(status);
  qoNotifyComment(HWND(), state.title);
  if (cProgressRecorder* r = recorder()) {
    r->titles.push_back(state.title);
    ++r->started;
  }
  qoMsgProcess();
  if (state.bar && IsWindow(state.bar)) placeBar(status, state.bar, state.title);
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
  if (state.bar && IsWindow(state.bar)) DestroyWindow(state.bar);
  state.bar = HWND();
  state.barProc = nullptr;
  qoNotifyCommentFree(HWND());
  state.active = HWND();
  if (cProgressRecorder* r = recorder()) ++r->ended;
}

HWND progressBarWindow(void) { return progress().bar; }

int progressRunning(void) { return progress().active ? 1 : 0; }

void progressAskCancel(void) { qoApp()->setUserCancel(); }

// Asked between the steps of every long operation: the application object
// is looked up once.
int progressCancelAsked(void) {
  static cAppInfo* const app = qoApp();
  return app->catchUserCancel();
}
}

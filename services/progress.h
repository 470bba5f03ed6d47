// The one shared progress bar of the process, shown in the application's
// status window while a long operation runs. Without a status window
// initProgress returns null and the other calls do nothing, so callers go
// on without progress. The user stops a long operation by clicking the bar
// (or with Escape); the operation asks progressCancelAsked between steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

extern "C" {

// Starts the progress (title cut to 30 bytes, shown as the status
// comment); null when one already runs or there is no status window.
HWND initProgress(const char* title);
// Moves the bar to (done + 1) * 100 / total (at most 100), repainting only
// when done has moved by total / 50 since the last repaint.
void paintProgress(HWND progress, int64_t total, int64_t done);
void termProgress(HWND progress);

// Copies a file block by block with the progress bar moving; progress is a
// handle from initProgress, or null.
int qoCopyFileProgress(const char* destination, const char* source, HWND progress);

// The status window that hosts the progress bar; null while the main
// window has none.
HWND QueryProgressWnd(void);

// The running progress bar (a child of the status window), or null.
HWND progressBarWindow(void);
// 1 while a progress runs.
int progressRunning(void);

// The user asks the running operation to stop: a click on the progress bar,
// or Escape while it runs. The request is the application's user-cancel
// flag.
void progressAskCancel(void);
// What a long operation asks between its steps: lets waiting messages
// through once, and when the user asked to stop clears the request, leaves
// the run-cancelled message in the error state and answers 1; else 0.
int progressCancelAsked(void);
}

// The progress bar's control id and width inside the status window, and
// the room between the title's width and the bar.
inline constexpr int kProgressBarId = 100;
inline constexpr int kProgressBarWidth = 200;
inline constexpr int kProgressTitleGap = 4;

// Headless stand-in for the status window, for tests: while one lives,
// QueryProgressWnd answers a status window of its own and the bar's
// positions are recorded instead of painted.
class cProgressRecorder {
 public:
  cProgressRecorder();
  ~cProgressRecorder();
  cProgressRecorder(const cProgressRecorder&) = delete;
  cProgressRecorder& operator=(const cProgressRecorder&) = delete;

  HWND statusWindow() const;

  std::vector<std::string> titles;  // status comments shown, in order
  std::vector<int> positions;       // bar positions set, in order
  // Called with each position as it is recorded: what the user does while
  // the bar moves (such as asking the operation to stop).
  std::function<void(int position)> whenMoved;
  int started = 0;
  int ended = 0;
};

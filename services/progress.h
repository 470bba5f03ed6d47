// The one shared progress bar of the process, shown in the application's
// status window while a long operation runs. Without a status window
// initProgress returns null and the other calls do nothing, so callers go
// on without progress.
#pragma once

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
}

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
  int started = 0;
  int ended = 0;
};

// The shared progress bar for one step of a report's layout (the group
// flags, the pages, reading a page back), when there is one.
// Exercised by tests/forms/report_pagination_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"
#include "services/progress.h"

class cReportProgress {
 public:
  explicit cReportProgress(const char* title) : bar_(initProgress(title)) {}
  ~cReportProgress() {
    if (bar_) termProgress(bar_);
  }
  cReportProgress(const cReportProgress&) = delete;
  cReportProgress& operator=(const cReportProgress&) = delete;
  void at(int64_t total, int64_t done) {
    if (bar_) paintProgress(bar_, total, done);
  }

 private:
  HWND bar_;
};

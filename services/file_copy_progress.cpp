// Copying a file with the shared progress bar.
// Exercised by tests/core/files_test.cpp.
#include "core/files.h"
#include "services/progress.h"

extern "C" int qoCopyFileProgress(const char* destination, const char* source, HWND progress) {
  QoCopyStep step;
  if (progress) step = [progress](int64_t total, int64_t done) { paintProgress(progress, total, done); };
  return qoCopyFileStepping(destination, source, step);
}

// A bound on the time one test case may run. A case still running then (a
// call that never comes back, a wait that never ends) stops its program
// with the case's name and the calls it stood in, long before the test
// runner's own limit would end the program without a word of why.
#pragma once

#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace qotest {

class CaseTimeLimit {
 public:
  explicit CaseTimeLimit(unsigned seconds) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::snprintf(words(), kWordsSize, "\n%s.%s did not end within %u seconds; it was stopped in:\n",
                  test ? test->test_suite_name() : "a test", test ? test->name() : "case", seconds);
    // The unwinder is loaded now: the signal handler may not load it.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction stop {};
    stop.sa_handler = stopProgram;
    sigaction(SIGALRM, &stop, &before_);
    alarm(seconds);
  }
  ~CaseTimeLimit() {
    alarm(0);
    sigaction(SIGALRM, &before_, nullptr);
  }
  CaseTimeLimit(const CaseTimeLimit&) = delete;
  CaseTimeLimit& operator=(const CaseTimeLimit&) = delete;

 private:
  static constexpr size_t kWordsSize = 512;
  static char* words() {
    static char text[kWordsSize];
    return text;
  }
  static void stopProgram(int) {
    const char* text = words();
    if (write(STDERR_FILENO, text, std::strlen(text)) < 0) _exit(1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    _exit(1);
  }
  struct sigaction before_ {};
};

}  // namespace qotest

// The entry of every test program. Under CTest each test source file runs as
// one process (`--qo_file=<file name>`): starting a sanitised process costs
// far more than most tests, so the cases of a file share one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/window/window.h"

namespace {

// What a case leaves behind must not reach the next case of its file: its
// top-level windows (with their children and timers) and a pending error.
class FreshStateBetweenCases : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    std::vector<HWND> left;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) left.push_back(w);
    for (HWND w : left)
      if (IsWindow(w)) DestroyWindow(w);
    qoErrorClear();
  }
};

bool endsWithFile(const char* path, const std::string& name) {
  if (!path) return false;
  size_t n = std::strlen(path);
  if (n < name.size() || std::strcmp(path + n - name.size(), name.c_str()) != 0) return false;
  return n == name.size() || path[n - name.size() - 1] == '/';
}

// The filter naming every test defined in the given source file; empty when
// the file defines none.
std::string filterForFile(const std::string& name) {
  std::string filter;
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      if (!endsWithFile(info.file(), name)) continue;
      if (!filter.empty()) filter += ':';
      filter += std::string(suite.name()) + '.' + info.name();
    }
  }
  return filter;
}

}  // namespace

// Xlib keeps an input method's callbacks that arrive while it waits for an
// answer and loses them when the input context goes first: its leak, not
// ours. GLib's start-up (run as the media library or the test kit's video
// maker loads it) keeps a block that nothing points to: its leak too.
extern "C" const char* __lsan_default_suppressions() { return "leak:_XimCbDispatch\nleak:libglib-2.0.so\nleak:psqlodbca.so\n"; }

// The leak checker's walk of the thread-local blocks of loaded libraries
// misreads glibc 2.36's table of them and crashes at exit (the test command
// says the same for the programs tests start).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests draw headless even where a display is at hand; the display's own
  // tests open a private X server by name. Programs the tests start inherit it.
  setenv("QO_HEADLESS", "1", 1);
  static const char kFileFlag[] = "--qo_file=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFileFlag, sizeof kFileFlag - 1) != 0) continue;
    std::string file = argv[i] + sizeof kFileFlag - 1;
    std::string filter = filterForFile(file);
    if (filter.empty()) {
      fprintf(stderr, "No test is defined in %s.\n", file.c_str());
      return 1;
    }
    GTEST_FLAG_SET(filter, filter);
  }
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStateBetweenCases);
  // The tests start from what the library's start installed when the
  // program loaded it.
  return RUN_ALL_TESTS();
}

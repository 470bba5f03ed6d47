// The entry of every test program. Under CTest each test source file runs as
// one process (`--qo_file=<file name>`): starting a sanitised process costs
// far more than most tests, so the cases of a file share one.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

// The sanitizer run times' zeroed tables (the address sanitizer's store of
// allocation stacks, the undefined-behaviour run time's copies of the same
// tables, which nothing here fills) are some 11 MB of memory that a process
// touches a page at a time: the stack store as allocations come, the leak
// check at exit as it reads every word of them. Each first touch of a page
// is a fault, two fifths of the faults of a test program that runs no test,
// and each fault is dear in a virtual machine. Asked for in large pages
// where the system gives them, and mapped at once, they cost a few faults;
// what the tables hold and what the checks read is the same.
int mapSanitizerTablesAtOnce(dl_phdr_info* module, size_t, void*) {
  const char* name = module->dlpi_name;
  const bool stacks = name && std::strstr(name, "/libasan.so");
  if (!stacks && !(name && std::strstr(name, "/libubsan.so"))) return 0;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < module->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = module->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W) || segment.p_memsz <= segment.p_filesz) continue;
    // The zeroed part past what the file holds.
    const uintptr_t begin = (module->dlpi_addr + segment.p_vaddr + segment.p_filesz + page - 1) & ~(page - 1);
    const uintptr_t end = (module->dlpi_addr + segment.p_vaddr + segment.p_memsz + page - 1) & ~(page - 1);
    if (end <= begin) continue;
    void* at = reinterpret_cast<void*>(begin);
    madvise(at, end - begin, MADV_HUGEPAGE);
    // The stack store is written; the other tables are only read.
    madvise(at, end - begin, stacks ? MADV_POPULATE_WRITE : MADV_POPULATE_READ);
  }
  return 0;
}

// Before the libraries' start, whose allocations begin to fill the store.
void mapSanitizerTablesBeforeTheLibraries(int, char**, char**) { dl_iterate_phdr(mapSanitizerTablesAtOnce, nullptr); }
__attribute__((section(".preinit_array"), used)) void (*const sanitizerTablesMapped)(int, char**, char**) =
    mapSanitizerTablesBeforeTheLibraries;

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

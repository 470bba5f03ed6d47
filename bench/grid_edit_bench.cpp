// The grid over a table of 1,000,000 records: a page down with the rows
// repainted, and a cell edited and committed (the record rewritten and
// flushed once). Goals: a page down under 5 ms, a committed edit under
// 2 ms. Beside them the floor of a commit: one record's bytes written
// into the same file and flushed, with nothing else. With TMPDIR on a
// memory file system (/dev/shm) the flushes cost nothing and the figures
// are the work without them.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/machine_clock.h"
#include "bench/people_table.h"
#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/value_type.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tableview/table_view.h"

namespace {

constexpr long kRecords = 1000000;
constexpr int kBatch = 20000;

bool makeTable(const std::string& path, cTable& table) { return makePeopleTable(path, table, kRecords, kBatch); }

struct GridScene {
  explicit GridScene(const qoplat::testkit::TempFolder& where) : folder(where) {}
  const qoplat::testkit::TempFolder& folder;
  qoplat::testkit::UiDriver ui;
  cTable table;
  HWND top{};
  HWND frame{};
  cTableView* grid = nullptr;

  bool open() {
    std::string path = folder.path() + "/million.yb";
    if (!makeTable(path, table)) return false;
    top = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600,
                          nullptr, nullptr, nullptr, nullptr);
    cOpen request;
    request.kind = DOCKIND_TABLE;
    request.parent = top;
    request.name = path.c_str();
    request.table = &table;
    request.columns = "";
    frame = createView(&request);
    if (!frame) return false;
    MoveWindow(frame, 0, 0, 760, 540, TRUE);
    ui.runUntilIdle();
    grid = dynamic_cast<cTableView*>(DocViewClass(frameGet(frame)->dataControl()));
    if (!grid) return false;
    grid->setFocus();
    ui.runUntilIdle();
    return true;
  }
  ~GridScene() {
    if (frame) DestroyWindow(frame);
    if (top) DestroyWindow(top);
  }
};

GridScene& scene() {
  // The scene's windows and table stay to the end of the process; the
  // folder with the million records goes at its exit, not left behind.
  static qoplat::testkit::TempFolder folder;
  static GridScene* shared = [] {
    auto* s = new GridScene(folder);
    if (!s->open()) std::fprintf(stderr, "grid scene failed\n");
    return s;
  }();
  return *shared;
}

void BM_GridPageDown(benchmark::State& state) {
  GridScene& s = scene();
  if (!s.grid) {
    state.SkipWithError("no grid");
    return;
  }
  for (auto _ : state) {
    if (s.table.curRno() > kRecords - 100) {
      state.PauseTiming();
      SendMessageA(s.grid->wnd(), DOC_MOVERECORD, 0, 0);
      s.ui.runUntilIdle();
      state.ResumeTiming();
    }
    s.ui.pressKey(VK_NEXT);
    s.ui.runUntilIdle();
  }
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GridCellEditCommitted(benchmark::State& state) {
  GridScene& s = scene();
  if (!s.grid) {
    state.SkipWithError("no grid");
    return;
  }
  SendMessageA(s.grid->wnd(), DOC_MOVERECORD, 0, 500000);
  s.ui.runUntilIdle();
  int n = 0;
  for (auto _ : state) {
    // A value typed into the age cell, and Down: parsed, rewritten, flushed.
    state.PauseTiming();
    s.ui.pressKey(VK_ESCAPE);
    s.ui.runUntilIdle();
    state.ResumeTiming();
    s.ui.typeText(std::to_string(10 + n++ % 80).c_str());
    s.ui.pressKey(VK_DOWN);
    s.ui.runUntilIdle();
  }
}
BENCHMARK(BM_GridCellEditCommitted)->Unit(benchmark::kMillisecond)->Iterations(200);

// The flush alone: a record's own bytes written back in place in the
// middle of the table file, then fdatasync, as the commit ends. With the
// argument 1 the header's word at 52 (the count of writers, which the
// record's lock changes) is written back too, as a commit leaves two
// pages to flush.
void BM_BareRecordFlush(benchmark::State& state) {
  GridScene& s = scene();
  const std::string path = s.folder.path() + "/million.yb";
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) {
    state.SkipWithError("no table file");
    return;
  }
  const off_t size = lseek(fd, 0, SEEK_END);
  const size_t length = static_cast<size_t>(s.table.recSize());
  std::vector<char> bytes(length);
  char word[4];
  const bool header = state.range(0) != 0;
  off_t at = size / 2 + 77;
  for (auto _ : state) {
    bool ok = pread(fd, bytes.data(), length, at) == static_cast<ssize_t>(length) &&
              pwrite(fd, bytes.data(), length, at) == static_cast<ssize_t>(length);
    if (ok && header) ok = pread(fd, word, sizeof word, 52) == 4 && pwrite(fd, word, sizeof word, 52) == 4;
    if (!ok || fdatasync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
    at += static_cast<off_t>(length);
  }
  ::close(fd);
}
BENCHMARK(BM_BareRecordFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

// The committed edit beside its floor in the same run, turn by turn so
// that both meet the disk as it is at that moment: a value typed into the
// age cell and Down (parsed, rewritten, flushed), then a record's bytes
// written in place and flushed once. The counters give the medians of
// each and their ratio (goal: within 1.2).
//
// Like for like: what the edit's unlock leaves unflushed after its own
// flush (the record's mark cleared, the header's count of locked records)
// is flushed before the floor is timed, untimed, so that the floor's flush
// carries its own page only and not the edit's leftovers. The commit's one
// flush carries two pages, the record's and the header's (the count the
// record's lock changed when typing began): the floor with the header's
// word written too is timed beside it (bare2_ms, ratio2).
void BM_GridEditAgainstBareFlush(benchmark::State& state) {
  GridScene& s = scene();
  if (!s.grid) {
    state.SkipWithError("no grid");
    return;
  }
  const std::string path = s.folder.path() + "/million.yb";
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) {
    state.SkipWithError("no table file");
    return;
  }
  SendMessageA(s.grid->wnd(), DOC_MOVERECORD, 0, 300000);
  s.ui.runUntilIdle();
  const size_t length = static_cast<size_t>(s.table.recSize());
  std::vector<char> bytes(length);
  char word[4];
  off_t at = lseek(fd, 0, SEEK_END) / 3 + 55;
  std::vector<double> edits, bares, bares2;
  int n = 0;
  // One record's bytes (and the header's word at 52 with `header`) written
  // back in place and flushed once; the milliseconds it took, or -1.
  auto bareWrite = [&](bool header) {
    const double start = qobench::machineSeconds();
    bool ok = pread(fd, bytes.data(), length, at) == static_cast<ssize_t>(length) &&
              pwrite(fd, bytes.data(), length, at) == static_cast<ssize_t>(length);
    if (ok && header) ok = pread(fd, word, sizeof word, 52) == 4 && pwrite(fd, word, sizeof word, 52) == 4;
    ok = ok && fdatasync(fd) == 0;
    const double end = qobench::machineSeconds();
    at += static_cast<off_t>(length);
    return ok ? (end - start) * 1000 : -1.0;
  };
  for (auto _ : state) {
    s.ui.pressKey(VK_ESCAPE);
    s.ui.runUntilIdle();
    const double start = qobench::machineSeconds();
    s.ui.typeText(std::to_string(10 + n++ % 80).c_str());
    s.ui.pressKey(VK_DOWN);
    s.ui.runUntilIdle();
    const double middle = qobench::machineSeconds();
    const bool drained = fdatasync(fd) == 0;
    const double bare = bareWrite(false), bare2 = bareWrite(true);
    if (!drained || bare < 0 || bare2 < 0) {
      state.SkipWithError("write failed");
      break;
    }
    edits.push_back((middle - start) * 1000);
    bares.push_back(bare);
    bares2.push_back(bare2);
  }
  ::close(fd);
  const double edit = qobench::median(edits), bare = qobench::median(bares), bare2 = qobench::median(bares2);
  state.counters["edit_ms"] = edit;
  state.counters["bare_ms"] = bare;
  state.counters["bare2_ms"] = bare2;
  state.counters["ratio"] = bare > 0 ? edit / bare : 0;
  state.counters["ratio2"] = bare2 > 0 ? edit / bare2 : 0;
  std::printf(
      "committed grid cell edit %.3f ms, bare record write with one flush %.3f ms, ratio %.2f; "
      "with the header's word too (two pages, as the commit flushes) %.3f ms, ratio %.2f\n",
      edit, bare, bare > 0 ? edit / bare : 0, bare2, bare2 > 0 ? edit / bare2 : 0);
}
BENCHMARK(BM_GridEditAgainstBareFlush)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

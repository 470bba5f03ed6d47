// The sample application's query as its user reaches it: the start form
// up, the query document opened over it as the form's query menu opens it
// (the grid of every person with the number of their contacts, 300 people
// and about 600 contacts), until the grid is painted; and back to the form
// with the back command, painted. Each is timed inside the running
// application (headless; the logo's seconds pass on the test clock), the
// median of many, beside the goal for the first: 100 ms from the menu to
// the painted grid. The peer of the same join and count is SQLite over the
// sample's own records (CREATE TABLE AS SELECT ... JOIN ... GROUP BY).
// A plain program: seconds, and the ratio to the goal or the peer.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/document_opening.h"
#include "app/qox_init.h"
#include "bench/machine_clock.h"
#include "bench/sample_for_bench.h"
#include "platform/system/modules.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

namespace {

using qobench::kSampleAppName;
using qobench::machineSeconds;
using qobench::median;

constexpr int kRounds = 30;
constexpr double kGoalSeconds = 0.100;
constexpr WPARAM kBackCommand = 32788;

// The people and their contacts of the sample in an SQLite database of
// the same folder; the seconds of the join and count into a new table.
double sqliteJoinAndCount(const std::string& folder) {
  cTable people, contacts;
  if (!people.open((folder + "/ADDRESS.YB").c_str()) || !contacts.open((folder + "/CONTACT.YB").c_str())) return 0;
  sqlite3* db = nullptr;
  std::string path = folder + "/peer.db";
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
  sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE p (n INTEGER, name TEXT); CREATE TABLE c (n INTEGER, what TEXT); BEGIN", nullptr,
               nullptr, nullptr);
  std::vector<char> r(static_cast<size_t>(std::max(people.recSize(), contacts.recSize())));
  auto copy = [&](cTable& table, const char* insert, int nameField) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, insert, -1, &s, nullptr);
    for (long i = 0; i < table.entries(); ++i) {
      table.records().recRead(r.data(), i);
      int32_t n = 0;
      std::memcpy(&n, r.data() + table.getFld(0)->offset, 4);
      const cFld* text = table.getFld(nameField);
      sqlite3_bind_int(s, 1, n);
      sqlite3_bind_text(s, 2, r.data() + text->offset, static_cast<int>(strnlen(r.data() + text->offset, text->size)),
                        SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
  };
  copy(people, "INSERT INTO p VALUES (?, ?)", 1);
  copy(contacts, "INSERT INTO c VALUES (?, ?)", 2);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    double begin = machineSeconds();
    sqlite3_exec(db,
                 "CREATE TABLE r AS SELECT p.n, p.name, COUNT(*) FROM p JOIN c ON p.n = c.n GROUP BY p.n, p.name "
                 "ORDER BY p.n, p.name",
                 nullptr, nullptr, nullptr);
    times.push_back(machineSeconds() - begin);
    sqlite3_exec(db, "DROP TABLE r", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return median(times);
}

}  // namespace

int main() {
  qoplat::testkit::TempFolder folder;
  if (!qobench::makeSample(folder)) {
    std::fprintf(stderr, "the sample application could not be made\n");
    return 1;
  }
  // The launcher's module: any library of ours named after the application.
  std::filesystem::copy_file(std::string(QO_BENCH_BIN_DIR) + "/qobar.11", folder / kSampleAppName);
  HMODULE launcher = LoadLibraryA((folder / kSampleAppName).c_str());
  if (!launcher) return 1;
  std::vector<double> opened, closed;
  bool allShown = true;
  qoplat::testkit::UiDriver ui;
  ui.whenWaiting([&] {
    HWND main = qoApp()->getAppTopWindow();
    UpdateWindow(main);
    for (int round = 0; round < kRounds; ++round) {
      double begin = machineSeconds();
      allShown = allShown && qoxOpenDocument("CONTACTS.YQ") == 1;
      UpdateWindow(main);
      double shown = machineSeconds();
      SendMessageA(main, WM_COMMAND, kBackCommand, 0);
      UpdateWindow(main);
      double back = machineSeconds();
      opened.push_back(shown - begin);
      closed.push_back(back - shown);
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
  });
  if (qoxInit(launcher, nullptr, nullptr, 1) != 0 || !allShown || opened.empty()) {
    std::fprintf(stderr, "the sample's query did not open\n");
    return 1;
  }
  double peer = sqliteJoinAndCount(folder.path());
  double open = median(opened), back = median(closed);
  std::printf("%-60s %9s %9s %8s\n", "the sample (300 people, 600 contacts), median", "qo (s)", "peer (s)", "ratio");
  std::printf("%-60s %9.4f %9.4f %8.2f\n", "menu to the painted grid, beside the goal", open, kGoalSeconds,
              open / kGoalSeconds);
  std::printf("%-60s %9.4f %9.4f %8.2f\n", "menu to the painted grid, beside SQLite's join and count", open, peer,
              peer > 0 ? open / peer : 0);
  std::printf("%-60s %9.4f %9s %8s\n", "back to the painted form", back, "", "");
  return 0;
}

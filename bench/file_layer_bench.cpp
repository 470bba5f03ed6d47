// The file layer's costs that the storage engine pays on every operation:
// opens with share modes, existence tests that ignore case, byte-range
// locks, positioned reads, and settings lookups.
#include <benchmark/benchmark.h>

#include <string>

#include "core/files.h"
#include "platform/files/file_api.h"
#include "platform/profile/private_profile.h"
#include "platform/testkit/temp_folder.h"

namespace {

// One temporary folder, with a 64 KB file and a settings file of 200 keys, serves all the
// benchmarks here through fixture(). Each benchmark builds its path before its timed loop and
// closes the handles it opens, so none depends on another having run.
struct Fixture {
  Fixture() {
    dir.write("cust.yb", std::string(64 * 1024, 'x'));
    std::string ini = "[Settings]\r\n";
    for (int i = 0; i < 200; ++i) ini += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
    dir.write("app.INI", ini);
  }
  std::string file(const char* name) const { return dir / name; }
  qoplat::testkit::TempFolder dir;
};

// Made on the first call, which comes before a timed loop, and kept until the process exits.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_OpenCloseUnshared(benchmark::State& state) {
  std::string name = fixture().file("cust.yb");
  for (auto _ : state) {
    HFILE f = qoOpenFileNoShare(name.c_str());
    benchmark::DoNotOptimize(f);
    qoCloseFile(f);
  }
}
BENCHMARK(BM_OpenCloseUnshared);

void BM_OpenSharedBesideAnother(benchmark::State& state) {
  std::string name = fixture().file("cust.yb");
  // Held open through the loop, so each timed open meets a file that is already open.
  HFILE other = qoOpenFile(name.c_str());
  for (auto _ : state) {
    HFILE f = qoOpenFile(name.c_str());
    benchmark::DoNotOptimize(f);
    qoCloseFile(f);
  }
  qoCloseFile(other);
}
BENCHMARK(BM_OpenSharedBesideAnother);

void BM_IsFileInAnotherCase(benchmark::State& state) {
  std::string name = fixture().file("CUST.YB");
  for (auto _ : state) benchmark::DoNotOptimize(qoIsFile(name.c_str()));
}
BENCHMARK(BM_IsFileInAnotherCase);

void BM_LockUnlockRecordRange(benchmark::State& state) {
  HFILE f = qoOpenFile(fixture().file("cust.yb").c_str());
  for (auto _ : state) {
    // Covers bytes 4096 to 4607; the unlock has to name exactly the same range.
    LockFile(f, 4096, 0, 512, 0);
    UnlockFile(f, 4096, 0, 512, 0);
  }
  qoCloseFile(f);
}
BENCHMARK(BM_LockUnlockRecordRange);

void BM_ReadRecordAtPosition(benchmark::State& state) {
  HFILE f = qoOpenFileRead(fixture().file("cust.yb").c_str());
  char record[256];
  int64_t at = 0;
  for (auto _ : state) {
    qoSetFilePointer(f, at, FILE_BEGIN);
    benchmark::DoNotOptimize(qoRead(f, record, sizeof record));
    // Steps through 240 records and wraps: the last read starts at 61184 and ends at 61440, inside
    // the 65536-byte file, so no read is cut short.
    at = (at + 256) % (60 * 1024);
  }
  qoCloseFile(f);
}
BENCHMARK(BM_ReadRecordAtPosition);

void BM_ProfileLookup(benchmark::State& state) {
  std::string ini = fixture().file("app.INI");
  char value[64];
  for (auto _ : state) {
    // The file spells these Settings and Key150; profile names ignore case. The key is the 151st
    // of 200, so a search from the top passes 150 others.
    benchmark::DoNotOptimize(GetPrivateProfileStringA("settings", "key150", "", value, sizeof value, ini.c_str()));
  }
}
BENCHMARK(BM_ProfileLookup);

}  // namespace

// Block store and dictionary speed: appending blocks, adding named items
// (the directory grows in steps of 100), looking an item up by name in a
// dictionary of many items (the directory is read whole each time), and
// replacing a dictionary item as a definition's save does, on the disk
// when it returns (its flushes are most of its time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data_block.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/block_store.h"

namespace {

std::string freshFolder() {
  char pattern[] = "/tmp/qo_storage_bench_XXXXXX";
  return mkdtemp(pattern);
}

void AppendBlocks(benchmark::State& state) {
  std::string folder = freshFolder();
  std::string store = folder + "/b.ED";
  std::string data(static_cast<size_t>(state.range(0)), 'x');
  HFILE file = BdOpen(store.c_str(), 1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(BdNewData(file, 32, data.data(), static_cast<int32_t>(data.size())));
  BdClose(file);
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AppendBlocks)->Arg(100)->Arg(10000);

void AddNamedItems(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string folder = freshFolder();
    std::string store = folder + "/n.DIC";
    HFILE file = BdOpen(store.c_str(), 1, 1);
    state.ResumeTiming();
    for (int i = 0; i < state.range(0); ++i) BdnAppendData(file, std::to_string(i).c_str(), 1, "text", 4);
    state.PauseTiming();
    BdClose(file);
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddNamedItems)->Arg(1000);

// A procedure's name, "P" and its number (built by appending: the optimiser
// warns about a false overlap in "P" + std::to_string).
std::string procName(int number) {
  std::string name = "P";
  name += std::to_string(number);
  return name;
}

void LookUpByName(benchmark::State& state) {
  std::string folder = freshFolder();
  std::string table = folder + "/t.yb";
  HFILE file = dicOpen(table.c_str(), 1, 1);
  for (int i = 0; i < state.range(0); ++i) BdnAppendData(file, procName(i).c_str(), DIC_PROC, "a = 1", 5);
  BdClose(file);
  std::string last = procName(static_cast<int>(state.range(0)) - 1);
  for (auto _ : state) {
    cData data;
    benchmark::DoNotOptimize(dicxGetData(table.c_str(), last.c_str(), DIC_PROC, data));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(LookUpByName)->Arg(100)->Arg(1000);

void ReplaceDictionaryItem(benchmark::State& state) {
  std::string folder = freshFolder();
  std::string table = folder + "/t.yb";
  HFILE file = dicOpen(table.c_str(), 1, 1);
  for (int i = 0; i < 100; ++i) BdnAppendData(file, procName(i).c_str(), DIC_PROC, "a = 1", 5);
  BdClose(file);
  std::string text(static_cast<size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(dicSetProc(table.c_str(), "P50", text.c_str()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(ReplaceDictionaryItem)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

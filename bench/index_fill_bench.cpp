// How many records a keyed table takes and how full its key index's
// leaves are: records of the storage benches' table (an integer primary
// key) appended in batches of 100,000 with keys in ascending order, or in
// a shuffled order, until the wanted number or until the index refuses
// ("the index file is full"). Then lookups of 100,000 keys drawn from
// those appended, each checked against its record, and the leaves'
// average fill. Too slow for the test command under the sanitizers: run
// it by hand.
// Arguments: "order" or "random" (both when none), then the number of
// records (10,000,000 unless given).
// The folder is made under the current directory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "qo_table_side.h"
#include "services/app_info.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/primary_key.h"
#include "storage/records/paste_counters.h"
#include "storage/records/table_batch.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

namespace {

using bench_qo::fail;
using bench_qo::now;

constexpr long kBlock = 1000;
constexpr long kPerBatch = 100000;
constexpr int kLookups = 100000;

// Appends the records of the keys, a batch at a time, until all are in
// or the index refuses one; the number appended.
long appendAll(cTable& table, const std::vector<int32_t>& keys, std::string& refusal) {
  std::vector<char> block(static_cast<size_t>(table.recSize()) * kBlock);
  long done = 0;
  while (done < static_cast<long>(keys.size())) {
    cTableBatch batch(&table);
    long end = std::min<long>(done + kPerBatch, static_cast<long>(keys.size()));
    for (long first = done; first < end; first += kBlock) {
      long n = std::min(kBlock, end - first);
      for (long i = 0; i < n; ++i)
        bench_qo::fillRecord(table, table.recPtr(block.data(), i), keys[static_cast<size_t>(first + i)]);
      cPasteFromFile counters;
      if (!table.records().recAppend(block.data(), static_cast<uint16_t>(n), 0, &counters, nullptr) ||
          counters.appended != n) {
        refusal = static_cast<const char*>(qoErrorGetMsg());
        // What the batch took before the refusal stays.
        batch.commit();
        return table.entries();
      }
    }
    if (!batch.commit()) fail("batch");
    done = end;
  }
  return done;
}

// Looks up keys drawn from the first `count` of `keys`; the number whose
// record did not hold its key.
long lookUpSome(cTable& table, const std::vector<int32_t>& keys, long count) {
  std::mt19937 random(99);
  std::uniform_int_distribution<long> pick(0, count - 1);
  std::vector<char> r(static_cast<size_t>(table.recSize()));
  long wrong = 0;
  for (int i = 0; i < kLookups; ++i) {
    int32_t key = keys[static_cast<size_t>(pick(random))];
    std::fill(r.begin(), r.end(), 0);
    qole::putI32(reinterpret_cast<unsigned char*>(r.data()) + bench_qo::kIdOffset, key);
    long physical = -1;
    if (!table.key().keyFind(r.data(), &physical, r.data()) ||
        qole::getI32(reinterpret_cast<unsigned char*>(r.data()) + bench_qo::kIdOffset) != key)
      ++wrong;
  }
  return wrong;
}

// The key index's leaves and their average fill, from its header.
void describeIndex(const std::string& tablePath, long entries) {
  std::string index = fiFileName(tablePath.c_str(), 0, INDEX_PRIMARY).data();
  std::vector<unsigned char> head(FI_HEADER_SIZE);
  FILE* f = std::fopen(index.c_str(), "rb");
  if (!f || std::fread(head.data(), 1, head.size(), f) != head.size()) fail("the index's header");
  std::fclose(f);
  FIHEADER h;
  if (!fiHeaderFromBytes(head.data(), h)) fail("the index's header");
  long leaves = h.nextNode - 1;
  std::printf("  key index: %ld entries in %ld leaves of %d, %.1f %% full, %.1f MB\n", entries, leaves, h.maxEntries,
              100.0 * static_cast<double>(entries) / (static_cast<double>(leaves) * h.maxEntries),
              static_cast<double>(std::filesystem::file_size(index)) / 1e6);
}

void run(const std::string& folder, const char* how, long wanted) {
  std::vector<int32_t> keys(static_cast<size_t>(wanted));
  std::iota(keys.begin(), keys.end(), 0);
  if (std::strcmp(how, "random") == 0) std::shuffle(keys.begin(), keys.end(), std::mt19937(4242));
  std::string path = folder + "/" + how + ".yb";
  if (!bench_qo::createTable(path)) fail("create");
  cTable table;
  if (!table.open(path.c_str())) fail("open");
  std::string refusal;
  double start = now();
  long appended = appendAll(table, keys, refusal);
  double seconds = now() - start;
  std::printf("%s: %ld of %ld records appended in %.1f s", how, appended, wanted, seconds);
  if (!refusal.empty()) std::printf(", then refused: %s", refusal.c_str());
  std::printf("\n");
  start = now();
  long wrong = lookUpSome(table, keys, appended);
  std::printf("  %d lookups in %.2f s, %ld wrong\n", kLookups, now() - start, wrong);
  table.close();
  describeIndex(path, appended);
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  bool one = argc > 1 && (std::strcmp(argv[1], "order") == 0 || std::strcmp(argv[1], "random") == 0);
  long wanted = argc > 1 + one ? std::atol(argv[1 + one]) : 10000000;
  char pattern[] = "qo_index_fill_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = std::filesystem::absolute(pattern).string();
  qoApp()->setTempDir((folder + "/").c_str());
  for (const char* how : {"order", "random"})
    if (!one || std::strcmp(argv[1], how) == 0) run(folder, how, wanted);
  std::filesystem::remove_all(folder);
  return 0;
}

// Exercised by tests/qochart/chart_block_test.cpp.
#include "outside/qochart/chart_table.h"

#include <mutex>
#include <unordered_map>

namespace qochart {
namespace {

// Keeps charts by number behind one lock: addChart takes ownership and gives a handle, chartOf
// lends the chart, and removeChart destroys it.
struct Table {
  std::mutex lock;
  std::unordered_map<uint32_t, std::unique_ptr<Chart>> charts;
  uint32_t next = 1;
};

Table& table() {
  static Table* t = new Table;  // lives as long as the process: charts may be freed at exit
  return *t;
}

}  // namespace

uint32_t addChart(std::unique_ptr<Chart> chart) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  uint32_t handle = t.next++;
  // After 4294967295 the counter goes on at 1, keeping 0 free for callers to mean no chart.
  if (t.next == 0) t.next = 1;
  t.charts[handle] = std::move(chart);
  return handle;
}

Chart* chartOf(uint32_t handle) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.charts.find(handle);
  return it == t.charts.end() ? nullptr : it->second.get();
}

void removeChart(uint32_t handle) {
  Table& t = table();
  // Declared before the lock guard and so destroyed after it: the chart's destructor runs with the
  // lock released.
  std::unique_ptr<Chart> gone;
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.charts.find(handle);
  if (it == t.charts.end()) return;
  gone = std::move(it->second);
  t.charts.erase(it);
}

}  // namespace qochart

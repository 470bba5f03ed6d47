// Exercised by tests/storage/records/table_batch_test.cpp.
#include "storage/tables/pending_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The first run that may reach first: the one before it when that one ends
// at or after it.
template <typename Map>
auto firstReaching(Map& runs, long first) {
  auto it = runs.upper_bound(first);
  if (it != runs.begin()) {
    auto before = std::prev(it);
    if (before->first + static_cast<long>(before->second.own.size()) >= first) return before;
  }
  return it;
}

}  // namespace

std::map<long, cPendingRecords::Run>::iterator cPendingRecords::joinAround(long first, long end) {
  auto it = firstReaching(runs, first);
  auto last = it;
  while (last != runs.end() && last->first <= end) ++last;
  if (it == last) {
    Run run;
    run.bytes.resize(static_cast<size_t>(end - first) * size);
    run.own.resize(static_cast<size_t>(end - first));
    total += run.bytes.size();
    return runs.emplace(first, std::move(run)).first;
  }
  long start = std::min(it->first, first);
  long stop = end;
  for (auto k = it; k != last; ++k) stop = std::max(stop, k->first + recordsOf(k->second));
  if (std::next(it) == last && it->first == start) {
    // The common case: one run that the new records extend at its end.
    Run& run = it->second;
    total -= run.bytes.size();
    run.bytes.resize(static_cast<size_t>(stop - start) * size);
    run.own.resize(static_cast<size_t>(stop - start));
    total += run.bytes.size();
    return it;
  }
  Run joined;
  joined.bytes.resize(static_cast<size_t>(stop - start) * size);
  joined.own.resize(static_cast<size_t>(stop - start));
  for (auto k = it; k != last; ++k) {
    size_t at = static_cast<size_t>(k->first - start);
    std::memcpy(joined.bytes.data() + at * size, k->second.bytes.data(), k->second.bytes.size());
    std::copy(k->second.own.begin(), k->second.own.end(), joined.own.begin() + static_cast<long>(at));
    total -= k->second.bytes.size();
  }
  runs.erase(it, last);
  total += joined.bytes.size();
  return runs.emplace(start, std::move(joined)).first;
}

void cPendingRecords::put(long first, const char* data, long count, unsigned char ownFlags) {
  if (count < 1) return;
  // Records that follow the last run, as a run over many records writes
  // them, are added at its end without joining.
  if (!runs.empty()) {
    auto last = std::prev(runs.end());
    Run& run = last->second;
    long end = last->first + recordsOf(run);
    if (end == first) {
      run.bytes.insert(run.bytes.end(), data, data + static_cast<size_t>(count) * size);
      run.own.insert(run.own.end(), static_cast<size_t>(count), ownFlags);
      total += static_cast<size_t>(count) * size;
      return;
    }
    // Records past the last run, as a run that skips records writes them,
    // start a run of their own there without a search.
    if (first > end) {
      Run fresh;
      fresh.bytes.assign(data, data + static_cast<size_t>(count) * size);
      fresh.own.assign(static_cast<size_t>(count), ownFlags);
      total += fresh.bytes.size();
      runs.emplace_hint(runs.end(), first, std::move(fresh));
      return;
    }
  }
  auto it = joinAround(first, first + count);
  size_t at = static_cast<size_t>(first - it->first);
  std::memcpy(it->second.bytes.data() + at * size, data, static_cast<size_t>(count) * size);
  std::fill_n(it->second.own.begin() + static_cast<long>(at), count, ownFlags);
}

void cPendingRecords::overlay(long first, long count, char* buffer) const {
  long end = first + count;
  for (auto it = firstReaching(runs, first); it != runs.end() && it->first < end; ++it) {
    long from = std::max(first, it->first);
    long to = std::min(end, it->first + recordsOf(it->second));
    if (from >= to) continue;
    std::memcpy(buffer + static_cast<size_t>(from - first) * size,
                it->second.bytes.data() + static_cast<size_t>(from - it->first) * size,
                static_cast<size_t>(to - from) * size);
  }
}

bool cPendingRecords::forGaps(long first, long count, const std::function<bool(long, long)>& out) const {
  long end = first + count;
  long next = first;
  for (auto it = firstReaching(runs, first); it != runs.end() && it->first < end; ++it) {
    if (it->first > next && !out(next, it->first - next)) return false;
    next = std::max(next, it->first + recordsOf(it->second));
  }
  return next >= end || out(next, end - next);
}

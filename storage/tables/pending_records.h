// Records written during one operation and not yet in the table file: runs
// of consecutive physical numbers, each kept as one block of bytes so that
// it goes to the file with one write. A record written again replaces its
// bytes in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class cPendingRecords {
 public:
  struct Run {
    std::vector<char> bytes;
    // Per record: the stored flag bits its writer sets itself (see
    // cTableRecords::recWriteP), so that the other stored bits can be taken from
    // the file when the run is written.
    std::vector<unsigned char> own;
  };

  explicit cPendingRecords(int recordSize) : size(recordSize) {}

  // Takes count records from data for the physical numbers first ...
  void put(long first, const char* data, long count, unsigned char ownFlags);
  // Copies the pending records among first ... first + count - 1 over
  // their places in buffer; the records not pending are left alone.
  void overlay(long first, long count, char* buffer) const;
  // Calls out for the records from first on that are not pending, one
  // run of consecutive numbers each (first number, count); false when out
  // does.
  bool forGaps(long first, long count, const std::function<bool(long, long)>& out) const;

  bool empty() const { return runs.empty(); }
  size_t bytes() const { return total; }
  const std::map<long, Run>& all() const { return runs; }
  void clear() {
    runs.clear();
    total = 0;
  }

 private:
  long recordsOf(const Run& run) const { return static_cast<long>(run.own.size()); }
  // Joins every run that overlaps or touches first ... end - 1 into one
  // run covering them and that range; the run.
  std::map<long, Run>::iterator joinAround(long first, long end);

  int size;
  std::map<long, Run> runs;
  size_t total = 0;
};

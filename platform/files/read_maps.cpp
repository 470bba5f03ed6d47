// Exercised by tests/platform/file_api_test.cpp.
// Exercised by tests/storage/tables/shared_table_test.cpp.
#include "platform/files/read_maps.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/files/mapped_copy.h"

namespace qoplat {
namespace {

std::atomic<unsigned> gShortenings{0};

// A file is mapped anew only once it has grown by a quarter (at least
// 1 MB): a file that grows a record at a time costs a few mappings in all.
constexpr int64_t kLeastGrowth = 1 << 20;
// After finding the file no longer than a read needs, so many reads past
// the mapped end go to the file before its size is asked again.
constexpr int kSizeChecksToSkip = 32;

int64_t sizeOf(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

}  // namespace

void noteFileShortening() { gShortenings.fetch_add(1, std::memory_order_acq_rel); }

const ReadMaps::Mapping* ReadMaps::grownTo(int fd, int64_t end) {
  if (sizeChecksSkipped_ > 0) {
    --sizeChecksSkipped_;
    return nullptr;
  }
  int64_t size = sizeOf(fd);
  int64_t mapped = mappings_.empty() ? 0 : mappings_.back().length;
  if (size < end || (mapped && size < mapped + std::max(mapped / 4, kLeastGrowth))) {
    sizeChecksSkipped_ = kSizeChecksToSkip;
    return nullptr;
  }
  void* at = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) {
    stale_ = true;
    return nullptr;
  }
  mappings_.push_back(Mapping{static_cast<const unsigned char*>(at), size});
  return &mappings_.back();
}

bool ReadMaps::copy(int fd, int64_t offset, void* buffer, size_t count) {
  if (stale_ || offset < 0 || count == 0) return false;
  unsigned shortenings = gShortenings.load(std::memory_order_acquire);
  if (shortenings != shorteningsSeen_) {
    // Pages past a shortened file's end fault when touched: a file now
    // shorter than its mappings is read by system calls from here on.
    if (!mappings_.empty() && sizeOf(fd) < mappings_.back().length) {
      stale_ = true;
      return false;
    }
    shorteningsSeen_ = shortenings;
  }
  int64_t end = offset + static_cast<int64_t>(count);
  const Mapping* m = mappings_.empty() ? nullptr : &mappings_.back();
  if (!m || end > m->length) m = grownTo(fd, end);
  if (!m) return false;
  // Another program may have shortened the file since it was mapped.
  if (copyFromMapping(buffer, m->at + offset, count)) return true;
  stale_ = true;
  return false;
}

void ReadMaps::release() {
  for (const Mapping& m : mappings_) munmap(const_cast<unsigned char*>(m.at), static_cast<size_t>(m.length));
  mappings_.clear();
}

}  // namespace qoplat

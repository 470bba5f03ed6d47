// Reads of a file served from shared mappings of it instead of a system
// call each: for files read many times in small pieces at scattered places
// (the records of a table looked up by key). A mapping shows what any
// handle of any process has written, as a read would.
//
// Mappings are made as the file grows and kept until its handle closes:
// another thread may still be copying from an older one. A file shortened
// by this process stops being served from its mappings, whose pages past
// the new end could no longer be read; so does one that another program
// shortened (a copy or a restore over it), found out by the fault of the
// first copy that touches a page gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qoplat {

class ReadMaps {
 public:
  ReadMaps() = default;
  ReadMaps(const ReadMaps&) = delete;
  ReadMaps& operator=(const ReadMaps&) = delete;
  ~ReadMaps() { release(); }

  // Copies count bytes from offset of the file open as fd when they lie
  // within the file as mapped (mapping it, or more of it, when it has
  // grown enough); false, with nothing copied, when the caller is to read
  // them itself.
  bool copy(int fd, int64_t offset, void* buffer, size_t count);
  void release();

 private:
  struct Mapping {
    const unsigned char* at;
    int64_t length;
  };
  const Mapping* grownTo(int fd, int64_t end);

  std::vector<Mapping> mappings_;
  unsigned shorteningsSeen_ = 0;
  bool stale_ = false;
  // Reads past the mapped end let through without asking the file's size.
  int sizeChecksSkipped_ = 0;
};

// Called before this process shortens a file (to nothing when it creates
// over it): every mapping then checks the size of its file before its next
// use.
void noteFileShortening();

}  // namespace qoplat

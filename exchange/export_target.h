// The file an export writes: refused when a file of that name exists
// (which stays as it was), written through a buffer as a new file without
// a name (or, where the file system has no such files, under a side name
// beside it), and given the target's name by commit only when every byte
// was written. Destroyed without commit, it leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>

#include "core/cstring.h"
#include "platform/files/file_api.h"

class cTable;

class cExportTarget {
 public:
  cExportTarget() {}
  ~cExportTarget();
  cExportTarget(const cExportTarget&) = delete;
  cExportTarget& operator=(const cExportTarget&) = delete;

  // Claims the name: 0 with the file layer's message when a file of that
  // name exists or the new file cannot be made.
  int create(const char* name);
  // 1 when the target's drive has more free bytes than 4/3 of the table
  // file, else 0 with "Insufficient Disk Space.".
  static int hasRoomFor(const char* name, const cTable& table);

  // Buffered bytes; a failed write stops every later one.
  void write(const char* data, size_t count);
  void write(const std::string& text) { write(text.data(), text.size()); }
  // Writes bytes at an offset already written (after a flush).
  int patch(int64_t offset, const void* data, uint32_t count);
  int flush();
  bool failed() const { return writeFailed; }
  int64_t written() const { return position + static_cast<int64_t>(buffer.size()); }

  // Flushes, closes and puts the new file in the target's place: 1, or 0
  // with the reason (the new file then deleted). The bytes reach the disk
  // before the name does, and the name before the return (one flush of the
  // folder), so that what was made is there after a power cut. A caller
  // that makes more files beside it (a table's companions) asks for the
  // name only, and flushes the folder once all of them are made.
  enum NameFlush { NAME_FLUSHED, NAME_FLUSHED_BY_CALLER };
  int commit(NameFlush flush = NAME_FLUSHED);
  // The name flush of an export whose caller may put the file in place.
  static NameFlush flushUnless(bool placedByCaller) {
    return placedByCaller ? NAME_FLUSHED_BY_CALLER : NAME_FLUSHED;
  }

 private:
  void discard();

  cString target;
  cString resolvedTarget;  // the resolved target, while its file has no name
  cString writing;  // the side name written under, when there is one
  HFILE file = nullptr;
  std::string buffer;
  int64_t position = 0;
  bool writeFailed = false;
};

// The group flag file of a grouped report: one u16 per record, bit
// 0x8000 >> g set where group g (and so every inner group) starts, the
// first record starting them all. It is written from the last record to
// the first, comparing records read in chunks of at most 65000 bytes, and
// read back from its end, so the values come out for record 0 first. It
// lives in the temporary folder (extension ".T") only while the report is
// paginated.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"
#include "platform/files/file_api.h"

class cTable;
class cSorti;

// The value after the last record: every group ends there.
constexpr uint16_t REPORTGROUP_AFTER_LAST = 0xF000;
// The bits of the four group levels.
constexpr uint16_t REPORTGROUP_ANY = 0xF000;
// The bit of group level g (0 for group #1 ... 3 for group #4).
inline uint16_t reportGroupBit(int group) { return static_cast<uint16_t>(0x8000 >> group); }
// The most bytes of records compared at once (two records when they are
// wider).
constexpr int REPORTGROUP_CHUNK_BYTES = 65000;

class cReportGroupFlags {
 public:
  cReportGroupFlags() {}
  // Deletes the file.
  ~cReportGroupFlags();
  cReportGroupFlags(const cReportGroupFlags&) = delete;
  cReportGroupFlags& operator=(const cReportGroupFlags&) = delete;

  // Writes the file for the table's records compared on the first groups
  // keys. 1, or 0 with the reason in the error state when the file cannot
  // be created or written, the chunk cannot be held in memory or a record
  // cannot be read.
  int write(cTable& table, const cSorti& keys, int groups);
  // The value of the next record, record 0 first; REPORTGROUP_AFTER_LAST
  // once every record's value was given (or the file cannot be read).
  uint16_t next();
  // The file's full path (empty before write).
  const char* path() const { return path_; }

 private:
  void remove();

  cString path_;
  HFILE file_ = nullptr;
  // Values read back from the end of the file and not yet given, the
  // next one last.
  std::vector<uint16_t> pending_;
  int64_t unread_ = 0;
};

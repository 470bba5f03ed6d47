// The flags of records and fields as the table file stores them, shared by
// the storage engine and the language that reads and writes records.
#pragma once

#include <cstdint>

// Record flags (byte 0 of a record).
enum : unsigned char {
  RECFLAG_DELETED = 0x01,
  RECFLAG_LOCKED = 0x02,
  RECFLAG_MARK = 0x10,
  RECFLAG_CHANGED = 0x20,
};

// Field flags (the flags word of a field descriptor).
enum : uint16_t {
  FLD_PRIMARY = 0x8000,
  FLD_LINK = 0x4000,
  FLD_INDEX = 0x2000,
};

// Sending a file's changed bytes to the disk without waiting: the bytes of
// several files then travel to the disk together, and writeOutFile
// (platform/files/file_api.h) waits for each before the one flush that
// makes them all durable.
// Exercised by tests/storage/records/table_batch_test.cpp.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

namespace qoplat {

// Starts sending the file's changed bytes (within its size as the disk
// knows it) to the disk and returns at once. False with the last error.
bool startWriteOut(HFILE file);
// The same for the bytes of the range, while they are still being written
// to: a long run of writes overlaps its disk time with the work that makes
// the next bytes, and the flush at its end finds most of them written.
// Only advice; false when not started.
bool startWriteOut(HFILE file, int64_t offset, int64_t length);

}  // namespace qoplat

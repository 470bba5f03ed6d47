// How often the system said that a disk is full, so that an operation run
// with messages switched off can tell afterwards that the disk refused it,
// whatever its clean-up left as the last error.
// Exercised by tests/platform/file_api_test.cpp.
#pragma once

#include <cstdint>

namespace qoplat {

// How many times this thread was told that a disk is full (the last error
// set to ERROR_DISK_FULL or ERROR_HANDLE_DISK_FULL).
uint64_t diskFullReports();

}  // namespace qoplat

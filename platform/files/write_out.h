// Sending a file's changed bytes to the disk without waiting: the bytes of
// several files then travel to the disk together, and writeOutFile
// (platform/files/file_api.h) waits for each before the one flush that
// makes them all durable.
#pragma once

#include "platform/files/file_api.h"

namespace qoplat {

// Starts sending the file's changed bytes (within its size as the disk
// knows it) to the disk and returns at once. False with the last error.
bool startWriteOut(HFILE file);

}  // namespace qoplat

// File helpers the storage engine shares: reads and writes at a position
// that check every byte count, a flush that reports its failure, a quiet
// existence test, and the replacement of a file by a newly written one.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

namespace qoio {

bool readAt(HFILE file, int64_t pos, void* buffer, int count);
bool writeAt(HFILE file, int64_t pos, const void* data, int count);
// Makes every byte written to the file durable (FlushFileBuffers). A
// failure is a failed write: shown as the file layer shows one, and left
// in the error state.
bool flushFile(HFILE file);
// Whether the file exists, without leaving a message.
bool fileExistsQuiet(const char* name);
// Puts the file `source` in the place of `target` in one step, replacing
// it even while it is held open (holders keep the old contents).
bool replaceFile(const char* target, const char* source);

}  // namespace qoio

// File helpers the storage engine shares: reads and writes at a position
// that check every byte count, a flush that reports its failure, a quiet
// existence test, and the replacement of a file by a newly written one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/file_api.h"

namespace qoio {

bool readAt(HFILE file, int64_t pos, void* buffer, int count);
// The same from shared mappings of the file where it can be: for a table's
// records, read many times in small pieces.
bool readMappedAt(HFILE file, int64_t pos, void* buffer, int count);
bool writeAt(HFILE file, int64_t pos, const void* data, int count);
// Makes every byte written to the file durable (FlushFileBuffers). A
// failure is a failed write: shown as the file layer shows one, and left
// in the error state.
bool flushFile(HFILE file);
// Whether the file exists, without leaving a message.
bool fileExistsQuiet(const char* name);
// Puts the file `source` in the place of `target` in one step, replacing
// it even while it is held open (holders keep the old contents). The
// folder is flushed after the rename, so that a power cut after the return
// does not bring the old file back (the caller flushed `source` first).
bool replaceFile(const char* target, const char* source);
// The same for a working file that nothing keeps after the process ends:
// no flush of the folder.
bool replaceWorkFile(const char* target, const char* source);
// Flushes the names of the folder that holds the file (renames, new and
// deleted files) to the disk; false with the message.
bool syncFolderOf(const char* name);
// The same for an operation that is failing already: its message stays.
void syncFolderOfQuietly(const char* name);
// The folder that holds the file as the disk knows it (aliases resolved,
// the host's separators, ending with one), told apart from another
// folder by plain comparison; false when the name cannot be mapped.
bool hostFolderOf(const char* name, std::string& folder);
// Makes a rename of `from` to `to` durable: one flush of the folder that
// holds the new name and, when the file left another folder, one of that
// one; false with the message of syncFolderOf (the file noted: noted).
bool renameDurable(const char* from, const char* to, const char* noted);

}  // namespace qoio

// Files the process keeps open on a table's behalf between operations (its
// index files, storage/indexes/index_kept.h). Their keeper tells here, at
// its first keep, how the files of one table are closed; a table that
// closes, is deleted or is renamed has them closed first.
// Exercised by tests/storage/indexes/index_kept_test.cpp.
#pragma once

using KeptTableFilesCloser = void (*)(const char* tablePath);

// The keeper's closer (once; a later call replaces it).
void keepTableFilesCloser(KeptTableFilesCloser closer);
// Closes the files kept for the table at tablePath that no operation
// holds; nothing when nothing was ever kept.
void closeKeptTableFiles(const char* tablePath);

// Making a saved file durable: its bytes, flushed before it takes its
// name, and the name itself. A new file's name, or a rename onto it, lives
// in the folder, not in the file: flushing the file leaves it to the file
// system's next journal commit, and a power cut before that takes the new
// file back. Saves and copies that report a file done flush both first.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#pragma once

// Flushes every byte written to the closed file (the name as the platform
// takes it, aliases resolved) to the disk; false with the last error set,
// no message.
extern "C" bool qoWrittenOnDisk(const char* name);

// Flushes the folder's record of the file's name (the name as the file
// layer takes it) to the disk; false with the file layer's message of a
// failed write, the name noted.
extern "C" bool qoNameOnDisk(const char* name);

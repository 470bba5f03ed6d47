// The text files a run opened with the tf built-ins: handles of a checked
// table (a stale or made-up number names no file), each file closed when
// the run that opened it ends.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#pragma once

class cExecutor;

// Closes every text file the run still holds open.
void closeRunTextFiles(const cExecutor* run);

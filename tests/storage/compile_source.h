// Compiles procedure source for a table, for tests that run the code.
#pragma once

#include "core/buffer.h"

class cTable;

// The compiled code of a procedure, or an empty buffer with the compile
// error in the error state.
cBuffer compileSource(const char* source, cTable* table, int flags = 0);

// Runs compiled code that the verifier accepted on the model table: on one
// record buffer, then over every record. Code that can jump backwards may
// loop for ever by its own design, which no reader can refuse, so it is
// verified but not run.
#pragma once

#include <cstddef>

namespace fuzz {

// True when no jump of the code leads to its own place or before it.
bool jumpsOnlyForward(const void* buffer, size_t length);

// Verifies the buffer and, when it holds and jumps only forward, runs it on
// the model table (written anew into the fuzz folder).
void verifyAndRun(const void* buffer, size_t length);

}  // namespace fuzz

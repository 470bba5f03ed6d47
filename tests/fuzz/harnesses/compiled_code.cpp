// Stored compiled code as it comes from a dictionary or a program package:
// through the verifier, and when it passes, through the interpreter on a
// real table.
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tests/fuzz/support/run_code.h"

int fuzzCompiledCode(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  fuzz::verifyAndRun(data, size);
  return 0;
}

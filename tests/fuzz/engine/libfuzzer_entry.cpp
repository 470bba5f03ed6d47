// The fuzzer's entry: the harness named at build time by QO_FUZZ_HARNESS.
#include "tests/fuzz/harnesses/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return QO_FUZZ_HARNESS(data, size); }

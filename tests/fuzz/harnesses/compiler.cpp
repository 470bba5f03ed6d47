// A procedure or condition text (the first byte chooses) scanned and
// compiled against a real table. What the compiler makes must pass the
// verifier; it is then run as stored code would be.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/buffer.h"
#include "language/code/compiled_code.h"
#include "language/compiler/compiler.h"
#include "language/executor/stored_run_table.h"
#include "storage/tables/table.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tests/fuzz/support/model_table.h"
#include "tests/fuzz/support/run_code.h"

int fuzzCompiler(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  if (size == 0) return 0;
  const int isCondition = data[0] & 1;
  // The compiler reads a C text: the input up to its first NUL.
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string path = fuzz::writeModel();
  cBuffer code;
  {
    cTable table;
    if (!table.open(path.c_str())) std::abort();
    cStoredRunTable run(table);
    int32_t position = -1;
    if (!runCompile(&code, source.c_str(), &run, nullptr, isCondition, 0, &position)) return 0;
  }
  std::string reason;
  if (!verifyCompiledCode(code.pointer(), static_cast<size_t>(code.size()), &reason)) {
    std::fprintf(stderr, "compiled code the verifier refuses: %s\n", reason.c_str());
    std::abort();
  }
  fuzz::verifyAndRun(code.pointer(), static_cast<size_t>(code.size()));
  return 0;
}

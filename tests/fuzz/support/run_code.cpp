/*
 * Takes raw bytes as compiled code and runs them once they pass two gates: the verifier, then a
 * walk over the instructions that turns away backward jumps. What passes is copied into a buffer
 * of its own and run on a freshly written model table.
 */
#include "tests/fuzz/support/run_code.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "language/code/compiled_code.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"
#include "tests/fuzz/support/model_table.h"

namespace fuzz {

bool jumpsOnlyForward(const void* buffer, size_t length) {
  CompiledCodeView view;
  if (!readCompiledCode(buffer, length, &view)) return false;
  for (int32_t at = 0; at < view.codeSize;) {
    const InstructionInfo* info = instructionInfo(view.word(at));
    if (!info) return false;
    if (info->shape == SHAPE_TARGET && view.word(at + 4) <= at) return false;
    // An instruction is one word and its operand words, four bytes each: with two operands the
    // walk goes from 8 to 20. Jump targets are compared on the same scale.
    at += 4 * (1 + info->words);
  }
  return true;
}

void verifyAndRun(const void* buffer, size_t length) {
  if (!verifyCompiledCode(buffer, length) || !jumpsOnlyForward(buffer, length)) return;
  cBuffer code(static_cast<LONG>(length));
  if (code.size() != static_cast<LONG>(length)) return;
  std::memcpy(code.pointer(), buffer, length);
  std::string path = writeModel();
  cTable table;
  if (!table.open(path.c_str())) return;
  cStoredRunTable run(table);
  cRunContext context;
  context.table = &run;
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  if (table.records().recRead(record.data(), 1)) procRunOnRecord(code, &context, 1, record.data());
  procRunCompiled(code, &context, 0, kModelRecords - 1);
}

}  // namespace fuzz

// A table's dictionary as a file beside a table: its texts, user list and
// compiled code by name, then a write of a text and the compaction, which
// read every block the directory names.
#include <cstdlib>
#include <string>

#include "core/buffer.h"
#include "core/cstring.h"
#include "core/data_block.h"
#include "language/executor/run_procedures.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tests/fuzz/support/model_table.h"

int fuzzDictionary(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string table = fuzz::writeModel();
  if (!fuzz::writeFile(dicFileName(table.c_str()).data(), fuzz::Part{data, size})) std::abort();
  const char* path = table.c_str();

  cString text;
  dicGetBeforeSaveRec(path, text);
  dicGetAfterSaveRec(path, text);
  dicGetAfterDelRec(path, text);
  dicGetAfterUndelRec(path, text);
  dicGetDefVal(path, text);
  dicGetProc(path, "더하기", text);
  dicGetCond(path, "큰것", text);
  dicGetFld(path, "NAME", DIC_SORT, text);
  cData users;
  dicxGetUserList(path, users);
  cBuffer code;
  dicGetCompiled(path, kCompiledProcKind, "더하기", code);
  dicxIsName(path, "큰것", DIC_COND);

  dicSetProc(path, "새것", "N = 1;");
  dicxDeleteData(path, "더하기", DIC_PROC);
  dicxOptimize(path);
  return 0;
}

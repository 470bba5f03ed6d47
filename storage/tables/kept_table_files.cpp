// Exercised by tests/storage/indexes/index_kept_test.cpp.
#include "storage/tables/kept_table_files.h"

namespace {

// Holds one process-wide function pointer, null until a keeper registers its closer; closing then
// passes the table's path on to that function.
KeptTableFilesCloser& keptFilesCloser() {
  static KeptTableFilesCloser closer = nullptr;
  return closer;
}

}  // namespace

void keepTableFilesCloser(KeptTableFilesCloser closer) { keptFilesCloser() = closer; }

void closeKeptTableFiles(const char* tablePath) {
  if (KeptTableFilesCloser closer = keptFilesCloser()) closer(tablePath);
}

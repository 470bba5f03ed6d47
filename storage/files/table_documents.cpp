#include "storage/files/table_documents.h"

// Form and report documents are not part of the library yet: no document
// can name a table as its base table, so there is nothing to delete or
// rewrite. The form and report document classes take over these two calls.
int tableDocumentsKill(const char* tablePath) {
  (void)tablePath;
  return 1;
}

int tableDocumentsRename(const char* oldPath, const char* newPath) {
  (void)oldPath;
  (void)newPath;
  return 1;
}

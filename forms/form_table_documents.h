// What the storage engine asks of the documents of a table it deletes or
// renames, answered from the forms' floor: the forms and reports in the
// table's folder based on it (cVFiles), and the base-table name rewritten
// in a form's or a report's header.
#pragma once

#include "storage/files/table_documents.h"

class cFormTableDocuments : public cTableDocuments {
 public:
  std::vector<cString> find(const char* tablePath, uint16_t kind) override;
  int renameBase(const char* document, uint16_t kind, const char* tablePath) override;
  // Report layouts are loaded whole into a scratch layout.
  int loads(const char* document, uint16_t kind) override;
  // Report layouts are loaded and saved as the present version.
  int rewrite(const char* document, uint16_t kind) override;
};

// The one the library puts in place when it starts.
cFormTableDocuments& formTableDocuments();

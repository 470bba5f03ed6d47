// Exercised by tests/forms/report_layout_file_test.cpp.
#include "forms/form_table_documents.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_file.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/table_document_files.h"
#include "storage/tables/any_file.h"

// Finds, checks and rewrites the documents based on a table. find passes any kind to cVFiles,
// while the other methods treat one kind here, forms or reports, and leave the rest to
// cTableDocuments.
std::vector<cString> cFormTableDocuments::find(const char* tablePath, uint16_t kind) {
  cVFiles files(tablePath, kind);
  std::vector<cString> paths;
  for (int i = 0; i < files.count(); ++i) paths.push_back(files.path(i));
  return paths;
}

int cFormTableDocuments::renameBase(const char* document, uint16_t kind, const char* tablePath) {
  if (kind != ANYFILE_FORM) return cTableDocuments::renameBase(document, kind, tablePath);
  if (cFormFile(document).renameBasefile(tablePath)) return 1;
  // The form's rewrite says nothing of why it failed.
  qoErrorSetMsg(kMsgCannotWriteFile);
  return 0;
}

int cFormTableDocuments::loads(const char* document, uint16_t kind) {
  if (kind != ANYFILE_REPORT) return cTableDocuments::loads(document, kind);
  cReportHeader scratch;
  // The scratch header is dropped on return, so only the result of the load counts.
  return cReportLayoutFile(document).load(scratch);
}

int cFormTableDocuments::rewrite(const char* document, uint16_t kind) {
  if (kind != ANYFILE_REPORT) return cTableDocuments::rewrite(document, kind);
  // Source and target are the same path, so the document is replaced in place.
  return reportCopyDocument(document, document, nullptr);
}

cFormTableDocuments& formTableDocuments() {
  static cFormTableDocuments documents;
  return documents;
}

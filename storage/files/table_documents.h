// The forms and reports of a table: the documents in the table's folder
// that name it as their base table. They go with the table when it is
// deleted and are pointed at the new name when it is renamed. The forms,
// above this floor, find them and rewrite a form's header; they put
// themselves in place when the library starts. Until then a table has no
// documents.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"

struct cBasedDocument {
  cString path;   // full path
  uint16_t kind;  // ANYFILE_FORM or ANYFILE_REPORT
};

class cTableDocuments {
 public:
  virtual ~cTableDocuments() = default;
  // The documents of the kind in the table's folder whose base table has
  // the table's file name, as full paths.
  virtual std::vector<cString> find(const char* tablePath, uint16_t kind);
  // Writes the table's file name into the document's header as its base
  // table; 1, or 0 with the reason.
  virtual int renameBase(const char* document, uint16_t kind, const char* tablePath);
  // 1 when the whole document reads as the run time reads it (a report
  // layout's bands and objects included); otherwise 0 with the reason. A
  // document is deleted or renamed only when it reads.
  virtual int loads(const char* document, uint16_t kind);
  // Writes the document again whole as the present version of its kind;
  // 1, or 0 with the reason ("서류의 형식이 맞지 않습니다." until the
  // documents are in place).
  virtual int rewrite(const char* document, uint16_t kind);
};

// The operations in place; never null.
cTableDocuments& tableDocuments();
// Puts the operations in place (null: no documents); returns the ones
// that were there, for a caller that puts them back.
cTableDocuments* setTableDocuments(cTableDocuments* installed);

// The forms and then the reports of the table.
std::vector<cBasedDocument> tableBasedDocuments(const char* tablePath);
// 1 when every document may be changed now: it can be opened for writing
// (it is not read-only) and nobody else holds it open; otherwise 0 with the
// reason and the document noted.
int tableDocumentsChangeable(const std::vector<cBasedDocument>& documents);
// Points every document at the table's new path. When one cannot be
// rewritten, the ones already rewritten get their header bytes back and 0
// is returned with the reason: all of them or none.
int tableDocumentsRepoint(const std::vector<cBasedDocument>& documents, const char* newPath);
// Deletes the forms and reports of a table that was replaced by another
// of its name, a failed deletion unreported, and flushes their folder
// once; 1, or 0 with the file layer's message when that flush fails.
int tableDocumentsKill(const char* tablePath);

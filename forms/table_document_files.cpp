/*
 * Finds the forms or reports in a table's folder that are built on that table, and lets a caller
 * name or delete them by index. The constructor does all the searching: it works out the folder,
 * walks the files of the kind there and reads each one's header to compare base tables. The result
 * is a snapshot. The other methods only read it, so a deleted document keeps its index and name in
 * the list.
 */
#include "forms/table_document_files.h"

#include <new>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/str_functions.h"
#include "forms/form_file.h"
#include "platform/files/file_api.h"
#include "storage/files/report_file.h"
#include "storage/tables/any_file.h"

namespace {

// Entries that are none of these are no documents (folders, for one).
constexpr DWORD kDocumentAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;

// The base table a document names, read from its header alone; empty when
// it names none or is no document of the kind.
cString documentBaseTable(const char* path, uint16_t kind) {
  cString base;
  // The stop and start calls bracket the probe of a file that may not be a document at all; a
  // return added between them would leave the stop in force.
  qoErrorStop();
  if (kind == ANYFILE_FORM)
    cFormFile(path).basefile(base);
  else
    cReportFile(path).basefile(base);
  qoErrorStart();
  return base;
}

}  // namespace

cVFiles::cVFiles(const char* tablePath, uint16_t kind) {
  if (kind != ANYFILE_FORM && kind != ANYFILE_REPORT) return;
  cString resolved;
  qoResolveAlias(tablePath, resolved);
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, resolved.hasContent() ? resolved.data() : tablePath, nullptr, nullptr);
  cFileName table(full);
  cString tableName = table.getNameExt();
  folder_ = table.getDir();
  // Pattern and file names are joined straight onto the folder, so this relies on getDir ending
  // its result with a separator.
  cString pattern = folder_;
  pattern << (kind == ANYFILE_FORM ? "*.FD" : "*.RD");
  WIN32_FIND_DATAA found;
  HFINDFILE search = FindFirstFileA(pattern, &found);
  if (!search) return;
  do {
    if (!(found.dwFileAttributes & kDocumentAttributes)) continue;
    cString document = folder_;
    document << found.cFileName;
    cString base = documentBaseTable(document, kind);
    // For the table C:\data\orders.db, a document naming D:\old\ORDERS.DB is listed too.
    if (base.hasContent() && strIsEqualNoCase(cFileName(base).getNameExt(), tableName))
      names_.push_back(cString(found.cFileName));
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

const char* cVFiles::file(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return names_[static_cast<size_t>(index)];
}

cString cVFiles::path(int index) const {
  const char* name = file(index);
  if (!name) return cString();
  if (!qoHasNoDrvDir(name)) return cString(name);
  cString full = folder_;
  full << name;
  return full;
}

int cVFiles::deleteFile(int index) const {
  // Ends the call before path could hand an empty name to qoDeleteFile.
  if (!file(index)) return 0;
  return qoDeleteFile(path(index));
}

extern "C" cVFiles* new_cVFiles(const char* tablePath, uint16_t kind) {
  return new (std::nothrow) cVFiles(tablePath, kind);
}

extern "C" void delete_cVFiles(cVFiles* files) { delete files; }

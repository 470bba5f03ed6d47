// Exercised by tests/storage/files/any_file_test.cpp.
#include "storage/tables/any_file.h"

#include <cstring>

#include "core/error_state.h"
#include "core/file.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "storage/files/document_header.h"
#include "storage/files/form_documents.h"
#include "storage/files/positioned_io.h"
#include "storage/files/query_file.h"
#include "storage/files/report_file.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_name.h"
#include "storage/tables/table_users.h"

namespace {

constexpr int kProbeBytes = 16;

bool startsWith(const unsigned char* bytes, int count, const char* magic) {
  int n = static_cast<int>(std::strlen(magic));
  return count >= n && std::memcmp(bytes, magic, n) == 0;
}

uint16_t kindFromBytes(const unsigned char* bytes, int count, const char* name) {
  if (startsWith(bytes, count, "QOQUERY")) return ANYFILE_QUERY;
  if (startsWith(bytes, count, "QOP")) return ANYFILE_PROGRAM;
  if (startsWith(bytes, count, "YB")) {
    char extension[QO_MAX_PATH];
    extension[0] = 0;
    qoSplitPath(extension, name, 4);
    return strIsEqualNoCase(extension, ".~YB") ? ANYFILE_TEMP_TABLE : ANYFILE_TABLE;
  }
  if (startsWith(bytes, count, "FD")) return ANYFILE_FORM;
  if (startsWith(bytes, count, "RD")) return ANYFILE_REPORT;
  return ANYFILE_OTHER;
}

// A form keeps its base table's file name in a NUL-terminated field of its
// header, without a folder.
constexpr int kFormBaseNameAt = 24, kFormBaseNameWidth = 80;

int unsupportedKind(const char* task) {
  qoErrorSetMsg(kMsgInvalidFileType);
  if (task) qoErrorSetTask(task);
  return 0;
}

}  // namespace

uint16_t cAnyFile::fileType() {
  if (kind) return kind;
  if (name.isExtension("qot") || name.isExtension("rtf") || name.isExtension("txt")) return kind = ANYFILE_TEXT;
  cFile file;
  if (!file.openRead(name)) return ANYFILE_UNKNOWN;
  unsigned char bytes[kProbeBytes];
  qoErrorStop();
  int count = static_cast<int>(file.read(bytes, kProbeBytes));
  qoErrorStart();
  file.close();
  return kind = kindFromBytes(bytes, count, name);
}

bool cAnyFile::existsWithKind() { return name.exists() && fileType() != ANYFILE_UNKNOWN; }

int cAnyFile::basefile(cString& out) {
  out.setBlank();
  if (!existsWithKind()) return 0;
  switch (kind) {
    case ANYFILE_TABLE: {
      char full[QO_MAX_PATH];
      full[0] = 0;
      qoMakeFullName(full, name, nullptr, nullptr);
      out = full;
      return 1;
    }
    case ANYFILE_TEXT: return 1;
    case ANYFILE_FORM: return documentHeaderBaseTable(name, kFormBaseNameAt, kFormBaseNameWidth, out);
    case ANYFILE_REPORT: return cReportFile(name).basefile(out);
    default: return unsupportedKind("basefile()");
  }
}

namespace {

// Deletes a document other than a table by the rules of its kind.
int killDocument(uint16_t kind, const char* path) {
  switch (kind) {
    case ANYFILE_QUERY: return cQueryFile(path).kill();
    case ANYFILE_FORM: return formDocuments().kill(path);
    case ANYFILE_REPORT: return cReportFile(path).kill();
    default: return cFileName(path).kill();
  }
}

// Renames a document other than a table by the rules of its kind.
int moveDocument(uint16_t kind, const char* from, const char* to) {
  switch (kind) {
    case ANYFILE_QUERY: return cQueryFile(from).rename(to);
    case ANYFILE_FORM: return formDocuments().rename(from, to);
    case ANYFILE_REPORT: return cReportFile(from).rename(to);
    default: return qoRenameFile(from, to);
  }
}

}  // namespace

// A table makes its own deletes and renames durable, each folder it
// changed flushed once; every other document here, once its files (a form
// with its side file) are deleted or moved.
int cAnyFile::kill(DeletionFlush flush) {
  if (!name.isExistNoError()) return 1;
  if (fileType() == ANYFILE_UNKNOWN) return 0;
  if ((kind == ANYFILE_TABLE || kind == ANYFILE_FORM || kind == ANYFILE_REPORT) && !dbxIsSupervisor(name))
    return qoErrorSetMsg(kMsgNotAdministrator);
  if (kind == ANYFILE_TABLE) return cTableName(name).kill(flush);
  // A power cut must not bring back a document reported deleted. The
  // files are gone whatever the flush gives; its failure is told.
  return killDocument(kind, name) && (flush == DeletionFlush::ByCaller || qoio::syncFolderOf(name));
}

int cAnyFile::rename(const char* newName) {
  if (!existsWithKind()) return 0;
  if (kind == ANYFILE_TABLE) return cTableName(name).rename(newName);
  if (!moveDocument(kind, name, newName)) return 0;
  // A power cut after the return must not bring the old name back. Names
  // that cannot be made durable are not kept: the document goes back
  // quietly, and the flush's failure is told.
  if (qoio::renameDurable(name, newName, name)) return 1;
  qoErrorStop();
  moveDocument(kind, newName, name);
  qoErrorStart();
  return 0;
}

int cAnyFile::setProjectStamp(const char* stamp) {
  if (!existsWithKind()) return 0;
  switch (kind) {
    case ANYFILE_TABLE: return cTableName(name).setProjectStamp(stamp);
    case ANYFILE_QUERY: return cQueryFile(name).setProjectStamp(stamp);
    case ANYFILE_FORM: return formDocuments().setProjectStamp(name, stamp);
    case ANYFILE_REPORT: return cReportFile(name).setProjectStamp(stamp);
    default: return qoErrorSetMsg(kMsgWrongFileKind);
  }
}

int cAnyFile::clearProjectStamp(const char* stamp) {
  if (!existsWithKind()) return 0;
  switch (kind) {
    case ANYFILE_TABLE: return cTableName(name).clearProjectStamp(stamp);
    case ANYFILE_QUERY: return cQueryFile(name).clearProjectStamp(stamp);
    case ANYFILE_FORM: return formDocuments().clearProjectStamp(name, stamp);
    case ANYFILE_REPORT: return cReportFile(name).clearProjectStamp(stamp);
    default: return qoErrorSetMsg(kMsgWrongFileKind);
  }
}

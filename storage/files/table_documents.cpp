/*
 * Keeps the forms and reports based on a table in step with it when it is renamed or deleted. The
 * free functions work through one installed operations object, whose base versions find no
 * documents. A rename can list the documents, test them with tableDocumentsChangeable and then
 * repoint them, with a copy of each header held so that a failure can be undone.
 */
#include "storage/files/table_documents.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/installed_service.h"
#include "core/messages.h"
#include "storage/files/any_file_kinds.h"
#include "storage/files/positioned_io.h"
#include "storage/files/report_file.h"

namespace {

cInstalledService<cTableDocuments>& installedDocuments() {
  static cInstalledService<cTableDocuments> slot;
  return slot;
}

// The most of a document's first bytes a base-table rewrite touches: both
// kinds keep the name inside their 512-byte header.
constexpr int kRewrittenBytes = 512;

struct cHeaderCopy {
  cString path;
  std::vector<unsigned char> bytes;
};

bool copyHeader(const char* path, cHeaderCopy& copy) {
  copy.path = path;
  HFILE file = qoOpenFileRead(path);
  if (!file) return false;
  int64_t size = qoGetFileLength(file);
  // A 4096-byte file gives a copy of 512 bytes and a 200-byte file one of 200; an empty file or a
  // negative length gives an empty copy, which counts as read.
  copy.bytes.assign(static_cast<size_t>(size < kRewrittenBytes ? (size < 0 ? 0 : size) : kRewrittenBytes), 0);
  bool read = copy.bytes.empty() || qoio::readAt(file, 0, copy.bytes.data(), static_cast<int>(copy.bytes.size()));
  qoCloseFile(file);
  return read;
}

// Puts the first bytes back in place; the file keeps its size, so this
// needs no room on the disk.
void restoreHeader(const cHeaderCopy& copy) {
  // This runs after a rewrite has failed, and a restore that fails itself goes unreported.
  qoErrorStop();
  HFILE file = qoOpenFileNoShare(copy.path);
  if (file) {
    if (!copy.bytes.empty()) qoio::writeAt(file, 0, copy.bytes.data(), static_cast<int>(copy.bytes.size()));
    qoCloseFile(file);
  }
  qoErrorStart();
}

}  // namespace

std::vector<cString> cTableDocuments::find(const char*, uint16_t) { return {}; }

int cTableDocuments::renameBase(const char* document, uint16_t kind, const char* tablePath) {
  // Only reports are handled here; the 0 for another kind makes tableDocumentsRepoint undo its
  // work.
  if (kind == ANYFILE_REPORT) return cReportFile(document).renameBasefile(tablePath);
  return 0;
}

int cTableDocuments::loads(const char*, uint16_t) { return 1; }

int cTableDocuments::rewrite(const char* document, uint16_t) {
  qoErrorSetMsg(kMsgWrongFileKind);
  qoErrorSetFile(document);
  return 0;
}

cTableDocuments& tableDocuments() { return installedDocuments().get(); }

cTableDocuments* setTableDocuments(cTableDocuments* documents) { return installedDocuments().install(documents); }

std::vector<cBasedDocument> tableBasedDocuments(const char* tablePath) {
  std::vector<cBasedDocument> documents;
  for (uint16_t kind : {uint16_t(ANYFILE_FORM), uint16_t(ANYFILE_REPORT)})
    for (cString& path : tableDocuments().find(tablePath, kind)) documents.push_back({path, kind});
  return documents;
}

int tableDocumentsChangeable(const std::vector<cBasedDocument>& documents) {
  for (const cBasedDocument& document : documents) {
    HFILE file = qoOpenFileNoShare(document.path);
    if (!file) return 0;
    qoCloseFile(file);
  }
  return 1;
}

int tableDocumentsRepoint(const std::vector<cBasedDocument>& documents, const char* newPath) {
  std::vector<cHeaderCopy> rewritten;
  for (const cBasedDocument& document : documents) {
    cHeaderCopy copy;
    bool copied = copyHeader(document.path, copy);
    // Kept before the rewrite is tried, so a document whose rewrite fails partway is put back too.
    if (copied) rewritten.push_back(std::move(copy));
    if (!copied || !tableDocuments().renameBase(document.path, document.kind, newPath)) {
      // The newest copy goes back first, so a document listed twice ends with the bytes it had at
      // the start.
      for (auto c = rewritten.rbegin(); c != rewritten.rend(); ++c) restoreHeader(*c);
      qoErrorSetFile(document.path);
      return 0;
    }
  }
  return 1;
}

int tableDocumentsKill(const char* tablePath) {
  std::vector<cBasedDocument> documents = tableBasedDocuments(tablePath);
  for (const cBasedDocument& document : documents) _DeleteFile(document.path);
  // The documents lie in the table's folder: one flush keeps a power cut
  // from bringing them back over the table that replaced theirs.
  return documents.empty() || qoio::syncFolderOf(tablePath);
}

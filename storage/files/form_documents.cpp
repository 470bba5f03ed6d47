// Exercised by tests/storage/files/any_file_test.cpp.
#include "storage/files/form_documents.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/installed_service.h"
#include "core/messages.h"

namespace {

// Handles a form as a pair of plain files, through virtual methods that installed operations can
// override. Both public functions at the end reach the same slot, which is constructed on first
// use.
cInstalledService<cFormDocuments>& installed() {
  static cInstalledService<cFormDocuments> slot;
  return slot;
}

cString sideFile(const char* formName) {
  char side[QO_MAX_PATH];
  side[0] = 0;
  qoChangeExtension(side, formName, "FDD");
  return cString(side);
}

int unsupported(const char* task) {
  qoErrorSetMsg(kMsgInvalidFileType);
  qoErrorSetTask(task);
  return 0;
}

}  // namespace

int cFormDocuments::kill(const char* path) {
  // The form goes first: if it cannot be deleted, its side file is left alone too.
  if (!cFileName(path).kill()) return 0;
  return qoDeleteFile(sideFile(path));
}

int cFormDocuments::rename(const char* path, const char* newPath) {
  cString side = sideFile(path);
  if (!qoRenameFile(path, newPath)) return 0;
  // A form may have no side file, so the test runs without recording an error and the form's
  // rename alone then counts as success.
  qoErrorStop();
  bool hasSide = qoIsFile(side) != 0;
  qoErrorStart();
  if (hasSide && !qoRenameFile(side, sideFile(newPath))) {
    // The side file kept its old name, so the form goes back to join it.
    qoRenameFile(newPath, path);
    return 0;
  }
  return 1;
}

int cFormDocuments::setProjectStamp(const char*, const char*) { return unsupported("setProjectStamp()"); }

int cFormDocuments::clearProjectStamp(const char*, const char*) { return unsupported("clearProjectStamp()"); }

cFormDocuments& formDocuments() { return installed().get(); }

cFormDocuments* setFormDocuments(cFormDocuments* documents) { return installed().install(documents); }

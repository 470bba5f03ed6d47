// Operations on a whole form document: delete and rename with its side
// file, the project stamp, and a copy in the present format.
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "forms/form_file.h"
#include "forms/form_file_io.h"
#include "forms/form_header.h"
#include "storage/files/positioned_io.h"

namespace {

// Names tried for the place a form waits in while it is being deleted.
constexpr int kAsideTries = 100;

}  // namespace

int cFormFile::kill() {
  if (!qoio::fileExistsQuiet(path_)) return 1;
  // A damaged form is kept for whoever can mend it.
  cFormHeader form;
  if (!loadWhole(form)) return 0;
  // Both files move aside together first, so that a failure leaves both
  // where they were.
  for (int n = 0; n < kAsideTries; ++n) {
    cString aside = static_cast<const char*>(path_);
    aside << ".$del" << n;
    if (qoio::fileExistsQuiet(aside) || qoio::fileExistsQuiet(formSideFileName(aside))) continue;
    if (!moveFormWithSideFile(path_, aside)) return 0;
    qoErrorStop();
    qoDeleteFile(formSideFileName(aside));
    qoErrorStart();
    return qoDeleteFile(aside);
  }
  return qoErrorSetMsg(kMsgCannotDeleteFile);
}

int cFormFile::rename(const char* newPath) {
  // Only read to know it is a form of this application: a damaged one
  // moves as it is, without showing its damage here.
  cFormHeader form;
  if (!load(form, false)) return 0;
  return moveFormWithSideFile(path_, newPath) ? 1 : 0;
}

int cFormFile::setProjectStamp(const char* stamp) {
  cFormHeader form;
  if (!loadWhole(form)) return 0;
  if (form.projectStamp.hasContent()) {
    return strIsEqual(form.projectStamp, stamp) ? 1 : qoErrorSetMsg(kMsgTableOfOtherProject);
  }
  form.projectStamp = stamp;
  return save(form);
}

int cFormFile::clearProjectStamp(const char* stamp) {
  cFormHeader form;
  if (!loadWhole(form)) return 0;
  if (form.projectStamp.isBlank()) return 1;
  if (!strIsEqual(form.projectStamp, stamp)) return qoErrorSetMsg(kMsgTableOfOtherProject);
  form.projectStamp.setBlank();
  return save(form);
}

int formCopyDocument(const char* source, const char* destination, const char* baseTable) {
  cFormHeader form;
  cFormFile from(source);
  if (!from.loadWhole(form)) {
    if (!from.objectsDamaged() || baseTable) return 0;
    qoErrorClear();
    return qoCopyFileOver(destination, source);
  }
  if (baseTable) form.baseTable = baseTable;
  cFormFile to(destination);
  return to.save(form);
}

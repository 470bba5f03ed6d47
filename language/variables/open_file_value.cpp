// Exercised by tests/language/builtins/builtin_files_test.cpp.
#include "language/variables/open_file_value.h"

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/name_flush.h"

FileClosing closeProcedureFile(HFILE file, bool written, const char* made, const char* named) {
  bool durable = !written || FlushFileBuffers(file);
  if (!durable) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(named);
  }
  if (!qoCloseFile(file)) return FileClosing::NotClosed;
  if (durable && made && *made) durable = qoNameOnDisk(made);
  return durable ? FileClosing::Durable : FileClosing::NotDurable;
}

cOpenFileValue::~cOpenFileValue() {
  // Most values go closed; the error state is touched only for one that
  // is open (values of static lists may go after it at exit).
  if (!file) return;
  qoErrorStop();
  closeFile();
  qoErrorStart();
}

bool cOpenFileValue::openWith(int (cFile::*opener)(const char*), const char* name) {
  closeDurably();
  bool making = opener == &cFile::create || opener == &cFile::createOver;
  if (!(this->*opener)(name)) return false;
  // A made or emptied file is a change of its own, even with nothing
  // written: the empty file is what the procedure asked for.
  dirty = making;
  made = "";
  if (making) qoResolveAlias(name, made);
  return true;
}

bool cOpenFileValue::closeFile() {
  if (!file) return true;
  FileClosing closing = closeProcedureFile(file, dirty, made, filename());
  file = nullptr;
  made = "";
  dirty = false;
  return closing == FileClosing::Durable;
}

bool cOpenFileValue::closeDurably() {
  if (closeFile()) return true;
  qoErrorShow(QueryAppTopWindow());
  return false;
}

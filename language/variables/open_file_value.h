// The files a procedure opens itself (the open-file value cFileio and the
// text-file functions): what the procedure wrote reaches the disk when it
// closes the file, and so does the name of a file it made, before the
// procedure goes on; a failure is told instead of a close that reports
// the file written.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#pragma once

#include "core/cstring.h"
#include "core/file.h"
#include "platform/files/file_api.h"

// How a procedure's file closed.
enum class FileClosing { Durable, NotClosed, NotDurable };

// Closes the file: the bytes written to it flushed first (when written),
// then, once it is closed, the folder's record of the name of a file the
// procedure made (made: its resolved name, empty for none). A failure
// leaves the file layer's message: of a failed close, or of a failed write
// with the file noted as named.
FileClosing closeProcedureFile(HFILE file, bool written, const char* made, const char* named);

// The open file of a cFileio value: a cFile that knows whether the
// procedure changed it.
class cOpenFileValue : public cFile {
 public:
  cOpenFileValue() {}
  // A file left open when its variable goes is closed durably too; its
  // failure has nobody left to be told.
  ~cOpenFileValue();
  cOpenFileValue(const cOpenFileValue&) = delete;
  cOpenFileValue& operator=(const cOpenFileValue&) = delete;

  // Closes an open file first, then opens as the cFile members of the
  // same name; true when a handle was obtained.
  bool openWith(int (cFile::*opener)(const char*), const char* name);
  // The procedure wrote to the file or changed its length.
  void changed() { dirty = true; }
  // Closes the file (nothing when none is open) by closeProcedureFile. A
  // failure does not stop the procedure (close gives nothing): it is shown
  // at once, as a write that fails is, and false is returned.
  bool closeDurably();

 private:
  bool closeFile();

  cString made;  // the resolved name of a file made or emptied by the open
  bool dirty = false;
};

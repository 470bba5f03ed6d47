#include "forms/form_file_io.h"

#include <limits>

#include "core/error_state.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"

namespace {

// Names tried for the new file beside the document before giving up.
constexpr int kNewFileTries = 100;

// Creates a file that did not exist (never one another writer holds)
// beside the document.
bool createBeside(const char* path, cFile& file, cString& name) {
  for (int n = 0; n < kNewFileTries; ++n) {
    name = path;
    name << ".$" << n;
    bool last = n == kNewFileTries - 1;
    if (!last) qoErrorStop();
    bool made = file.create(name) != 0;
    if (!last) qoErrorStart();
    if (made) return true;
  }
  return false;
}

}  // namespace

cString formSideFileName(const char* formPath) {
  char side[QO_MAX_PATH] = {};
  qoChangeExtension(side, formPath, "FDD");
  return cString(side);
}

bool readFormFileBytes(const char* path, std::vector<unsigned char>& out) {
  out.clear();
  cFile file;
  if (!file.openRead(path)) return false;
  int64_t length = file.length();
  if (length < 0 || length > std::numeric_limits<int32_t>::max()) {
    qoErrorSetMsg(kMsgCannotReadFile);
    return false;
  }
  out.resize(static_cast<size_t>(length));
  if (length > 0 && file.read(out.data(), static_cast<DWORD>(length)) != static_cast<DWORD>(length)) {
    out.clear();
    if (qoErrorGetMsg().isBlank()) qoErrorSetMsg(kMsgCannotReadFile);
    return false;
  }
  return true;
}

bool writeFormFileBytes(const char* path, const std::vector<unsigned char>& bytes) {
  cFile file;
  cString newName;
  if (!createBeside(path, file, newName)) return false;
  bool written = bytes.empty() || file.write(bytes.data(), static_cast<DWORD>(bytes.size()));
  // The bytes reach the disk before the new file takes the form's name.
  written = written && qoio::flushFile(file.handle());
  file.close();
  if (written && qoio::replaceFile(path, newName)) return true;
  if (!written && qoErrorGetMsg().isBlank()) qoErrorSetMsg(kMsgCannotWriteFile);
  _DeleteFile(newName);
  return false;
}

bool moveFormWithSideFile(const char* from, const char* to) {
  cString side = formSideFileName(from);
  bool hasSide = qoio::fileExistsQuiet(side);
  if (!qoRenameFile(from, to)) return false;
  if (!hasSide || qoRenameFile(side, formSideFileName(to))) return true;
  // The form goes back where it was; the side file's failure is the
  // message.
  qoErrorStop();
  qoRenameFile(to, from);
  qoErrorStart();
  return false;
}

#include "storage/positioned_io.h"

#include <cstdio>
#include <string>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/files/host_path.h"
#include "platform/system/last_error.h"

namespace qoio {

bool readAt(HFILE file, int64_t pos, void* buffer, int count) {
  if (qoSetFilePointer(file, pos, FILE_BEGIN) != pos) return false;
  return qoRead(file, buffer, static_cast<DWORD>(count)) == static_cast<DWORD>(count);
}

bool writeAt(HFILE file, int64_t pos, const void* data, int count) {
  if (qoSetFilePointer(file, pos, FILE_BEGIN) != pos) return false;
  if (qoWrite(file, data, static_cast<DWORD>(count))) return true;
  // The file layer has shown the failure, which empties the error state:
  // the operation that fails because of it says why all the same.
  if (GetLastError() != ERROR_SUCCESS)
    qoErrorSetSystem(kMsgCannotWriteFile);
  else
    qoErrorSetMsg(kMsgCannotWriteFile);
  return false;
}

bool fileExistsQuiet(const char* name) {
  qoErrorStop();
  bool exists = qoIsFile(name) != 0;
  qoErrorStart();
  return exists;
}

bool replaceFile(const char* target, const char* source) {
  cString from, to;
  std::string hostFrom, hostTo;
  bool named = qoResolveAlias(source, from) && qoResolveAlias(target, to) && qoplat::hostPathOf(from, hostFrom) &&
               qoplat::hostPathOf(to, hostTo);
  // One rename puts the new file in place: at no moment is the name
  // missing or the old and new contents mixed.
  if (named && std::rename(hostFrom.c_str(), hostTo.c_str()) == 0) return true;
  if (named) qoplat::setLastErrorFromErrno();
  cString text(kMsgCannotRenameFile);
  text << "\n" << source << "\n--> " << target;
  qoErrorSetSystem(text);
  return false;
}

}  // namespace qoio

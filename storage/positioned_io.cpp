#include "storage/positioned_io.h"

#include "core/error_state.h"
#include "core/files.h"

namespace qoio {

bool readAt(HFILE file, int64_t pos, void* buffer, int count) {
  if (qoSetFilePointer(file, pos, FILE_BEGIN) != pos) return false;
  return qoRead(file, buffer, static_cast<DWORD>(count)) == static_cast<DWORD>(count);
}

bool writeAt(HFILE file, int64_t pos, const void* data, int count) {
  if (qoSetFilePointer(file, pos, FILE_BEGIN) != pos) return false;
  return qoWrite(file, data, static_cast<DWORD>(count)) != 0;
}

bool fileExistsQuiet(const char* name) {
  qoErrorStop();
  bool exists = qoIsFile(name) != 0;
  qoErrorStart();
  return exists;
}

bool replaceFile(const char* target, const char* source) {
  if (!qoDeleteFile(target)) return false;
  return qoRenameFile(source, target) != 0;
}

}  // namespace qoio

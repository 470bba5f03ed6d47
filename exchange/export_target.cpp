// Exercised by tests/exchange/dbase_export_test.cpp.
#include "exchange/export_target.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/system/last_error.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/table.h"

namespace {
// Bytes gathered before they are written. The buffer grows to this only
// as an export writes that much: a small export (most are, and an import
// writes its table through this too) holds only its own bytes.
constexpr size_t kExportBufferBytes = 1024000;
}

cExportTarget::~cExportTarget() { discard(); }

void cExportTarget::discard() {
  if (file) {
    qoCloseFile(file);  // a file without a name vanishes with its handle
    file = nullptr;
  }
  if (writing.hasContent()) {
    _DeleteFile(writing);
    writing = "";
  }
}

int cExportTarget::create(const char* name) {
  if (!name || !*name) return 0;
  if (cFileName(name).isExistNoError()) {
    // The same refusal as creating it would give.
    HFILE existing = qoCreateFile(name);
    if (!existing) return 0;
    qoCloseFile(existing);
    qoDeleteFile(name);
  }
  target = name;
  // A file without a name, named only when whole: nothing is left behind
  // even when the process is killed part-way.
  cString resolved;
  if (qoResolveAlias(name, resolved) && resolved.hasContent()) {
    cString folder = cFileName(resolved).getDir();
    file = folder.hasContent() ? qoplat::createUnnamedFile(folder) : nullptr;
    if (file) {
      resolvedTarget = resolved;
      return 1;
    }
    // A folder that is missing or may not be written refuses the target
    // itself, and is told with the target's name.
    if (folder.hasContent() && GetLastError() != ERROR_NOT_SUPPORTED) {
      qoErrorSetSystem(kMsgCannotCreateFile);
      qoErrorSetFile(name);
      return 0;
    }
  }
  // Elsewhere the file is written under a side name and renamed. A file of
  // the side name that is not ours (left by another program, or by an
  // export whose process was killed) is kept: the next free name is taken.
  cString next;
  for (int n = 0;; ++n) {
    next = name;
    if (n == 0)
      next << ".$$$";
    else
      next << ".$" << n;
    if (!cFileName(next).isExistNoError()) break;
    if (n == 99) return qoErrorSetMsg(kMsgExportTargetExists);
  }
  file = qoCreateFileOver(next);
  if (!file) return 0;
  writing = next;
  return 1;
}

int cExportTarget::hasRoomFor(const char* name, const cTable& table) {
  int64_t length = qoGetFileLength(table.fileHandle());
  ULONGLONG needed = length > 0 ? static_cast<ULONGLONG>(length) * 4 / 3 : 0;
  cString folder = cFileName(name).getDir();
  return qoDiskSpaceAvailable(folder.hasContent() ? static_cast<const char*>(folder) : name, needed);
}

void cExportTarget::write(const char* data, size_t count) {
  if (writeFailed) return;
  buffer.append(data, count);
  if (buffer.size() >= kExportBufferBytes) flush();
}

int cExportTarget::flush() {
  if (writeFailed || !file) return 0;
  if (buffer.empty()) return 1;
  if (!qoWrite(file, buffer.data(), static_cast<DWORD>(buffer.size()))) {
    writeFailed = true;
    return 0;
  }
  position += static_cast<int64_t>(buffer.size());
  buffer.clear();
  return 1;
}

int cExportTarget::patch(int64_t offset, const void* data, uint32_t count) {
  if (!flush()) return 0;
  if (qoSetFilePointer(file, offset, 0) < 0 || !qoWrite(file, data, count)) {
    writeFailed = true;
    return 0;
  }
  return qoSetFilePointer(file, position, 0) >= 0;
}

int cExportTarget::commit(NameFlush nameFlush) {
  // The bytes reach the disk before the name does, and the name before the
  // return: what was made is there after a power cut.
  int ok = flush();
  if (ok) ok = qoio::flushFile(file);
  if (ok && resolvedTarget.hasContent()) {
    // Named only now; a file made under the target's name meanwhile is kept.
    if (!qoplat::nameUnnamedFile(file, resolvedTarget)) {
      qoErrorSetSystem(kMsgCannotCreateFile);
      qoErrorSetFile(target);
      discard();
      return 0;
    }
    writing = target;  // deleted should closing fail
  }
  if (file) {
    if (!qoCloseFile(file)) ok = 0;
    file = nullptr;
  }
  if (!ok) {
    discard();
    return 0;
  }
  // The rename does not replace: a file made under the target's name
  // meanwhile is kept.
  if (!resolvedTarget.hasContent() && !qoRenameFile(writing, target)) {
    discard();
    return 0;
  }
  writing = "";
  if (nameFlush == NAME_FLUSHED && !qoio::syncFolderOf(target)) {
    // A name that may not survive a power cut is not given: the file goes.
    qoErrorSetSystem(kMsgCannotCreateFile);
    qoErrorSetFile(target);
    qoErrorStop();
    qoDeleteFile(target);
    qoErrorStart();
    return 0;
  }
  return 1;
}

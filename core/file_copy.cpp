// Copying a file block by block, telling the caller how far it got.
// Exercised by tests/core/files_test.cpp.
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/name_flush.h"
#include "platform/files/file_api.h"

namespace {

// Blocks of at most this size, so that huge files need no huge buffer.
constexpr int64_t kLargestBlock = 4 * 1024 * 1024;

// The buffer: the length rounded up to 1 KB (at most kLargestBlock),
// 1 KB smaller after each failed allocation.
char* copyBuffer(int64_t length, DWORD& size) {
  int64_t want = (length + 1023) / 1024 * 1024;
  if (want > kLargestBlock) want = kLargestBlock;
  if (want < 1024) want = 1024;
  for (; want >= 1024; want -= 1024) {
    if (char* block = static_cast<char*>(qo_malloc(static_cast<unsigned>(want)))) {
      size = static_cast<DWORD>(want);
      return block;
    }
  }
  qoErrorSetMsg(kMsgOutOfMemory);
  return nullptr;
}

bool copyBytes(HFILE from, HFILE to, int64_t length, const QoCopyStep& step) {
  DWORD size = 0;
  char* block = copyBuffer(length, size);
  if (!block) return false;
  int64_t copied = 0;
  while (copied < length) {
    DWORD want = static_cast<DWORD>(length - copied < size ? length - copied : size);
    DWORD got = qoRead(from, block, want);
    if (got == 0 || !qoWrite(to, block, got)) break;
    copied += got;
    if (step) step(length, copied);
  }
  qo_free(block);
  if (copied == length) return true;
  qoErrorSetMsg(kMsgSizeOfNewFileIsDifferentToTheOriginal);
  return false;
}

// Over: the destination may exist (the caller's own file) and is
// replaced; otherwise it must not exist.
bool copyFile(const char* destination, const char* source, const QoCopyStep& step, bool over = false) {
  cString to;
  cString from;
  qoResolveAlias(destination, to);
  qoResolveAlias(source, from);
  if (to.isBlank() || from.isBlank()) return false;
  HFILE in = qoOpenFileRead(from);
  if (!in) return false;
  int64_t length = qoGetFileLength(in);
  bool ok = false;
  if (length >= 0 && qoDiskSpaceAvailable(to, static_cast<ULONGLONG>(length))) {
    if (HFILE out = over ? qoCreateFileOver(to) : qoCreateFile(to)) {
      // An empty source gives an empty copy.
      ok = length == 0 || copyBytes(in, out, length, step);
      // A new copy is a file of its own: its bytes and then its name reach
      // the disk before it is reported done. A copy over the caller's own
      // file is a passing one that the caller puts in place.
      if (ok && !over && !FlushFileBuffers(out)) {
        qoErrorSetSystem(kMsgCannotWriteFile);
        qoErrorSetFile(destination);
        ok = false;
      }
      qoCloseFile(out);
      if (ok && !over) ok = qoNameOnDisk(to);
      // A copy that stopped half way, or one that may not survive a power
      // cut, is not left behind as if it were whole.
      if (!ok) _DeleteFile(to);
    }
  }
  qoCloseFile(in);
  return ok;
}

}  // namespace

int qoCopyFileStepping(const char* destination, const char* source, const QoCopyStep& step) {
  if (copyFile(destination, source, step)) return 1;
  qoErrorSetTask(kMsgTaskCopyFile);
  return 0;
}

int qoCopyFileOver(const char* destination, const char* source) {
  if (copyFile(destination, source, nullptr, true)) return 1;
  qoErrorSetTask(kMsgTaskCopyFile);
  return 0;
}

// Exercised by tests/storage/tables/table_name_test.cpp.
#include "storage/files/file_moves.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "platform/files/file_api.h"
#include "platform/system/last_error.h"
#include "storage/files/positioned_io.h"

namespace {

constexpr int kAsideTries = 16;

}  // namespace

bool cFileMoves::move(const char* from, const char* to) {
  qoErrorStop();
  bool moved = qoRenameFile(from, to) != 0;
  if (!moved) lastError = GetLastError();
  qoErrorStart();
  if (moved) moves.push_back({cString(from), cString(to)});
  return moved;
}

bool cFileMoves::moveAside(const char* from) {
  // The aside name lies in the file's own folder, so that the move is a
  // rename on one file system.
  char full[QO_MAX_PATH];
  full[0] = 0;
  qoMakeFullName(full, from, nullptr, nullptr);
  char folder[QO_MAX_PATH];
  folder[0] = 0;
  qoSplitPath(folder, full, QO_PATH_DRIVE_FOLDER);
  for (int i = 0; i < kAsideTries; ++i) {
    char aside[QO_MAX_PATH];
    aside[0] = 0;
    _GetTempFileName(aside, folder, "~DL");
    if (!aside[0]) break;
    if (move(from, aside)) return true;
    if (lastError != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

void cFileMoves::undo() {
  qoErrorStop();
  for (auto m = moves.rbegin(); m != moves.rend(); ++m)
    if (qoio::fileExistsQuiet(m->to)) qoRenameFile(m->to, m->from);
  qoErrorStart();
  moves.clear();
}

int cFileMoves::fail(const char* message, const char* file) {
  undo();
  SetLastError(static_cast<DWORD>(lastError));
  qoErrorSetSystem(message);
  qoErrorSetFile(file);
  return 0;
}

int cFileMoves::dropAside(const char* message, const char* file) {
  if (moves.empty()) return 1;
  qoErrorStop();
  bool gone = DeleteFileA(moves.back().to) != 0;
  if (!gone) lastError = GetLastError();
  qoErrorStart();
  if (!gone) return fail(message, file);
  moves.pop_back();
  for (auto m = moves.rbegin(); m != moves.rend(); ++m) _DeleteFile(m->to);
  moves.clear();
  return 1;
}

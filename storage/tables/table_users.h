// Users and rights of a table file: the user counter in the security area,
// the stale-state reset, the supervisor and the user list, the rights word
// of the current user, and the busy-state codes of long operations.
#pragma once

#include <cstdint>

#include "platform/files/file_api.h"

class cTable;

// Rights bits.
enum : uint16_t {
  RIGHT_OPEN = 0x0001,
  RIGHT_MODIFY = 0x0002,
  RIGHT_ADD = 0x0004,
  RIGHT_DELETE = 0x0008,
  RIGHT_KEEPSORT = 0x0080,
  RIGHT_PACK = 0x0100,
  RIGHT_DIAGNOSE = 0x0200,
  RIGHT_SUPERVISOR = 0xFFFF,
};

// The rights a view starts from before it asks the table for the user's word.
inline constexpr uint16_t kAllRights = 0xFFFF;

// Busy-state codes of cTable::workSet.
enum : int {
  WORK_IDLE = 0,
  WORK_SORT = 1,
  WORK_SELECT = 2,
  WORK_ASSIGN = 3,
  WORK_DIAGNOSE = 4,
  WORK_CHECK_LINKS = 5,
  WORK_READ_IN = 6,
  WORK_COPY_OUT = 7,
};

// The message cTable::isIdle gives for a busy state.
const char* workStateMessage(int state);

// Position of the security area (header offset 24; 0 in older files, then
// data start - 512), checked to lie inside the file; -1 when it does not.
// With record, a 0 in the header is replaced by the position.
int32_t tableSecurityArea(HFILE file, bool record);
// Position of the user counter (header offset 28; 0 in older files, then
// security area + 30), checked likewise; recorded in the header likewise.
int32_t tableUserCounter(HFILE file, bool record);
// Adds delta to the user counter under the counter lock and flushes; the
// counter never goes below 0. 1 when it was written.
int tableChangeUsers(HFILE file, int delta);
// The stale-state reset of cTableName::clearlock on the table at path;
// usersLeft (when given) tells whether it found the user counter above 0
// with nobody else having the file open: a user ended without closing (a
// kill, a crash, a power cut).
int tableClearStaleState(const char* path, bool* usersLeft);
// The user counter, -1 when it cannot be read.
int32_t tableUserCount(HFILE file);

extern "C" {
int dbGetSupervisorInfo(cTable* table, char* id, char* password);
int dbxGetSupervisorInfo(const char* path, char* id, char* password);
int dbSetSupervisorInfo(cTable* table, const char* id, const char* password);
int dbxSetSupervisorInfo(const char* path, const char* id, const char* password);
int dbxIsSupervisor(const char* path);
uint16_t dbxGetUserRight(const char* path);
int dbGetUserRight(cTable* table, uint16_t* right);
}

#include "storage/tables/table_users.h"

#include <cstring>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/password_digest.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_name.h"

namespace {

constexpr int kUserEntrySize = 32;
constexpr int kUserRightsOffset = TABLE_SUPERVISOR_ID_SIZE + PASSWORD_FIELD_SIZE;

struct Supervisor {
  char id[TABLE_SUPERVISOR_ID_SIZE + 1] = {};
  unsigned char password[PASSWORD_FIELD_SIZE] = {};
};

// Reads the position word at `at`; 0 there means the fallback, written
// back when record is set. -1 when the position does not leave `need`
// bytes inside the file.
int32_t positionWord(HFILE file, int64_t at, int64_t fallback, int need, bool record) {
  int32_t stored = 0;
  if (!readI32At(file, at, stored)) return -1;
  bool recordIt = stored == 0;
  int64_t pos = stored == 0 ? fallback : stored;
  int64_t length = qoGetFileLength(file);
  if (pos < TABLE_HEADER_SIZE || length < 0 || pos + need > length || pos > INT32_MAX) return -1;
  if (recordIt && record && !writeI32At(file, at, static_cast<int32_t>(pos))) return -1;
  return static_cast<int32_t>(pos);
}

bool readSupervisor(HFILE file, Supervisor& out) {
  int32_t at = tableSecurityArea(file, false);
  unsigned char bytes[TABLE_SUPERVISOR_ID_SIZE + PASSWORD_FIELD_SIZE];
  if (at < 0 || !qoio::readAt(file, at, bytes, sizeof bytes)) return false;
  std::memcpy(out.id, bytes, TABLE_SUPERVISOR_ID_SIZE);
  out.id[TABLE_SUPERVISOR_ID_SIZE] = 0;
  std::memcpy(out.password, bytes + TABLE_SUPERVISOR_ID_SIZE, PASSWORD_FIELD_SIZE);
  return true;
}

const char* currentUser() { return qoApp()->userID() ? qoApp()->userID() : ""; }
const char* currentPassword() { return qoApp()->userPWD() ? qoApp()->userPWD() : ""; }

// 1 when the current user is the supervisor of the open file, 0 when not;
// a file that is not a table (a form, a report) has no supervisor and 1 is
// the answer; a table whose security area cannot be read gives -1.
int supervisorTest(HFILE file) {
  qoErrorStop();
  bool table = IsTableFile(file);
  Supervisor s;
  bool read = table && readSupervisor(file, s);
  qoErrorStart();
  if (!table) return 1;
  if (!read) return -1;
  if (!s.id[0]) return 1;
  return std::strcmp(s.id, currentUser()) == 0 && passwordDigestMatches(s.password, currentPassword());
}

// The rights word the user list gives the current user, 0 when it gives
// none.
uint16_t listedRights(const char* path) {
  const char* user = currentUser();
  if (!user[0]) return 0;
  cData list;
  qoErrorStop();
  bool read = dicxGetUserList(path, list);
  qoErrorStart();
  if (!read || list.size() < 2) return 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(list.dataptr());
  int count = qole::getI16(bytes);
  int room = (list.size() - 2) / kUserEntrySize;
  if (count > room) count = room;
  for (int i = 0; i < count; ++i) {
    const unsigned char* entry = bytes + 2 + i * kUserEntrySize;
    char id[TABLE_SUPERVISOR_ID_SIZE + 1];
    std::memcpy(id, entry, TABLE_SUPERVISOR_ID_SIZE);
    id[TABLE_SUPERVISOR_ID_SIZE] = 0;
    if (std::strcmp(id, user) != 0) continue;
    if (!passwordDigestMatches(entry + TABLE_SUPERVISOR_ID_SIZE, currentPassword())) continue;
    uint16_t right = qole::getU16(entry + kUserRightsOffset);
    if (right) return right;
    break;
  }
  return 0;
}

uint16_t styleRights(uint16_t style) {
  if (!(style & FILESTYLE_OTHERS_OPEN)) return 0;
  uint16_t right = RIGHT_OPEN;
  if (style & FILESTYLE_OTHERS_MODIFY) right |= RIGHT_MODIFY;
  if (style & FILESTYLE_OTHERS_ADD) right |= RIGHT_ADD;
  return right;
}

// Clears the lock marks of records left by users that are gone, and their
// count. Only called while nobody else has the file open.
bool clearRecordLocks(HFILE file) {
  unsigned char header[TABLE_HEADER_SIZE];
  if (!qoio::readAt(file, 0, header, TABLE_HEADER_SIZE)) return false;
  TABLEHEADER h;
  tableHeaderDecode(header, h);
  if (h.lockedRecords == 0) return true;
  int64_t length = qoGetFileLength(file);
  if (h.recordSize > 0 && h.dataStart >= TABLE_HEADER_SIZE && h.recordCount > 0 && length > h.dataStart) {
    int64_t fit = (length - h.dataStart) / h.recordSize;
    int64_t count = h.recordCount < fit ? h.recordCount : fit;
    for (int64_t p = 0; p < count; ++p) {
      int64_t at = h.dataStart + p * h.recordSize;
      unsigned char flags = 0;
      if (!qoio::readAt(file, at, &flags, 1)) return false;
      if (!(flags & RECFLAG_LOCKED)) continue;
      flags &= static_cast<unsigned char>(~RECFLAG_LOCKED);
      if (!qoio::writeAt(file, at, &flags, 1)) return false;
    }
  }
  return writeI32At(file, TH_OFFSET_LOCKED_RECORDS, 0);
}

}  // namespace

const char* workStateMessage(int state) {
  switch (state) {
    case WORK_IDLE:
      return "";
    case WORK_SORT:
      return kMsgTableBusySorting;
    case WORK_SELECT:
      return kMsgTableBusyCollecting;
    case WORK_ASSIGN:
      return kMsgTableBusyProcedure;
    case WORK_DIAGNOSE:
      return kMsgTableBusyDiagnosing;
    case WORK_CHECK_LINKS:
      return kMsgTableBusyCheckingLinks;
    case WORK_READ_IN:
      return kMsgTableBusyImporting;
    case WORK_COPY_OUT:
      return kMsgTableBusyCopyingOut;
    default:
      return kMsgTableBusy;
  }
}

int32_t tableSecurityArea(HFILE file, bool record) {
  int32_t dataStart = 0;
  if (!readI32At(file, TH_OFFSET_DATA_START, dataStart)) return -1;
  return positionWord(file, TH_OFFSET_SECURITY_POS, static_cast<int64_t>(dataStart) - TABLE_SECURITY_SIZE,
                      TABLE_SUPERVISOR_ID_SIZE + PASSWORD_FIELD_SIZE + 4, record);
}

int32_t tableUserCounter(HFILE file, bool record) {
  int32_t security = tableSecurityArea(file, record);
  if (security < 0) return -1;
  return positionWord(file, TH_OFFSET_USER_COUNTER_POS, static_cast<int64_t>(security) + TABLE_USER_COUNTER_OFFSET, 4,
                      record);
}

int tableChangeUsers(HFILE file, int delta) {
  cCounterGuard guard(file);
  if (!guard.held()) return 0;
  int32_t at = tableUserCounter(file, true);
  int32_t users = 0;
  if (at < 0 || !readI32At(file, at, users)) return qoErrorSetMsg(kMsgBadFileStructure);
  int64_t changed = static_cast<int64_t>(users) + delta;
  if (changed < 0) changed = 0;
  if (changed > INT32_MAX) changed = INT32_MAX;
  // Not flushed: only users alive at the same time read the count, and
  // they read the file's pages, flushed or not; after a power cut nobody
  // is alive, and the count's share locks say who has the file open.
  return writeI32At(file, at, static_cast<int32_t>(changed)) ? 1 : 0;
}

int32_t tableUserCount(HFILE file) {
  int32_t at = tableUserCounter(file, false);
  int32_t users = 0;
  if (at < 0 || !readI32At(file, at, users)) return -1;
  return users;
}

int cTableName::clearlock() const { return tableClearStaleState(*this, nullptr); }

int tableClearStaleState(const char* path, bool* usersLeft) {
  if (usersLeft) *usersLeft = false;
  if (qoGetDriveType(path) == DRIVE_CDROM) return 1;
  qoErrorStop();
  HFILE file = qoOpenFileNoShare(path);
  qoErrorStart();
  // Someone else has the file open: their counters are not stale.
  if (!file) return 0;
  int ok = IsTableFile(file);
  int32_t counterAt = ok ? tableUserCounter(file, true) : -1;
  if (ok && counterAt < 0) ok = qoErrorSetMsg(kMsgBadFileStructure);
  // Only the words that hold something are written, and nothing is
  // flushed: the state is for users alive together, and the next open
  // clears whatever a power cut brings back.
  if (ok) {
    unsigned char lockWord = 0;
    int32_t users = 0;
    ok = qoio::readAt(file, TH_OFFSET_LOCK_COUNTER, &lockWord, 1) && readI32At(file, counterAt, users);
    if (ok && usersLeft) *usersLeft = users != 0;
    unsigned char zero = 0;
    ok = ok && (lockWord == 0 || qoio::writeAt(file, TH_OFFSET_LOCK_COUNTER, &zero, 1)) &&
         (users == 0 || writeI32At(file, counterAt, 0)) && clearRecordLocks(file);
  }
  if (!ok) qoErrorSetFile(path);
  qoCloseFile(file);
  return ok;
}

int cTable::isLocked() const { return file ? IsTableLocked(file) : 0; }

int cTable::lockAll() {
  if (readOnly) return 1;
  return file ? qoLockFile(file, 1) : 0;
}

int cTable::unlockAll() {
  if (readOnly) return 1;
  return file ? qoLockFile(file, 0) : 0;
}

int cTable::isSingleUser() const {
  int elsewhere = file ? qoplat::fileOpenedElsewhere(file) : -1;
  // Share locks tell who has the file open, also after a user ended
  // without closing; the counter serves where the file system keeps none.
  bool single = elsewhere >= 0 ? elsewhere == 0 : tableUserCount(file) < 2;
  if (single) return 1;
  return qoErrorSetMsg(kMsgTableShared);
}

int cTable::hasSupervisor() const {
  Supervisor s;
  return file && readSupervisor(file, s) && s.id[0] != 0;
}

int cTable::isIdle() const {
  if (busyState == WORK_IDLE) return 1;
  qoErrorSetMsg(workStateMessage(busyState));
  qoErrorSetFile(pathName);
  return 0;
}

extern "C" {

int dbGetSupervisorInfo(cTable* table, char* id, char* password) {
  if (id) std::memset(id, 0, TABLE_SUPERVISOR_ID_SIZE);
  if (password) std::memset(password, 0, PASSWORD_FIELD_SIZE);
  if (!checkTableHandle(table) || !table->isOpen()) return 0;
  Supervisor s;
  if (!readSupervisor(table->fileHandle(), s)) return qoErrorSetMsg(kMsgBadFileStructure);
  if (id) std::memcpy(id, s.id, TABLE_SUPERVISOR_ID_SIZE);
  if (password) std::memcpy(password, s.password, PASSWORD_FIELD_SIZE);
  return 1;
}

int dbxGetSupervisorInfo(const char* path, char* id, char* password) {
  if (id) std::memset(id, 0, TABLE_SUPERVISOR_ID_SIZE);
  if (password) std::memset(password, 0, PASSWORD_FIELD_SIZE);
  HFILE file = tableOpenShared(path, true);
  if (!file) return 0;
  Supervisor s;
  int ok = IsTableFile(file);
  if (ok && !readSupervisor(file, s)) ok = qoErrorSetMsg(kMsgBadFileStructure);
  qoCloseFile(file);
  if (!ok) {
    qoErrorSetFile(path);
    return 0;
  }
  if (id) std::memcpy(id, s.id, TABLE_SUPERVISOR_ID_SIZE);
  if (password) std::memcpy(password, s.password, PASSWORD_FIELD_SIZE);
  return 1;
}

int dbSetSupervisorInfo(cTable* table, const char* id, const char* password) {
  if (!checkTableHandle(table) || !table->isOpen()) return 0;
  HFILE file = table->fileHandle();
  int32_t at = tableSecurityArea(file, true);
  if (at < 0) return qoErrorSetMsg(kMsgBadFileStructure);
  unsigned char bytes[TABLE_SUPERVISOR_ID_SIZE + PASSWORD_FIELD_SIZE] = {};
  const char* text = id ? id : "";
  int n = strCharBoundary(text, static_cast<int>(std::strlen(text)), TABLE_SUPERVISOR_ID_SIZE - 1);
  std::memcpy(bytes, text, n);
  passwordDigestWrite(bytes + TABLE_SUPERVISOR_ID_SIZE, password);
  return qoio::writeAt(file, at, bytes, sizeof bytes) && qoio::flushFile(file);
}

int dbxSetSupervisorInfo(const char* path, const char* id, const char* password) {
  cTable table;
  if (!table.open(path, 0x00FF)) return 0;
  int ok = dbSetSupervisorInfo(&table, id, password);
  table.close();
  return ok;
}

int dbxIsSupervisor(const char* path) {
  qoErrorStop();
  HFILE file = tableOpenShared(path, true);
  qoErrorStart();
  if (!file) return 0;
  int result = supervisorTest(file);
  qoCloseFile(file);
  return result == 1;
}

uint16_t dbxGetUserRight(const char* path) {
  qoErrorStop();
  HFILE file = tableOpenShared(path, true);
  bool table = file && IsTableFile(file);
  qoErrorStart();
  int supervisor = table ? supervisorTest(file) : 0;
  if (file) qoCloseFile(file);
  // Rights fail closed: a file that cannot be read as a table, or whose
  // security area cannot be read, gives none.
  if (!table || supervisor < 0) return 0;
  if (supervisor) return RIGHT_SUPERVISOR;
  uint16_t listed = listedRights(path);
  if (listed) return listed;
  qoErrorStop();
  uint16_t style = dbxGetFileStyleFlag(path);
  qoErrorStart();
  return styleRights(style);
}

int dbGetUserRight(cTable* table, uint16_t* right) {
  if (right) *right = 0;
  if (!checkTableHandle(table)) return 0;
  if (right) *right = table->userRight();
  return 1;
}
}

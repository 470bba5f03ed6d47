// Exercised by tests/qoodbc/bridge_connection_test.cpp.
#include "storage/server/odbc_library.h"

#include <climits>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "services/app_info.h"
#include "storage/tables/server_connect.h"

namespace {

// The bridge's entry points, in the order of their slots.
enum Entry {
  kEntryOpen,
  kEntryClose,
  kEntrySetOption,
  kEntryConnect,
  kEntryExecute,
  kEntryExecuteEx,
  kEntryGetValue,
  kEntryGetString,
  kEntryCreateTable,
  kEntryOpenTable,
  kEntryReadRecords,
  kEntryUpdateRecords,
  kEntryDeleteRecord,
  kEntryAppendRecord,
  kEntryGetTableName,
  kEntryImportTable,
  kEntrySelectedCount,
  kEntryGetInfoStr,
  kEntryCheckCond,
  // Must stay last: its value, 19, sizes both the name table and the slot array.
  kEntryCount
};

// Indexed by Entry, so both lists must change together: kEntryGetValue is 6 and picks the seventh
// name, "odbcGetValue". A name out of place would call another entry through the wrong signature.
constexpr const char* kEntryNames[kEntryCount] = {
    "odbcOpen",         "odbcClose",         "odbcSetOption",    "odbcConnect",       "odbcExecute",
    "odbcExecuteEx",    "odbcGetValue",      "odbcGetString",    "odbcCreateTable",   "odbcOpenTable",
    "odbcReadRecords",  "odbcUpdateRecords", "odbcDeleteRecord", "odbcAppendRecord",  "odbcGetTableName",
    "odbcImportTable",  "odbcSelectedCount", "odbcGetInfoStr",   "odbcCheckCond"};

// Null until an entry's first successful look-up, and null again once the bridge is freed.
FARPROC bridgeSlots[kEntryCount];

// Fn must match the signature the bridge gives that entry, parameter for parameter, since the cast
// checks nothing. A failed look-up leaves the slot null and returns null, so callers test the
// result before calling.
template <class Fn>
Fn bridgeEntry(Entry entry) {
  FARPROC& slot = bridgeSlots[entry];
  if (!slot) slot = odbcGetProc(kEntryNames[entry]);
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(slot));
}

int refuseNullHandle() { return qoErrorSetMsg(kMsgServerNotConnected); }

}  // namespace

// Module 2 doubles as the loaded flag: a failed load leaves it unset, so the next call tries
// again.
HMODULE LoadODBCLibrary() {
  HMODULE module = qoApp()->instQOLODBC();
  if (module) return module;
  module = qoLoadLibrary(kOdbcBridgeName);
  if (module) qoApp()->setDllInstance(2, module);
  return module;
}

void FreeODBCLibrary() {
  HMODULE module = qoApp()->instQOLODBC();
  if (!module) return;
  // Connections the application left open are closed before their bridge
  // goes.
  while (qoApp()->connectCount() > 0) odbcClose(qoApp()->connectHandle(qoApp()->connectCount() - 1));
  // Closing above calls into the bridge, so it comes before the unloading. The loop ends because
  // odbcClose takes each handle off the list even when the close entry is missing.
  FreeLibrary(module);
  qoApp()->setDllInstance(2, nullptr);
  // The addresses point into the unloaded module; left in place, a later call would jump into
  // freed code instead of loading the bridge again.
  for (FARPROC& slot : bridgeSlots) slot = nullptr;
}

FARPROC odbcGetProc(const char* name) {
  HMODULE module = LoadODBCLibrary();
  if (!module) {
    qoErrorSetMsg(kMsgOdbcBridgeMissing);
    return nullptr;
  }
  return qoGetProcAddress(module, name);
}

void* odbcOpen() {
  auto open = bridgeEntry<void* (*)()>(kEntryOpen);
  void* handle = open ? open() : nullptr;
  // Listing the handle is what lets FreeODBCLibrary close it if its owner does not.
  if (handle) qoApp()->connectAdd(handle);
  return handle;
}

void odbcClose(void* handle) {
  if (!handle) return;
  auto close = bridgeEntry<void (*)(void*)>(kEntryClose);
  if (close) close(handle);
  qoApp()->connectRemove(handle);
}

int odbcSetOptionWrap(void* handle, int option, int value) {
  if (!handle) return refuseNullHandle();
  // Option 0 stands for no option and succeeds without reaching the bridge, but a null handle is
  // refused first.
  if (option == 0) return 1;
  auto set = bridgeEntry<int (*)(void*, int, int)>(kEntrySetOption);
  return set ? set(handle, option, value) : 0;
}

// The bridge gets the address of the description, so both sides must agree on the layout of
// cConnect.
int odbcConnect(void* handle, const cConnect& connect) {
  if (!handle) return refuseNullHandle();
  auto call = bridgeEntry<int (*)(void*, const cConnect*)>(kEntryConnect);
  return call ? call(handle, &connect) : 0;
}

int odbcExecute(void* handle, const char* select, cTable* table) {
  if (!handle) return refuseNullHandle();
  auto call = bridgeEntry<int (*)(void*, const char*, cTable*)>(kEntryExecute);
  return call ? call(handle, select, table) : 0;
}

int odbcExecuteEx(void* handle, const char* select, const char* path) {
  if (!handle) return refuseNullHandle();
  auto call = bridgeEntry<int (*)(void*, const char*, const char*)>(kEntryExecuteEx);
  // A null path is passed as an empty one, the form sqlExecuteInto uses to run a statement for its
  // effect alone.
  return call ? call(handle, select, path ? path : "") : 0;
}

int odbcGetValue(void* handle, const char* name) {
  if (!handle) return refuseNullHandle();
  auto call = bridgeEntry<int (*)(void*, const char*)>(kEntryGetValue);
  // A missing entry answers INT_MIN because 0 may be a genuine value.
  return call ? call(handle, name) : INT_MIN;
}

int odbcGetStringWrap(void* handle, const char* name, cString& result) {
  if (!handle) return refuseNullHandle();
  auto call = bridgeEntry<int (*)(void*, const char*, cString*)>(kEntryGetString);
  return call ? call(handle, name, &result) : 0;
}

// The table and record calls from here on do not test the handle: it must come from odbcOpen, and
// odbcOpenServerTable binds the table before it gives the handle out.
int odbcOpenTableWrap(void* handle, cTable* table) {
  auto call = bridgeEntry<int (*)(void*, cTable*)>(kEntryOpenTable);
  return call ? call(handle, table) : 0;
}

int odbcReadRecords(void* handle, char* buffer, long first, long count) {
  auto call = bridgeEntry<int (*)(void*, char*, long, long)>(kEntryReadRecords);
  return call ? call(handle, buffer, first, count) : 0;
}

int odbcUpdateRecords(void* handle, char* buffer, long first, long count) {
  auto call = bridgeEntry<int (*)(void*, char*, long, long)>(kEntryUpdateRecords);
  return call ? call(handle, buffer, first, count) : 0;
}

int odbcDeleteRecord(void* handle, long physical) {
  auto call = bridgeEntry<int (*)(void*, long)>(kEntryDeleteRecord);
  return call ? call(handle, physical) : 0;
}

int odbcAppendRecordWrap(void* handle, char* record) {
  auto call = bridgeEntry<int (*)(void*, char*)>(kEntryAppendRecord);
  return call ? call(handle, record) : 0;
}

// The description goes in writable, and odCreateTable makes the bridge's version current after
// success.
int odbcCreateTableWrap(cConnect& connect, int value) {
  auto call = bridgeEntry<int (*)(cConnect*, int)>(kEntryCreateTable);
  return call ? call(&connect, value) : 0;
}

int odbcGetTableNameWrap(int value) {
  auto call = bridgeEntry<int (*)(int)>(kEntryGetTableName);
  return call ? call(value) : 0;
}

int odbcImportTableWrap(const cConnect& connect, const char* path) {
  auto call = bridgeEntry<int (*)(const cConnect*, const char*)>(kEntryImportTable);
  return call ? call(&connect, path ? path : "") : 0;
}

int odbcSelectedCountWrap(const cConnect& connect, const char* select, int& count) {
  auto call = bridgeEntry<int (*)(const cConnect*, const char*, int*)>(kEntrySelectedCount);
  return call ? call(&connect, select, &count) : 0;
}

int odbcGetInfoStrWrap(const cConnect& connect, const char* name, cString& result) {
  auto call = bridgeEntry<int (*)(const cConnect*, const char*, cString*)>(kEntryGetInfoStr);
  return call ? call(&connect, name, &result) : 0;
}

int odbcCheckCondWrap(const cConnect& connect, const char* select, const char* condition, cString& message) {
  auto call = bridgeEntry<int (*)(const cConnect*, const char*, const char*, cString*)>(kEntryCheckCond);
  return call ? call(&connect, select, condition, &message) : 0;
}

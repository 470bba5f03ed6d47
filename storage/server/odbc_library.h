// The ODBC bridge library "QOODBC.11.DLL": loaded on first use (or at start
// when the program asks for it), its entry points looked up by name once
// and kept, freed at shutdown after every connection it made is closed.
// Each entry point has one wrapper here; a wrapper gives 0 (null) when its
// entry cannot be found, with the message in the error state.
#pragma once

#include "platform/system/modules.h"
#include "platform/wintypes.h"

class cConnect;
class cString;
class cTable;

inline constexpr char kOdbcBridgeName[] = "QOODBC.11.DLL";

// The bridge's module (already loaded, or loaded now and kept as the
// application's module number 2); null with the loader's message.
HMODULE LoadODBCLibrary();
// Closes the connections still open (last first), frees the bridge and
// forgets every entry point.
void FreeODBCLibrary();
// An entry point of the bridge, loading it first; null with "Can not find
// Dll for ODBC." when it cannot be loaded, or the system error naming the
// entry when it is missing. A failed look-up is tried again next time.
FARPROC odbcGetProc(const char* name);

// Connections. odbcOpen lists a new handle with the application;
// odbcClose ignores null and takes the handle off the list. The others
// refuse a null handle with "Server에 접속이 되어 있지 않습니다.".
void* odbcOpen();
void odbcClose(void* handle);
int odbcSetOptionWrap(void* handle, int option, int value);
int odbcConnect(void* handle, const cConnect& connect);
int odbcExecute(void* handle, const char* select, cTable* table);
int odbcExecuteEx(void* handle, const char* select, const char* path);
// The lowest 32-bit integer when the entry cannot be found.
int odbcGetValue(void* handle, const char* name);
int odbcGetStringWrap(void* handle, const char* name, cString& result);

// Server-linked tables: records by physical number.
int odbcOpenTableWrap(void* handle, cTable* table);
int odbcReadRecords(void* handle, char* buffer, long first, long count);
int odbcUpdateRecords(void* handle, char* buffer, long first, long count);
int odbcDeleteRecord(void* handle, long physical);
int odbcAppendRecordWrap(void* handle, char* record);

// Questions asked on a connection of their own, made from the description.
int odbcCreateTableWrap(cConnect& connect, int value);
int odbcGetTableNameWrap(int value);
int odbcImportTableWrap(const cConnect& connect, const char* path);
int odbcSelectedCountWrap(const cConnect& connect, const char* select, int& count);
int odbcGetInfoStrWrap(const cConnect& connect, const char* name, cString& result);
int odbcCheckCondWrap(const cConnect& connect, const char* select, const char* condition, cString& message);

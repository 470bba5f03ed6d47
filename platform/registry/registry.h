// The registry: a file-backed store of keys and values per predefined root,
// one file per root under $XDG_CONFIG_HOME/qo/ (default ~/.config/qo/).
// Key paths use backslashes; key and value names compare ignoring ASCII
// case; texts are CP949. Every change is written through at once under a
// lock of the root's file, so processes see each other's values.
//
// The classes root answers, besides what was written into it, the host's
// file associations: an extension key (".pdf") whose default value names a
// class (the MIME type from the shared MIME database), and for each class
// and for the address schemes http, ftp, news and mailto the commands
// "shell\open\command" ("xdg-open" "%1"), "shell\print\command" ("lp" "%1",
// for printable types) and "shell\play\command" (audio and video).
#pragma once

#include "platform/system/last_error.h"
#include "platform/wintypes.h"

QO_DECLARE_HANDLE(HKEY);

#define HKEY_CLASSES_ROOT HKEY(0x80000000u)
#define HKEY_CURRENT_USER HKEY(0x80000001u)
#define HKEY_LOCAL_MACHINE HKEY(0x80000002u)
#define HKEY_USERS HKEY(0x80000003u)
#define HKEY_CURRENT_CONFIG HKEY(0x80000005u)
#define HKEY_DYN_DATA HKEY(0x80000006u)

typedef DWORD REGSAM;
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define ERROR_MORE_DATA 234

extern "C" {

// All return ERROR_SUCCESS or a Windows error code (ERROR_FILE_NOT_FOUND
// for a missing key or value, ERROR_ACCESS_DENIED for a change through a
// key opened without write access, ERROR_MORE_DATA for a small buffer).
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// A null or empty name is the key's default value. With a null data
// pointer only the size is told.
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes a key that has no subkeys.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
}

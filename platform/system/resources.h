// A module's resources (dialog templates, menus, accelerator tables, string
// tables, bitmaps, cursors and icons), found by type and by name or number.
// Each module carries its compiled resources as one table, answered by its
// exported function `qoResources` that the resource compiler writes
// (tools/resources/); the table is found through the module handle, so
// nothing registers it. (A function, not a variable: every module defines
// the same name, and a function of that name in each is no clash.)
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)

#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
#endif

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814

// The table as the generated source lays it out. An entry is named either
// by number (name null) or by text (CP949, compared without regard to ASCII
// case, as Windows compares resource names).
struct QoResourceEntry {
  unsigned short type;    // an RT_ number
  unsigned short number;  // when name is null
  const char* name;
  const unsigned char* data;
  unsigned int size;
};

struct QoResourceTable {
  unsigned int version;  // 1
  unsigned int count;
  const QoResourceEntry* entries;
};
typedef const QoResourceTable* (*QoResourcesFunction)();

namespace qoplat {

struct ResourceBytes {
  const unsigned char* data = nullptr;
  size_t size = 0;
};

// The bytes of a module's resource. `name` is a text, "#123", or
// MAKEINTRESOURCE(123); `type` an RT_ value. Null module: the program.
// False with ERROR_RESOURCE_TYPE_NOT_FOUND / ERROR_RESOURCE_NAME_NOT_FOUND
// (or ERROR_INVALID_HANDLE for a module that is not loaded).
bool findResource(HINSTANCE module, LPCSTR type, LPCSTR name, ResourceBytes* out);

}  // namespace qoplat

extern "C" {
// A string of the module's string table into the buffer (cut to size - 1,
// always ended); answers its length, 0 when there is none.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
}

// Macros (kind 16) and menus (kind 10) kept in a table's dictionary, each
// as its stored buffer under its name.
#pragma once

class cMacro;
class cMenu;

// Reads the macro of that name and gives it the name; 0 with the message
// ("매크로 이름이 지정되지 않았습니다." for an empty name).
int dicGetMacro(const char* tablePath, const char* name, cMacro& macro);
// Replaces the macro of that name; a null or empty macro only deletes it.
int dicSetMacro(const char* tablePath, const char* name, const cMacro* macro);
int dicGetMenu(const char* tablePath, const char* name, cMenu& menu);
int dicSetMenu(const char* tablePath, const char* name, const cMenu* menu);

// The program package "<launcher>.qopi": the program file followed by the
// logo (int32 length, then a packed bitmap), scrambled as a whole by a
// keyless reversible transformation. The run time reads it at start; the
// scrambler is exported for whoever writes packages.
#pragma once

#include "platform/wintypes.h"

class cProgram;
class cVarList;
class cDllFuncList;
class cAliasList;
class cImage;

extern "C" {
// Scrambles a file in place; the file grows by 8 bytes. 0 when it cannot
// be read or written back (message in the error state).
int encodeFile(const char* fileName);
// Unscrambles a buffer in place: its first length - 8 bytes become the
// plain content, the byte after them 0.
void decodeFile(char* buffer, int length);
}

// The package named like the application file with the extension "qopi":
// read and unscrambled in memory, the program into the record and lists,
// the logo into logo (empty without one). False with the message in the
// error state when the package cannot be read or is damaged.
bool readProgramPackage(const char* applicationFile, cProgram* program, cVarList* variables,
                        cDllFuncList* functions, cAliasList* aliases, cImage* logo);

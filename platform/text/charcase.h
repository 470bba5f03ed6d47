// Case mapping of CP949 text. Only ASCII letters change; a byte that trails a
// lead byte (0x80 or above) is never touched, even when it looks like a letter.
#pragma once

#include "platform/wintypes.h"

extern "C" {

// True for a byte that begins a two-byte character.
BOOL IsDBCSLeadByte(BYTE c);

// In place over a NUL-terminated text; return the text.
char* CharLowerA(char* text);
char* CharUpperA(char* text);

// In place over length bytes (NULs included); return the count handled.
DWORD CharLowerBuffA(char* text, DWORD length);
DWORD CharUpperBuffA(char* text, DWORD length);
}

namespace qoplat {

inline unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline unsigned char asciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

}  // namespace qoplat

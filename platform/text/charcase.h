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

// The system's text comparison: unsigned bytes from the left; the i form
// folds ASCII letters, never a trail byte. Null reads as the empty text.
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
}

namespace qoplat {

inline unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline unsigned char asciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Compares at most n bytes (n < 0: up to the end) as unsigned bytes; with
// fold, ASCII letters compare lower-cased except where they trail a lead
// byte. Answers the difference of the first differing bytes. The one rule
// behind sorting, keys, searching and selecting everywhere in the system.
int compareText(const char* a, const char* b, long n, bool fold);
// The same for two buffers that each hold at least n readable bytes, such
// as fixed-width fields and index keys: it may read past a NUL, and passes
// over long equal beginnings eight bytes at a time.
int compareTextWithin(const char* a, const char* b, long n, bool fold);

}  // namespace qoplat

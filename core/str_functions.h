// Flat functions over NUL-terminated CP949 byte strings in the caller's
// memory. Every function that reads a text takes null as the empty text.
// "White" is a byte from 1 to 32; bytes of 0x80 or above are never white.
#pragma once

#include "platform/wintypes.h"

class cString;

extern "C" {

int isDigit(int c);
int isAlpha(int c);
int isAlnum(int c);
int qoIsWhiteChar(int c);
int qoIsWhiteString(const char* s);

// The comparison rule: an empty side (null or "") compares below any
// non-empty one; otherwise unsigned bytes from the left, the result the
// difference of the first differing bytes. The NoCase forms fold ASCII
// letters only, never a trail byte: this is the one comparator of the
// system for sorting, keys, searching and selecting.
int strCompare(const char* a, const char* b);
int strCompareNoCase(const char* a, const char* b);
int strIsEqual(const char* a, const char* b);
int strIsEqualNoCase(const char* a, const char* b);
int strnCompare(const char* a, const char* b, int n);
int strnCompareNoCase(const char* a, const char* b, int n);

// A copy in a block from qo_malloc (freed with qo_free); null for null or "".
char* strDuplicate(const char* s);
char* strCopy(char* dst, const char* src);
// Copies at most n bytes, NUL-filling up to n, and writes a NUL at dst[n]
// (dst holds n + 1 bytes); n < 0 copies the whole text.
char* strCopyN(char* dst, const char* src, int n);
char* strCat(char* dst, const char* src);
int strLen(const char* s);
char* strSkipWhite(char* s);
char* strTrimLeft(char* s);
char* strTrimRight(char* s);
int strNullPad(char* buf, int n);
int strRemoveInterim(char* buf, int n);
int strSearch(const char* text, const char* pattern, int pos);
long long strBigInt(const char* text);
void GetWindowString(HWND window, cString& out);

// Joins the null-terminated list of texts after `first` into out, which
// holds outSize bytes: the result is cut before any character that would
// not fit whole, and always ends with a NUL. A null first piece makes out
// "". Returns the length written.
int strConcat(char* out, int outSize, const char* first, ...);
}

// Copies text into a fixed field of size bytes, cut to size - 1 bytes and
// never through a two-byte character; always NUL-terminated. Returns the
// length copied.
int strCopyToField(char* field, int size, const char* text);

template <int N>
inline int strCopyToField(char (&field)[N], const char* text) {
  return strCopyToField(field, N, text);
}

// The length of the longest prefix of text (of length n) that is at most
// limit bytes and does not end inside a two-byte character.
int strCharBoundary(const char* text, int n, int limit);

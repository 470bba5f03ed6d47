/*
 * Compares, trims, searches, copies and joins NUL-terminated byte strings in the caller's memory.
 * The comparison functions settle empty sides through emptyOrder and hand the rest to one byte
 * comparator, so equality tests and strSearch obey the same order. Code that walks or cuts text
 * takes a byte of 0x80 or above as the first half of a two-byte character, and strCharBoundary
 * finds the cut for both strConcat and strCopyToField. strCopy and strCat get no buffer size, so
 * their caller must provide the room.
 */
#include "core/str_functions.h"

#include <cstdarg>
#include <cstring>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/text/charcase.h"

namespace {

inline bool isEmpty(const char* s) { return !s || !*s; }

// The cast keeps bytes of 0x80 and above positive where char is signed; without it the >= 0x80
// tests would fail.
inline unsigned char byteAt(const char* s, int i) { return static_cast<unsigned char>(s[i]); }

// The empty test that comes before any byte is compared.
inline int emptyOrder(const char* a, const char* b) { return (isEmpty(a) ? 0 : 1) - (isEmpty(b) ? 0 : 1); }

int compareBytes(const char* a, const char* b, long n, bool fold) { return qoplat::compareText(a, b, n, fold); }

}  // namespace

extern "C" {

// Looks at the low byte of c only, unlike isAlpha, which compares the whole int.
int isDigit(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b >= '0' && b <= '9';
}

int isAlpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int isAlnum(int c) { return isAlpha(c) || (c >= '0' && c <= '9'); }

int qoIsWhiteChar(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b >= 1 && b <= 32;
}

int qoIsWhiteString(const char* s) {
  if (!s) return 1;
  for (; *s; ++s) {
    if (!qoIsWhiteChar(*s)) return 0;
  }
  return 1;
}

// With an empty side the result is 0 when both are empty, -1 when only a is, and 1 when only b is.
int strCompare(const char* a, const char* b) {
  if (isEmpty(a) || isEmpty(b)) return emptyOrder(a, b);
  return compareBytes(a, b, -1, false);
}

int strCompareNoCase(const char* a, const char* b) {
  if (isEmpty(a) || isEmpty(b)) return emptyOrder(a, b);
  return compareBytes(a, b, -1, true);
}

int strIsEqual(const char* a, const char* b) { return strCompare(a, b) == 0; }

int strIsEqualNoCase(const char* a, const char* b) { return strCompareNoCase(a, b) == 0; }

// The empty test comes before the test of n, so with n = 0 the texts "" and "a" still give -1,
// while "b" and "a" give 0.
int strnCompare(const char* a, const char* b, int n) {
  if (isEmpty(a) || isEmpty(b)) return emptyOrder(a, b);
  if (n <= 0) return 0;
  return compareBytes(a, b, n, false);
}

int strnCompareNoCase(const char* a, const char* b, int n) {
  if (isEmpty(a) || isEmpty(b)) return emptyOrder(a, b);
  if (n <= 0) return 0;
  return compareBytes(a, b, n, true);
}

char* strDuplicate(const char* s) {
  if (isEmpty(s)) return nullptr;
  size_t n = std::strlen(s);
  char* copy = static_cast<char*>(qo_malloc(static_cast<unsigned>(n + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, s, n + 1);
  return copy;
}

char* strCopy(char* dst, const char* src) { return strCopyN(dst, src, -1); }

char* strCopyN(char* dst, const char* src, int n) {
  if (!dst) return nullptr;
  if (isEmpty(src)) {
    dst[0] = 0;
    return dst;
  }
  if (n < 0) {
    // memmove lets dst and src overlap; the strncpy branch below does not allow that.
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
  }
  std::strncpy(dst, src, static_cast<size_t>(n));
  // strncpy writes no NUL when src has n or more bytes, so the end is set here.
  dst[n] = 0;
  return dst;
}

char* strCat(char* dst, const char* src) {
  if (!dst) return nullptr;
  if (!src) return dst;
  std::strcat(dst, src);
  return dst;
}

int strLen(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

char* strSkipWhite(char* s) {
  if (!s) return s;
  while (*s && static_cast<unsigned char>(*s) <= 32) ++s;
  return s;
}

char* strTrimLeft(char* s) {
  if (!s) return s;
  char* start = strSkipWhite(s);
  // The ranges overlap, hence memmove; the extra byte moves the NUL along.
  if (start != s) std::memmove(s, start, std::strlen(start) + 1);
  return s;
}

char* strTrimRight(char* s) {
  if (!s) return s;
  size_t n = std::strlen(s);
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) s[--n] = 0;
  return s;
}

// Cleans a field in place and returns the length kept: trailing bytes up to 32 become NUL, and
// control bytes before the last kept byte become spaces, except CR and LF. With n = 5, "a", tab,
// "b" and two spaces become "a b" and the result is 3.
int strNullPad(char* buf, int n) {
  if (!buf || n < 0) return 0;
  int i = 0;
  while (i < n && buf[i] != 0) ++i;
  // A field filled to n has no NUL yet and gets one at buf[n], so the buffer must hold n + 1
  // bytes.
  if (i == n) buf[n] = 0;
  int last = i - 1;
  while (last >= 0) {
    unsigned char c = byteAt(buf, last);
    if (c > 32) break;
    buf[last] = 0;
    --last;
  }
  if (last < 0) return 0;
  for (int k = 0; k < last; ++k) {
    unsigned char c = byteAt(buf, k);
    if (c < 32 && c != 13 && c != 10) buf[k] = ' ';
  }
  return last + 1;
}

// Drops a lead byte left alone at the end and returns the length. The walk starts at the front
// because a trail byte may also be 0x80 or above. For the bytes B0 A1 B0 the first two form a
// pair, the third has no partner and is cleared, and the result is 2.
int strRemoveInterim(char* buf, int n) {
  if (!buf) return 0;
  if (n < 0) n = static_cast<int>(std::strlen(buf));
  int i = 0;
  while (i < n && buf[i] != 0) {
    if (byteAt(buf, i) >= 0x80) {
      if (i + 1 < n && buf[i + 1] != 0) {
        i += 2;
      } else {
        buf[i] = 0;
        return i;
      }
    } else {
      ++i;
    }
  }
  return i;
}

// A negative pos asks for the first match from the start; any other pos only asks whether the
// pattern stands exactly there, and gives pos or -1.
int strSearch(const char* text, const char* pattern, int pos) {
  if (!text || !pattern) return -1;
  int textLength = static_cast<int>(std::strlen(text));
  int patternLength = static_cast<int>(std::strlen(pattern));
  if (pos < 0) {
    int i = 0;
    for (;;) {
      if (textLength - i < patternLength) return -1;
      // An empty pattern compares equal only to the empty rest of the text, so searching "ab" for
      // "" gives 2.
      if (strnCompare(text + i, pattern, patternLength) == 0) return i;
      if (i >= textLength) return -1;
      // Stepping by whole characters keeps a match from starting on a trail byte.
      i += byteAt(text, i) >= 0x80 ? 2 : 1;
      if (i > textLength) return -1;
    }
  }
  int i = 0;
  while (i < pos) {
    if (text[i] == 0) return -1;
    if (byteAt(text, i) >= 0x80) {
      if (text[i + 1] == 0) return -1;
      i += 2;
    } else {
      i += 1;
    }
  }
  // The walk jumps past a pos that lies inside a character: with a two-byte character at 0, pos =
  // 1 leaves i at 2.
  if (i != pos) return -1;
  if (textLength - pos < 1 || textLength - pos < patternLength) return -1;
  return strnCompare(text + pos, pattern, patternLength) == 0 ? pos : -1;
}

long long strBigInt(const char* text) {
  if (!text) return 0;
  const char* p = strSkipWhite(const_cast<char*>(text));
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  // Wraps like the 64-bit accumulation it stands for, without signed overflow.
  unsigned long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10u + static_cast<unsigned>(*p - '0');
    ++p;
  }
  // Negating the unsigned value keeps the smallest 64-bit number exact, which has no positive
  // counterpart.
  if (negative) value = 0u - value;
  return static_cast<long long>(value);
}

void GetWindowString(HWND window, cString& out) { out.getWindowText(window); }

int strConcat(char* out, int outSize, const char* first, ...) {
  if (!out || outSize <= 0) return 0;
  out[0] = 0;
  if (!first) return 0;
  int length = 0;
  va_list pieces;
  va_start(pieces, first);
  for (const char* piece = first; piece; piece = va_arg(pieces, const char*)) {
    int n = static_cast<int>(std::strlen(piece));
    // One byte is held back for the NUL. With outSize 6, "abc" and "def" give rooms of 5 and 2,
    // and the result is "abcde".
    int room = outSize - 1 - length;
    int take = strCharBoundary(piece, n, room);
    std::memcpy(out + length, piece, static_cast<size_t>(take));
    length += take;
    // Ends at the first cut piece, even if a later one would fit, so the result stays a prefix of
    // the full join.
    if (take < n) break;
  }
  va_end(pieces);
  out[length] = 0;
  return length;
}
}

int strCharBoundary(const char* text, int n, int limit) {
  if (limit <= 0 || !text) return 0;
  if (n <= limit) return n;
  int i = 0;
  while (i < limit) {
    int step = byteAt(text, i) >= 0x80 ? 2 : 1;
    // A character that would cross the limit is left out whole: "a" and a two-byte character with
    // limit 2 give 1.
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

int strCopyToField(char* field, int size, const char* text) {
  if (!field || size <= 0) return 0;
  int take = strCharBoundary(text, strLen(text), size - 1);
  // Null text has length 0, so the copy is skipped and the field becomes "".
  if (take) std::memcpy(field, text, static_cast<size_t>(take));
  field[take] = 0;
  return take;
}

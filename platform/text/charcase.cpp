// Exercised by tests/platform/cp949_test.cpp.
#include "platform/text/charcase.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kEveryByteOne = 0x0101010101010101ull;
constexpr uint64_t kEveryByteHigh = 0x8080808080808080ull;

inline uint64_t eightBytes(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether eight bytes that both texts hold alike may be passed over as a
// whole: none is 0x80 or above (none is a lead byte, none a trail byte
// left open) and none is NUL. A word that fails is compared byte by byte.
inline bool plainWord(uint64_t word) { return ((word | (word - kEveryByteOne)) & kEveryByteHigh) == 0; }

template <unsigned char (*Map)(unsigned char)>
DWORD mapBytes(char* text, DWORD length, bool stopAtNul) {
  if (!text) return 0;
  DWORD i = 0;
  while (i < length) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (stopAtNul && c == 0) break;
    if (c >= 0x80) {
      // Lead byte: step over its trail byte unchanged.
      i += 1;
      if (i < length && !(stopAtNul && text[i] == 0)) i += 1;
      continue;
    }
    text[i] = static_cast<char>(Map(c));
    ++i;
  }
  return i;
}

}  // namespace

namespace qoplat {

int compareText(const char* a, const char* b, long n, bool fold) {
  // The texts are equal up to the current byte, so they agree on which
  // bytes trail.
  bool trail = false;
  for (long i = 0; n < 0 || i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (fold && !trail) {
      ca = asciiLower(ca);
      cb = asciiLower(cb);
    }
    if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
    if (ca == 0) return 0;
    trail = !trail && ca >= 0x80;
  }
  return 0;
}

int compareTextWithin(const char* a, const char* b, long n, bool fold) {
  long i = 0;
  while (i + 8 <= n) {
    uint64_t x = eightBytes(a + i);
    if (x != eightBytes(b + i) || !plainWord(x)) break;
    i += 8;
  }
  // After equal plain words no lead byte is open.
  return compareText(a + i, b + i, n - i, fold);
}

}  // namespace qoplat

extern "C" {

int lstrcmpA(LPCSTR a, LPCSTR b) { return qoplat::compareText(a ? a : "", b ? b : "", -1, false); }

int lstrcmpiA(LPCSTR a, LPCSTR b) { return qoplat::compareText(a ? a : "", b ? b : "", -1, true); }


BOOL IsDBCSLeadByte(BYTE c) { return c >= 0x80 ? TRUE : FALSE; }

char* CharLowerA(char* text) {
  mapBytes<qoplat::asciiLower>(text, UINT32_MAX, true);
  return text;
}

char* CharUpperA(char* text) {
  mapBytes<qoplat::asciiUpper>(text, UINT32_MAX, true);
  return text;
}

DWORD CharLowerBuffA(char* text, DWORD length) { return mapBytes<qoplat::asciiLower>(text, length, false); }

DWORD CharUpperBuffA(char* text, DWORD length) { return mapBytes<qoplat::asciiUpper>(text, length, false); }
}

// The base types the run time is written against: handles that are 32-bit
// ids of one kind each, and message parameters packed from two 16-bit halves
// as Windows packs them, negative coordinates included.
#include "platform/wintypes.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

TEST(BaseTypes, HandlesAreThirtyTwoBitIdsOfOneKindThatCompareWithNull) {
  static_assert(sizeof(HWND) == 4 && sizeof(HBRUSH) == 4, "a handle fits a 32-bit field of a record");
  // Kinds do not mix; every drawing object is a generic one, which is cast
  // back to its kind only on purpose; integers become handles only on purpose.
  static_assert(!std::is_convertible_v<HWND, HMENU> && !std::is_constructible_v<HMENU, HWND>);
  static_assert(std::is_convertible_v<HBRUSH, HGDIOBJ>);
  static_assert(!std::is_convertible_v<HGDIOBJ, HBRUSH> && std::is_constructible_v<HBRUSH, HGDIOBJ>);
  static_assert(!std::is_convertible_v<int, HWND> && !std::is_convertible_v<HWND, int>);

  HWND none = nullptr;
  EXPECT_FALSE(none);
  EXPECT_TRUE(!none);
  EXPECT_EQ(none, nullptr);
  const HWND window(0x80000005u);
  EXPECT_TRUE(window);
  EXPECT_FALSE(window == nullptr);
  EXPECT_EQ(static_cast<uint32_t>(window), 0x80000005u);
  EXPECT_EQ(HWND(static_cast<long long>(0x180000005LL)), window);  // a wider integer keeps its low 32 bits
  const HBRUSH brush(7u);
  const HGDIOBJ object = brush;
  EXPECT_EQ(HBRUSH(object), brush);
  EXPECT_TRUE(HWND(3u) < HWND(4u));
}

TEST(BaseTypes, MessageParametersPackTwoHalvesAndGiveThemBack) {
  static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WORD) == 2);
  static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) &&
                sizeof(LRESULT) == sizeof(void*));
  struct Case {
    int low, high;
    WORD lowWord, highWord;
  } cases[] = {
      {0, 0, 0, 0},
      {250, 40, 250, 40},
      {-5, -1, 0xFFFB, 0xFFFF},  // a point left of and above the window
      {0x12345, 0x6789A, 0x2345, 0x789A},  // only the low 16 bits of each half
  };
  for (const Case& c : cases) {
    const LPARAM packed = MAKELPARAM(c.low, c.high);
    EXPECT_EQ(LOWORD(packed), c.lowWord) << c.low;
    EXPECT_EQ(HIWORD(packed), c.highWord) << c.high;
    EXPECT_EQ(static_cast<short>(LOWORD(packed)), static_cast<short>(c.low)) << c.low;
    EXPECT_EQ(static_cast<short>(HIWORD(packed)), static_cast<short>(c.high)) << c.high;
    // A packed parameter holds 32 bits and never the sign of a wider word.
    EXPECT_EQ(static_cast<uint64_t>(packed) >> 32, 0u);
    EXPECT_EQ(MAKEWPARAM(c.low, c.high), static_cast<WPARAM>(static_cast<DWORD>(packed)));
    EXPECT_EQ(MAKELRESULT(c.low, c.high), packed);
  }
  EXPECT_EQ(MAKELONG(0xFFFF, 0x7FFF), 0x7FFFFFFF);
  EXPECT_EQ(MAKELONG(0, 0x8000), static_cast<LONG>(0x80000000u));
}

}  // namespace

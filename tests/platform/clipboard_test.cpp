/*
 * Checks global memory blocks first, then the clipboard that takes such blocks over. Handles stay
 * comparable after a free, so the tests detect release by asking a handle for its size or type and
 * expecting 0. The clipboard tests follow the order open, empty, set, close, and share one
 * clipboard, which the fixture empties after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/system/last_error.h"
#include "platform/ui/clipboard.h"

namespace {

// Copies the terminating null too, so "abc" gives a 4-byte block. It comes back unlocked, and the
// caller must free it or hand it to the clipboard.
HGLOBAL textBlock(const char* text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(GlobalLock(memory), text, std::strlen(text) + 1);
  GlobalUnlock(memory);
  return memory;
}

TEST(GlobalMemory, BlocksAreZeroedLockedAndFreed) {
  HGLOBAL memory = GlobalAlloc(GHND, 5);
  ASSERT_TRUE(memory);
  EXPECT_EQ(GlobalSize(memory), 5u);
  unsigned char* a = static_cast<unsigned char*>(GlobalLock(memory));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::vector<unsigned char>(a, a + 5), std::vector<unsigned char>(5, 0));
  // A second lock gives the same address and raises the count to 2, hence the differing results of
  // the unlocks below.
  EXPECT_EQ(GlobalLock(memory), a);
  EXPECT_TRUE(GlobalUnlock(memory));   // still locked once
  EXPECT_FALSE(GlobalUnlock(memory));  // now unlocked
  // FALSE from GlobalUnlock means either the count reached zero or the block wasn't locked; only
  // the last error tells them apart.
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(GlobalUnlock(memory));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(memory), nullptr);
  // A freed handle names nothing any more.
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalSize(memory), 0u);
  // GlobalFree returns null on success and the handle itself on failure.
  EXPECT_EQ(GlobalFree(memory), memory);
}

TEST(GlobalMemory, BlocksGrowZeroFilledWhileUnlocked) {
  HGLOBAL memory = textBlock("abc");
  EXPECT_EQ(GlobalReAlloc(memory, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), memory);
  ASSERT_EQ(GlobalSize(memory), 8u);
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  // The explicit length makes the comparison run past the first null, covering the four bytes
  // added to the original four.
  EXPECT_EQ(std::string(bytes, 8), std::string("abc\0\0\0\0\0", 8));
  EXPECT_EQ(GlobalReAlloc(memory, 2, GMEM_MOVEABLE), nullptr) << "locked";
  EXPECT_EQ(GlobalSize(memory), 8u);
  GlobalUnlock(memory);
  EXPECT_EQ(GlobalReAlloc(memory, 2, GMEM_MOVEABLE), memory);
  EXPECT_EQ(GlobalSize(memory), 2u);
  GlobalFree(memory);
  EXPECT_EQ(GlobalReAlloc(memory, 4, GMEM_MOVEABLE), nullptr);
}

class Clipboard : public testing::Test {
 protected:
  void TearDown() override {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
};

TEST_F(Clipboard, OneOpenerAtATime) {
  HWND window(uint32_t{77});
  ASSERT_TRUE(OpenClipboard(window));
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(EmptyClipboard());
  // Emptying makes the window that opened the clipboard its owner.
  EXPECT_EQ(GetClipboardOwner(), window);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  // Nothing is set or taken while it is closed.
  EXPECT_FALSE(EmptyClipboard());
  HGLOBAL memory = textBlock("x");
  EXPECT_FALSE(SetClipboardData(CF_TEXT, memory));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(GetClipboardData(CF_TEXT));
  // The refused call didn't take the block, so it is still the test's to free.
  GlobalFree(memory);
}

TEST_F(Clipboard, DataStaysUntilReplacedOrEmptied) {
  HGLOBAL first = textBlock("first");
  HGLOBAL second = textBlock("second");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // From here the clipboard owns the block, so the test never frees it.
  EXPECT_EQ(HGLOBAL(SetClipboardData(CF_TEXT, first)), first);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(HGLOBAL(GetClipboardData(CF_TEXT)))), "first");
  GlobalUnlock(first);
  // Replacing a format frees what it held.
  SetClipboardData(CF_TEXT, second);
  EXPECT_EQ(GlobalSize(first), 0u);
  HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
  SetClipboardData(CF_BITMAP, bitmap);
  EXPECT_EQ(HBITMAP(GetClipboardData(CF_BITMAP)), bitmap);
  EmptyClipboard();
  EXPECT_EQ(GlobalSize(second), 0u);
  // Emptying deletes the bitmap as well as freeing memory blocks.
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace

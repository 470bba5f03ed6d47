// The clipboard between two of our processes on one X server: Korean text
// and a picture copied in one are pasted in the other; the copier keeps
// its own clipboard while nobody else takes it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/x_server.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_pictures.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/platform/window_test_support.h"

namespace {

using qoplat::testkit::ChildProcess;
using qoplat::testkit::XServer;

const char kText[] = "홍길동\r\n서울시 종로구 12";

// A 4 x 2 picture, 24 bits, each pixel its own colour.
std::string picture() {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 4;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biSizeImage = 2 * 12;
  std::string dib(reinterpret_cast<const char*>(&h), sizeof h);
  for (int i = 0; i < 24; ++i) dib.push_back(static_cast<char>(i * 10));
  return dib;
}

HGLOBAL global(const std::string& bytes) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
  GlobalUnlock(g);
  return g;
}

std::string bytesOf(QoClipData data) {
  HGLOBAL g(data);
  const char* p = static_cast<const char*>(GlobalLock(g));
  std::string out = p ? std::string(p, GlobalSize(g)) : std::string();
  GlobalUnlock(g);
  return out;
}

void copy(HWND owner, UINT format, const std::string& bytes) {
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(format, global(bytes));
  CloseClipboard();
}

// The copier: puts text and picture on the clipboard, tells the parent,
// and answers requests until another program takes the clipboard.
int copier(ChildProcess& self, const std::string& display) {
  if (!qoplat::x11::openDisplay(display.c_str())) return 10;
  qotest::MessageLog log;
  HWND w = qotest::makeTopLevel();
  if (!OpenClipboard(w) || !EmptyClipboard()) return 11;
  SetClipboardData(CF_TEXT, global(std::string(kText, sizeof kText)));
  SetClipboardData(CF_DIB, global(picture()));
  CloseClipboard();
  self.signalParent();
  // Our own clipboard stays ours to read while we hold it.
  bool ownReadOk = false;
  if (OpenClipboard(w)) {
    ownReadOk = std::strcmp(static_cast<const char*>(GlobalLock(HGLOBAL(GetClipboardData(CF_TEXT)))), kText) == 0;
    GlobalUnlock(HGLOBAL(GetClipboardData(CF_TEXT)));
    CloseClipboard();
  }
  bool lost = qoplat::testkit::pumpUntil(
      [&] {
        if (!OpenClipboard(w)) return false;
        HWND owner = GetClipboardOwner();
        CloseClipboard();
        return owner != w;
      },
      20000);
  qoplat::x11::closeDisplay();
  return ownReadOk && lost ? 0 : 12;
}

TEST(X11Clipboard, KoreanTextAndAPictureGoFromOneOfOurProcessesToAnother) {
  if (!XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  XServer server;
  ASSERT_TRUE(server.running());
  std::string display = server.name();
  ChildProcess child([&](ChildProcess& self) { return copier(self, display); });
  ASSERT_TRUE(child.waitForChild());

  ASSERT_NE(qoplat::x11::openDisplay(display.c_str()), nullptr);
  {
    qotest::MessageLog log;
    HWND w = qotest::makeTopLevel();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(w));
    EXPECT_EQ(GetClipboardOwner(), nullptr);  // another program's
    std::string text = bytesOf(GetClipboardData(CF_TEXT));
    EXPECT_STREQ(text.c_str(), kText);
    EXPECT_EQ(bytesOf(GetClipboardData(CF_DIB)), picture());
    HBITMAP bitmap(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(qoplat::dibOfBitmap(bitmap), picture());
    CloseClipboard();

    // Taking the clipboard ends the copier's hold; our own copy is then
    // what we read, with no other owner.
    copy(w, CF_TEXT, std::string("둘째", sizeof "둘째"));
    EXPECT_EQ(child.finish(), 0);
    ASSERT_TRUE(OpenClipboard(w));
    EXPECT_EQ(GetClipboardOwner(), w);
    EXPECT_STREQ(bytesOf(GetClipboardData(CF_TEXT)).c_str(), "둘째");
    EXPECT_FALSE(GetClipboardData(CF_DIB));
    EmptyClipboard();
    CloseClipboard();
    DestroyWindow(w);
  }
  qoplat::x11::closeDisplay();
}

}  // namespace

// The editor window on a real X server, used as a person would: a click
// puts the caret, typed keys make text, Shift+Home selects, Ctrl+B makes
// it bold, and the screen shows the text.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <vector>

#include "outside/qote/rtf.h"
#include "platform/testkit/x_server.h"
#include "platform/window/messages.h"
#include "platform/x11/x11_start.h"
#include "tests/qote/editor_entry_points.h"
#include "tests/qote/rich_text_support.h"

namespace {

using qoplat::testkit::XPerson;
using qoplat::testkit::XServer;

// Drives the editor through a real display and judges it twice: by the RTF it stores, parsed back
// into a document, and by the pixels on the screen. The order matters: the server runs, the
// display is opened, the windows are made, and only then does XPerson join by the same server
// name. Input comes back through the X server, so messages are settled or pumped before a result
// is read.
qote::RichDocument storedDocument(const qotest::TerApi& api, HWND editor) {
  qote::RichDocument doc;
  qote::readRtf(qotest::storedBytes(api, editor), doc);
  return doc;
}

TEST(EditorOnDisplay, TypedTextIsShownAndStoredWithItsLooks) {
  if (!XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  XServer server;
  ASSERT_TRUE(server.running());
  ASSERT_NE(qoplat::x11::openDisplay(server.name().c_str()), nullptr);
  {
    qotest::TerApi api = qotest::loadTerApi();
    ASSERT_TRUE(api.CreateTerWindow);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QoRichTextDisplayParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "QoRichTextDisplayParent", "rich text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                  420, 240, nullptr, nullptr, nullptr, nullptr);
    std::vector<unsigned char> record = qotest::creationRecord(parent, 400, 200, false, {}, "DejaVu Sans", 14);
    HWND editor = api.CreateTerWindow(record.data());
    // The record carries the handle of the one-byte start text, so it is freed only once
    // CreateTerWindow has returned, and ahead of the assertion so that a failed creation does not
    // leak it.
    qotest::freeRecordBuffer(record);
    ASSERT_TRUE(editor);
    qoplat::testkit::settleDisplay();

    XPerson person(server.name());
    POINT at{20, 12};
    ClientToScreen(editor, &at);
    person.click(at);
    qoplat::testkit::settleDisplay();
    for (KeySym k : {XK_a, XK_b, XK_c, XK_space, XK_d, XK_e}) person.tap(k);
    person.key(XK_Shift_L, true);
    person.tap(XK_Home);
    person.key(XK_Shift_L, false);
    person.key(XK_Control_L, true);
    person.tap(XK_b);
    person.key(XK_Control_L, false);
    // End drops the selection first; otherwise Return would replace "abc de" instead of breaking
    // the line after it.
    person.tap(XK_End);
    person.tap(XK_Return);
    person.tap(XK_x);
    EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return storedDocument(api, editor).plainText() == "abc de\r\nx"; }, 5000))
        << storedDocument(api, editor).plainText();
    qote::RichDocument doc = storedDocument(api, editor);
    ASSERT_TRUE(qotest::styleAt(doc, "abc"));
    EXPECT_EQ(qotest::styleAt(doc, "abc")->bits, qote::kStyleBold);
    qoplat::testkit::settleDisplay();

    // The text is on the screen: dark ink where the first line stands.
    POINT corner{0, 0};
    ClientToScreen(editor, &corner);
    std::vector<uint32_t> pixels = person.grab(RECT{corner.x, corner.y, corner.x + 120, corner.y + 24});
    int dark = 0;
    // A pixel is dark when each of its three low bytes is below 0x60: 0x202020 counts, 0xFF0000
    // does not. The grab holds 120 x 24 = 2880 pixels, and more than 30 must be dark.
    for (uint32_t p : pixels) dark += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
    EXPECT_GT(dark, 30);
    DestroyWindow(parent);
    UnregisterClassA("QoRichTextDisplayParent", nullptr);
  }
  // Runs after the inner block, so the windows and XPerson are gone before the display closes.
  qoplat::x11::closeDisplay();
}

}  // namespace

// The picture field window as a person meets it: a picture at its own size
// with scroll bars, fitted and stretched, centred; the keys that scroll,
// delete, copy and paste; show-only windows; the link dialog and the
// full-screen view. Pictures of each mode are written beside the tests.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../core/packed_dib.h"
#include "control_windows.h"
#include "controls/image_window.h"
#include "core/memory.h"
#include "platform/gdi/gdi.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/keys.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/system_metrics.h"
#include "platform/controls/dialog.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

using controltest::ControlWindows;

// Puts generated pictures into picture windows and checks the result by pixels, scroll positions,
// style bits, notifications and clipboard contents. testPicture gives the parts of a picture their
// own colours, so a single pixel tells which part is visible and whether it was scaled. make
// builds a window with a style, a scale and a background colour, and the tests then work it with
// keys, clicks, messages and direct calls. The link and full-screen dialogs are modal, so their
// steps are queued before the call that opens them.
constexpr unsigned short kPictureId = 40;
// Differs from the four picture colours, so this grey at a pixel means that no picture covers it.
constexpr COLORREF kWorkspace = RGB(128, 128, 128);

// A 24-bit picture of w x h: red left half, blue right half, a green first
// row and a yellow last column, so that its corners and scaling show.
cImage testPicture(int w, int h) {
  std::vector<unsigned char> dib = packedDib(w, h, 24, 0, 0);
  // Rows are padded to a multiple of four bytes: 30 pixels need 90 bytes and take 92.
  int stride = ((w * 24 + 31) / 32) * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixels follow the 40-byte header, and rows are stored bottom up: with h = 20, row 0 of the
      // picture is the 19th after the first stored row.
      unsigned char* p = dib.data() + 40 + static_cast<size_t>(h - 1 - y) * stride + 3 * x;
      // The order of the conditions settles the corners: the last column wins over the first row,
      // so the top right pixel is yellow, not green.
      uint32_t c = x == w - 1 ? 0xFFFF00 : y == 0 ? 0x00FF00 : x < w / 2 ? 0xFF0000 : 0x0000FF;
      // A 24-bit pixel is stored blue, green, red, so the low byte of c goes first: red, 0xFF0000,
      // becomes 0, 0, 255.
      p[0] = static_cast<unsigned char>(c);
      p[1] = static_cast<unsigned char>(c >> 8);
      p[2] = static_cast<unsigned char>(c >> 16);
    }
  cImage image;
  // The buffer goes away when this function returns, so the image needs its own copy of the bytes.
  image.setCopy(dib.data(), static_cast<int32_t>(dib.size()));
  return image;
}

class ImageWindow : public ControlWindows {
 protected:
  std::unique_ptr<cImageWnd> make(uint32_t style, int scale, RECT r = RECT{10, 10, 110, 90}, int border = 1) {
    auto w = std::make_unique<cImageWnd>(parent, kPictureId, border, style);
    w->setFillColor(kWorkspace);
    w->movesize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    w->setScale(scale);
    // Lets the messages caused by sizing and scaling run out before a test looks at the window.
    ui.runUntilIdle();
    return w;
  }
  bool hasBar(HWND w, int bar) const {
    return (GetWindowLongA(w, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
  }
  COLORREF at(HWND w, int x, int y) {
    // Pending painting is done first, or the pixel could still show the state before the last
    // change.
    UpdateWindow(w);
    return ui.pixel(w, x, y);
  }
  void picturePng(const char* name) {
    UpdateWindow(parent);
    EXPECT_TRUE(ui.writePng(parent, std::string(QO_TEST_BINARY_DIR) + "/" + name));
  }
  int clearedNotes() const {
    int n = 0;
    for (const auto& note : notes) n += note.code == NOTI_IMAGECLEARED;
    return n;
  }
};

TEST_F(ImageWindow, AtItsOwnSizeALargerPictureScrollsUntilTheWindowHoldsIt) {
  auto w = make(IMAGEWND_SCROLLBARS, IMAGE_SCALE_ACTUAL);
  w->setImage(testPicture(300, 200));
  ui.runUntilIdle();
  EXPECT_TRUE(hasBar(w->wnd(), SB_HORZ));
  EXPECT_TRUE(hasBar(w->wnd(), SB_VERT));
  EXPECT_EQ(at(w->wnd(), 5, 0), RGB(0, 255, 0));  // the first row, unscaled
  EXPECT_EQ(at(w->wnd(), 5, 5), RGB(255, 0, 0));
  picturePng("image_window_actual.png");
  // Keys scroll by a sixteenth of the window; End of the range shows the
  // picture's last column.
  SetFocus(w->wnd());
  pressKey(VK_RIGHT);
  RECT client;
  // Measured while the bars are showing, since they take their width from the client area and the
  // scroll limits follow from what is left.
  GetClientRect(w->wnd(), &client);
  EXPECT_EQ(w->scrollX(), client.right / 16);
  // Far more steps than the range holds, to show that the position stops at its limit. With a
  // client width of 80, a key moves 5 pixels and sixty keys 300, past the limit of 300 - 80 = 220.
  for (int i = 0; i < 60; ++i) pressKey(VK_RIGHT);
  EXPECT_EQ(w->scrollX(), 300 - client.right);
  EXPECT_EQ(at(w->wnd(), client.right - 1, 5), RGB(255, 255, 0));
  pressKey(VK_NEXT);
  EXPECT_EQ(w->scrollY(), client.bottom / 2);
  EXPECT_EQ(at(w->wnd(), client.right - 1, 5), RGB(255, 255, 0));
  // Blue right beside the yellow column shows that the picture is still drawn pixel for pixel at
  // the end of the range.
  EXPECT_EQ(at(w->wnd(), client.right - 2, 5), RGB(0, 0, 255));
  picturePng("image_window_scrolled.png");
  pressKey(VK_HOME);
  EXPECT_EQ(w->scrollX(), 0);
  // Home resets only the horizontal position.
  EXPECT_EQ(w->scrollY(), client.bottom / 2);
  // A window large enough for the picture drops its bars and goes back.
  w->movesize(0, 0, 340, 250);
  ui.runUntilIdle();
  EXPECT_FALSE(hasBar(w->wnd(), SB_HORZ));
  EXPECT_FALSE(hasBar(w->wnd(), SB_VERT));
  // A window of 340 x 250 holds all of 300 x 200. A position left over from before would cut off
  // the top rows.
  EXPECT_EQ(w->scrollY(), 0);
}

TEST_F(ImageWindow, FittedAndStretchedPicturesFillTheWindowWithoutBars) {
  // Fitting keeps the proportions: a square picture in a window of about 160 x 80 becomes about 80
  // x 80, with some 40 pixels of workspace on either side.
  auto fit = make(IMAGEWND_SCROLLBARS | IMAGEWND_CENTRED, IMAGE_SCALE_FIT, RECT{10, 10, 170, 90});
  fit->setImage(testPicture(300, 300));
  auto stretched = make(0, 50, RECT{190, 10, 350, 90});
  stretched->setImage(testPicture(300, 300));
  ui.runUntilIdle();
  EXPECT_FALSE(hasBar(fit->wnd(), SB_HORZ));
  EXPECT_FALSE(hasBar(fit->wnd(), SB_VERT));
  RECT client;
  GetClientRect(fit->wnd(), &client);
  // Fitted and centred: a square in the middle, the workspace beside it.
  EXPECT_EQ(at(fit->wnd(), 2, client.bottom / 2), kWorkspace);
  EXPECT_EQ(at(fit->wnd(), client.right / 2 - 10, client.bottom / 2), RGB(255, 0, 0));
  EXPECT_EQ(at(fit->wnd(), client.right / 2 + 10, client.bottom / 2), RGB(0, 0, 255));
  // Stretched over the whole window.
  GetClientRect(stretched->wnd(), &client);
  EXPECT_EQ(at(stretched->wnd(), 1, client.bottom / 2), RGB(255, 0, 0));
  // The picture's last column reaches the window's last column, so the picture was shrunk to the
  // window and not cut off.
  EXPECT_EQ(at(stretched->wnd(), client.right - 1, client.bottom / 2), RGB(255, 255, 0));
  picturePng("image_window_fit_and_stretch.png");
}

TEST_F(ImageWindow, DeleteEmptiesAnEditableWindowAndNotAShowOnlyOne) {
  auto w = make(0, IMAGE_SCALE_ACTUAL);
  w->setImage(testPicture(20, 20));
  // Cleared after the picture is set, so that the 1 checked at the end can only come from the
  // deletion.
  w->setModify(0);
  w->SetShowOnly(1);
  SetFocus(w->wnd());
  pressKey(VK_DELETE);
  EXPECT_FALSE(w->image().isEmpty());
  EXPECT_EQ(clearedNotes(), 0);
  // Query 3 follows whether the picture may be deleted, while query 1 stays available in a
  // show-only window.
  EXPECT_EQ(SendMessageA(w->wnd(), DOC_QUERYAVAIL, 3, 0), 0);
  EXPECT_EQ(SendMessageA(w->wnd(), DOC_QUERYAVAIL, 1, 0), 1);
  w->SetShowOnly(0);
  EXPECT_EQ(SendMessageA(w->wnd(), DOC_QUERYAVAIL, 3, 0), 1);
  pressKey(VK_DELETE);
  EXPECT_TRUE(w->image().isEmpty());
  EXPECT_EQ(clearedNotes(), 1);
  EXPECT_EQ(w->modified(), 1);
  EXPECT_EQ(at(w->wnd(), 5, 5), kWorkspace);
}

TEST_F(ImageWindow, PicturesGoToAndComeFromTheClipboard) {
  auto from = make(0, IMAGE_SCALE_ACTUAL);
  auto to = make(0, IMAGE_SCALE_ACTUAL, RECT{150, 10, 250, 90});
  // Cutting an empty window leaves the clipboard as it was.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Three bytes hold the two letters and the closing zero. SetClipboardData takes over the block,
  // so it is not freed here.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(text), "hi", 3);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  SetFocus(from->wnd());
  ui.pressKey('X', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // Text only: paste changes nothing.
  SetFocus(to->wnd());
  ui.pressKey('V', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_TRUE(to->image().isEmpty());
  EXPECT_EQ(SendMessageA(to->wnd(), DOC_QUERYAVAIL, 2, 0), 0);
  // Copied from one window, pasted into the other.
  from->setImage(testPicture(30, 20));
  SetFocus(from->wnd());
  ui.pressKey('C', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(SendMessageA(to->wnd(), DOC_QUERYAVAIL, 2, 0), 1);
  SetFocus(to->wnd());
  ui.pressKey('V', {VK_CONTROL});
  ui.runUntilIdle();
  ASSERT_FALSE(to->image().isEmpty());
  EXPECT_EQ(to->cxImage(), 30);
  // Column 29 is the last of 30, so yellow there shows that the picture arrived at its full width.
  EXPECT_EQ(at(to->wnd(), 29, 5), RGB(255, 255, 0));
  // A packed bitmap from another program is taken as well.
  std::vector<unsigned char> dib = packedDib(4, 3, 24, 0, 0, {}, 0x40);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  std::memcpy(GlobalLock(block), dib.data(), dib.size());
  GlobalUnlock(block);
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
  EXPECT_EQ(to->paste(), 1);
  // The width goes from 30 to 4, so the pasted picture replaced the one before it.
  EXPECT_EQ(to->cxImage(), 4);
  // The clipboard is shared with other programs and tests, so it is left empty.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(ImageWindow, TheLeftButtonReleasedInTheWindowIsReported) {
  auto w = make(0, IMAGE_SCALE_ACTUAL);
  click(w->wnd(), 20, 20);
  int ups = 0;
  for (const auto& note : notes) ups += note.code == NOTI_IMAGEBUTTONUP;
  EXPECT_EQ(ups, 1);
  // The click also takes the focus, which the scrolling and editing keys depend on.
  EXPECT_EQ(GetFocus(), w->wnd());
}

TEST_F(ImageWindow, TheLinkDialogAllowsOkOnlyWithANameUnlessAskedOtherwise) {
  for (int flags : {0, 1}) {
    SCOPED_TRACE(flags);
    // Neither TRUE nor FALSE, so the check below fails if the first step never ran.
    BOOL okEnabled = -1;
    char name[261] = {};
    shelltest::inSteps(ui, {[&] {
                              HWND dialog = GetActiveWindow();
                              // Read before anything is typed, while the name is still empty.
                              okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
                              ui.typeText("pic.gif");
                            },
                            [&] {
                              HWND dialog = GetActiveWindow();
                              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                              ui.pressKey(VK_RETURN);
                            }});
    EXPECT_EQ(DlgLinkFile(top, name, LINKFILE_IMAGE, flags, nullptr), 1);
    EXPECT_EQ(okEnabled, flags ? TRUE : FALSE);
    EXPECT_STREQ(name, "pic.gif");
  }
}

TEST_F(ImageWindow, TheFullScreenViewShowsThePictureUntilEscape) {
  cImage picture = testPicture(40, 30);
  bool shown = false;
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    // This handle hides the cImage of the same name outside the step.
    HWND picture = GetDlgItem(dialog, 1);
    UpdateWindow(picture);
    RECT client;
    GetClientRect(picture, &client);
    // A little left of the middle lies in the red half, clear of the seam between the two colours.
    shown = ui.pixel(picture, client.right / 2 - 5, client.bottom / 2) == RGB(255, 0, 0);
    EXPECT_TRUE(ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/image_window_full_screen.png"));
    ui.pressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(DlgImageFull(top, picture), 0);
  // Stays false if the queued step never ran, so a dialog that closed by itself would not pass.
  EXPECT_TRUE(shown);
}

}  // namespace

// The pointer's shape over our windows on a real X server: the wait cursor
// of a program that is starting, and the desktop's own cursors once the
// program waits for the person.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/testkit/x_server.h"
#include "platform/window/caret.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/platform/screen_pictures.h"
#include "tests/platform/x_display.h"

using namespace qotest;

namespace {

// The cursor the server shows at the pointer. Cursors the theme library
// makes carry the name of their shape; the cursor font's own shapes have
// none and only black, white and clear pixels.
struct PointerShape {
  std::string name;
  bool blackAndWhite = true;
  // The picture over a grey background, for a person to look at.
  std::vector<uint32_t> onGrey;
  int width = 0, height = 0;
};

PointerShape pointerShape(Display* display) {
  PointerShape shape;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return shape;
  if (image->name) shape.name = image->name;
  shape.width = image->width;
  shape.height = image->height;
  for (int i = 0; i < image->width * image->height; ++i) {
    auto p = static_cast<uint32_t>(image->pixels[i]);
    shape.blackAndWhite &= p == 0 || p == 0xFF000000u || p == 0xFFFFFFFFu;
    // Premultiplied: the colour plus what the grey shows through.
    uint32_t clear = 255 - (p >> 24), grey = 0x80 * clear / 255, out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= std::min<uint32_t>(255, ((p >> shift) & 0xFF) + grey) << shift;
    shape.onGrey.push_back(out);
  }
  XFree(image);
  return shape;
}

// The name the desktop's theme gives the cursor font's shape (none without
// a theme that has it), as Xlib makes it for any other program.
std::string desktopsName(Display* display, unsigned fontShape) {
  Cursor cursor = XCreateFontCursor(display, fontShape);
  Atom atom = None;
  // The name is the caller's to free.
  char* name = const_cast<char*>(XFixesGetCursorName(display, cursor, &atom));
  std::string found = name ? name : "";
  if (name) XFree(name);
  XFreeCursor(display, cursor);
  return found;
}

LRESULT CALLBACK startingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class X11CursorTest : public XDisplayTest {
 protected:
  void SetUp() override {
    XDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    int event = 0, error = 0;
    if (!XFixesQueryExtension(person->display(), &event, &error)) GTEST_SKIP() << "the server has no XFIXES";
    WNDCLASSA wc{};
    wc.lpfnWndProc = startingWindowProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
    wc.lpszClassName = "QoCursorTestStarting";
    RegisterClassA(&wc);
    before = SetCursor(nullptr);
  }
  void TearDown() override {
    SetCursor(before);
    XDisplayTest::TearDown();
    UnregisterClassA("QoCursorTestStarting", nullptr);
  }
  HCURSOR before;
};

// A program shows its wait cursor over the window it puts up while it
// starts (the logo); making it must not load the cursor theme, whose
// animated wait cursor cost the first window more than 10 ms. Once the
// program waits for the person, the cursor it shows, and any it shows
// afterwards, are the desktop's.
TEST_F(X11CursorTest, TheWaitCursorOfAStartingProgramIsTheFontsUntilItWaitsThenTheDesktops) {
  HWND logo = CreateWindowExA(0, "QoCursorTestStarting", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  UpdateWindow(logo);
  qoplat::x11::syncDisplay();
  person->moveTo(POINT{250, 200});
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  qoplat::x11::syncDisplay();
  PointerShape starting = pointerShape(person->display());
  EXPECT_EQ(starting.name, "");
  EXPECT_TRUE(starting.blackAndWhite);
  writePixels(std::string(QO_TEST_BINARY_DIR) + "/pointer-while-starting.png", starting.onGrey, starting.width,
              starting.height);

  // The desktop's wait cursor is animated: the server names it until its
  // picture first changes, and then shows its frames, which carry no name
  // but are in colour (the cursor font's shapes are black and white).
  const std::string desktopsWatch = desktopsName(person->display(), XC_watch);
  const auto desktops = [&](const PointerShape& shown) {
    return shown.name == desktopsWatch || (shown.name.empty() && !shown.blackAndWhite);
  };
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return desktops(pointerShape(person->display())); }))
      << "shown: " << pointerShape(person->display()).name << ", the desktop's: " << desktopsWatch;
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));

  // (The theme's wait cursor is animated, and its picture here is a
  // placeholder: the text cursor shows what the theme made.)
  SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
  qoplat::x11::syncDisplay();
  PointerShape text = pointerShape(person->display());
  EXPECT_EQ(text.name, desktopsName(person->display(), XC_xterm));
  writePixels(std::string(QO_TEST_BINARY_DIR) + "/pointer-text-once-waiting.png", text.onGrey, text.width, text.height);
}

}  // namespace

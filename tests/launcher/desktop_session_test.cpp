// The sample application on a desktop, as a person uses it: it stays open
// while they look at it, takes what they type and ends when they close it.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "platform/testkit/desktop_programs.h"
#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;
using qoplat::cp949ToUtf8;

class DesktopSession : public SampleOnDisplay {
 protected:
  // The pixels where two pictures of the window differ, but for a caret.
  static RECT differenceBesideTheCaret(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                       const RECT& area) {
    RECT d = difference(a, b, area);
    return d.right - d.left <= 3 && d.bottom - d.top <= 40 ? RECT{} : d;
  }
  static std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  // The colour of the caption's middle, above everything drawn on it.
  uint32_t captionColour(::Window main) {
    RECT r = screenRect(main);
    return person->grab(RECT{(r.left + r.right) / 2, r.top + 5, (r.left + r.right) / 2 + 1, r.top + 6})[0];
  }
};

// One session of a person at the sample application: it stays open past
// the caret's blinks, takes a new phone number, tells an impossible date
// once (in a box, not on stderr) and ends with Alt+F4, the record written.
TEST_F(DesktopSession, StaysOpenTakesTypingTellsABadDateOnceAndEndsAtAltF4) {
  std::string phone = firstPersonField(kPhoneField);
  ASSERT_NE(phone, "?");
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);

  // Past the logo and the first blinks of the caret the application is
  // still there, and its caret still blinks in the field that has the
  // focus.
  RECT window = screenRect(main);
  ASSERT_TRUE(logoGone()) << "the logo stayed";
  RECT caret = blinkingCaret(window);
  ASSERT_GT(caret.bottom, caret.top) << "no caret blinks in the window";
  EXPECT_FALSE(ended()) << "ended by itself with " << exitCode << ": " << stderrText();
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_on_display.png");
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";

  // The phone number (the third field; Tab selects its text) gets a new one.
  person->tap(XK_Tab);
  person->tap(XK_Tab);
  typeText("0212345678");
  RECT phoneCaret{};
  ASSERT_TRUE(waitFor(
      [&] {
        phoneCaret = blinkingCaret(window, 1500);
        return phoneCaret.top > caret.top;
      },
      5000))
      << "the caret did not move to a lower field";

  // On to the birthday (the fifth field): an impossible date, and Tab.
  person->tap(XK_Tab);
  person->tap(XK_Tab);
  typeText("2024.02.30");
  person->tap(XK_Tab);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 10000)) << stderrText();
  writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/sample_on_display_date_box.png");
  // The person closes the box with Enter: the caret blinks in the date
  // again, and no second box came.
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return otherWindowShown(main) == 0; }, 5000)) << "a second box came";
  RECT back{};
  ASSERT_TRUE(waitFor(
      [&] {
        back = blinkingCaret(window, 1500);
        return back.bottom > back.top;
      },
      8000));
  EXPECT_GT(back.top, phoneCaret.top);
  EXPECT_EQ(otherWindowShown(main), 0u);
  ASSERT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_NE(boxesLogged()[0].find(cp949ToUtf8("2월은 29까지 있습니다.")), std::string::npos) << boxesLogged()[0];
  EXPECT_EQ(stderrText().find("[message box]"), std::string::npos) << stderrText();

  // Escape gives the date back; Alt+F4 closes the window and the form
  // writes the record as it closes.
  person->tap(XK_Escape);
  closedByAltF4();
  EXPECT_EQ(stderrText().find("ending the message loop"), std::string::npos) << stderrText();
  EXPECT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_EQ(firstPersonField(kPhoneField), "0212345678");
  EXPECT_NE(phone, "0212345678");
}

// Text of two lines copied in another program and pasted with Ctrl+V into
// the phone number: the field takes the first line, and it is stored. The
// field's text copied with Ctrl+C is what another program then pastes, and
// the application ends cleanly with the clipboard having gone both ways.
TEST_F(DesktopSession, TwoLinesCopiedElsewhereGiveAFieldTheirFirstLine) {
  if (qoplat::testkit::installedProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed (Debian package xclip)";
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";
  ASSERT_TRUE(logoGone()) << "the logo stayed";
  const std::string lines = folder / "lines.txt";
  folder.write("lines.txt", "02-555-1234\n02-555-9999\n");
  const std::vector<std::string> onDisplay{"DISPLAY=" + server->name()};
  qoplat::testkit::DesktopProgram copier({"sh", "-c", "xclip -quiet -i -selection clipboard < '" + lines + "'"},
                                         onDisplay);
  Atom clipboard = XInternAtom(person->display(), "CLIPBOARD", False);
  ASSERT_TRUE(waitFor([&] { return XGetSelectionOwner(person->display(), clipboard) != None; }, 5000));
  const ::Window copiersWindow = XGetSelectionOwner(person->display(), clipboard);
  person->tap(XK_Tab);
  person->tap(XK_Tab);
  person->key(XK_Control_L, true);
  person->tap(XK_v);
  person->key(XK_Control_L, false);

  // The whole field copied: the application holds the clipboard now.
  person->key(XK_Shift_L, true);
  person->tap(XK_Home);
  person->key(XK_Shift_L, false);
  person->key(XK_Control_L, true);
  person->tap(XK_c);
  person->key(XK_Control_L, false);
  ASSERT_TRUE(waitFor(
      [&] {
        ::Window owner = XGetSelectionOwner(person->display(), clipboard);
        return owner != None && owner != copiersWindow;
      },
      5000))
      << "the application did not take the clipboard";
  const std::string pasted = folder / "pasted.txt";
  {
    qoplat::testkit::DesktopProgram reader({"sh", "-c", "xclip -o -selection clipboard > '" + pasted + "'"},
                                           onDisplay);
    EXPECT_TRUE(waitFor([&] { return folder.read("pasted.txt") == "02-555-1234"; }, 5000))
        << "another program pasted \"" << folder.read("pasted.txt") << "\"";
  }

  closedByAltF4();
  EXPECT_EQ(firstPersonField(kPhoneField), "02-555-1234");
}

// The window made smaller and as large again by the person shows just what
// it showed before: nothing of the smaller picture is left behind.
TEST_F(DesktopSession, ShrunkAndEnlargedAgainTheWindowShowsWhatItShowedBefore) {
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const int width = area.right - area.left, height = area.bottom - area.top;
  ASSERT_TRUE(logoGone()) << "the logo stayed";
  std::vector<uint32_t> before = settledPicture(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_before_shrinking.png");
  for (auto [w, h] : {std::pair{width * 3 / 5, height / 2}, std::pair{width / 3, height * 2 / 3}}) {
    person->resizeWindow(main, w, h);
    ASSERT_TRUE(waitFor([&] { return screenRect(main).right - screenRect(main).left == w; }, 5000));
    settledPicture(RECT{area.left, area.top, area.left + w, area.top + h});
    person->resizeWindow(main, width, height);
    ASSERT_TRUE(waitFor([&] { return screenRect(main).right - screenRect(main).left == width; }, 5000));
    std::vector<uint32_t> after = settledPicture(area);
    std::string png = std::string(QO_TEST_BINARY_DIR) + "/sample_enlarged_again_" + std::to_string(w) + ".png";
    writeScreenPng(area, png);
    RECT stale = differenceBesideTheCaret(before, after, area);
    EXPECT_EQ(stale.right - stale.left, 0) << "differs at " << text(stale) << ", see " << png;
  }
  EXPECT_FALSE(ended()) << stderrText();
}

// The desktop shows the application's icon (the run time's own when its
// launcher carries none), as the caption does.
TEST_F(DesktopSession, TheDesktopIsGivenTheApplicationsIcon) {
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  std::string icon = person->property(main, "_NET_WM_ICON");
  ASSERT_GE(icon.size(), 2 * sizeof(long));
  const long* words = reinterpret_cast<const long*>(icon.data());
  EXPECT_EQ(words[0], 32);
  EXPECT_EQ(words[1], 32);
  EXPECT_EQ(icon.size(), (2 + 32 * 32) * sizeof(long));
  EXPECT_EQ(static_cast<uint32_t>(words[2]) >> 24, 0u);                 // a clear corner
  EXPECT_EQ(static_cast<uint32_t>(words[2 + 16 * 32 + 16]) >> 24, 255u);  // an opaque middle
  XWMHints* hints = XGetWMHints(person->display(), main);
  ASSERT_NE(hints, nullptr);
  EXPECT_TRUE(hints->flags & IconPixmapHint);
  EXPECT_TRUE(hints->flags & IconMaskHint);
  ::Window root;
  int x, y;
  unsigned w = 0, h = 0, border, depth;
  EXPECT_TRUE(XGetGeometry(person->display(), hints->icon_pixmap, &root, &x, &y, &w, &h, &border, &depth));
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(h, 32u);
  XFree(hints);
  RECT r = screenRect(main);
  writeScreenPng(RECT{r.left, r.top, r.left + 200, r.top + 40},
                 std::string(QO_TEST_BINARY_DIR) + "/sample_caption_icon.png");
}

// On a desktop with a window manager the caption is drawn inactive while
// another program has the keys, and nothing of ours takes them back, until
// the person clicks the window again.
TEST_F(DesktopSession, TheCaptionStaysInactiveWhileAnotherProgramHasTheKeys) {
  if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
  if (qoplat::testkit::installedProgram("xmessage").empty())
    GTEST_SKIP() << "xmessage is not installed (Debian package x11-utils)";
  qoplat::testkit::WindowManager manager(server->name());
  ASSERT_TRUE(manager.running());
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";
  ASSERT_TRUE(logoGone()) << "the logo stayed";
  const uint32_t active = captionColour(main);

  // Another program's window comes up at the corner of the screen and the
  // person clicks into it.
  qoplat::testkit::DesktopProgram other({"xmessage", "-geometry", "200x100+800+640", "another program"},
                                        {"DISPLAY=" + server->name()});
  ASSERT_TRUE(waitFor([&] { return keysGoTo() != main && keysGoTo() > PointerRoot; }, 5000))
      << "the other program did not get the keys";
  person->click(POINT{900, 660});
  const ::Window otherKeys = keysGoTo();
  // Some blinks of the caret later the keys are still with the other
  // program, and our caption says so.
  EXPECT_FALSE(waitFor([&] { return keysGoTo() != otherKeys; }, 2000)) << "the keys were taken back";
  const uint32_t inactive = captionColour(main);
  writeScreenPng(RECT{0, 0, 1024, 768}, std::string(QO_TEST_BINARY_DIR) + "/sample_caption_inactive.png");
  EXPECT_NE(inactive, active);

  // The person clicks the caption: the window is active again.
  RECT m = screenRect(main);
  person->click(POINT{(m.left + m.right) / 2, m.top + 8});
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000));
  EXPECT_TRUE(waitFor([&] { return captionColour(main) == active; }, 3000));
  EXPECT_FALSE(ended()) << stderrText();
}

}  // namespace

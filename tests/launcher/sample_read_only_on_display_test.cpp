// The sample on a read-only medium or share, as a person meets it on a
// desktop: it starts and shows its people, an edit is refused at once with
// the read-only message and gives the stored value back, and closing it
// says nothing more; its folder is left as it was.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"
#include "tests/support/read_only_mount.h"

namespace {

using qoplat::cp949ToUtf8;
using qotest::SampleOnDisplay;
using qotest::waitFor;

// The start form's name field, from the main window's top-left corner.
constexpr POINT kNameEdit{133, 130};

class SampleReadOnlyOnDisplay : public SampleOnDisplay {
 protected:
  // Its case does not look at the logo.
  SampleReadOnlyOnDisplay() { withoutLogo = true; }
};

TEST_F(SampleReadOnlyOnDisplay, ItStartsAnEditIsRefusedAtOnceAndClosingSaysNothing) {
  const std::string table = folder.read("app/ADDRESS.YB");
  onReadOnlyMedium = true;
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}, {"XDG_CACHE_HOME", folder / "cache"}};
  start();
  ::Window main = 0;
  ASSERT_TRUE(waitFor([&] { return ended() || (main = windowTitled("주소록")) != 0; }, 20000)) << stderrText();
  if (ended() && exitCode == qotest::kNoReadOnlyMount) GTEST_SKIP() << "no mount namespace for a read-only folder";
  ASSERT_NE(main, 0u) << "ended with " << exitCode << ": " << stderrText() << folder.read("boxes.log");
  const RECT window = screenRect(main);
  ASSERT_GT(blinkingCaret(window).bottom, 0) << "the application did not come up";
  EXPECT_TRUE(boxesLogged().empty()) << folder.read("boxes.log");

  // A digit typed at the end of the name: the record cannot be taken for
  // the edit, and the box says why.
  person->click(POINT{window.left + kNameEdit.x, window.top + kNameEdit.y});
  settle(window);
  person->tap(XK_End);
  typeText("5");
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 10000)) << "no box for the refused edit";
  settle(screenRect(box));
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_read_only_edit_refused.png");
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return otherWindowShown(main) == 0; }, 10000)) << "the box stayed";
  ASSERT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_NE(boxesLogged()[0].find(cp949ToUtf8("이 서류는 읽기 전용 상태입니다.")), std::string::npos) << boxesLogged()[0];

  // Closed without a word about the window's place it could not keep.
  closedByAltF4();
  EXPECT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_EQ(folder.read("app/ADDRESS.YB"), table);
  EXPECT_FALSE(folder.exists("app/TEMP"));
}

}  // namespace

// A person on a real X server opens a running form's own menu bar, which
// the form's open event set, and chooses an entry: its procedure runs in
// the form and the screen shows the count it keeps; the bar and the
// procedure come from the table's dictionary or from the form's document.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>
#include <atomic>
#include <thread>
#include <unistd.h>

#include "core/event.h"
#include "forms/form_header.h"
#include "language/actions/menu.h"
#include "platform/testkit/x_server.h"
#include "platform/x11/x11_start.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "tests/forms/form_menus_fixture.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"

namespace {

using qoplat::testkit::XPerson;

class FormMenusOnDisplay : public formtest::WithFormMenus<formtest::RunningFormOnDisplay> {
 protected:
  // The person opens the first menu of the form's bar and chooses its
  // first entry, which runs Bump: the screen shows the count. The open
  // menu is kept as a picture.
  void chooseTheFirstEntry(const char* picture) {
    ASSERT_EQ(GetMenu(top), view->menuHandle());
    qoplat::testkit::settleDisplay();
    RECT frame{};
    GetWindowRect(top, &frame);
    const POINT onBar{frame.left + 4 + 12, frame.top + 4 + 19 + 8};
    const POINT inMenu{onBar.x + 10, onBar.y + 24};
    const ::Window form = qoplat::x11::xWindowOf(top);
    // The menu runs a modal loop here: the person's hands work from a thread
    // of their own, each step waiting until the screen shows what it needs.
    XPerson hands(server.name());
    std::vector<uint32_t> seen;
    bool menuShown = false;
    std::atomic<bool> finished{false};
    std::thread person([&] {
      hands.click(onBar);
      for (int i = 0; i < 200 && !menuShown; ++i) {
        menuShown = hands.windowAt(inMenu) != form;
        if (!menuShown) usleep(50000);
      }
      qotest::screenStill(hands, RECT{frame.left, frame.top, frame.left + 320, frame.top + 160});
      seen = hands.grab(RECT{frame.left, frame.top, frame.left + 320, frame.top + 160});
      // The first entry, which a menu opened from the bar has chosen
      // already.
      hands.tap(XK_Return);
      finished = true;
    });
    const bool done = qoplat::testkit::pumpUntil([&] { return finished.load(); }, 30000);
    person.join();
    ASSERT_TRUE(done && menuShown);
    qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + picture, seen, 320, 160);
    ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "1.00"; }, 5000)) << shown("Count");
  }
};

TEST_F(FormMenusOnDisplay, APersonChoosesAnEntryOfTheFormsBarAndItsProcedureRuns) {
  root->eventSetAction(EVENT_OPEN, "menuSetMain", "main");
  ShowWindow(top, SW_SHOW);
  view = open();
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Bump", "Count = Count + 1;")) << message();
  chooseTheFirstEntry("form_menu_bar_on_display.png");
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// The bar, its menu and the procedure its entry runs kept in the form's
// own document.
TEST_F(FormMenusOnDisplay, TheFormsOwnBarRunsTheFormsOwnProcedure) {
  cMenu bar;
  bar.append(formtest::entry(">F:일"));
  ASSERT_TRUE(form->menus.add("main", bar));
  cMenu work;
  work.append(formtest::entry("세기=F:Bump"));
  ASSERT_TRUE(form->menus.add("일", work));
  ASSERT_TRUE(form->procedures.add("Bump", "Count = Count + 1;"));
  root->eventSetAction(EVENT_OPEN, "menuSetMain", "F:main");
  ShowWindow(top, SW_SHOW);
  view = open();
  ASSERT_NE(view, nullptr) << message();
  chooseTheFirstEntry("form_own_menu_bar_on_display.png");
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

}  // namespace

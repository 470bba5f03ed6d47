// The sample's query on a desktop: the person clicks the start form's query
// button, picks the query from the menu that opens and sees the grid of
// people with their number of contacts.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

class QueryOnDisplay : public SampleOnDisplay {};

TEST_F(QueryOnDisplay, TheQueryChosenFromTheMenuShowsItsGrid) {
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  start();
  ::Window main = 0;
  ASSERT_TRUE(waitFor([&] { return ended() || (main = windowTitled("주소록")) != 0; }, 20000)) << stderrText();
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";
  // Once the logo's time is over and the start has settled.
  waitFor([&] { return ended(); }, static_cast<int>(startedAt + 4000 - qotest::monotonicMs()));
  RECT window = screenRect(main);
  const std::vector<uint32_t> before = person->grab(window);
  // The query button, right of the fields under the find button.
  POINT button{window.left + 555, window.top + 133};
  person->click(button);
  ASSERT_TRUE(waitFor([&] { return person->grab(window) != before; }, 5000)) << "no menu came up";
  usleep(300 * 1000);
  writeScreenPng(RECT{0, 0, 1024, 768}, std::string(QO_TEST_BINARY_DIR) + "/query_menu.png");
  // The menu's one entry opens under the pointer.
  const std::vector<uint32_t> withMenu = person->grab(window);
  person->click(POINT{button.x + 50, button.y + 10});
  ASSERT_TRUE(waitFor([&] { return person->grab(window) != withMenu; }, 10000)) << "no grid came up";
  usleep(1000 * 1000);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/query_grid_on_display.png");
  EXPECT_FALSE(ended()) << stderrText();
  EXPECT_EQ(stderrText(), "");
  EXPECT_EQ(folder.read("boxes.log"), "");
}

}  // namespace

// The sample's query on a desktop: the person clicks the start form's query
// button, picks the query from the menu that opens and sees the grid of
// people with their number of contacts, whose result table lives in the
// application's temporary folder until the grid or the application ends.
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

class QueryOnDisplay : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  QueryOnDisplay() { withoutLogo = true; }
  // The table files of the application's temporary folder: the query's
  // steps and its result are ".TMP" tables, what they write on the way
  // (projections, tables made to be swapped in) ".YB" ones.
  std::set<std::string> temporaryTables() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(app() + "/TEMP", error)) {
      std::string name = entry.path().filename().string();
      if (endsWith(name, ".TMP") || endsWith(name, ".YB")) names.insert(name);
    }
    return names;
  }
  static bool endsWith(const std::string& name, const char* extension) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t n = std::strlen(extension);
    return upper.size() > n && upper.compare(upper.size() - n, n, extension) == 0;
  }
  // Once the grid is up and the query has ended, its one result table: the
  // tables of its steps are gone by then.
  bool oneResultTable() {
    return waitFor(
        [&] {
          const std::set<std::string> tables = temporaryTables();
          return tables.size() == 1 && endsWith(*tables.begin(), ".TMP");
        },
        10000);
  }
  // The start form's buttons are gone and the grid's white cells cover
  // much of the window: the result is shown.
  bool gridShown(const RECT& window) {
    return waitFor(
        [&] {
          if (ended()) return true;
          const std::vector<uint32_t> shot = person->grab(window);
          size_t white = 0;
          for (uint32_t p : shot) white += (p & 0xFFFFFF) == 0xFFFFFF;
          return startFormButton(window, 2).x == 0 && white * 4 > shot.size();
        },
        30000) &&
           !ended();
  }
  // The application started with its boxes logged: the start form's window
  // once settled (`mainWindow` is 0 when it did not come up).
  RECT startedForm() {
    environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
    mainWindow = startedMainWindow();
    return mainWindow ? settledForm(mainWindow) : RECT{};
  }
  // The start form's window once the logo is gone and the form stands
  // still on the screen, the keys going to it.
  RECT settledForm(::Window main) {
    EXPECT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";
    EXPECT_TRUE(logoGone()) << "the logo stayed";
    const RECT window = screenRect(main);
    settle(window);
    return window;
  }
  // 조회 → 사람별 연락 수, until the result's grid is on the screen.
  void openQuery(const RECT& window, const char* picture) {
    chooseFromButtonMenu(startFormButton(window, 2), 0);
    ASSERT_TRUE(gridShown(window)) << "the grid did not come up " << stderrText();
    ASSERT_TRUE(oneResultTable()) << "the result table is not in the temporary folder";
    settle(window);
    writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/" + picture);
  }
  // The grid closed: its result is gone and the form is there again.
  bool backOnTheForm(const RECT& window) {
    return waitFor([&] { return temporaryTables().empty() && startFormButton(window, 2).x != 0; }, 10000);
  }

  ::Window mainWindow = 0;
};

TEST_F(QueryOnDisplay, TheQueryResultClosesBackToTheFormByEscOrTheBackButton) {
  const RECT window = startedForm();
  ASSERT_NE(mainWindow, 0u);

  // Esc in the grid closes it.
  openQuery(window, "query_grid_with_back.png");
  person->tap(XK_Escape);
  ASSERT_TRUE(backOnTheForm(window)) << "Esc did not bring the form back";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/query_closed_by_escape.png");

  // 서류 → 마침 over the grid asks before it ends everything; No stays.
  openQuery(window, "query_grid_again.png");
  const std::vector<::Window> placed = placedWindowsShown();
  person->key(XK_Alt_L, true);
  person->tap(XK_f);
  person->key(XK_Alt_L, false);
  const ::Window menu = menuShown(placed);
  ASSERT_NE(menu, 0u) << "the document menu did not open";
  settle(screenRect(menu));
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/query_document_menu.png");
  person->tap(XK_Up);  // the last entry, 마침
  person->tap(XK_Return);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(mainWindow)) != 0; }, 10000)) << "마침 did not ask";
  // The question is on the screen: the box is drawn, not blank.
  EXPECT_TRUE(waitFor(
      [&] {
        const std::vector<uint32_t> shot = person->grab(screenRect(box));
        return std::any_of(shot.begin(), shot.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
      },
      10000))
      << "the box stayed blank";
  const RECT asking = screenRect(box);
  settle(asking);
  writeScreenPng(RECT{std::min(asking.left, window.left), std::min(asking.top, window.top),
                      std::max(asking.right, window.right), std::max(asking.bottom, window.bottom)},
                 std::string(QO_TEST_BINARY_DIR) + "/query_end_asks.png");
  person->tap(XK_n);
  ASSERT_TRUE(waitFor([&] { return otherWindowShown(mainWindow) == 0; }, 10000));
  EXPECT_FALSE(ended()) << "the application ended on No";

  // The tool bar's back button (preview, print, a gap, back) closes it too.
  person->click(POINT{window.left + 75, window.top + 55});
  ASSERT_TRUE(backOnTheForm(window)) << "the back button did not bring the form back";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/query_closed_by_back.png");

  closedByAltF4();
  EXPECT_EQ(stderrText(), "");
}

// A person who opens 서류 with Alt+F over the grid and backs out with Esc
// twice is back where they were: the first Esc leaves 서류 raised on the bar,
// the second leaves the menu, and neither reaches the grid, which closes on
// Esc. Alt alone then Down opens the menu as well.
TEST_F(QueryOnDisplay, EscTwiceBacksOutOfTheMenuAndLeavesTheGridOpen) {
  const RECT window = startedForm();
  ASSERT_NE(mainWindow, 0u);
  openQuery(window, "query_grid_before_menu.png");
  // The bar's first item (서류) inside the window's frame and caption: its
  // top-left corner is white while it stands out raised.
  const RECT barItem{window.left + 4, window.top + 23, window.left + 5, window.top + 24};
  auto barItemRaised = [&] { return (person->grab(barItem)[0] & 0xFFFFFF) == 0xFFFFFF; };
  auto menuOpen = [&] { return !placedWindowsShown().empty(); };  // a drop-down is placed by the program

  person->key(XK_Alt_L, true);
  person->tap(XK_f);
  person->key(XK_Alt_L, false);
  ASSERT_TRUE(waitFor(menuOpen, 10000)) << "Alt+F did not open 서류";
  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return !menuOpen() && barItemRaised(); }, 10000)) << "Esc did not go back to the bar";
  settle(window);
  EXPECT_TRUE(barItemRaised());
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/query_menu_bar_walked.png");
  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return !barItemRaised(); }, 10000)) << "the second Esc did not leave the menu";
  EXPECT_TRUE(gridShown(window)) << "the second Esc closed the grid";
  EXPECT_FALSE(temporaryTables().empty());

  // Alt alone selects 서류; Down opens it; Esc twice leaves again.
  person->tap(XK_Alt_L);
  ASSERT_TRUE(waitFor(barItemRaised, 10000)) << "Alt alone did not select 서류";
  person->tap(XK_Down);
  ASSERT_TRUE(waitFor(menuOpen, 10000)) << "Down did not open 서류";
  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return !menuOpen() && barItemRaised(); }, 10000));
  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return !barItemRaised(); }, 10000));

  // Esc now is the grid's: it closes back to the form.
  person->tap(XK_Escape);
  ASSERT_TRUE(backOnTheForm(window)) << "Esc did not bring the form back";
  closedByAltF4();
  EXPECT_EQ(folder.read("boxes.log"), "");
}

TEST_F(QueryOnDisplay, TheQueryChosenFromTheMenuShowsItsGridAndItsResultGoesWithTheApplication) {
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  const RECT window = settledForm(main);
  const std::vector<uint32_t> form = person->grab(window);
  EXPECT_TRUE(temporaryTables().empty());

  // 조회 → 사람별 연락 수: the query runs into a result table of its own.
  chooseFromButtonMenu(startFormButton(window, 2), 0, "query_menu.png");
  ASSERT_TRUE(gridShown(window)) << "the grid did not come up " << stderrText();
  EXPECT_NE(person->grab(window), form);
  ASSERT_TRUE(oneResultTable()) << "the result table is not in the temporary folder";
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/query_grid_on_display.png");
  EXPECT_EQ(otherWindowShown(main), 0u) << "a box came up instead of the grid";
  EXPECT_FALSE(ended()) << stderrText();

  // The application ends with the grid open: nothing of the result stays.
  closedByAltF4();
  EXPECT_TRUE(temporaryTables().empty()) << *temporaryTables().begin();
  EXPECT_EQ(stderrText(), "");
  EXPECT_EQ(folder.read("boxes.log"), "");
}

}  // namespace

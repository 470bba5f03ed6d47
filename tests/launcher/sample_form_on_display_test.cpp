// The sample's start form on a desktop as a new user meets it: a column of
// the contacts grid sized by dragging its header border, the caret bar
// that leaves no mark in the cells it left, the status bar's word on each
// field, the record menu's items greyed where they would change nothing,
// and a message box that keeps clicks behind it from starting the same
// work again.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::kContactsFirstBorderX;
using qotest::kContactsFirstRowY;
using qotest::kContactsHeaderY;
using qotest::kContactsRowHeight;
using qotest::kNextRecordButton;
using qotest::waitFor;

// Places in the main window, from its top-left corner (the start form lays
// itself out the same on every screen): the middle of the contacts grid's
// second row and of its second and third columns, and the birthday field.
constexpr int kSecondRowY = kContactsFirstRowY + kContactsRowHeight;
constexpr int kDateColumnX = 172;
constexpr int kKindColumnX = 267;
constexpr POINT kBirthday{133, 223};

class SampleFormOnDisplay : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  SampleFormOnDisplay() { withoutLogo = true; }
  POINT at(const RECT& window, int x, int y) const { return POINT{window.left + x, window.top + y}; }
  void drag(POINT from, POINT to) {
    person->moveTo(from);
    usleep(150 * 1000);
    person->press(1);
    for (int step = 1; step <= 4; ++step) {
      person->moveTo(POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
      usleep(60 * 1000);
    }
    person->release(1);
  }
  void look(const RECT& window, const char* name) {
    qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + name, person->grab(window),
                        window.right - window.left, window.bottom - window.top);
  }
  // The darkest pixels in a thin upright strip of the screen.
  int darkPixels(const RECT& strip) {
    int dark = 0;
    for (uint32_t p : person->grab(strip)) dark += ((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64;
    return dark;
  }
};

TEST_F(SampleFormOnDisplay, AGridColumnIsSizedByItsHeaderBorderAndTheCaretBarLeavesNoMark) {
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  RECT window = screenRect(main);
  ASSERT_GT(blinkingCaret(window).bottom, 0) << "the application did not come up";
  const RECT header{window.left + 20, window.top + kContactsHeaderY - 6, window.right - 20, window.top + kContactsHeaderY + 6};
  const std::vector<uint32_t> before = person->grab(header);

  // The border between the first two columns, dragged 40 pixels right: the
  // header is drawn anew with the wider column, and the border stands
  // where the pointer let go.
  drag(at(window, kContactsFirstBorderX, kContactsHeaderY), at(window, kContactsFirstBorderX + 40, kContactsHeaderY));
  settle(header);
  look(window, "sample_form_column_sized.png");
  EXPECT_NE(person->grab(header), before);
  const RECT oldBorder{window.left + kContactsFirstBorderX - 2, window.top + kContactsHeaderY - 4, window.left + kContactsFirstBorderX + 2,
                       window.top + kContactsHeaderY + 4};
  const RECT newBorder{window.left + kContactsFirstBorderX + 38, oldBorder.top, window.left + kContactsFirstBorderX + 42,
                       oldBorder.bottom};
  EXPECT_EQ(darkPixels(oldBorder), 0) << "the old border is still drawn";
  EXPECT_GT(darkPixels(newBorder), 0) << "no border where the pointer let go";

  // The caret bar stands where a cell's text begins; after it moved to two
  // other cells, the cells it left show no bar.
  const int dateX = kDateColumnX + 40, kindX = kKindColumnX + 40;
  person->click(at(window, kindX, kContactsFirstRowY));
  settle(window);
  const RECT firstBar = blinkingCaret(window);
  ASSERT_GT(firstBar.bottom, 0) << "no caret in the clicked cell";
  person->click(at(window, kindX, kSecondRowY));
  settle(window);
  person->click(at(window, dateX, kSecondRowY));
  settle(window);
  look(window, "sample_form_caret_left.png");
  EXPECT_EQ(darkPixels(RECT{firstBar.left - 1, firstBar.top, firstBar.right + 1, firstBar.bottom}), 0)
      << "a caret bar was left in the first cell";
  altF4();
  EXPECT_TRUE(waitFor([&] { return ended(); }, 20000));
  EXPECT_EQ(exitCode, 0) << stderrText();
}

// The status bar says what the field with the focus is for, a text of its
// own for each field the person clicks or tabs to.
TEST_F(SampleFormOnDisplay, TheStatusBarSaysWhatEachFieldIsFor) {
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  RECT window = screenRect(main);
  ASSERT_GT(blinkingCaret(window).bottom, 0) << "the application did not come up";
  // The status bar's text part, left of the size grip.
  const RECT status{window.left + 4, window.bottom - 18, window.right - 40, window.bottom - 4};
  // Each stop: the picture of the status bar and how much text it holds.
  std::vector<std::vector<uint32_t>> seen;
  std::vector<int> ink;
  auto note = [&] {
    settle(status);
    seen.push_back(person->grab(status));
    ink.push_back(darkPixels(status));
  };
  person->click(at(window, kBirthday.x, kBirthday.y - 96));  // the name
  note();
  person->click(at(window, kBirthday.x, kBirthday.y - 32));  // the address
  note();
  person->tap(XK_Tab);  // the birthday
  note();
  look(window, "sample_form_status_birthday.png");
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GT(ink[i], 40) << "no text in the status bar at stop " << i;
    if (i > 0) {
      EXPECT_NE(seen[i], seen[i - 1]) << "stop " << i << " says what the one before said";
    }
  }
}

// The 자료 menu opened with the mouse: on a person, 레코드 삭제 is offered
// and 레코드 복구 is grey; on a contact the person deleted with Ctrl+Delete
// in the grid, the other way round.
TEST_F(SampleFormOnDisplay, TheRecordMenuGreysWhatWouldChangeNothing) {
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  RECT window = screenRect(main);
  ASSERT_GT(blinkingCaret(window).bottom, 0) << "the application did not come up";
  // The 자료 title of the menu bar and the two record rows of its menu.
  constexpr POINT kRecordMenu{148, 32};
  const RECT deleteRow{window.left + 140, window.top + 75, window.left + 320, window.top + 88};
  const RECT restoreRow{window.left + 140, window.top + 94, window.left + 320, window.top + 107};
  struct Offered {
    int deleteInk, restoreInk;
  };
  auto openRecordMenu = [&](const char* picture) {
    person->click(at(window, kRecordMenu.x, kRecordMenu.y));
    settle(RECT{deleteRow.left, deleteRow.top, restoreRow.right, restoreRow.bottom});
    look(window, picture);
    Offered seen{darkPixels(deleteRow), darkPixels(restoreRow)};
    person->tap(XK_Escape);
    person->tap(XK_Escape);
    settle(window);
    return seen;
  };
  person->click(at(window, kBirthday.x, kBirthday.y - 96));  // the name
  settle(window);
  Offered onPerson = openRecordMenu("sample_form_record_menu_person.png");
  EXPECT_GT(onPerson.deleteInk, 30) << "레코드 삭제 is grey on a person";
  EXPECT_EQ(onPerson.restoreInk, 0) << "레코드 복구 is offered on a person who is not deleted";

  person->click(at(window, qotest::kContactsNoteColumnX, kContactsFirstRowY));
  settle(window);
  person->key(XK_Control_L, true);
  person->tap(XK_Delete);
  person->key(XK_Control_L, false);
  settle(window);
  Offered onDeleted = openRecordMenu("sample_form_record_menu_deleted_contact.png");
  EXPECT_EQ(onDeleted.deleteInk, 0) << "레코드 삭제 is offered on a deleted contact";
  EXPECT_GT(onDeleted.restoreInk, 30) << "레코드 복구 is grey on a deleted contact";
}

TEST_F(SampleFormOnDisplay, ClicksBehindAMessageBoxBringNoSecondBox) {
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  RECT window = screenRect(main);
  ASSERT_GT(blinkingCaret(window).bottom, 0) << "the application did not come up";
  // A birthday with a thirteenth month: Tab brings the date's box.
  person->click(at(window, kBirthday.x, kBirthday.y));
  settle(window);
  person->key(XK_Control_L, true);
  person->tap(XK_a);
  person->key(XK_Control_L, false);
  typeText("20241399");
  person->tap(XK_Tab);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 10000)) << "no box for the bad date";
  settle(screenRect(box));
  // The person clicks the form's next-record button twice while it is up.
  for (int i = 0; i < 2; ++i) {
    person->click(at(window, kNextRecordButton.x, kNextRecordButton.y));
    usleep(400 * 1000);
  }
  settle(window);
  look(RECT{window.left, window.top, window.right, window.bottom}, "sample_form_click_behind_box.png");
  EXPECT_EQ(windowsTitled("주소록").size(), 2u) << "one main window and one box";
  person->tap(XK_Return);
  EXPECT_TRUE(waitFor([&] { return windowsTitled("주소록").size() == 1; }, 10000)) << "a second box came";
}

}  // namespace

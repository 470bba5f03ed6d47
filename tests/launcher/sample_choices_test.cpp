// The sample's married box and company box on a desktop, as
// a person uses them: clicked, kept in the record when the person moves
// to the next one, and shown again on coming back; and a name typed over,
// whose first letter the form keeps for the report.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

// The fields that keep the choices, and where the objects stand on the
// form (the check box's corner is its sunken box's).
constexpr int kMarriedField = 5;
constexpr int kSortField = 6;
using qotest::kCheckBoxOnForm;
constexpr POINT kCompanyOnForm{132, 172};
constexpr POINT kNameOnForm{90, 52};
constexpr POINT kBirthdayOnForm{90, 148};
using qotest::kNameField;
constexpr int kInitialField = 7;

class SampleChoices : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  SampleChoices() { withoutLogo = true; }
  // Starts the application and waits for the start form: the main window,
  // where it is, the married box's corner and the form's corner.
  void startWithForm() {
    main = startedMainWindow();
    ASSERT_NE(main, 0u);
    window = screenRect(main);
    ASSERT_TRUE(waitFor([&] { return (box = uncheckedBox(window)).x >= 0; }, 10000))
        << "no unchecked box on the screen; " << stderrText();
    origin = POINT{box.x - kCheckBoxOnForm.x, box.y - kCheckBoxOnForm.y};
  }
  ::Window main = 0;
  RECT window{};
  POINT box{-1, -1};
  POINT origin{};
  // Whether person 1's choices are on the disk as given, within a while.
  bool firstPersonChose(const char* married, const char* sort) {
    return waitFor(
        [&] { return storedPersonField(0, kMarriedField) == married && storedPersonField(0, kSortField) == sort; },
        10000);
  }
  std::string firstPersonChoices() {
    return storedPersonField(0, kMarriedField) + ", " + storedPersonField(0, kSortField) + "; " + stderrText();
  }
  // Whether the box at the corner shows its tick.
  bool ticked(POINT box) {
    std::vector<uint32_t> px = person->grab(RECT{box.x + 4, box.y + 6, box.x + 5, box.y + 7});
    return !px.empty() && (px[0] & 0xFFFFFF) == 0;
  }
};

// Record 1 (person 1: not married, a person) is changed by the mouse: the
// box checked, "회사" chosen; Page Down writes it and shows person 2
// (married); unchecking there and Page Up writes person 2 and shows
// person 1's choices again; closing keeps everything.
TEST_F(SampleChoices, TheMarriedAndCompanyBoxesAreWrittenAndReadAgain) {
  ASSERT_EQ(storedPersonField(0, kMarriedField), "");
  ASSERT_EQ(storedPersonField(0, kSortField), "개인");
  ASSERT_NO_FATAL_FAILURE(startWithForm());

  person->click(POINT{box.x + 6, box.y + 6});
  ASSERT_TRUE(waitFor([&] { return ticked(box); }, 5000)) << "the click did not check the box";
  const POINT company{origin.x + kCompanyOnForm.x, origin.y + kCompanyOnForm.y};
  ASSERT_FALSE(ticked(company));
  person->click(POINT{company.x + 6, company.y + 6});
  ASSERT_TRUE(waitFor([&] { return ticked(company); }, 10000)) << "the click chose nothing; " << stderrText();
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000));
  // The choice's action writes the record as it stood before the choice
  // (the box already ticked); the choice itself is written when the person
  // leaves the record: only both fields together show Page Down was taken.
  person->tap(XK_Next);
  ASSERT_TRUE(firstPersonChose("예", "회사")) << "person 1 was not written: " << firstPersonChoices();
  ASSERT_TRUE(waitFor([&] { return ticked(box); }, 5000)) << "person 2 is married";
  EXPECT_FALSE(ticked(company)) << "person 2 is not a company";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_choices_second_person.png");

  // Person 2 unmarried by a click, then back to person 1.
  person->click(POINT{box.x + 6, box.y + 6});
  ASSERT_TRUE(waitFor([&] { return !ticked(box); }, 5000)) << "the click did not uncheck the box";
  person->tap(XK_Prior);
  ASSERT_TRUE(waitFor([&] { return storedPersonField(1, kMarriedField).empty(); }, 5000))
      << "person 2 was not written; " << stderrText();
  ASSERT_TRUE(waitFor([&] { return ticked(box); }, 5000)) << "person 1's check was not read again";
  EXPECT_TRUE(ticked(company)) << "person 1's company box was not read again";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_choices_first_person.png");

  // Closing keeps what was written.
  closedByAltF4();
  EXPECT_EQ(storedPersonField(0, kMarriedField), "예");
  EXPECT_EQ(storedPersonField(0, kSortField), "회사");
  EXPECT_EQ(storedPersonField(1, kMarriedField), "");
}

// The keyboard alone: Tab from the birthday reaches the married box, whose
// Space ticks it, then the company box, which Space ticks too; Page Down
// writes both.
TEST_F(SampleChoices, TabFromTheBirthdayReachesBothBoxesBeforeTheContacts) {
  ASSERT_NO_FATAL_FAILURE(startWithForm());
  person->click(POINT{origin.x + kBirthdayOnForm.x, origin.y + kBirthdayOnForm.y});
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000));
  settle(window);
  person->tap(XK_Tab);
  person->tap(XK_space);
  ASSERT_TRUE(waitFor([&] { return ticked(box); }, 5000)) << "Tab and Space did not check the box; " << stderrText();
  const POINT company{origin.x + kCompanyOnForm.x, origin.y + kCompanyOnForm.y};
  person->tap(XK_Tab);
  person->tap(XK_space);
  ASSERT_TRUE(waitFor([&] { return ticked(company); }, 10000)) << "Tab and Space chose nothing; " << stderrText();
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_choices_by_keys.png");
  person->tap(XK_Next);
  EXPECT_TRUE(firstPersonChose("예", "회사")) << "person 1 was not written: " << firstPersonChoices();
  closedByAltF4();
}

// The person's name chosen with Home and Shift+End, "yoon" typed over it;
// Page Down writes the record with "y" as its first letter.
TEST_F(SampleChoices, ANameTypedOverKeepsItsFirstLetter) {
  ASSERT_NO_FATAL_FAILURE(startWithForm());
  const RECT nameBox{origin.x + kNameOnForm.x - 10, origin.y + kNameOnForm.y - 8, origin.x + kNameOnForm.x + 150,
                     origin.y + kNameOnForm.y + 8};
  const std::vector<uint32_t> before = person->grab(nameBox);
  person->click(POINT{origin.x + kNameOnForm.x, origin.y + kNameOnForm.y});
  person->tap(XK_Home);
  person->key(XK_Shift_L, true);
  person->tap(XK_End);
  person->key(XK_Shift_L, false);
  for (KeySym k : {XK_y, XK_o, XK_o, XK_n}) person->tap(k);
  ASSERT_TRUE(waitFor([&] { return person->grab(nameBox) != before; }, 5000)) << "the name box did not change";
  settle(nameBox);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_name_typed_on_display.png");
  // Leaving the name runs its action, which writes the record with the
  // name first and keeps the first letter for the write of Page Down.
  person->tap(XK_Next);
  ASSERT_TRUE(waitFor(
      [&] { return storedPersonField(0, kNameField) == "yoon" && storedPersonField(0, kInitialField) == "y"; }, 5000))
      << "the name was not written: " << storedPersonField(0, kNameField) << ", "
      << storedPersonField(0, kInitialField) << "; " << stderrText();
  closedByAltF4();
}

}  // namespace

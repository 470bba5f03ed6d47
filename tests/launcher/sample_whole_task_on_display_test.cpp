// A person's task in the sample application, on a desktop with a window
// manager, started as scripts/run.sh starts it: a new person, deleted and
// undeleted, with a contact typed into the grid (shown at once), found
// again from the first person, the name edited with Home and End, a
// pending edit undone, a refused delete of a person with a contact, a bad
// date with clicks behind its box, a grid column sized, and Alt+F4;
// afterwards every value is read back from the tables.
#include <X11/keysym.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/testkit/desktop_programs.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::kContactsFirstBorderX;
using qotest::kContactsHeaderY;
using qotest::kNextRecordButton;
using qotest::waitFor;

// The sample's people and where its objects stand: the married box's
// corner on the form, the fields' rows (number, name, phone, address,
// birthday) 32 pixels apart from the first at (90, 20); the contacts grid's
// places stand beside the sample's desktop fixture.
using qotest::kCheckBoxOnForm;
constexpr int kFieldX = 90;
constexpr int kFirstFieldY = 20;
constexpr int kFieldStep = 32;
using qotest::kContactsFirstRowY;
using qotest::kContactsNoteColumnX;
using qotest::kContactsRowHeight;
constexpr int kNumberField = 0;
using qotest::kNameField;
constexpr int kPhoneField = 2;
constexpr int kBirthdayField = 4;
constexpr uint32_t kGridWorkspace = 0x808080;  // a grid's area below its rows
constexpr long kNewPerson = 300;  // the record the new person becomes (the sample has 300)

class SampleWholeTask : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  SampleWholeTask() { withoutLogo = true; }
  POINT field(int i) const { return POINT{origin.x + kFieldX, origin.y + kFirstFieldY + kFieldStep * i}; }
  // The row of the field on the screen.
  RECT fieldRow(int i) const {
    POINT p = field(i);
    return RECT{p.x - 20, p.y - 12, p.x + 300, p.y + 12};
  }
  POINT gridCell(int row) const {
    return POINT{window.left + kContactsNoteColumnX, window.top + kContactsFirstRowY + kContactsRowHeight * row};
  }
  void chord(std::initializer_list<KeySym> held, KeySym key) {
    for (KeySym k : held) person->key(k, true);
    person->tap(key);
    for (KeySym k : held) person->key(k, false);
  }
  // Lowercase letters, digits, spaces and dots.
  void typeKeys(const char* text) {
    for (const char* c = text; *c; ++c) {
      if (*c == ' ') person->tap(XK_space);
      else if (*c == '.') person->tap(XK_period);
      else if (*c >= '0' && *c <= '9') person->tap(XK_0 + (*c - '0'));
      else person->tap(XK_a + (*c - 'a'));
    }
  }
  // Waits until the screen stops changing in the area but for a caret.
  void settle(const RECT& area) { settledPicture(area); }
  // Whether the caret blinks in the field's row.
  bool caretIn(int i) { return caretBlinksIn(window, fieldRow(i)); }
  // Dark pixels (text) in an area of the screen.
  int inkIn(const RECT& area) {
    int ink = 0;
    for (uint32_t p : person->grab(area)) ink += (p & 0xFFFFFF) == 0;
    return ink;
  }
  void picture(const char* name) { writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/" + name); }

  // Light grey pixels (the text of a deleted record) in an area.
  int lightGreyIn(const RECT& area) {
    int grey = 0;
    for (uint32_t p : person->grab(area)) grey += (p & 0xFFFFFF) == 0xC0C0C0;
    return grey;
  }
  // The notes of the contacts of a person number.
  std::vector<std::string> storedNotes(int32_t number) {
    if (storedPersonField(0, 0) == "?") return {"?"};
    cTable contacts;
    if (!contacts.open((app() + "/CONTACT.YB").c_str())) return {"?"};
    std::vector<char> r(static_cast<size_t>(contacts.recSize()));
    std::vector<std::string> notes;
    for (long n = 0; n < contacts.entries(); ++n) {
      int32_t owner = 0;
      if (!contacts.records().recRead(r.data(), n) || !contacts.values().fldValue(r.data(), 0, &owner)) return {"?"};
      if (owner == number) notes.push_back(std::string(contacts.values().fldValueStr(r.data(), 3).data()));
    }
    return notes;
  }

  RECT window{};
  POINT origin{};
};

TEST_F(SampleWholeTask, APersonIsAddedWithAContactShownAtOnceFoundAgainAndEveryValueIsStored) {
  if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
  qoplat::testkit::WindowManager manager(server->name());
  ASSERT_TRUE(manager.running());
  const std::string firstName = storedPersonField(0, kNameField);
  const std::string firstPhone = storedPersonField(0, kPhoneField);
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 5000)) << "the keys do not go to the main window";
  window = screenRect(main);
  POINT box{-1, -1};
  ASSERT_TRUE(waitFor([&] { return (box = uncheckedBox(window)).x >= 0; }, 10000)) << stderrText();
  origin = POINT{box.x - kCheckBoxOnForm.x, box.y - kCheckBoxOnForm.y};
  ASSERT_TRUE(caretIn(kNumberField)) << "no caret in the first field";
  picture("whole_task_1_start.png");

  // A new person: Ctrl+End and Page Down reach the new-record row; the
  // number and the name are typed into their fields, and Tab after the
  // name goes on to the phone.
  chord({XK_Control_L}, XK_End);
  settle(window);
  person->tap(XK_Next);
  settle(window);
  // The new person has no contacts and the grid no new row yet: nothing
  // stands in it (no cursor, no editor's bar).
  const RECT emptyGrid{gridCell(0).x - 390, gridCell(0).y - 6, gridCell(0).x + 100, gridCell(0).y + 40};
  int drawn = 0;
  for (uint32_t p : person->grab(emptyGrid)) drawn += (p & 0xFFFFFF) != kGridWorkspace;
  EXPECT_EQ(drawn, 0) << "something stands in the new person's empty contacts grid";
  for (auto [at, text] : {std::pair{kNumberField, "301"}, {kNameField, "hong"}}) {
    person->click(field(at));
    settle(window);
    typeKeys(text);
  }
  person->tap(XK_Tab);
  settle(window);
  EXPECT_TRUE(caretIn(kPhoneField)) << "Tab after the name did not go on to the phone";
  typeKeys("0299998888");
  settle(window);
  picture("whole_task_2_new_person.png");

  // A contact in the grid's new row: the click writes the person first;
  // the note typed and Enter are shown in the row at once.
  const RECT noteCell{gridCell(0).x - 100, gridCell(0).y - 8, gridCell(0).x + 60, gridCell(0).y + 8};
  person->click(gridCell(0));
  ASSERT_TRUE(waitFor([&] { return storedPersonField(kNewPerson, kNameField) == "hong"; }, 8000))
      << "the new person was not written; " << stderrText();
  settle(window);
  // While the person has no contact yet: Ctrl+Delete in the name deletes
  // the person, Ctrl+Shift+Delete brings the person back.
  person->click(field(kNameField));
  settle(window);
  // The deleted person's fields stand in light grey, as a deleted row of
  // a grid; brought back, in black again.
  const RECT nameText{field(kNameField).x - 6, field(kNameField).y - 4, field(kNameField).x + 150,
                      field(kNameField).y + 10};
  chord({XK_Control_L}, XK_Delete);
  EXPECT_TRUE(waitFor([&] { return storedPersonDeleted(kNewPerson) == 1; }, 8000)) << "Ctrl+Delete did not delete";
  settle(window);
  picture("whole_task_3_deleted.png");
  EXPECT_GT(lightGreyIn(nameText), 20) << "the deleted person's name is not grey";
  EXPECT_LT(inkIn(nameText), 20) << "the deleted person's name is black";  // a caret bar at most
  chord({XK_Control_L, XK_Shift_L}, XK_Delete);
  EXPECT_TRUE(waitFor([&] { return storedPersonDeleted(kNewPerson) == 0; }, 8000)) << "Ctrl+Shift+Delete did not undelete";
  settle(window);
  picture("whole_task_3_undeleted.png");
  EXPECT_EQ(lightGreyIn(nameText), 0) << "the person brought back is still grey";
  EXPECT_GT(inkIn(nameText), 20) << "the person brought back is not black";
  // The grid now shows the new person's contacts (none): the note cell of
  // its new row.
  person->click(gridCell(0));
  settle(window);
  typeKeys("first call");
  person->tap(XK_Return);
  const bool contactWritten =
      waitFor([&] { return storedNotes(301) == std::vector<std::string>{"first call"}; }, 8000);
  picture("whole_task_3_contact.png");
  ASSERT_TRUE(contactWritten) << "the contact was not written; " << stderrText();
  settle(window);
  picture("whole_task_3_contact.png");
  EXPECT_GT(inkIn(noteCell), 20) << "the new contact's note is not shown";

  // Found again from the first person: the find dialog (F4) searches the
  // names for "hong".
  person->click(field(kNameField));
  chord({XK_Control_L}, XK_Home);
  settle(window);
  person->tap(XK_F4);
  ::Window find = 0;
  ASSERT_TRUE(waitFor([&] { return (find = windowTitled("찾기")) != 0; }, 8000)) << stderrText();
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == find; }, 5000)) << "the keys do not go to the find dialog";
  settle(screenRect(find));
  typeKeys("hong");
  person->tap(XK_Return);
  settle(window);
  writeScreenPng(screenRect(find), std::string(QO_TEST_BINARY_DIR) + "/whole_task_4_find.png");
  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return windowTitled("찾기") == 0; }, 5000)) << "the find dialog stayed";
  settle(window);
  picture("whole_task_4_found.png");

  // An edit with Home and End: they move the caret inside the name (not
  // the focus to another field), so "k" goes before it and "s" after it.
  person->click(field(kNameField));
  settle(window);
  person->tap(XK_End);
  typeKeys("s");
  person->tap(XK_Home);
  typeKeys("k");
  settle(window);
  picture("whole_task_5_edited.png");
  EXPECT_TRUE(caretIn(kNameField)) << "Home or End moved the focus out of the name";

  // A pending edit of the phone undone with Ctrl+Z and with the menu: the
  // stored number comes back in the field; the name's edit stays.
  person->click(field(kPhoneField));
  settle(window);
  person->tap(XK_End);
  typeKeys("7");
  settle(window);
  picture("whole_task_6_pending.png");
  chord({XK_Control_L}, XK_z);
  settle(window);
  picture("whole_task_6_undone.png");
  // Once more through the menu: 편집, its first entry 원상태로.
  person->tap(XK_End);
  typeKeys("5");
  settle(window);
  chord({XK_Alt_L}, XK_e);
  settle(window);
  picture("whole_task_6_edit_menu.png");
  person->tap(XK_Return);
  settle(window);
  picture("whole_task_6_undone_by_menu.png");

  // Ctrl+Delete on the form writes the edited name first; the person has
  // a contact, so the delete is refused with one box and the person stays.
  chord({XK_Control_L}, XK_Delete);
  ::Window refusal = 0;
  ASSERT_TRUE(waitFor([&] { return (refusal = otherWindowShown(main)) != 0; }, 10000)) << "Ctrl+Delete did nothing";
  settle(window);
  picture("whole_task_7_delete_refused.png");
  EXPECT_EQ(storedPersonField(kNewPerson, kNameField), "khongs");
  EXPECT_EQ(storedPersonField(kNewPerson, kPhoneField), "0299998888");
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return windowsTitled("주소록").size() == 1; }, 10000)) << "the refusal box stayed";
  EXPECT_EQ(storedPersonDeleted(kNewPerson), 0);
  settle(window);

  // A birthday with a thirteenth month: Tab brings one box; clicks on the
  // navigator's next-record button behind it bring no second; after Enter
  // the caret is back in the birthday, and Esc puts the stored date back.
  const std::string birthday = storedPersonField(kNewPerson, kBirthdayField);
  person->click(field(kBirthdayField));
  settle(window);
  chord({XK_Control_L}, XK_a);
  typeKeys("20241399");
  person->tap(XK_Tab);
  ::Window dateBox = 0;
  ASSERT_TRUE(waitFor([&] { return (dateBox = otherWindowShown(main)) != 0; }, 10000)) << "no box for the bad date";
  settle(screenRect(dateBox));
  for (int i = 0; i < 2; ++i) {
    person->click(POINT{window.left + kNextRecordButton.x, window.top + kNextRecordButton.y});
    settle(window);
  }
  picture("whole_task_8_click_behind_box.png");
  EXPECT_EQ(windowsTitled("주소록").size(), 2u) << "one main window and one box";
  person->tap(XK_Return);
  EXPECT_TRUE(waitFor([&] { return windowsTitled("주소록").size() == 1; }, 10000)) << "a second box came";
  EXPECT_TRUE(caretIn(kBirthdayField)) << "the focus is not back in the bad date";
  person->tap(XK_Escape);
  settle(window);
  picture("whole_task_8_date_back.png");

  // The contacts grid's first column made wider by dragging its header
  // border: the border stands where the pointer let go.
  const RECT header{window.left + 20, window.top + kContactsHeaderY - 6, window.right - 20, window.top + kContactsHeaderY + 6};
  const std::vector<uint32_t> before = person->grab(header);
  person->moveTo(POINT{window.left + kContactsFirstBorderX, window.top + kContactsHeaderY});
  settle(header);
  person->press(1);
  for (int step = 1; step <= 4; ++step)
    person->moveTo(POINT{window.left + kContactsFirstBorderX + 10 * step, window.top + kContactsHeaderY});
  person->release(1);
  settle(window);
  picture("whole_task_9_column_sized.png");
  EXPECT_NE(person->grab(header), before) << "the header did not change";
  EXPECT_GT(inkIn(RECT{window.left + kContactsFirstBorderX + 38, window.top + kContactsHeaderY - 4, window.left + kContactsFirstBorderX + 42,
                       window.top + kContactsHeaderY + 4}),
            0)
      << "no border where the pointer let go";

  // Closed with Alt+F4: exit 0, nothing on stderr, and the tables hold
  // what was done.
  closedByAltF4();
  EXPECT_EQ(stderrText(), "");
  EXPECT_EQ(storedPersonField(kNewPerson, kNameField), "khongs");
  EXPECT_EQ(storedPersonField(kNewPerson, kPhoneField), "0299998888");
  EXPECT_EQ(storedPersonDeleted(kNewPerson), 0);
  EXPECT_EQ(storedNotes(301), std::vector<std::string>{"first call"});
  EXPECT_EQ(storedPersonField(0, kNameField), firstName);
  EXPECT_EQ(storedPersonField(0, kPhoneField), firstPhone);
  EXPECT_EQ(storedPersonField(kNewPerson, kBirthdayField), birthday);
  EXPECT_EQ(boxesLogged().size(), 2u) << folder.read("boxes.log");
}

}  // namespace

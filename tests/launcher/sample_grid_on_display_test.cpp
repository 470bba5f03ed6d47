// The sample's contacts grid on a desktop, edited as a person edits it:
// a click into a cell, typing and Enter write the contact, Escape forgets
// what was typed, and typing into the new row adds a contact to the
// person shown; all of it is in the table when the application ends. A
// kind typed that is not in the kinds' list is refused, once, also when
// the window is closed over it.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/error_state.h"
#include "core/image.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

using qotest::kContactsFirstRowY;
using qotest::kContactsNoteColumnX;
using qotest::kContactsRowHeight;

class SampleGridOnDisplay : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  SampleGridOnDisplay() { withoutLogo = true; }
  // The contacts of the first person as they are on the disk: their notes.
  std::vector<std::string> firstPersonNotes() {
    cProgram program;
    cVarList globals;
    cDllFuncList functions;
    cAliasList aliases;
    cImage logo;
    std::string application = app() + "/" + kName;
    if (!readProgramPackage(application.c_str(), &program, &globals, &functions, &aliases, &logo)) return {"?"};
    qoApp()->setProjectStamp(program.projectStamp);
    cTable contacts;
    if (!contacts.open((app() + "/CONTACT.YB").c_str())) return {"?"};
    std::vector<char> record(static_cast<size_t>(contacts.recSize()));
    std::vector<std::string> notes;
    for (long n = 0; n < contacts.entries(); ++n) {
      if (!contacts.records().recRead(record.data(), n)) return {"?"};
      int32_t person = 0;
      contacts.values().fldValue(record.data(), 0, &person);
      if (person == 1) notes.push_back(std::string(contacts.values().fldValueStr(record.data(), 3).data()));
    }
    return notes;
  }
  // A click at a point of the main window.
  void clickAt(const RECT& window, int x, int y) {
    person->click(POINT{window.left + x, window.top + y});
  }
  void typeLetters(const char* text) {
    for (const char* c = text; *c; ++c) person->tap(*c == ' ' ? XK_space : XK_a + (*c - 'a'));
  }
  // Typed over a cell of the first contact: a click makes it the current
  // cell, Escape leaves its text alone, and what is typed replaces it.
  void typedOverFirstContactCell(const RECT& window, int x, const char* text) {
    clickAt(window, x, kContactsFirstRowY);
    person->tap(XK_Escape);
    typeLetters(text);
  }
  // The application started with its message boxes written to boxes.log.
  void startedLoggingBoxes(::Window& main, RECT& window) {
    environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
    startedAndUp(main, window);
  }
  static constexpr int kKindColumnX = 266;
  // The application started, its caret blinking in the first field: its
  // main window and where that is on the screen.
  void startedAndUp(::Window& main, RECT& window) {
    main = startedMainWindow();
    ASSERT_NE(main, 0u);
    window = screenRect(main);
    ASSERT_GT(blinkingCaret(window).bottom, 0) << "the application did not come up";
  }
  // The box that refuses a kind not in the kinds' list, the first and only
  // box so far: it names the kinds, takes the keys and goes with Enter.
  void kindRefusedOnce(::Window main, const RECT& window, const char* png) {
    ::Window box = 0;
    ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 20000)) << "nothing was said";
    ASSERT_TRUE(readyForKeys(box)) << "the keys do not go to the box";
    writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/" + png);
    person->tap(XK_Return);
    ASSERT_TRUE(waitFor([&] { return otherWindowShown(main) == 0; }, 10000)) << "the box stayed";
    ASSERT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
    EXPECT_NE(boxesLogged()[0].find(qoplat::cp949ToUtf8("종류는 목록에서 고르십시오 (Alt+↓): 전화, 방문, 편지, 전자우편.")),
              std::string::npos)
        << boxesLogged()[0];
  }
};

TEST_F(SampleGridOnDisplay, ContactsAreTypedIntoKeptByEscapeAndAddedThroughTheNewRow) {
  std::vector<std::string> before = firstPersonNotes();
  ASSERT_EQ(before.size(), 2u);
  ::Window main = 0;
  RECT window{};
  ASSERT_NO_FATAL_FAILURE(startedAndUp(main, window));

  // The first contact's note: a click makes it the current cell, Escape
  // leaves its text alone, and what is typed then replaces it; Down leaves
  // the contact, which writes it.
  typedOverFirstContactCell(window, kContactsNoteColumnX, "hello");
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_on_display_typing.png");
  person->tap(XK_Down);
  // The second contact: typed over, then forgotten with Escape.
  typeLetters("zzz");
  person->tap(XK_Escape);
  // The new row: a note typed there becomes a new contact of the person
  // when the cursor leaves it.
  person->tap(XK_Down);
  typeLetters("new call");
  person->tap(XK_Up);
  settle(window);
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_on_display.png");

  closedByAltF4();
  EXPECT_EQ(firstPersonNotes(), (std::vector<std::string>{"hello", before[1], "new call"}));
}

// Typed into the kind cell of a contact, a kind that is not in the kinds'
// list is refused when the cursor leaves the contact: a box names the
// kinds, the cursor stays, Escape forgets what was typed and the contact
// keeps its kind.
TEST_F(SampleGridOnDisplay, AKindNotInTheListIsRefusedWithTheKindsNamed) {
  const std::string kindBefore = storedField("CONTACT.YB", 0, 2);
  ASSERT_NE(kindBefore, "?");
  ::Window main = 0;
  RECT window{};
  ASSERT_NO_FATAL_FAILURE(startedLoggingBoxes(main, window));

  typedOverFirstContactCell(window, kKindColumnX, "abc");
  person->tap(XK_Down);
  ASSERT_NO_FATAL_FAILURE(kindRefusedOnce(main, window, "sample_grid_kind_refused.png"));
  person->tap(XK_Escape);
  settle(window);

  closedByAltF4();
  EXPECT_EQ(boxesLogged().size(), 1u) << "closing said more: " << folder.read("boxes.log");
  EXPECT_EQ(storedField("CONTACT.YB", 0, 2), kindBefore);
}

// Closed with a contact whose kind is refused, the window says so once and
// stays, the contact as typed; with the kind forgotten it closes, and the
// note typed into the same contact is written with it.
TEST_F(SampleGridOnDisplay, ClosingOverARefusedKindSaysSoOnceAndStays) {
  const std::string kindBefore = storedField("CONTACT.YB", 0, 2);
  ASSERT_NE(kindBefore, "?");
  ::Window main = 0;
  RECT window{};
  ASSERT_NO_FATAL_FAILURE(startedLoggingBoxes(main, window));

  typedOverFirstContactCell(window, kContactsNoteColumnX, "kept");
  typedOverFirstContactCell(window, kKindColumnX, "abc");
  altF4();
  ASSERT_NO_FATAL_FAILURE(kindRefusedOnce(main, window, "sample_grid_close_refused.png"));
  settle(window);
  EXPECT_FALSE(ended()) << "the window closed over the refused contact";
  EXPECT_EQ(otherWindowShown(main), 0u) << "a second box";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_close_refused_after.png");

  person->tap(XK_Escape);
  settle(window);
  closedByAltF4();
  EXPECT_EQ(boxesLogged().size(), 1u) << "closing said more: " << folder.read("boxes.log");
  EXPECT_EQ(storedField("CONTACT.YB", 0, 2), kindBefore);
  EXPECT_EQ(storedField("CONTACT.YB", 0, 3), "kept");
}

// The new row of the contacts grid shows the person's number, as the
// person's contacts above it do, not the mark of an empty value; also
// after the form moved to another person and back.
TEST_F(SampleGridOnDisplay, TheNewRowShowsThePersonsNumberAsTheContactsAboveIt) {
  ::Window main = 0;
  RECT window{};
  ASSERT_NO_FATAL_FAILURE(startedAndUp(main, window));
  // The number cells (the grid's first column) of the second contact and
  // of the new row under it.
  auto numberCell = [&](int row) {
    int y = window.top + kContactsFirstRowY + kContactsRowHeight * row;
    return RECT{window.left + 42, y - 8, window.left + qotest::kContactsFirstBorderX - 4, y + 8};
  };
  auto sameNumbers = [&] {
    std::vector<uint32_t> contact = person->grab(numberCell(1)), newRow = person->grab(numberCell(2));
    int ink = 0;
    for (uint32_t p : contact) ink += (p & 0xFFFFFF) == 0;
    return ink > 0 && contact == newRow;
  };
  EXPECT_TRUE(waitFor(sameNumbers, 5000)) << "the new row does not show the person's number";
  writeScreenPng(window, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_new_row_number.png");
  // To the next person and back with the form's navigator keys.
  person->tap(XK_Next);
  settle(window);
  person->tap(XK_Prior);
  settle(window);
  EXPECT_TRUE(waitFor(sameNumbers, 5000)) << "back at the person, the new row does not show the number";

  closedByAltF4();
}

}  // namespace

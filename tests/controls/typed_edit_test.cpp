// The typed edit driven as a person drives it: typing into each data type,
// masks, selection and deletion over Korean characters, and the keys that
// leave the text for the parent.
#include "controls/typed_edit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/value_text.h"
#include "edit_fixture.h"
#include "platform/controls/edit.h"
#include "platform/system/global_memory.h"
#include "platform/testkit/message_boxes.h"
#include "platform/ui/clipboard.h"
#include "platform/window/window_styles.h"
#include "shell/input_mode.h"
#include "shell/text_draw.h"

namespace {

using edittest::EditWindow;
using edittest::Noted;

// Drives cEdit windows with keys, mouse and clipboard and checks the text, the selection and what
// the parent receives. make() hands back an edit that already has the focus, so typing can follow
// at once, and `edits` keeps them in the order they were made. The parent's side is recorded in
// `commands` for edit notifications, in `noted` and keysDown() for keys and mouse, and in
// `forwarded` for messages passed up. Positions count a Korean character as two.
class TypedEdit : public EditWindow {};

TEST_F(TypedEdit, ADateEditShowsItsMaskAfterTheFirstDigitAndFillsItAsDigitsAreTyped) {
  // In these formats 0x20 turns the dots into slashes, and the low digit 0, 1 or 2 puts the year,
  // the month or the day first.
  struct Case {
    uint16_t type;
    uint16_t format;
    const char* typed;
    const char* afterFirst;
    const char* shown;
  } cases[] = {
      {EDIT_TYPE_DATE, 0x20, "20230105", "2   /  /  ", "2023/01/05"},
      {EDIT_TYPE_DATE, 0x00, "20230105", "2   .  .  ", "2023.01.05"},
      {EDIT_TYPE_DATE, 0x21, "01052023", "0 /  /    ", "01/05/2023"},
      {EDIT_TYPE_DATE, 0x02, "05012023", "0 .  .    ", "05.01.2023"},
      {EDIT_TYPE_TIME, 0x00, "093015", "0 :  :  ", "09:30:15"},
  };
  for (const Case& c : cases) {
    cEdit& e = make(c.type, c.format);
    // The first digit goes in alone because it is what brings up the mask. The caret must then
    // stand right after it, not at the end of the blanks.
    type(std::string(c.typed, 1).c_str());
    EXPECT_EQ(textOf(e), c.afterFirst);
    EXPECT_EQ(selection(e).start, 1);
    type(c.typed + 1);
    EXPECT_EQ(textOf(e), c.shown);
    EXPECT_EQ(selection(e).start, int(std::strlen(c.shown)));
    EXPECT_TRUE(e.modified());
  }
  // What was typed reads back as the value through the core's parser.
  int32_t date = 0, expected = 0;
  // The indexes follow the order of the cases above: 0 is the first date and 4 is the time. A case
  // inserted before them would shift both.
  ASSERT_EQ(qoParseDate(textOf(*edits[0]).c_str(), 0x20, &date), 1);
  ASSERT_EQ(qoParseDate("2023.01.05", 0, &expected), 1);
  EXPECT_EQ(date, expected);
  int32_t time = 0;
  ASSERT_EQ(qoParseTime(textOf(*edits[4]).c_str(), &time), 1);
  EXPECT_STREQ(timeString(time, 0, 1), "09:30:15");
}

TEST_F(TypedEdit, TheCaretSkipsTheSeparatorsWhileADateIsTyped) {
  cEdit& e = make(EDIT_TYPE_DATE, 0x20);
  std::vector<int> carets;
  for (char c : std::string("20230105")) {
    type(std::string(1, c).c_str());
    carets.push_back(selection(e).start);
  }
  // The fourth digit takes the caret from 3 to 5, past the separator at 4, and the sixth takes it
  // from 6 to 8, past the one at 7.
  EXPECT_EQ(carets, (std::vector<int>{1, 2, 3, 5, 6, 8, 9, 10}));
}

TEST_F(TypedEdit, ADigitTypedIntoAFullDateTakesThePlaceOfTheNextDigit) {
  cEdit& e = make(EDIT_TYPE_DATE, 0x20);
  e.setText("2023/01/01");
  // Position 4 is the first separator. The digit goes past it to position 5, replaces the 0 there
  // and leaves the caret at 6.
  e.setPos(4);
  type("5");
  // The month 51 stays in the text: typing keeps the shape of a date but does not check its value.
  EXPECT_EQ(textOf(e), "2023/51/01");
  EXPECT_EQ(selection(e).start, 6);
}

// A person typing a whole date into a field that holds one: after Ctrl+A,
// from the start, or (refused, with a beep each) at the end.
TEST_F(TypedEdit, AWholeDateTypedIntoAFullDateFieldIsKeptOrRefusedAudibly) {
  // Besides message boxes the recorder collects beeps, which is how a refused key is noticed here.
  qoplat::testkit::MessageBoxRecorder boxes;
  struct Case {
    const char* how;
    int caret;  // -1: Ctrl+A
    const char* shown;
    size_t beeps;
  } cases[] = {
      {"select all", -1, "1990.05.17", 0},
      {"from the start", 0, "1990.05.17", 0},
      {"at the end", 10, "1990.05.20", 8},
  };
  for (const Case& c : cases) {
    cEdit& e = make(EDIT_TYPE_DATE, 0x00);
    e.setText("1990.05.20");
    if (c.caret < 0) {
      press('A', {VK_CONTROL});
      EXPECT_EQ(selection(e).start, 0) << c.how;
      EXPECT_EQ(selection(e).end, 10) << c.how;
    } else {
      e.setPos(c.caret);
    }
    boxes.clear();
    type("1990.05.17");
    EXPECT_EQ(textOf(e), c.shown) << c.how;
    EXPECT_EQ(boxes.beeps().size(), c.beeps) << c.how;
  }
}

TEST_F(TypedEdit, BackspaceAfterASeparatorRemovesTheDigitBeforeItAndKeepsTheSeparator) {
  cEdit& e = make(EDIT_TYPE_TIME);
  e.setText("12:34:56");
  // Position 3 is just after the first separator, so the digit removed is the 2 at position 1. The
  // remaining digits 1, 3, 4, 5, 6 close up through the mask, and a blank fills the last place.
  e.setPos(3);
  press(VK_BACK);
  EXPECT_EQ(textOf(e), "13:45:6 ");
  EXPECT_EQ(textOf(e)[2], ':');
  EXPECT_EQ(selection(e).start, 1);
  EXPECT_TRUE(e.modified());
}

TEST_F(TypedEdit, DeleteInADateEditKeepsTheMask) {
  cEdit& e = make(EDIT_TYPE_DATE, 0x20);
  e.setText("2023/01/05");
  // The 0 at position 5 goes, and 1, 0, 5 move up across the second separator to give 10/5 and a
  // blank. The caret stays where it was.
  e.setPos(5);
  press(VK_DELETE);
  EXPECT_EQ(textOf(e), "2023/10/5 ");
  EXPECT_EQ(selection(e).start, 5);
}

TEST_F(TypedEdit, EachDataTypeTakesOnlyItsCharacters) {
  // The integer type keeps commas and question marks besides digits and the minus sign but no
  // point. The big integer type keeps digits and the minus sign, and the real type adds the point
  // and the comma. In the date the typed separators are dropped, since the mask brings its own.
  struct Case {
    uint16_t type;
    const char* typed;
    const char* kept;
  } cases[] = {
      {EDIT_TYPE_INT, "1a2.3-4,5?6가7", "123-4,5?67"},
      {EDIT_TYPE_BIGINT, "-9x9.", "-99"},
      {EDIT_TYPE_REAL, "-1.5e3,가", "-1.53,"},
      {EDIT_TYPE_DATE, "2a0-2/3", "2023/  /  "},
      {EDIT_TYPE_TEXT, "ab 가나 1.", "ab 가나 1."},
  };
  for (const Case& c : cases) {
    cEdit& e = make(c.type, 0x20);
    type(c.typed);
    EXPECT_EQ(textOf(e), c.kept) << c.typed;
  }
}

TEST_F(TypedEdit, AYesNoEditTogglesOnAnyKeyAndDoubleClickAndEditsOnBackspace) {
  // The value is shown as an asterisk for yes and as empty text for no, so each typed key flips
  // between the two whatever character it is.
  cEdit& e = make(EDIT_TYPE_BOOL);
  type("x");
  EXPECT_EQ(textOf(e), "*");
  EXPECT_TRUE(e.modified());
  // The toggle's own update and change notices bracket the text's.
  EXPECT_EQ(commands, (std::vector<WORD>{EN_UPDATE, EN_UPDATE, EN_CHANGE, EN_CHANGE}));
  type("1");
  EXPECT_EQ(textOf(e), "");
  ui.doubleClick(e.wnd(), 20, 10);
  ui.runUntilIdle();
  EXPECT_EQ(textOf(e), "*");
  // The mark is still set from the toggles, so it is cleared first to show that the backspace sets
  // it again.
  e.setModify(0);
  e.setPos(1);
  press(VK_BACK);
  EXPECT_EQ(textOf(e), "");
  EXPECT_TRUE(e.modified());
}

TEST_F(TypedEdit, SelectionAndDeletionNeverSplitAKoreanCharacter) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  type("가나다");
  ASSERT_EQ(textOf(e), "가나다");
  press(VK_LEFT);
  // The text ends at 6. One step left lands on 4, and the step with Shift selects 2 to 4, the
  // whole middle character.
  EXPECT_EQ(selection(e).start, 4);
  press(VK_LEFT, {VK_SHIFT});
  EXPECT_EQ(selection(e).start, 2);
  EXPECT_EQ(selection(e).end, 4);
  press(VK_DELETE);
  EXPECT_EQ(textOf(e), "가다");
  press(VK_BACK);
  EXPECT_EQ(textOf(e), "다");
  // A limit that falls inside a character keeps the whole character out.
  e.setTextLimit(5);
  e.setText("");
  type("가나다");
  // Two characters take 4 of the 5 places and a third would need 6, so it is left out entirely.
  EXPECT_EQ(textOf(e), "가나");
  EXPECT_EQ(e.textLimit(), 5);
}

TEST_F(TypedEdit, ArrowsGoToTheParentOnlyWhereTheCaretWouldLeaveTheText) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  type("abc");
  // The letters just typed were offered to the parent too and would otherwise head the list of
  // keys.
  noted.clear();
  press(VK_RIGHT);  // at the end
  press(VK_LEFT);   // in the middle: moves the caret
  press(VK_RIGHT, {VK_SHIFT});
  press(VK_RIGHT, {VK_SHIFT});  // with Shift it stays, even at the end
  e.setPos(0);
  press(VK_HOME);
  e.selectAll();
  press(VK_END);
  press(VK_UP);
  press(VK_DOWN);
  // The plain Left and both keys with Shift are missing, as the edit used them itself.
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{VK_RIGHT, VK_HOME, VK_END, VK_UP, VK_DOWN}));
  // The whole text is still selected, so the keys handed to the parent did not move the caret as
  // well.
  EXPECT_EQ(selection(e).start, 0);
  EXPECT_EQ(selection(e).end, 3);
}

TEST_F(TypedEdit, UpAndDownLeaveAMultiLineEditOnlyFromItsFirstAndLastLines) {
  cEdit& e = make(EDIT_TYPE_TEXT, 0, EDIT_MULTILINE | EDIT_WANTRETURN | EDIT_AUTOVSCROLL);
  e.movesize(10, 10, 160, 80);
  SetWindowTextA(e.wnd(), "one\r\ntwo\r\nthree");
  // The first line and its line break take positions 0 to 4, so 6 is the second letter of the
  // middle line.
  e.setPos(6);  // in "two"
  press(VK_UP);
  press(VK_UP);  // now in the first line
  press(VK_DOWN);
  press(VK_DOWN);
  press(VK_DOWN);  // in the last line
  // Two presses of Up and three of Down yield one notice each, from the press that found no
  // further line to go to.
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{VK_UP, VK_DOWN}));
}

TEST_F(TypedEdit, TabAndEnterLeaveTheEditAsNotifyKeysAndReachTheParent) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  type("ab");
  noted.clear();
  press(VK_TAB);  // not a notify key: the edit keeps it
  EXPECT_TRUE(keysDown().empty());
  // An edit made without the multi-line flag still answers yes here, and turns to no once Tab and
  // Enter are notify keys.
  EXPECT_TRUE(e.isMultiline());
  e.setNotifyKey(VK_TAB);
  e.setNotifyKey(VK_RETURN);
  e.setNotifyKey(VK_TAB);
  EXPECT_FALSE(e.isMultiline());
  press(VK_TAB);
  press(VK_RETURN);
  press(VK_ESCAPE);
  press(VK_F5);
  // Esc and F5 were never set as notify keys but reach the parent as well. Setting Tab twice does
  // not report it twice.
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{VK_TAB, VK_RETURN, VK_ESCAPE, VK_F5}));
  EXPECT_EQ(textOf(e), "ab");
  // Key 0 empties the set of notify keys and so brings the multi-line state back.
  e.setNotifyKey(0);
  EXPECT_TRUE(e.isMultiline());
}

TEST_F(TypedEdit, ANotifyKeyNeverReachesTheSystemEdit) {
  cEdit& e = make(EDIT_TYPE_TEXT, 0, EDIT_MULTILINE | EDIT_WANTRETURN);
  e.setNotifyKey(VK_RETURN);
  e.setNotifyKey('5');
  type("a5b");
  press(VK_RETURN);
  EXPECT_EQ(textOf(e), "ab");
  // A and B were offered to the parent and then typed, while 5 and Enter were reported but left no
  // text. Letters appear by their key codes, hence the capitals.
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{'A', '5', 'B', VK_RETURN}));
  // 255 hands every key over.
  e.setNotifyKey(kEditEveryKey);
  type("cd");
  press(VK_BACK);
  // The two letters and the backspace were handed over alike, so nothing was added and nothing
  // removed.
  EXPECT_EQ(textOf(e), "ab");
}

TEST_F(TypedEdit, EveryOtherKeyIsOfferedToTheParentBeforeTheEditUsesIt) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  type("x가");
  press(VK_BACK);
  press(VK_LEFT);  // the caret can still move: the edit keeps it
  // The Korean character comes through the input method's key (229).
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{'X', 229, VK_BACK}));
  EXPECT_EQ(textOf(e), "x");
  EXPECT_EQ(selection(e).start, 0);
}

TEST_F(TypedEdit, InNavigationModeTheMovingKeysGoToTheParent) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  type("abc");
  noted.clear();
  e.setPos(1);
  // From here on the edit is in navigation mode, and keys that would move the caret or change the
  // text go to the parent instead.
  e.setReady(1);
  const int keys[] = {VK_TAB, VK_RETURN, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END,
                      VK_INSERT, VK_DELETE};
  for (int k : keys) press(k);
  // Each key arrives once and in the order pressed, and the unchanged text and caret below show
  // that the edit did not act on them too.
  EXPECT_EQ(keysDown(), std::vector<int32_t>(std::begin(keys), std::end(keys)));
  EXPECT_EQ(textOf(e), "abc");
  EXPECT_EQ(selection(e).start, 1);
  // Ctrl+C copies nothing: the key goes to the parent.
  noted.clear();
  OpenClipboard(nullptr);
  // The clipboard is emptied first, so any text found on it later could only come from this
  // Ctrl+C.
  EmptyClipboard();
  CloseClipboard();
  e.selectAll();
  press('C', {VK_CONTROL});
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{'C'}));
  EXPECT_EQ(textOf(e), "abc");
}

TEST_F(TypedEdit, TheExtendedReadOnlyStateCopiesButChangesNothing) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  // The text is typed before the state is set, since the edit takes no typing afterwards.
  type("keep");
  e.setReadOnlyEx(1);
  EXPECT_TRUE(e.readOnly());
  e.selectAll();
  press('C', {VK_CONTROL});
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL data(GetClipboardData(CF_TEXT));
  ASSERT_TRUE(data);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "keep");
  // The handle belongs to the clipboard, so it is unlocked here but not freed.
  GlobalUnlock(data);
  CloseClipboard();
  // The ways to change the text are tried one after another: the clipboard keys, Delete, plain
  // typing and the edit's own methods.
  press('V', {VK_CONTROL});
  press('X', {VK_CONTROL});
  press(VK_DELETE);
  type("zz");
  e.cutToClipboard();
  e.pasteFromClipboard();
  e.clear();
  EXPECT_EQ(textOf(e), "keep");
  e.setReadOnlyEx(0);
  // Everything is still selected from before, so the caret is set to the end; otherwise the s
  // would replace the whole text.
  e.setPos(4);
  type("s");
  EXPECT_EQ(textOf(e), "keeps");
  // The clipboard is the process's: leave it empty.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(TypedEdit, SettingTheShownTextAgainRaisesNoChange) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  e.setText("같음");
  // Shows that a first setting does raise notices, without which the silence after the second
  // would prove nothing.
  ASSERT_FALSE(commands.empty());
  commands.clear();
  e.setText("같음");
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(textOf(e), "같음");
}

TEST_F(TypedEdit, TwoPressesCountAsADoubleClickWithin600MsAnd2Pixels) {
  struct Case {
    ULONGLONG apart;
    int dx;
    bool doubleClick;
  } cases[] = {{599, 2, true}, {600, 2, false}, {599, 3, false}};
  for (const Case& c : cases) {
    cEdit& e = make(EDIT_TYPE_TEXT);
    // Moves the clock well past the limit, so that the first click cannot pair with one from the
    // case before.
    ui.advance(5000);
    ui.click(e.wnd(), 20, 10);
    ui.runUntilIdle();
    ui.advance(c.apart);
    ui.click(e.wnd(), 20 + c.dx, 10);
    ui.runUntilIdle();
    bool seen = false;
    for (const Noted& n : noted)
      if (n.code == NOTI_DBLCLK) seen = n.x == 20 + c.dx && n.y == 10;
    EXPECT_EQ(seen, c.doubleClick) << c.apart << " ms, " << c.dx << " px";
  }
}

TEST_F(TypedEdit, AMouseMoveWithNoButtonIsReportedToTheParent) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  ui.moveTo(e.wnd(), 30, 7);
  ui.runUntilIdle();
  ASSERT_FALSE(noted.empty());
  // A mouse notice has 0 in the key field and the pointer's place in the edit in the last two.
  EXPECT_EQ(noted.back(), (Noted{NOTI_MOUSEMOVE, 0, 30, 7}));
}

}  // namespace

namespace {

TEST_F(TypedEdit, PasswordYesNoAndReadOnlyEditsTypeInEnglishWhileFocused) {
  struct Case {
    uint16_t type;
    uint32_t flags;
    bool english;
  } cases[] = {{EDIT_TYPE_TEXT, EDIT_PASSWORD, true},
               {EDIT_TYPE_BOOL, 0, true},
               {EDIT_TYPE_TEXT, EDIT_READONLYEX, true},
               {EDIT_TYPE_INT, 0, false}};
  cEdit& other = make(EDIT_TYPE_TEXT);
  for (const Case& c : cases) {
    SetFocus(other.wnd());
    // Set while the plain edit has the focus, so that this is the mode the edit made next finds
    // and has to bring back when it loses the focus.
    qoSetCurLanguage(1);
    cEdit& e = make(c.type, 0, c.flags);
    // The integer edit is the counterexample: it leaves the Hangul mode on.
    EXPECT_EQ(qoIsNativeCurrently(), c.english ? 0 : 1) << c.type << " " << c.flags;
    SetFocus(other.wnd());
    EXPECT_EQ(qoIsNativeCurrently(), 1) << "the Hangul mode comes back";
    (void)e;
  }
  // The mode belongs to no single edit, so the Hangul setting is not left on for whatever runs
  // next.
  qoSetCurLanguage(2);
}

TEST_F(TypedEdit, EditsOfEachKindAsAPersonSeesThem) {
  struct Row {
    uint16_t type;
    uint16_t format;
    uint32_t flags;
    int border;
    const char* text;
  } rows[] = {
      {EDIT_TYPE_TEXT, 0, EDIT_AUTOHSCROLL, 2, "가나다 한글 text"},
      {EDIT_TYPE_INT, 0, EDIT_RIGHT, 2, "-1,234"},
      {EDIT_TYPE_REAL, 0, EDIT_RIGHT, 1, "3.14"},
      {EDIT_TYPE_DATE, 0x20, EDIT_CENTER, 2, "2026/12/15"},
      {EDIT_TYPE_DATE, 0x00, 0, 2, "2026.12.15"},
      {EDIT_TYPE_TIME, 0, 0, 5, "08:05:00"},
      {EDIT_TYPE_BOOL, 0, EDIT_CENTER, 2, "*"},
      {EDIT_TYPE_TEXT, 0, EDIT_PASSWORD, 2, "secret"},
      {EDIT_TYPE_TEXT, 0, EDIT_READONLYEX | EDIT_VCENTER, 4, "읽기 전용"},
  };
  // Makes the window tall enough for the picture to show the edits below one another.
  SetWindowPos(top, nullptr, 0, 0, 260, 420, SWP_NOMOVE | SWP_NOZORDER);
  for (const Row& r : rows) {
    cEdit& e = make(r.type, r.format, r.flags, r.border);
    e.setBorderColor(RGB(0, 0, 128));
    e.setText(r.text);
  }
  // Made after the rows, so that the indexes used on `edits` below still match the table.
  cEdit& notes = make(EDIT_TYPE_TEXT, 0, EDIT_MULTILINE | EDIT_VSCROLL | EDIT_WANTRETURN, 2, 60);
  notes.setText("여러 줄\r\n두 번째 줄\r\n세 번째 줄\r\n네 번째 줄");
  // Row 3 is the date with slashes; it gets the focus with the caret just after its first
  // separator.
  SetFocus(edits[3]->wnd());
  edits[3]->setPos(5);
  ui.runUntilIdle();
  const std::string png = std::string(QO_TEST_BINARY_DIR) + "/typed_edits.png";
  ASSERT_TRUE(ui.writePng(top, png));
  // The line of a vertically centred edit stands in the middle.
  RECT format{};
  SendMessageA(edits[8]->wnd(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // Row 8 is the vertically centred one. With a font 16 high its line would start at 1 + (22 - 16)
  // / 2 = 4.
  EXPECT_EQ(format.top, 1 + (22 - qoGetTextCy(edits[8]->font())) / 2);
  // Border kind 1 draws its rectangle in the border colour on the client edge.
  EXPECT_EQ(ui.pixel(edits[2]->wnd(), 0, 5), RGB(0, 0, 128));
}

}  // namespace

namespace {

TEST_F(TypedEdit, InsertOnlyDropsASelectionAndNavigationDropsControlCharacters) {
  cEdit& e = make(EDIT_TYPE_TEXT);
  type("abcd");
  SendMessageA(e.wnd(), EM_SETSEL, 1, 3);
  // Insert does not touch the text; it collapses the selection from 1 to 3 onto its end.
  press(VK_INSERT);
  EXPECT_EQ(selection(e).start, 3);
  EXPECT_EQ(selection(e).end, 3);
  e.setReady(1);
  noted.clear();
  // The characters are sent straight to the window, without a key press before them. They are the
  // codes that Ctrl+A, Tab, Ctrl+V and Ctrl+X produce, and none may act on the text.
  for (char c : std::string("\x01\x09\x16\x18")) SendMessageA(e.wnd(), WM_CHAR, WPARAM(c), 1);
  EXPECT_EQ(textOf(e), "abcd");
  // Ctrl held in navigation mode: its keys go up, Ctrl+Insert as a key-up.
  ui.keyDown(VK_CONTROL);
  ui.keyDown(VK_INSERT);
  ui.keyUp(VK_INSERT);
  ui.keyUp(VK_CONTROL);
  ui.runUntilIdle();
  // Exactly two notices: the Ctrl key itself is not reported, neither when pressed nor when let
  // go.
  ASSERT_EQ(noted.size(), 2u);
  EXPECT_EQ(noted[0], (Noted{NOTI_KEYDOWN, VK_INSERT, 0, 0}));
  EXPECT_EQ(noted[1], (Noted{NOTI_KEYUP, VK_INSERT, 0, 0}));
}

}  // namespace

namespace {

TEST_F(TypedEdit, TheMouseFocusesOnlyAFocusableEditAndTheWheelAndMenuGoUp) {
  cEdit& first = make(EDIT_TYPE_TEXT);
  cEdit& second = make(EDIT_TYPE_TEXT);
  SetFocus(first.wnd());
  // Without the focusable state neither mouse button may take the focus from the first edit.
  second.setFocusable(0);
  ui.click(second.wnd(), 10, 5);
  ui.click(second.wnd(), 10, 5, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(GetFocus(), first.wnd());
  second.setFocusable(1);
  ui.advance(1000);  // not a double click
  ui.click(second.wnd(), 10, 5, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  // Once the edit is focusable a right click is enough to give it the focus.
  EXPECT_EQ(GetFocus(), second.wnd());
  forwarded.clear();
  SendMessageA(second.wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  SendMessageA(second.wnd(), WM_CONTEXTMENU, 0, MAKELPARAM(30, 40));
  // Both messages reach the parent in the order sent, and the sender noted with them is the edit
  // that got them first.
  EXPECT_EQ(forwarded, (std::vector<UINT>{WM_MOUSEWHEEL, WM_CONTEXTMENU}));
  EXPECT_EQ(forwardedFrom, second.wnd());
}

}  // namespace

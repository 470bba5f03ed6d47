#include <cstring>

#include "tests/platform/edit_fixture.h"

using qotest::EditFixture;

namespace {

struct EditSingle : EditFixture {};

// Each typed character is laid out (EN_UPDATE, the edit not yet painted),
// painted, then reported (EN_CHANGE, nothing left to paint).
TEST_F(EditSingle, TypingSendsUpdateBeforePaintAndChangeAfter) {
  HWND e = focusedEdit(0);
  std::vector<std::pair<WORD, bool>> seen;  // code, edit still waiting for paint
  log.handlers[WM_COMMAND] = [&](HWND, WPARAM wp, LPARAM lp) -> LRESULT {
    RECT r;
    seen.push_back({HIWORD(wp), GetUpdateRect(HWND(static_cast<uint32_t>(lp)), &r, FALSE) != 0});
    EXPECT_EQ(LOWORD(wp), 7);
    return 0;
  };
  ui.typeText("ab");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ab");
  using P = std::pair<WORD, bool>;
  EXPECT_EQ(seen, (std::vector<P>{P{EN_UPDATE, true}, P{EN_CHANGE, false}, P{EN_UPDATE, true}, P{EN_CHANGE, false}}));
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

// A click gives the edit the focus (EN_SETFOCUS); focus elsewhere takes it
// (EN_KILLFOCUS); the caret lives only while the edit has the focus.
TEST_F(EditSingle, FocusComesAndGoesWithNotifications) {
  HWND e = makeEdit(0, RECT{10, 10, 210, 34}, "abc");
  log.clear();
  ui.click(e, 5, 5);
  ui.runUntilIdle();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_SETFOCUS}));
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_TRUE(ShowCaret(e));  // the caret is the edit's
  log.clear();
  SetFocus(w);
  ui.runUntilIdle();
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_KILLFOCUS}));
  EXPECT_FALSE(ShowCaret(e));
}

// Korean characters go in whole and the caret steps over them whole, by
// character and by word.
TEST_F(EditSingle, KoreanTextIsTypedAndWalkedByCharacterAndWord) {
  HWND e = focusedEdit(ES_AUTOHSCROLL);
  ui.typeText("가나 다라a");
  ui.runUntilIdle();
  ASSERT_EQ(text(e), "가나 다라a");  // 10 bytes
  struct Step {
    int key;
    std::initializer_list<int> mods;
    DWORD start, end;
  } steps[] = {
      {VK_LEFT, {}, 9, 9},
      {VK_LEFT, {}, 7, 7},               // over "라" whole
      {VK_LEFT, {VK_SHIFT}, 5, 7},       // "다" selected whole
      {VK_LEFT, {VK_CONTROL}, 0, 0},     // from the start of "다라a" to the word before
      {VK_RIGHT, {VK_CONTROL}, 5, 5},    // past the word and its space
      {VK_RIGHT, {VK_CONTROL}, 10, 10},
      {VK_HOME, {}, 0, 0},
      {VK_RIGHT, {VK_SHIFT}, 0, 2},
      {VK_RIGHT, {VK_CONTROL, VK_SHIFT}, 0, 5},
  };
  for (const Step& s : steps) {
    ui.pressKey(s.key, s.mods);
    ui.runUntilIdle();
    EXPECT_EQ(sel(e), std::make_pair(s.start, s.end)) << s.key;
  }
  ui.pressKey(VK_END);
  ui.pressKey(VK_LEFT, {VK_CONTROL, VK_SHIFT});
  ui.typeText("\b");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "가나 ");
  ui.typeText("\b\b");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "가");
}

// EM_SETSEL: -1 rules, order of the ends, clamping, and never half a character.
TEST_F(EditSingle, SetSelectionFollowsTheDocumentedRules) {
  HWND e = makeEdit(0, RECT{10, 10, 210, 34}, "ab가나cd");  // 8 bytes
  struct Case {
    int start, end;
    DWORD wantStart, wantEnd;
  } cases[] = {
      {0, -1, 0, 8},   // all
      {6, 2, 2, 6},    // the ends in either order
      {1, 100, 1, 8},  // past the end
      {3, 5, 2, 4},    // inside "가" and inside "나": to their lead bytes
      {-2, 4, 8, 4},   // another negative start counts as the end of the text
  };
  for (const Case& c : cases) {
    select(e, c.start, c.end);
    auto s = sel(e);
    EXPECT_EQ(s.first, std::min(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
    EXPECT_EQ(s.second, std::max(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
  }
  select(e, 2, 6);
  select(e, -1, 0);  // deselects, the caret (the end given last) stays
  EXPECT_EQ(sel(e), std::make_pair(DWORD(6), DWORD(6)));
  LRESULT packed = SendMessageA(e, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(packed), 6);
  EXPECT_EQ(HIWORD(packed), 6);
}

// The limit cuts an insertion before a character that would not fit whole
// and tells the parent (EN_MAXTEXT) first.
TEST_F(EditSingle, LimitNeverSplitsACharacter) {
  HWND e = focusedEdit(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
  ui.typeText("가나다");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "가나");
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  log.clear();
  select(e, 0, 0);
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x가"));
  EXPECT_EQ(text(e), "x가나");
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
  SendMessageA(e, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
  // WM_SETTEXT is not held to the limit.
  SendMessageA(e, EM_LIMITTEXT, 2, 0);
  SetWindowTextA(e, "abcdef");
  EXPECT_EQ(text(e), "abcdef");
}

// A single-line edit without ES_AUTOHSCROLL takes no more than it can show.
TEST_F(EditSingle, WithoutAutoScrollTypingStopsAtTheRightEdge) {
  HWND e = focusedEdit(0, RECT{10, 10, 60, 30});
  const std::string digits(30, '0');
  ui.typeText(digits.c_str());
  ui.runUntilIdle();
  std::string t = text(e);
  EXPECT_LT(t.size(), digits.size());
  EXPECT_GT(t.size(), 3u);
  EXPECT_EQ(t, digits.substr(0, t.size()));
  auto n = notes();
  EXPECT_EQ(n.back(), EN_MAXTEXT);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// ES_NUMBER refuses what is not a digit, with a beep; ES_UPPERCASE and
// ES_LOWERCASE change ASCII letters only.
TEST_F(EditSingle, NumberAndCaseStylesFilterTyping) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* want;
    size_t beeps;
  } cases[] = {
      {ES_NUMBER, "1a2가3.", "123", 3},
      {ES_UPPERCASE, "abC가d", "ABC가D", 0},
      {ES_LOWERCASE, "AbC가D", "abc가d", 0},
  };
  for (const Case& c : cases) {
    boxes.clear();
    HWND e = focusedEdit(c.style | ES_AUTOHSCROLL);
    ui.typeText(c.typed);
    ui.runUntilIdle();
    EXPECT_EQ(text(e), c.want);
    EXPECT_EQ(boxes.beeps().size(), c.beeps) << c.typed;
    DestroyWindow(e);
  }
  // A digit-only edit still takes a paste as it is.
  HWND e = focusedEdit(ES_NUMBER);
  setClipboardText("4x");
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text(e), "4x");
}

// A read-only edit refuses typing and cutting with a beep or nothing, still
// copies, and asks its parent for the static colours.
TEST_F(EditSingle, ReadOnlyRefusesChangesButCopies) {
  HWND e = focusedEdit(ES_READONLY, RECT{10, 10, 210, 34}, "");
  SetWindowTextA(e, "hello");
  select(e, 0, 2);
  ui.typeText("x\b");
  ui.pressKey(VK_DELETE);
  ui.pressKey('X', {VK_CONTROL});
  ui.pressKey('V', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "hello");
  EXPECT_EQ(boxes.beeps().size(), 2u);
  ui.pressKey('C', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(clipboardText(), "he");
  log.clear();
  InvalidateRect(e, nullptr, TRUE);
  ui.runUntilIdle();
  auto m = log.messages(w);
  EXPECT_NE(std::find(m.begin(), m.end(), WM_CTLCOLORSTATIC), m.end());
  EXPECT_EQ(std::find(m.begin(), m.end(), WM_CTLCOLOREDIT), m.end());
  SendMessageA(e, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongA(e, GWL_STYLE) & ES_READONLY);
  log.clear();
  InvalidateRect(e, nullptr, TRUE);
  ui.runUntilIdle();
  m = log.messages(w);
  EXPECT_NE(std::find(m.begin(), m.end(), WM_CTLCOLOREDIT), m.end());
}

// One level of undo that swaps: typing and deleting next to it are one
// step; undoing twice redoes.
TEST_F(EditSingle, UndoTakesBackTheLastEditAndRedoes) {
  HWND e = focusedEdit(ES_AUTOHSCROLL);
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  ui.typeText("abc\b");
  ui.runUntilIdle();
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  ui.pressKey('Z', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "");
  ui.pressKey('Z', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ab");
  EXPECT_EQ(sel(e), std::make_pair(DWORD(0), DWORD(2)));  // what came back is selected
  // Deleting a selection and typing over it undoes to the old text.
  select(e, 0, 1);
  ui.typeText("가");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "가b");
  EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
  EXPECT_EQ(text(e), "ab");
  // An insertion that cannot be undone empties the record.
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("z"));
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("y"));
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(e, WM_UNDO, 0, 0));
  SetWindowTextA(e, "new");
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

// Text travels through the process clipboard between edits and to and
// from text other windows put there, by keys and by messages.
TEST_F(EditSingle, ClipboardRoundTrips) {
  HWND a = makeEdit(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "첫째 줄");
  HWND b = makeEdit(ES_AUTOHSCROLL, RECT{10, 40, 210, 64}, "");
  SetFocus(a);
  ui.runUntilIdle();
  ui.pressKey(VK_HOME);
  ui.pressKey(VK_END, {VK_SHIFT});
  ui.pressKey(VK_INSERT, {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(clipboardText(), "첫째 줄");
  SetFocus(b);
  ui.runUntilIdle();
  ui.pressKey(VK_INSERT, {VK_SHIFT});
  ui.pressKey('V', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(text(b), "첫째 줄첫째 줄");
  select(b, 0, 5);
  ui.pressKey(VK_DELETE, {VK_SHIFT});
  ui.runUntilIdle();
  EXPECT_EQ(text(b), "줄첫째 줄");
  EXPECT_EQ(clipboardText(), "첫째 ");
  // Another program's text: a single-line edit keeps its first line.
  setClipboardText("one\r\ntwo");
  SendMessageA(b, WM_PASTE, 0, 0);
  EXPECT_EQ(text(b), "one줄첫째 줄");
  select(b, 0, 3);
  SendMessageA(b, WM_CLEAR, 0, 0);
  EXPECT_EQ(text(b), "줄첫째 줄");
  EXPECT_EQ(clipboardText(), "one\r\ntwo");
  select(b, 0, 2);
  SendMessageA(b, WM_CUT, 0, 0);
  EXPECT_EQ(clipboardText(), "줄");
}

// A password edit shows marks, hands nothing to the clipboard and walks
// its text as one word.
TEST_F(EditSingle, PasswordShowsMarksAndIsNeverCopied) {
  HWND e = focusedEdit(ES_PASSWORD | ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  ui.typeText("ab 가c");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ab 가c");
  ui.pressKey(VK_LEFT, {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(0), DWORD(0)));
  setClipboardText("keep");
  select(e, 0, -1);
  SendMessageA(e, WM_COPY, 0, 0);
  SendMessageA(e, WM_CUT, 0, 0);
  EXPECT_EQ(clipboardText(), "keep");
  EXPECT_EQ(text(e), "ab 가c");
  // Five characters, five marks: the caret after them stands where five
  // marks end.
  select(e, 7, 7);
  POINT p;
  GetCaretPos(&p);
  RECT format;
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(p.x, format.left + textWidth("*****"));
  ASSERT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/edit_password.png"));
  SendMessageA(e, EM_SETPASSWORDCHAR, '#', 0);
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '#');
  SendMessageA(e, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_FALSE(GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), 0);
}

// The mouse: a click puts the caret, Shift+click and dragging select, a
// double click takes the word and the spaces after it.
TEST_F(EditSingle, MouseSelectsByClickDragAndDoubleClick) {
  HWND e = makeEdit(ES_AUTOHSCROLL, RECT{10, 10, 310, 34}, "하나 둘셋 four");
  // 하나(0-4) space(4) 둘셋(5-9) space(9) four(10-14)
  POINT p5 = at(e, 5), p10 = at(e, 10);
  ui.click(e, p5.x + 1, p5.y);
  ui.runUntilIdle();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(sel(e), std::make_pair(DWORD(5), DWORD(5)));
  ui.keyDown(VK_SHIFT);
  ui.click(e, p10.x + 1, p10.y);
  ui.keyUp(VK_SHIFT);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(5), DWORD(10)));
  ui.advance(1000);
  ui.drag(e, POINT{at(e, 2).x + 1, p5.y}, POINT{p10.x + 1, p5.y});
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(2), DWORD(10)));
  EXPECT_NE(GetCapture(), e);
  ui.advance(1000);
  POINT p6 = at(e, 6);
  ui.doubleClick(e, p6.x + 2, p6.y);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(5), DWORD(10)));  // "둘셋 "
  ui.advance(1000);
  ui.doubleClick(e, at(e, 11).x + 1, p6.y);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(10), DWORD(14)));
  EXPECT_EQ(LOWORD(SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(p10.x + 1, p10.y))), 10);
}

// Dragging past the right edge scrolls on the clock while the button is
// held, the selection following.
TEST_F(EditSingle, DragPastTheEdgeScrollsOnTheClock) {
  HWND e = makeEdit(ES_AUTOHSCROLL, RECT{10, 10, 90, 34}, "0123456789 abcdefghij klmnopqrst");
  POINT start = at(e, 0);
  ui.press(e, start.x + 1, start.y);
  ui.runUntilIdle();
  ui.moveTo(e, 120, start.y);
  ui.runUntilIdle();
  LRESULT before = SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  DWORD selBefore = sel(e).second;
  ui.advance(1000);
  EXPECT_GT(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), before);
  EXPECT_GT(sel(e).second, selBefore);
  ui.release(e, 120, start.y);
  ui.runUntilIdle();
  DWORD done = sel(e).second;
  ui.advance(1000);
  EXPECT_EQ(sel(e).second, done);  // no scrolling once released
  EXPECT_EQ(sel(e).first, 0u);
}

// The dialog code: characters, arrows, EM_SETSEL; a multi-line edit wants
// every key but Esc, and Enter only with ES_WANTRETURN.
TEST_F(EditSingle, DialogCodeByStyleAndKey) {
  HWND single = makeEdit(0);
  HWND multi = makeEdit(ES_MULTILINE, RECT{10, 40, 210, 100});
  HWND wantsReturn = makeEdit(ES_MULTILINE | ES_WANTRETURN, RECT{10, 110, 210, 160});
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  MSG enter{multi, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  MSG esc{multi, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  MSG tab{multi, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_EQ(SendMessageA(single, WM_GETDLGCODE, 0, 0), base);
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), base | DLGC_WANTALLKEYS);
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base);
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&esc)), base);
  EXPECT_EQ(SendMessageA(wantsReturn, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)),
            base | DLGC_WANTALLKEYS);
}

// The class is there for superclasses: its procedure, its extra bytes.
TEST_F(EditSingle, ClassInfoServesSuperclasses) {
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "edit", &wc));
  EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(void*)));
  EXPECT_TRUE(wc.style & CS_DBLCLKS);
  EXPECT_NE(wc.lpfnWndProc, nullptr);
  // A superclass with its own bytes after the edit's works like an edit.
  wc.lpszClassName = "QoTestEditSuper";
  wc.cbWndExtra += 24;
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND e = CreateWindowExA(0, "QoTestEditSuper", "super", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, w, nullptr, nullptr,
                           nullptr);
  SetWindowLongPtrA(e, static_cast<int>(sizeof(void*)), 12345);
  EXPECT_EQ(text(e), "super");
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("!"));
  EXPECT_EQ(text(e), "!super");
  EXPECT_EQ(GetWindowLongPtrA(e, static_cast<int>(sizeof(void*))), 12345);
  DestroyWindow(e);
  UnregisterClassA("QoTestEditSuper", nullptr);
}

// WM_SETTEXT: the edit starts over (no undo, not modified, caret at 0);
// single-line reports the change, multi-line only the update.
TEST_F(EditSingle, SetTextStartsOver) {
  HWND single = makeEdit(0);
  HWND multi = makeEdit(ES_MULTILINE, RECT{10, 40, 210, 100});
  log.clear();
  SetWindowTextA(single, "abc");
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  log.clear();
  SetWindowTextA(multi, "abc");
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_UPDATE}));
  EXPECT_EQ(sel(single), std::make_pair(DWORD(0), DWORD(0)));
  char buffer[3];
  EXPECT_EQ(GetWindowTextA(single, buffer, 3), 2);
  EXPECT_STREQ(buffer, "ab");
  SetWindowTextA(single, "가나");
  EXPECT_EQ(SendMessageA(single, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 2);  // not half of 나
}

}  // namespace

namespace {

// ES_LEFT, ES_CENTER and ES_RIGHT place the text in the formatting rectangle.
TEST_F(EditSingle, AlignmentPlacesTheText) {
  struct Case {
    DWORD style;
    int slack;  // which share of the free width is left of the text: 0, 1/2, all
  } cases[] = {{ES_LEFT, 0}, {ES_CENTER, 1}, {ES_RIGHT, 2}};
  for (const Case& c : cases) {
    for (DWORD multi : {0L, ES_MULTILINE}) {
      HWND e = makeEdit(c.style | multi, RECT{10, 10, 210, 60}, "가운데");
      RECT r;
      SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
      int free = r.right - r.left - textWidth("가운데");
      int want = r.left + (c.slack == 0 ? 0 : c.slack == 1 ? free / 2 : free);
      EXPECT_EQ(at(e, 0).x, want) << c.style << " " << multi;
      DestroyWindow(e);
    }
  }
}

// The selection shows while the edit has the focus, or always with
// ES_NOHIDESEL; a disabled edit draws grey text on the static colours.
TEST_F(EditSingle, SelectionShowsWithFocusOrNoHideSel) {
  HWND hides = makeEdit(0, RECT{10, 10, 210, 34}, "선택 글");
  HWND keeps = makeEdit(ES_NOHIDESEL, RECT{10, 40, 210, 64}, "선택 글");
  select(hides, 0, -1);
  select(keeps, 0, -1);
  POINT p = at(hides, 0);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_NE(ui.pixel(hides, p.x + 1, p.y - 5), highlight);
  EXPECT_EQ(ui.pixel(keeps, p.x + 1, p.y - 5), highlight);
  SetFocus(hides);
  EXPECT_EQ(ui.pixel(hides, p.x + 1, p.y - 5), highlight);
  SetFocus(w);
  EXPECT_NE(ui.pixel(hides, p.x + 1, p.y - 5), highlight);
  log.clear();
  EnableWindow(keeps, FALSE);
  ui.runUntilIdle();
  auto m = log.messages(w);
  EXPECT_NE(std::find(m.begin(), m.end(), WM_CTLCOLORSTATIC), m.end());
  EXPECT_EQ(ui.pixel(keeps, 1, 1), GetSysColor(COLOR_BTNFACE));
}

}  // namespace

namespace {

// A parent may destroy the edit while it is told of a change; the edit
// then does nothing more.
TEST_F(EditSingle, ParentMayDestroyTheEditWhileTold) {
  for (WORD code : {WORD(EN_UPDATE), WORD(EN_CHANGE), WORD(EN_MAXTEXT), WORD(EN_SETFOCUS)}) {
    HWND e = makeEdit(ES_AUTOHSCROLL);
    SendMessageA(e, EM_LIMITTEXT, 1, 0);
    log.handlers[WM_COMMAND] = [code](HWND, WPARAM wp, LPARAM lp) -> LRESULT {
      if (HIWORD(wp) == code) DestroyWindow(HWND(static_cast<uint32_t>(lp)));
      return 0;
    };
    SetFocus(e);
    // Key by key: keys typed after the edit is gone reach the parent.
    for (const char* key : {"a", "b", "c"}) {
      ui.typeText(key);
      ui.runUntilIdle();
    }
    EXPECT_FALSE(IsWindow(e)) << code;
    log.handlers.clear();
  }
}

}  // namespace

namespace {

// Commas as the only word breaks.
int CALLBACK commaBreaks(LPSTR text, int current, int length, int action) {
  switch (action) {
    case WB_ISDELIMITER: return current < length && text[current] == ',';
    case WB_LEFT:
      while (current > 0 && text[current - 1] == ',') --current;
      while (current > 0 && text[current - 1] != ',') --current;
      return current;
    case WB_RIGHT:
      while (current < length && text[current] != ',') ++current;
      while (current < length && text[current] == ',') ++current;
      return current;
  }
  return 0;
}

// The program's word-break procedure decides where Ctrl+arrows and a
// double click stop; the font set is the font answered.
TEST_F(EditSingle, WordBreakProcedureAndFontAreThePrograms) {
  HWND e = focusedEdit(ES_AUTOHSCROLL, RECT{10, 10, 310, 34}, "one two,three four");
  EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0), static_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT).id));
  SendMessageA(e, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&commaBreaks));
  EXPECT_EQ(SendMessageA(e, EM_GETWORDBREAKPROC, 0, 0), reinterpret_cast<LRESULT>(&commaBreaks));
  select(e, 0, 0);
  ui.pressKey(VK_RIGHT, {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(sel(e).first, 8u);  // after "one two,"
  POINT p = at(e, 10);
  ui.doubleClick(e, p.x + 1, p.y);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(8), DWORD(18)));  // "three four"
  SendMessageA(e, EM_SETWORDBREAKPROC, 0, 0);
  ui.advance(1000);
  ui.doubleClick(e, p.x + 1, p.y);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e), std::make_pair(DWORD(4), DWORD(14)));  // "two,three " by spaces again
  SendMessageA(e, WM_SETFONT, 0, FALSE);
  EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0), 0);
}

}  // namespace

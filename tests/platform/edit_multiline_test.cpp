#include <random>

#include "platform/window/input.h"

#include "tests/platform/edit_fixture.h"

using qotest::EditFixture;

namespace {

struct EditMulti : EditFixture {
  // The arrow in the window's bottom right corner: down on a vertical bar,
  // right on a horizontal one.
  void clickLastArrow(HWND e) {
    RECT wr;
    GetWindowRect(e, &wr);
    ui.clickScreen(POINT{wr.right - 3, wr.bottom - 3});
    ui.runUntilIdle();
  }

  static std::vector<LRESULT> lineStarts(HWND e) {
    std::vector<LRESULT> out;
    LRESULT n = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) out.push_back(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
    return out;
  }
};

// Without ES_AUTOHSCROLL the lines wrap after the last space that fits; a
// word too long for a line breaks between characters, never inside one.
TEST_F(EditMulti, WrapsAtSpacesAndNeverInsideACharacter) {
  const char* words = "가나다 라마바사 아자 차카타파하 가나다라마바사아자차카타파하가나다라마바사";
  HWND e = makeEdit(ES_MULTILINE, RECT{10, 10, 110, 200}, words);
  std::string t = text(e);
  auto starts = lineStarts(e);
  ASSERT_GT(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i) {
    size_t s = static_cast<size_t>(starts[i]);
    // Every line starts on a character: an even number of bytes after the
    // last space before it (the text is Korean and spaces only).
    size_t space = t.rfind(' ', s - 1);
    size_t from = space == std::string::npos ? 0 : space + 1;
    EXPECT_EQ((s - from) % 2, 0u) << i;
    LRESULT length = SendMessageA(e, EM_LINELENGTH, static_cast<WPARAM>(s), 0);
    EXPECT_GT(length, 0);
    EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(s), 0), static_cast<LRESULT>(i));
  }
  EXPECT_EQ(t[static_cast<size_t>(starts[1]) - 1], ' ');  // the first break is after a space
  // Wider, fewer lines; ES_AUTOHSCROLL, no wrapping at all.
  MoveWindow(e, 10, 10, 300, 200, TRUE);
  EXPECT_LT(lineStarts(e).size(), starts.size());
  HWND noWrap = makeEdit(ES_MULTILINE | ES_AUTOHSCROLL, RECT{10, 10, 110, 200}, words);
  EXPECT_EQ(SendMessageA(noWrap, EM_GETLINECOUNT, 0, 0), 1);
}

// Lines kept up to date keystroke by keystroke come out as laying out the
// whole text again would.
TEST_F(EditMulti, IncrementalWrappingMatchesAFreshLayout) {
  HWND typed = focusedEdit(ES_MULTILINE | ES_AUTOVSCROLL, RECT{10, 10, 130, 280});
  HWND fresh = makeEdit(ES_MULTILINE | ES_AUTOVSCROLL, RECT{140, 10, 260, 280});
  std::mt19937 random(7);
  const char* pieces[] = {"가", "나", " ", "ab", "\b", "\b", "\r", "한글", " ", "x"};
  for (int i = 0; i < 300; ++i) {
    if (i % 37 == 0) select(typed, static_cast<int>(random() % 40), static_cast<int>(random() % 40));
    ui.typeText(pieces[random() % std::size(pieces)]);
    ui.runUntilIdle();
  }
  SetWindowTextA(fresh, text(typed).c_str());
  EXPECT_EQ(lineStarts(typed), lineStarts(fresh));
  // A word too long for a line, cut over several: shortening its end lets
  // it move back onto the line before it started.
  std::string word;
  for (int i = 0; i < 30; ++i) word += "가";
  SetWindowTextA(typed, ("ab " + word).c_str());
  ASSERT_GE(lineStarts(typed).size(), 3u);
  select(typed, static_cast<int>(lineStarts(typed)[2]), -1);
  ui.typeText("\b");
  ui.runUntilIdle();
  select(typed, 5, 100);
  ui.typeText("\b");
  ui.runUntilIdle();
  SetWindowTextA(fresh, text(typed).c_str());
  EXPECT_EQ(lineStarts(typed), lineStarts(fresh));
}

// Enter makes CR LF, which Backspace, Delete and the arrows take as one;
// Up and Down keep the column; Ctrl+Home and Ctrl+End go to the ends.
TEST_F(EditMulti, LineBreaksAndVerticalMoves) {
  HWND e = focusedEdit(ES_MULTILINE | ES_AUTOVSCROLL, RECT{10, 10, 210, 200});
  ui.typeText("abcd\rx\r가나다라");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "abcd\r\nx\r\n가나다라");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 2, 0), 9);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 9);  // the caret's line
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 3, 0), -1);
  char line[16];
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(line)), 8);
  EXPECT_EQ(std::string(line, 8), "가나다라");
  *reinterpret_cast<WORD*>(line) = 3;
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(line)), 2);  // not half of 나
  select(e, 13, 13);  // before 다
  ui.pressKey(VK_UP);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e).first, 7u);  // "x" is short: the end of its line
  ui.pressKey(VK_UP);
  ui.runUntilIdle();
  DWORD up2 = sel(e).first;
  EXPECT_GE(up2, 3u);  // back near the column it came from
  EXPECT_LE(up2, 4u);
  ui.pressKey(VK_END, {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(sel(e).first, 17u);
  select(e, 6, 6);  // start of line 1
  ui.typeText("\b");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "abcdx\r\n가나다라");
  ui.pressKey(VK_RIGHT);
  ui.pressKey(VK_DELETE);
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "abcdx가나다라");
  ui.pressKey(VK_HOME, {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(sel(e).first, 0u);
  ui.typeText("\t");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "\tabcdx가나다라");
}

// Typing past the bottom scrolls the caret's line into view; the scroll
// bar follows; EM_SCROLL and EM_LINESCROLL scroll, a click on the bar
// tells the parent first (EN_VSCROLL).
TEST_F(EditMulti, ScrollsWithTheCaretAndByMessagesAndTheBar) {
  HWND e = focusedEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, RECT{10, 10, 210, 80});
  for (int i = 0; i < 20; ++i) ui.typeText(i ? "\r줄" : "줄");
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 20);
  LRESULT top = SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(top, 10);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(e, SB_VERT, &si);
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(si.nPos, top);
  EXPECT_EQ(static_cast<LRESULT>(si.nPage), 20 - top);  // the last line at the bottom
  LRESULT r = SendMessageA(e, EM_SCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(HIWORD(r), TRUE);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(r)), -static_cast<SHORT>(si.nPage));
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), top - static_cast<LRESULT>(si.nPage));
  EXPECT_TRUE(SendMessageA(e, EM_LINESCROLL, 0, -100));
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageA(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), top);
  SendMessageA(e, EM_LINESCROLL, 0, -100);
  log.clear();
  clickLastArrow(e);
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_VSCROLL}));
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  HWND single = makeEdit(0);
  EXPECT_FALSE(SendMessageA(single, EM_SCROLL, SB_LINEDOWN, 0));
  EXPECT_FALSE(SendMessageA(single, EM_LINESCROLL, 0, 1));
}

// A multi-line edit without automatic vertical scrolling takes no line
// beyond its height.
TEST_F(EditMulti, WithoutAutoScrollTextStopsAtTheBottom) {
  HWND e = focusedEdit(ES_MULTILINE, RECT{10, 10, 210, 50});
  for (int i = 0; i < 10; ++i) ui.typeText("\rline");
  ui.runUntilIdle();
  LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_LT(lines, 10);
  auto n = notes();
  EXPECT_NE(std::find(n.begin(), n.end(), EN_MAXTEXT), n.end());
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// The formatting rectangle: set (absolute or relative), read back, reset
// by a new size; margins move it; EC_USEFONTINFO takes them from the font.
TEST_F(EditMulti, FormattingRectangleAndMargins) {
  HWND e = makeEdit(ES_MULTILINE, RECT{10, 10, 210, 110}, "text");
  SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  RECT r;
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 200);
  RECT set{20, 10, 150, 90};
  SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&set));
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_TRUE(EqualRect(&r, &set));
  POINT p = at(e, 0);
  EXPECT_EQ(p.x, 20);
  RECT by{5, 5, -5, -5};
  SendMessageA(e, EM_SETRECTNP, 1, reinterpret_cast<LPARAM>(&by));
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 25);
  EXPECT_EQ(r.bottom, 85);
  MoveWindow(e, 10, 10, 180, 100, TRUE);
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 180);
  SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(7, 99));
  EXPECT_EQ(SendMessageA(e, EM_GETMARGINS, 0, 0), MAKELRESULT(7, 0));
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 7);
  SendMessageA(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(EC_USEFONTINFO, EC_USEFONTINFO));
  LRESULT m = SendMessageA(e, EM_GETMARGINS, 0, 0);
  EXPECT_GT(LOWORD(m), 0);
  EXPECT_EQ(LOWORD(m), HIWORD(m));
}

// EM_FMTLINES shows soft breaks as CR CR LF in the text given out, not in
// the text itself.
TEST_F(EditMulti, FormatLinesMarksSoftBreaks) {
  const std::string plain = "aaaa bbbb cccc dddd\r\nee";
  HWND e = makeEdit(ES_MULTILINE, RECT{10, 10, 60, 200}, plain.c_str());
  auto starts = lineStarts(e);
  ASSERT_GE(starts.size(), 4u);
  std::string marked;
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t from = static_cast<size_t>(starts[i]);
    size_t to = i + 1 < starts.size() ? static_cast<size_t>(starts[i + 1]) : plain.size();
    marked += plain.substr(from, to - from);
    if (to < plain.size() && plain.compare(to - 2, 2, "\r\n") != 0) marked += "\r\r\n";
  }
  EXPECT_TRUE(SendMessageA(e, EM_FMTLINES, TRUE, 0));
  EXPECT_EQ(text(e), marked);
  EXPECT_EQ(lineStarts(e), starts);  // the positions stay those of the text itself
  EXPECT_FALSE(SendMessageA(e, EM_FMTLINES, FALSE, 0));
  EXPECT_EQ(text(e), plain);
}

// The text as a memory block: read through EM_GETHANDLE, replaced through
// EM_SETHANDLE (the edit frees the block it holds when destroyed).
TEST_F(EditMulti, TextHandleGivesAndTakesTheText) {
  HWND e = makeEdit(ES_MULTILINE, RECT{10, 10, 210, 110}, "첫 줄\r\n둘");
  HGLOBAL h(static_cast<uint32_t>(SendMessageA(e, EM_GETHANDLE, 0, 0)));
  ASSERT_TRUE(h);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "첫 줄\r\n둘");
  GlobalUnlock(h);
  HGLOBAL mine = GlobalAlloc(GMEM_MOVEABLE, 16);
  std::memcpy(GlobalLock(mine), "new text", 9);
  GlobalUnlock(mine);
  SendMessageA(e, EM_SETHANDLE, static_cast<WPARAM>(mine.id), 0);
  EXPECT_EQ(text(e), "new text");
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  GlobalFree(h);  // the old block is the program's again
  EXPECT_EQ(SendMessageA(makeEdit(0), EM_GETHANDLE, 0, 0), 0);
}

// Tab stops in dialog units move the text after a tab.
TEST_F(EditMulti, TabStopsPlaceTheTextAfterATab) {
  HWND e = makeEdit(ES_MULTILINE, RECT{10, 10, 310, 110}, "a\tb");
  int defaultX = at(e, 2).x;
  int stops[] = {100};
  EXPECT_TRUE(SendMessageA(e, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
  TEXTMETRICA tm = metrics();
  RECT r;
  SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(at(e, 2).x, r.left + 100 * tm.tmAveCharWidth / 4);
  EXPECT_NE(at(e, 2).x, defaultX);
  EXPECT_FALSE(SendMessageA(makeEdit(0), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
}

}  // namespace

namespace {

// End on a wrapped line leaves the caret at the end of that line, not at
// the start of the next, though both are the same position.
TEST_F(EditMulti, EndOfAWrappedLineShowsTheCaretThere) {
  HWND e = focusedEdit(ES_MULTILINE, RECT{10, 10, 90, 200}, "");
  SetWindowTextA(e, "aaaa bbbb cccc dddd");
  auto starts = lineStarts(e);
  ASSERT_GE(starts.size(), 2u);
  ui.pressKey(VK_END);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e).first, static_cast<DWORD>(starts[1]));
  POINT caret, lineStart = at(e, 0);
  GetCaretPos(&caret);
  EXPECT_LT(caret.y, lineStart.y);  // on the first line
  EXPECT_GT(caret.x, lineStart.x);
  int firstLineY = caret.y;
  ui.pressKey(VK_HOME);
  ui.runUntilIdle();
  EXPECT_EQ(sel(e).first, 0u);  // Home from there: the same line's start
  ui.pressKey(VK_DOWN);
  ui.runUntilIdle();
  GetCaretPos(&caret);
  EXPECT_EQ(sel(e).first, static_cast<DWORD>(starts[1]));
  EXPECT_GT(caret.y, firstLineY);  // the same position, now at the start of the next line
}

// Dragging below the text scrolls a line at a time on the clock.
TEST_F(EditMulti, DragBelowTheBottomScrollsOnTheClock) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "줄 " + std::to_string(i) + "\r\n";
  HWND e = makeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, RECT{10, 10, 210, 80}, lines.c_str());
  POINT p = at(e, 0);
  ui.press(e, p.x, p.y);
  ui.moveTo(e, 20, 200);
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  for (int i = 0; i < 5; ++i) ui.advance(100);
  LRESULT top = SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GE(top, 3);
  EXPECT_GT(sel(e).second, static_cast<DWORD>(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(top), 0)));
  ui.release(e, 20, 200);
  ui.runUntilIdle();
  EXPECT_NE(GetCapture(), e);
}

// The wheel scrolls three lines a notch and tells the parent.
TEST_F(EditMulti, WheelScrollsAndNotifies) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "line\r\n";
  HWND e = focusedEdit(ES_MULTILINE | ES_AUTOVSCROLL, RECT{10, 10, 210, 80}, lines.c_str());
  RECT wr;
  GetWindowRect(e, &wr);
  qoplat::inputMouseWheel(-120, POINT{wr.left + 5, wr.top + 5});
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_VSCROLL}));
}

}  // namespace

namespace {

// A horizontal scroll bar: a long line scrolls sideways, and a click on
// the bar's arrow tells the parent first (EN_HSCROLL).
TEST_F(EditMulti, HorizontalBarScrollsSideways) {
  HWND e = makeEdit(ES_MULTILINE | WS_HSCROLL, RECT{10, 10, 160, 80},
                    "a line much longer than the edit is wide, so that it scrolls");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1);  // a horizontal bar means no wrapping
  POINT before = at(e, 0);
  log.clear();
  clickLastArrow(e);
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_HSCROLL}));
  EXPECT_LT(at(e, 0).x, before.x);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(e, SB_HORZ, &si);
  EXPECT_EQ(si.nPos, before.x - at(e, 0).x);
}

// Typing joins one undo step; a paste after it is a step of its own.
TEST_F(EditMulti, PasteIsAnUndoStepOfItsOwn) {
  HWND e = focusedEdit(ES_MULTILINE);
  ui.typeText("abc");
  ui.runUntilIdle();
  setClipboardText("가나");
  ui.pressKey('V', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "abc가나");
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(text(e), "abc");
}

}  // namespace

namespace {

// The line queries, with -1 meaning the selection.
TEST_F(EditMulti, LineQueriesAboutTheSelection) {
  HWND e = makeEdit(ES_MULTILINE, RECT{10, 10, 210, 110}, "abcd\r\nx\r\n가나다라");
  select(e, 2, 11);
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT want;
  } cases[] = {
      {EM_LINELENGTH, static_cast<WPARAM>(-1), 2 + 6},  // "ab" and "나다라" are not selected
      {EM_LINELENGTH, 7, 1},
      {EM_LINELENGTH, 9, 8},
      {EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0},
      {EM_LINEFROMCHAR, 8, 1},
      {EM_LINEFROMCHAR, 100, 2},
      {EM_LINEINDEX, 1, 6},
      {EM_POSFROMCHAR, 17, -1},  // no character there
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageA(e, c.message, c.wParam, 0), c.want) << c.message << " " << static_cast<long>(c.wParam);
  POINT ga = at(e, 9);
  LRESULT hit = SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(ga.x + 1, ga.y));
  EXPECT_EQ(LOWORD(hit), 9);
  EXPECT_EQ(HIWORD(hit), 2);
}

}  // namespace

#include "platform/window/input.h"
#include "tests/platform/edit_fixture.h"

using qotest::EditFixture;

namespace {

unsigned int code(const char* c) {
  return (static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 8) | static_cast<unsigned char>(c[1]);
}

struct EditKorean : EditFixture {};

// Each step of the syllable is shown in place of the one before, without
// a change reported; the committed character goes in as typed, once.
TEST_F(EditKorean, CompositionIsShownInPlaceThenCommitted) {
  HWND e = focusedEdit(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "a");
  select(e, 1, 1);
  for (const char* step : {"ㄱ", "가", "강"}) {
    qoplat::inputCompositionChanged(code(step));
    ui.runUntilIdle();
    EXPECT_EQ(text(e), std::string("a") + step);
    EXPECT_EQ(sel(e), std::make_pair(DWORD(3), DWORD(3)));
  }
  EXPECT_TRUE(notes().empty());
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  qoplat::inputComposedChar(code("강"));
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "a강");
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
  EXPECT_EQ(text(e), "a");
  // The next syllable, typed through the test kit's input method.
  log.clear();
  ui.compose({"ㄴ", "나"});
  ui.typeText("b");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "a나b");
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
}

// An input method that takes back the character being built ends the
// composition with nothing committed: the text is as before.
TEST_F(EditKorean, ACompositionTakenBackLeavesTheTextAsItWas) {
  HWND e = focusedEdit(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "ab");
  select(e, 1, 1);
  qoplat::inputCompositionChanged(code("ㄱ"));
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "aㄱb");
  qoplat::inputCompositionCancelled();
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ab");
  EXPECT_EQ(sel(e), std::make_pair(DWORD(1), DWORD(1)));
  EXPECT_TRUE(notes().empty());
  // Taking back again, with nothing being built, changes nothing.
  qoplat::inputCompositionCancelled();
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ab");
}

// A composition takes the place of the selection at its first step; the
// edit losing the focus keeps what was shown; a read-only edit shows none.
TEST_F(EditKorean, CompositionReplacesTheSelectionAndSurvivesFocusLoss) {
  HWND e = focusedEdit(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "지울 글");
  select(e, 0, -1);
  qoplat::inputCompositionChanged(code("ㅎ"));
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ㅎ");
  SetFocus(w);
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "ㅎ");
  // The input method still holds its syllable: it ends in the window now
  // focused, so the next test starts with no composition open.
  qoplat::inputComposedChar(code("ㅎ"));
  ui.runUntilIdle();
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(text(e), "지울 글");  // one edit: the selection replaced by the syllable
  HWND ro = focusedEdit(ES_READONLY, RECT{10, 40, 210, 64}, "읽기");
  ui.compose({"ㄱ", "가"});
  ui.runUntilIdle();
  EXPECT_EQ(text(ro), "읽기");
  EXPECT_EQ(boxes.beeps().size(), 1u);
}

// A limit one byte short of a Korean character refuses it whole.
TEST_F(EditKorean, LimitRefusesAHalfCharacter) {
  HWND e = focusedEdit(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 3, 0);
  ui.typeText("a가나");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "a가");
  setClipboardText("xy");
  select(e, 0, 3);  // "a가" selected: room for the paste
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text(e), "xy");
  setClipboardText("나다");
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text(e), "xy");  // one byte of room: no half character
}

// Pictures to look at: single-line, multi-line Korean with a selection,
// password, read-only, and a composition in progress.
TEST_F(EditKorean, Pictures) {
  MoveWindow(w, 10, 10, 330, 260, TRUE);
  HWND single = makeEdit(WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 300, 32}, "한 줄 편집: Hello 세계");
  HWND multi = makeEdit(WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL, RECT{10, 40, 300, 130},
                        "여러 줄 편집 창입니다. 긴 문장은 낱말 사이에서 줄이 바뀝니다.\r\n둘째 문단: 선택된 글자가 보입니다.");
  select(multi, 10, 40);
  HWND password = makeEdit(WS_BORDER | ES_PASSWORD, RECT{10, 140, 150, 162}, "비밀번호1");
  HWND readOnly = makeEdit(WS_BORDER | ES_READONLY, RECT{160, 140, 300, 162}, "읽기 전용");
  HWND composing = focusedEdit(WS_BORDER | ES_AUTOHSCROLL, RECT{10, 172, 300, 194}, "조합 중: ");
  SendMessageA(composing, EM_SETSEL, 100, 100);
  qoplat::inputCompositionChanged(code("한"));
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/edit_controls.png"));
  qoplat::inputComposedChar(code("한"));
  ui.runUntilIdle();
  EXPECT_EQ(text(composing), "조합 중: 한");
  // The selected text is drawn in the highlight colour, the read-only
  // background in the button face.
  POINT s = at(multi, 12);
  EXPECT_EQ(ui.pixel(multi, s.x, s.y - 6), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.pixel(readOnly, 2, 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.pixel(single, 2, 2), GetSysColor(COLOR_WINDOW));
  (void)password;
}

}  // namespace

namespace {

// Extended Hangul whose trail byte looks like an ASCII letter ("갂" is 0x81
// 0x41): the caret never stops after its lead byte, and the case styles
// never touch the trail byte.
TEST_F(EditKorean, TrailBytesThatLookLikeLettersStayWithTheirLead) {
  HWND e = focusedEdit(ES_LOWERCASE | ES_AUTOHSCROLL);
  ui.typeText("x갂A갂");
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "x갂a갂");
  ASSERT_EQ(text(e).size(), 6u);
  std::vector<DWORD> stops;
  for (int i = 0; i < 5; ++i) {
    stops.push_back(sel(e).first);
    ui.pressKey(VK_LEFT);
    ui.runUntilIdle();
  }
  EXPECT_EQ(stops, (std::vector<DWORD>{6, 4, 3, 1, 0}));
  select(e, 2, 5);  // both ends inside a character
  EXPECT_EQ(sel(e), std::make_pair(DWORD(1), DWORD(4)));
  ui.pressKey(VK_DELETE);
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "x갂");
}

}  // namespace

namespace {

// A key the input method does not take, or a click, ends the syllable
// being composed: it stays in the text, and the key then acts after it.
TEST_F(EditKorean, AKeyOrAClickCommitsTheComposition) {
  HWND e = focusedEdit(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "ab");
  select(e, 1, 1);
  qoplat::inputCompositionChanged(code("가"));
  ui.runUntilIdle();
  ui.pressKey(VK_LEFT);
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "a가b");
  EXPECT_EQ(sel(e), std::make_pair(DWORD(1), DWORD(1)));
  EXPECT_EQ(notes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  qoplat::inputCompositionChanged(code("나"));
  ui.runUntilIdle();
  POINT end = at(e, 5);
  ui.click(e, end.x + 20, end.y);
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "a나가b");
  EXPECT_EQ(sel(e), std::make_pair(DWORD(6), DWORD(6)));
  // The input method's own state ends in the edit, where nothing is left.
  qoplat::inputComposedChar(code("나"));
  ui.runUntilIdle();
  EXPECT_EQ(text(e), "a나가b나");
}

// A modifier pressed alone while a syllable is being built (Shift for a
// doubled consonant, or on the way to Shift+Space that switches Hangul
// off) is no key the input method leaves to the field: the syllable goes
// on being built, and what the input method commits goes in once.
TEST_F(EditKorean, AModifierAloneLeavesTheSyllableBeingBuilt) {
  HWND e = focusedEdit(ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, "");
  for (int vk : {VK_SHIFT, VK_CONTROL}) {
    SetWindowTextA(e, "a");
    select(e, 1, 1);
    qoplat::inputCompositionChanged(code("가"));
    ui.runUntilIdle();
    qoplat::inputKey(vk, true);
    ui.runUntilIdle();
    EXPECT_EQ(text(e), "a가") << vk;
    qoplat::inputCompositionChanged(code("갔"));
    ui.runUntilIdle();
    EXPECT_EQ(text(e), "a갔") << vk;
    qoplat::inputKey(vk, false);
    qoplat::inputComposedChar(code("갔"));
    ui.runUntilIdle();
    EXPECT_EQ(text(e), "a갔") << vk;
    EXPECT_EQ(sel(e), std::make_pair(DWORD(3), DWORD(3))) << vk;
  }
}

}  // namespace

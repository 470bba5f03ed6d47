/*
 * Drives button controls with simulated mouse and keyboard input and with messages sent straight
 * to them. It then checks their check and push state, the capture, the focus, the codes their
 * parent gets in WM_COMMAND, and what is drawn. The fixture makes the buttons as children of one
 * window, `ui` plays the person and runs the message queue, and `log` gathers what the windows
 * received. Input is followed by a run of the queue before its result is read, and the log is
 * cleared after set-up wherever focus or creation traffic would blur the expected list.
 */
#include <gtest/gtest.h>

#include "platform/controls/button.h"
#include "platform/controls/dialog_codes.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

using qotest::commandCodes;
using qotest::ControlSpy;
using qotest::makeControl;

namespace {

// Buttons are placed in client coordinates of `w`, while the mouse helpers take points relative to
// the window they are given. A button at RECT{10, 10, 90, 33} is therefore 80 wide and 23 high,
// and x = 200 lies outside it.
struct Buttons : qotest::FocusedWindow {
  std::vector<HWND> made;
  // The id comes back in the low word of wParam when the button sends WM_COMMAND, so buttons alive
  // together in a test carry different ids.
  HWND add(const char* text, DWORD style, RECT r, int id) {
    HWND b = makeControl("button", text, style, r, w, id);
    made.push_back(b);
    return b;
  }
  // Destroying the parent destroys its child buttons too, so the handles in `made` need no loop
  // here. The queue is then run dry so that nothing posted for these windows is left over.
  void TearDown() override {
    DestroyWindow(w);
    ui.runUntilIdle();
  }
  UINT check(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)); }
  // BM_GETSTATE combines the check with the BST_PUSHED and BST_FOCUS bits. Tests mask the result
  // when one bit matters and compare it whole when the others must be absent as well.
  UINT state(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETSTATE, 0, 0)); }
};

TEST_F(Buttons, AClickPushesCapturesAndClicksOnRelease) {
  HWND b = add("확인", BS_PUSHBUTTON | WS_TABSTOP, RECT{10, 10, 90, 33}, 1);
  ui.runUntilIdle();
  // The spy logs the listed messages as they reach the button itself; WM_COMMAND goes to the
  // parent and is picked out of the same log further down.
  ControlSpy spy(log, b, {WM_LBUTTONDOWN, WM_LBUTTONUP, BM_SETSTATE, WM_CAPTURECHANGED, WM_SETFOCUS});
  log.clear();
  ui.press(b, 20, 10);
  ui.runUntilIdle();
  EXPECT_EQ(GetCapture(), b);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(state(b) & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
  ui.release(b, 20, 10);
  ui.runUntilIdle();
  EXPECT_EQ(GetCapture(), HWND());
  EXPECT_EQ(state(b) & BST_PUSHED, 0u);
  std::vector<UINT> seen;
  for (const qotest::Logged& l : log.entries)
    if (l.hwnd == b || l.message == WM_COMMAND) seen.push_back(l.message);
  // The order is the point here: the button takes the focus before it goes down, and on release it
  // comes up and gives up the capture before the parent hears of the click. A parent that opens a
  // dialog from WM_COMMAND thus finds the mouse free.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_SETFOCUS, BM_SETSTATE, WM_LBUTTONUP, BM_SETSTATE,
                                     WM_CAPTURECHANGED, WM_COMMAND}));
  EXPECT_EQ(commandCodes(log, b), std::vector<int>{BN_CLICKED});
  for (const qotest::Logged& l : log.entries)
    if (l.message == WM_COMMAND) {
      EXPECT_EQ(LOWORD(l.wParam), 1);
    }
}

TEST_F(Buttons, ReleasedAwayFromTheButtonDoesNotClick) {
  HWND b = add("취소", BS_PUSHBUTTON, RECT{10, 10, 90, 33}, 2);
  ui.runUntilIdle();
  ui.press(b, 20, 10);
  ui.runUntilIdle();
  // The capture taken by the press keeps mouse moves coming to the button even at x = 200, which
  // is how it can come up and later go down again without a second press.
  ui.moveTo(b, 200, 10);
  ui.runUntilIdle();
  EXPECT_EQ(state(b) & BST_PUSHED, 0u) << "the button comes up while the mouse is away";
  ui.moveTo(b, 30, 12);
  ui.runUntilIdle();
  EXPECT_EQ(state(b) & BST_PUSHED, static_cast<UINT>(BST_PUSHED)) << "and goes down again when it is back";
  ui.moveTo(b, 200, 10);
  ui.release(b, 200, 10);
  ui.runUntilIdle();
  EXPECT_TRUE(commandCodes(log, b).empty());
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Buttons, AutoTypesChangeTheirCheckOnEachClick) {
  struct Case {
    DWORD style;
    std::vector<UINT> afterClicks;
  };
  // Only the automatic kinds change their own check: BS_AUTO3STATE goes 0, 1, 2, 0 over three
  // clicks. The plain kinds stay unchecked because changing them is the parent's task, and an
  // automatic radio button that is already checked stays so.
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_3STATE, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_RADIOBUTTON, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_AUTORADIOBUTTON | WS_GROUP, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
  };
  int id = 10;
  for (const Case& c : cases) {
    HWND b = add("항목", c.style, RECT{10, 10, 120, 30}, ++id);
    ui.runUntilIdle();
    log.clear();
    std::vector<UINT> got;
    for (size_t i = 0; i < c.afterClicks.size(); ++i) {
      ui.click(b, 5, 10);
      ui.advance(GetDoubleClickTime() + 1);  // separate clicks, not a double click
      got.push_back(check(b));
    }
    EXPECT_EQ(got, c.afterClicks) << "style " << c.style;
    // The parentheses build a vector of three BN_CLICKED codes, one for each click. The parent is
    // told even when the check did not change, which is what lets it handle the plain kinds.
    EXPECT_EQ(commandCodes(log, b), std::vector<int>(c.afterClicks.size(), BN_CLICKED)) << "style " << c.style;
    // The next case puts its button in the same rectangle, so this one must be gone before the
    // next is clicked.
    DestroyWindow(b);
  }
}

TEST_F(Buttons, AnAutoRadioButtonUnchecksTheOthersOfItsGroupOnly) {
  // A group runs from one WS_GROUP button up to the next in creation order: the first three belong
  // together and the fourth starts a group of its own.
  HWND a = add("가", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, RECT{10, 10, 100, 30}, 21);
  HWND b = add("나", BS_AUTORADIOBUTTON, RECT{10, 30, 100, 50}, 22);
  HWND c = add("다", BS_AUTORADIOBUTTON, RECT{10, 50, 100, 70}, 23);
  HWND other = add("라", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 80, 100, 100}, 24);
  SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
  ui.runUntilIdle();
  ui.click(b, 5, 10);
  ui.runUntilIdle();
  EXPECT_EQ(check(a), 0u);
  EXPECT_EQ(check(b), 1u);
  EXPECT_EQ(check(c), 0u);
  EXPECT_EQ(check(other), 1u) << "the next group is left alone";
  // The checked button is the group's tab stop.
  EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(commandCodes(log, b), std::vector<int>{BN_CLICKED});
  // Losing the check to a neighbour is silent; only the button that was clicked reports to the
  // parent.
  EXPECT_TRUE(commandCodes(log, a).empty());
  // The dialog manager moves through a group with the arrows by focusing
  // the next button and clicking it.
  SetFocus(c);
  SendMessageA(c, BM_CLICK, 0, 0);
  ui.runUntilIdle();
  EXPECT_EQ(check(b), 0u);
  EXPECT_EQ(check(c), 1u);
  EXPECT_EQ(SendMessageA(c, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(Buttons, TheSpaceBarPushesAndItsReleaseClicksOnce) {
  HWND b = add("저장", BS_AUTOCHECKBOX | WS_TABSTOP, RECT{10, 10, 120, 30}, 31);
  SetFocus(b);
  ui.runUntilIdle();
  log.clear();
  ui.keyDown(VK_SPACE);
  ui.keyDown(VK_SPACE);  // held: the key repeats
  ui.runUntilIdle();
  EXPECT_EQ(state(b) & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
  EXPECT_TRUE(commandCodes(log, b).empty());
  ui.keyUp(VK_SPACE);
  ui.runUntilIdle();
  // The whole state is compared, so this also proves that BST_PUSHED is gone. Two key-downs and
  // one release changed the check once.
  EXPECT_EQ(state(b), static_cast<UINT>(BST_CHECKED | BST_FOCUS));
  EXPECT_EQ(commandCodes(log, b), std::vector<int>{BN_CLICKED});
  // Focus lost while the key is down: the press ends without a click.
  log.clear();
  ui.keyDown(VK_SPACE);
  ui.runUntilIdle();
  SetFocus(w);
  ui.keyUp(VK_SPACE);
  ui.runUntilIdle();
  // The box was checked by the first half, so a stray click from this key release would show up as
  // an unchecked box as well as an extra command.
  EXPECT_EQ(state(b), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(commandCodes(log, b).empty());
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Buttons, CheckAndStateMessages) {
  HWND box = add("상자", BS_CHECKBOX, RECT{10, 10, 120, 30}, 41);
  HWND three = add("셋", BS_3STATE, RECT{10, 40, 120, 60}, 42);
  HWND push = add("누름", BS_PUSHBUTTON, RECT{10, 70, 120, 93}, 43);
  SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(check(box), static_cast<UINT>(BST_CHECKED)) << "a two-state box has no third state";
  SendMessageA(three, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(check(three), static_cast<UINT>(BST_INDETERMINATE));
  SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(check(push), 0u) << "a push button has no check";
  SendMessageA(push, BM_SETSTATE, TRUE, 0);
  // BM_SETSTATE only changes how the button stands. The exact comparison also shows that it did
  // not bring the focus along.
  EXPECT_EQ(state(push), static_cast<UINT>(BST_PUSHED));
  SendMessageA(push, BM_SETSTATE, FALSE, 0);
  // BM_SETSTYLE changes the kind, and with it the dialog code.
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongA(push, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_TRUE(GetWindowLongA(push, GWL_STYLE) & WS_VISIBLE) << "only the kind changes";
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  struct Code {
    DWORD style;
    LRESULT code;
  };
  // One button is turned into each kind in turn, so the code has to follow the current style and
  // not the one it was created with.
  for (Code c : {Code{BS_CHECKBOX, DLGC_BUTTON}, Code{BS_AUTO3STATE, DLGC_BUTTON}, Code{BS_GROUPBOX, DLGC_STATIC},
                 Code{BS_OWNERDRAW, DLGC_BUTTON}, Code{BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}}) {
    SendMessageA(push, BM_SETSTYLE, c.style, FALSE);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), c.code) << c.style;
  }
  // Images: the old one of the kind comes back.
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  EXPECT_EQ(SendMessageA(push, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bmp.id)), 0);
  EXPECT_EQ(SendMessageA(push, BM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(bmp.id));
  EXPECT_EQ(SendMessageA(push, BM_GETIMAGE, IMAGE_ICON, 0), 0);
  // Setting a null image hands the bitmap back, so the button no longer refers to it when it is
  // deleted below.
  EXPECT_EQ(SendMessageA(push, BM_SETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(bmp.id));
  DeleteObject(bmp);
}

TEST_F(Buttons, NotifyStyleReportsFocusAndDoubleClicks) {
  HWND plain = add("보통", BS_PUSHBUTTON, RECT{10, 10, 90, 33}, 51);
  HWND notify = add("알림", BS_PUSHBUTTON | BS_NOTIFY, RECT{10, 40, 90, 63}, 52);
  ui.runUntilIdle();
  log.clear();
  ui.doubleClick(plain, 10, 10);
  ui.runUntilIdle();
  // Without BS_NOTIFY the second press of a double click counts as an ordinary press, giving two
  // clicks. With it, the second press is reported as BN_DBLCLK and its release adds no further
  // BN_CLICKED.
  EXPECT_EQ(commandCodes(log, plain), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
  ui.doubleClick(notify, 10, 10);
  ui.runUntilIdle();
  EXPECT_EQ(commandCodes(log, notify), (std::vector<int>{BN_SETFOCUS, BN_CLICKED, BN_DBLCLK}));
  log.clear();
  SetFocus(plain);
  // Focus changes are sent, not posted, so the code is in the log as soon as SetFocus returns.
  EXPECT_EQ(commandCodes(log, notify), std::vector<int>{BN_KILLFOCUS});
  EXPECT_TRUE(commandCodes(log, plain).empty());
}

TEST_F(Buttons, BmClickClicksAnEnabledButtonOnly) {
  HWND b = add("실행", BS_AUTOCHECKBOX, RECT{10, 10, 120, 30}, 61);
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(commandCodes(log, b), std::vector<int>{BN_CLICKED});
  EXPECT_EQ(check(b), 1u);
  EXPECT_EQ(GetCapture(), HWND());
  EnableWindow(b, FALSE);
  log.clear();
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_TRUE(commandCodes(log, b).empty());
  // The check is still the one set by the first BM_CLICK; a click let through would have toggled
  // it to 0.
  EXPECT_EQ(check(b), 1u);
}

TEST_F(Buttons, OwnerDrawnButtonsAskTheirParentToDraw) {
  std::vector<DRAWITEMSTRUCT> drawn;
  log.handlers[WM_DRAWITEM] = [&](HWND, WPARAM id, LPARAM lp) -> LRESULT {
    const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    EXPECT_EQ(id, d->CtlID);
    // The structure is copied because the pointer in lParam is good only while the message is
    // being handled.
    drawn.push_back(*d);
    return TRUE;
  };
  HWND b = add("", BS_OWNERDRAW, RECT{10, 10, 90, 40}, 71);
  ui.runUntilIdle();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(drawn.back().CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(drawn.back().CtlID, 71u);
  EXPECT_EQ(drawn.back().hwndItem, b);
  // The item's rectangle is in the button's own coordinates: 90 - 10 = 80 wide and 40 - 10 = 30
  // high.
  EXPECT_EQ(drawn.back().rcItem.right, 80);
  EXPECT_EQ(drawn.back().rcItem.bottom, 30);
  drawn.clear();
  ui.press(b, 5, 5);
  ui.runUntilIdle();
  ui.release(b, 5, 5);
  ui.runUntilIdle();
  std::vector<std::pair<UINT, UINT>> steps;
  for (const DRAWITEMSTRUCT& d : drawn) steps.push_back({d.itemAction, d.itemState});
  // One click asks for three separate drawings: the focus arrives, the button goes down, and it
  // comes up still holding the focus.
  EXPECT_EQ(steps, (std::vector<std::pair<UINT, UINT>>{{ODA_FOCUS, ODS_FOCUS},
                                                       {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                                       {ODA_SELECT, ODS_FOCUS}}));
  drawn.clear();
  EnableWindow(b, FALSE);
  ui.runUntilIdle();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().itemState & ODS_DISABLED, static_cast<UINT>(ODS_DISABLED));
}

TEST_F(Buttons, AGroupBoxLetsClicksThrough) {
  HWND g = add("묶음", BS_GROUPBOX, RECT{10, 10, 200, 120}, 81);
  ui.runUntilIdle();
  log.clear();
  // The point (100, 60) of the window lies inside the group box's rectangle, yet the press must
  // reach the window underneath.
  ui.click(w, 100, 60);
  ui.runUntilIdle();
  EXPECT_TRUE(commandCodes(log, g).empty());
  std::vector<UINT> parent = log.messages(w);
  EXPECT_NE(std::find(parent.begin(), parent.end(), static_cast<UINT>(WM_LBUTTONDOWN)), parent.end());
}

TEST_F(Buttons, AControlUnderAGroupBoxMadeBeforeItTakesTheClick) {
  // Templates list a group box before the controls it frames: it lies above them.
  HWND g = add("묶음", BS_GROUPBOX, RECT{10, 10, 200, 120}, 81);
  HWND radio = add("하나", BS_AUTORADIOBUTTON | WS_GROUP, RECT{20, 40, 120, 60}, 82);
  ui.runUntilIdle();
  log.clear();
  // The point (5, 10) of the radio button is (25, 50) in the window, well inside the group box
  // that lies above it.
  ui.click(radio, 5, 10);
  ui.runUntilIdle();
  EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(commandCodes(log, g).empty());
  EXPECT_EQ(commandCodes(log, radio), std::vector<int>{BN_CLICKED});
}

TEST_F(Buttons, PictureOfButtonsInTheirStates) {
  HWND push = add("확인(&O)", BS_PUSHBUTTON, RECT{10, 10, 90, 33}, 91);
  HWND def = add("기본", BS_DEFPUSHBUTTON, RECT{100, 10, 180, 33}, 92);
  HWND pushed = add("눌림", BS_PUSHBUTTON, RECT{190, 10, 270, 33}, 93);
  HWND off = add("사용 안 함", BS_PUSHBUTTON | WS_DISABLED, RECT{280, 10, 370, 33}, 94);
  HWND check = add("선택(&C)", BS_AUTOCHECKBOX, RECT{10, 45, 110, 65}, 95);
  HWND three = add("셋째 상태", BS_AUTO3STATE, RECT{120, 45, 220, 65}, 96);
  HWND offCheck = add("꺼진 상자", BS_AUTOCHECKBOX | WS_DISABLED, RECT{230, 45, 340, 65}, 97);
  HWND radio = add("하나", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 75, 110, 95}, 98);
  HWND radio2 = add("둘 (왼쪽 글)", BS_AUTORADIOBUTTON | BS_LEFTTEXT, RECT{120, 75, 230, 95}, 99);
  HWND like = add("모양", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP, RECT{240, 75, 310, 98}, 100);
  add("묶음 상자", BS_GROUPBOX, RECT{10, 105, 200, 175}, 101);
  HWND multi = add("여러 줄로 나뉘는 긴 단추 글", BS_PUSHBUTTON | BS_MULTILINE, RECT{20, 125, 110, 165}, 102);
  add("평면", BS_PUSHBUTTON | BS_FLAT, RECT{210, 110, 290, 133}, 103);
  add("오른쪽", BS_PUSHBUTTON | BS_RIGHT, RECT{210, 140, 290, 163}, 104);
  // States are set by message instead of by clicks, so the picture does not depend on the mouse
  // handling tested above.
  SendMessageA(pushed, BM_SETSTATE, TRUE, 0);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(three, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(offCheck, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(like, BM_SETCHECK, BST_CHECKED, 0);
  SetFocus(check);
  ui.runUntilIdle();
  // The picture is written before the pixels are compared, so it is there to look at when one of
  // them differs.
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/buttons.png"));
  // The default button's black frame; a pushed one's shadow line inside it.
  EXPECT_EQ(ui.pixel(w, 140, 10), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ui.pixel(w, 230, 10), GetSysColor(COLOR_3DSHADOW));
  // x = 10 is the leftmost column of the first button, about halfway down its left edge.
  EXPECT_EQ(ui.pixel(w, 10, 20), GetSysColor(COLOR_3DLIGHT)) << "a raised push button";
  (void)push;
  (void)def;
  (void)off;
  (void)radio2;
  (void)multi;
}

}  // namespace

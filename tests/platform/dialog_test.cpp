/*
 * Builds dialog templates in memory, opens them modeless or modal, and checks what the dialog
 * manager does with keys, focus, default buttons, mnemonics and templates that are malformed.
 * Messages that reach the dialog procedure are collected by testProc, and a test may put its own
 * behaviour into procHandler; messages to the test controls are read back through
 * DialogTestControls. For a modeless dialog a test presses keys and pumps by itself. A modal one
 * blocks inside its own loop, so the steps are queued beforehand with whenWaiting and run from
 * there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "dialog_test_controls.h"
#include "platform/controls/dialog.h"
#include "platform/system/last_error.h"
#include "platform/testkit/dialog_loop.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/ui_driver.h"
#include "platform/ui/message_box.h"
#include "window_test_support.h"

using namespace qotest;
using qoplat::controls::DialogItemTemplate;

namespace {

struct ProcCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Held in a function so that it exists on first use; testProc is a plain callback and has no
// object to keep the calls in.
std::vector<ProcCall>& procCalls() {
  static std::vector<ProcCall> calls;
  return calls;
}
// Handlers often capture a test's local variables by reference, so one must not stay set after its
// test; TearDown clears it.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& procHandler() {
  static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;
  return handler;
}

// The call is recorded before the handler runs, so messages show up in the list even when the
// handler ends the dialog. Without a handler WM_INITDIALOG answers TRUE, which leaves the choice
// of the focus to the dialog manager.
INT_PTR CALLBACK testProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  procCalls().push_back({message, wParam, lParam});
  if (procHandler()) return procHandler()(dialog, message, wParam, lParam);
  return message == WM_INITDIALOG;
}

// The low word of wParam is the control's id; the high word, the notification code, is dropped.
std::vector<WORD> commandIds() {
  std::vector<WORD> ids;
  for (const ProcCall& c : procCalls())
    if (c.message == WM_COMMAND) ids.push_back(LOWORD(c.wParam));
  return ids;
}

class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    procHandler() = nullptr;
    procCalls().clear();
  }
  void pump(HWND dialog) { qoplat::testkit::runDialogUntilIdle(dialog); }
  // Pumps after the key, so its effects on focus and commands are complete when the test looks.
  void key(HWND dialog, int vk, std::initializer_list<int> modifiers = {}) {
    ui.pressKey(vk, modifiers);
    pump(dialog);
  }
  qoplat::testkit::UiDriver ui;
  DialogTestControls controls;
};

HWND controlOf(HWND dialog, int id) { return GetDlgItem(dialog, id); }

TEST_F(DialogTest, TemplateBytesReadBackAsWritten) {
  auto bytes = dialogBytes({item("QoTestEdit", "가나", 100, WS_TABSTOP, 5, 6, 70, 12)});
  qoplat::controls::DialogTemplate t;
  ASSERT_TRUE(qoplat::controls::parseDialogTemplate(bytes.data(), bytes.size(), &t));
  // Caption, font and point size are not given in this test; they are what dialogBytes writes when
  // it is called with items alone.
  EXPECT_EQ(t.caption, "시험");
  EXPECT_EQ(t.face, "굴림");
  EXPECT_EQ(t.pointSize, 9);
  ASSERT_EQ(t.items.size(), 1u);
  EXPECT_EQ(t.items[0].text.text, "가나");
  EXPECT_EQ(t.items[0].id, 100u);
  EXPECT_EQ(t.items[0].cx, 70);
}

TEST_F(DialogTest, MalformedTemplatesAreRefused) {
  auto good = dialogBytes({item("QoTestEdit", "", 100, WS_TABSTOP, 5, 6, 70, 12)});
  struct Case {
    const char* what;
    // Each case changes a copy of a good template. Byte 4 holds the stated total size and byte 16
    // the number of controls; the size is written as one byte, which suits templates this small.
    std::function<void(std::vector<unsigned char>&)> spoil;
  } cases[] = {
      {"wrong signature", [](auto& b) { b[2] = 0; }},
      {"one control more than there are", [](auto& b) { b[16] = 2; }},
      {"bytes after the last control", [](auto& b) { b.push_back(0); b[4] = static_cast<unsigned char>(b.size()); }},
      {"size past the bytes", [](auto& b) { b[4] = static_cast<unsigned char>(b.size() + 1); }},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.spoil(bytes);
    // Eight zero bytes follow the template, so a parser that goes a little too far still reads
    // inside the vector, and bytes.size() - 8 is the template's true length.
    bytes.resize(bytes.size() + 8, 0);  // what memory follows is not read
    qoplat::controls::DialogTemplate t;
    size_t stated = qoplat::controls::dialogTemplateSize(bytes.data());
    // False for the case whose stated size is one more than the bytes there are; the other cases
    // have to be refused by the parser itself.
    bool fits = stated && stated <= bytes.size() - 8;
    EXPECT_FALSE(fits && qoplat::controls::parseDialogTemplate(bytes.data(), bytes.size() - 8, &t)) << c.what;
    // The Indirect functions receive a pointer without a length and can go only by the stated
    // size, so they are tried when that size lies within the bytes.
    if (fits) {
      EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0), -1) << c.what;
      EXPECT_FALSE(CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0)) << c.what;
    }
  }
  // A refused template must fail before a window exists, so the dialog procedure has heard
  // nothing.
  EXPECT_TRUE(procCalls().empty());
}

TEST_F(DialogTest, MissingClassFailsUnlessTheTemplateAllowsIt) {
  auto bytes = dialogBytes({item("QoNoSuchClass", "", 100, 0, 5, 6, 70, 12), item("QoTestEdit", "", 101, 0, 5, 20, 70, 12)});
  // One control that cannot be made fails the whole dialog, even though the other one could be.
  EXPECT_FALSE(CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  bytes = dialogBytes({item("QoNoSuchClass", "", 100, 0, 5, 6, 70, 12), item("QoTestEdit", "", 101, 0, 5, 20, 70, 12)},
                      WS_POPUP | WS_CAPTION | DS_NOFAILCREATE);
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  // With DS_NOFAILCREATE the missing control is left out and the rest of the dialog is built.
  EXPECT_FALSE(GetDlgItem(dialog, 100));
  EXPECT_TRUE(GetDlgItem(dialog, 101));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, CreationSendsFontThenInitDialogAndFocusesTheFirstTabStop) {
  auto bytes = dialogBytes({item("QoTestLabel", "이름:", 10, 0, 5, 7, 30, 8),
                            item("QoTestEdit", "abc", 11, WS_TABSTOP, 40, 5, 100, 12),
                            item("QoTestButton", "확인", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 30, 40, 14)});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 42);
  ASSERT_TRUE(dialog);
  HWND edit = controlOf(dialog, 11);
  std::vector<UINT> order;
  // Other messages are filtered out, so the check fixes the order of these two and no more.
  for (const ProcCall& c : procCalls())
    if (c.message == WM_SETFONT || c.message == WM_INITDIALOG) order.push_back(c.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_SETFONT, WM_INITDIALOG}));
  for (const ProcCall& c : procCalls())
    if (c.message == WM_INITDIALOG) {
      // wParam names the control about to get the focus: the edit, since the label before it is no
      // tab stop. lParam is the 42 given at creation.
      EXPECT_EQ(c.wParam, static_cast<WPARAM>(static_cast<uint32_t>(edit)));
      EXPECT_EQ(c.lParam, 42);
    }
  EXPECT_EQ(GetFocus(), edit);
  auto selections = DialogTestControls::eventsOf(EM_SETSEL);
  ASSERT_EQ(selections.size(), 1u);
  // An end position of -1 reaches to the end of the text: an edit that gets the initial focus has
  // its text selected.
  EXPECT_EQ(selections[0].lParam, -1);
  // Every control got the dialog's font, the one WM_GETFONT answers.
  LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  EXPECT_EQ(DialogTestControls::eventsOf(WM_SETFONT).size(), 2u);
  for (const ControlEvent& e : DialogTestControls::eventsOf(WM_SETFONT)) EXPECT_EQ(static_cast<LRESULT>(e.wParam), font);
  // Dialog units: the edit is 100 x 12 units at (40, 5).
  RECT units{40, 5, 140, 17};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  RECT r;
  GetWindowRect(edit, &r);
  // GetWindowRect answers in screen coordinates, while the mapped units are relative to the
  // dialog's client area.
  POINT topLeft{r.left, r.top};
  ScreenToClient(dialog, &topLeft);
  EXPECT_EQ(topLeft.x, units.left);
  EXPECT_EQ(topLeft.y, units.top);
  EXPECT_EQ(r.right - r.left, units.right - units.left);
  EXPECT_EQ(r.bottom - r.top, units.bottom - units.top);
  // 4 by 8 units are one base unit each way, the average width and the height of a character in
  // the dialog's font.
  RECT one{0, 0, 4, 8};
  MapDialogRect(dialog, &one);
  EXPECT_GT(one.right, 3);
  EXPECT_GE(one.bottom, 12);  // "굴림" 9 point is 12 pixels high at 96 dots per inch
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  EXPECT_NE(GetDialogBaseUnits(), 0);
  DestroyWindow(dialog);
  RECT none{0, 0, 4, 8};
  // The mapping needs the font of a living dialog, so it fails once the window is gone.
  EXPECT_FALSE(MapDialogRect(dialog, &none));
}

TEST_F(DialogTest, TabMovesBetweenUsableTabStopsAndTheDefaultLookFollows) {
  auto bytes = dialogBytes({item("QoTestLabel", "이름:", 10, 0, 5, 7, 30, 8),
                            item("QoTestEdit", "", 11, WS_TABSTOP, 40, 5, 100, 12),
                            item("QoTestButton", "끔", 12, WS_TABSTOP | WS_DISABLED, 5, 20, 40, 14),
                            item("QoTestButton", "확인", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 40, 40, 14),
                            item("QoTestButton", "취소", IDCANCEL, WS_TABSTOP, 90, 40, 40, 14)});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  HWND edit = controlOf(dialog, 11), ok = controlOf(dialog, IDOK), cancel = controlOf(dialog, IDCANCEL);
  // The kind of a button is in the low bits of its style, so those are masked out before
  // comparing; other styles such as WS_TABSTOP would spoil a plain comparison.
  auto looksDefault = [](HWND b) { return (GetWindowLongPtrA(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
  ASSERT_EQ(GetFocus(), edit);
  key(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), ok);
  key(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), cancel);
  // While a push button has the focus it takes the default look, as Enter would press it; the real
  // default button loses the look for that time.
  EXPECT_TRUE(looksDefault(cancel));
  EXPECT_FALSE(looksDefault(ok));
  key(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), edit);  // round again, past the label and the disabled button
  // The edit is not a push button, so the look goes back to the dialog's own default.
  EXPECT_TRUE(looksDefault(ok));
  EXPECT_FALSE(looksDefault(cancel));
  key(dialog, VK_TAB, {VK_SHIFT});
  EXPECT_EQ(GetFocus(), cancel);
  // Without a starting control the search gives the first tab stop going forward and the last one
  // going back.
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), edit);
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), cancel);
  // WM_NEXTDLGCTL: to a given control, or the next and previous tab stop.
  SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(static_cast<uint32_t>(edit)), TRUE);
  EXPECT_EQ(GetFocus(), edit);
  SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(GetFocus(), cancel);
  // Moving the focus and changing the default look must not be mistaken for pressing a button.
  EXPECT_TRUE(commandIds().empty());
  DestroyWindow(dialog);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  // Catches the beeps that are counted further down.
  qoplat::testkit::MessageBoxRecorder boxes;
  auto bytes = dialogBytes({item("QoTestEdit", "", 11, WS_TABSTOP, 40, 5, 100, 12),
                            item("QoTestButton", "확인", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 40, 40, 14),
                            item("QoTestButton", "취소", IDCANCEL, WS_TABSTOP, 90, 40, 40, 14)});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  key(dialog, VK_RETURN);
  key(dialog, VK_ESCAPE);
  // The focus is in the edit, so Enter goes to the default button, while Escape sends IDCANCEL
  // whatever the default is.
  EXPECT_EQ(commandIds(), (std::vector<WORD>{IDOK, IDCANCEL}));
  procCalls().clear();
  // Another default button; the focused push button goes first.
  EXPECT_TRUE(SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0));
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
  key(dialog, VK_RETURN);
  // With the focus on OK, Enter presses OK although the default id is Cancel by now.
  SetFocus(controlOf(dialog, IDOK));
  key(dialog, VK_RETURN);
  EXPECT_EQ(commandIds(), (std::vector<WORD>{IDCANCEL, IDOK}));
  // A disabled default button: Enter only beeps.
  procCalls().clear();
  SetFocus(controlOf(dialog, 11));
  EnableWindow(controlOf(dialog, IDCANCEL), FALSE);
  key(dialog, VK_RETURN);
  EXPECT_TRUE(commandIds().empty());
  // Enter must not fall back to another button when the default one is disabled.
  EXPECT_EQ(boxes.beeps().size(), 1u);
  // WM_CLOSE (the close box) is a posted Cancel; a disabled Cancel refuses it.
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  pump(dialog);
  EXPECT_TRUE(commandIds().empty());
  EnableWindow(controlOf(dialog, IDCANCEL), TRUE);
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  // Still empty because the command is posted and not sent: it arrives with the pump that follows.
  EXPECT_TRUE(commandIds().empty());
  pump(dialog);
  EXPECT_EQ(commandIds(), (std::vector<WORD>{IDCANCEL}));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ArrowsStayInsideTheGroupAndCheckRadioButtons) {
  // WS_GROUP marks where a group starts, so the three radio buttons from 21 on form one group,
  // which ends before OK.
  auto bytes = dialogBytes({item("QoTestEdit", "", 11, WS_TABSTOP | WS_GROUP, 5, 5, 100, 12),
                            item("QoTestButton", "가", 21, QT_BS_AUTORADIO | WS_TABSTOP | WS_GROUP, 5, 20, 50, 10),
                            item("QoTestButton", "나", 22, QT_BS_AUTORADIO, 5, 32, 50, 10),
                            item("QoTestButton", "다", 23, QT_BS_AUTORADIO, 5, 44, 50, 10),
                            item("QoTestButton", "확인", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 90, 60, 40, 14)});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  CheckRadioButton(dialog, 21, 23, 21);
  SetFocus(controlOf(dialog, 21));
  key(dialog, VK_DOWN);
  EXPECT_EQ(GetFocus(), controlOf(dialog, 22));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 22), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 21), static_cast<UINT>(BST_UNCHECKED));
  key(dialog, VK_DOWN);
  key(dialog, VK_DOWN);
  EXPECT_EQ(GetFocus(), controlOf(dialog, 21));  // round inside the group, never onto the button
  key(dialog, VK_UP);
  EXPECT_EQ(GetFocus(), controlOf(dialog, 23));
  // One command for each arrow key, named after the button it landed on: 22, 23, round to 21, and
  // back up to 23.
  EXPECT_EQ(commandIds(), (std::vector<WORD>{22, 23, 21, 23}));
  // Tab into the group lands on its checked button.
  SetFocus(controlOf(dialog, 11));
  key(dialog, VK_TAB);
  // In the template 21 is the one with WS_TABSTOP, but 23 is checked by now, and the checked
  // button is the group's way in.
  EXPECT_EQ(GetFocus(), controlOf(dialog, 23));
  // The edit wants the arrows for itself.
  SetFocus(controlOf(dialog, 11));
  key(dialog, VK_DOWN);
  // Whether an arrow moves the focus depends on what the focused control answers about the keys it
  // wants.
  EXPECT_EQ(GetFocus(), controlOf(dialog, 11));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, controlOf(dialog, 23), FALSE), controlOf(dialog, 21));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, controlOf(dialog, 21), TRUE), controlOf(dialog, 23));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, MnemonicsFocusClickOrPassToTheControlAfterALabel) {
  // A single & marks the next character as the mnemonic and && stands for a literal ampersand, so
  // control 13 answers to K and not to the text after &&.
  auto bytes = dialogBytes({item("QoTestLabel", "이름(&N):", 10, 0, 5, 7, 30, 8),
                            item("QoTestEdit", "", 11, WS_TABSTOP, 40, 5, 100, 12),
                            item("QoTestButton", "보관(&S)", 12, WS_TABSTOP, 5, 20, 50, 14),
                            item("QoTestButton", "&Keep && go", 13, QT_BS_CHECKBOX | WS_TABSTOP, 5, 40, 60, 10),
                            item("QoTestButton", "&Go", 14, WS_TABSTOP | WS_DISABLED, 5, 60, 60, 14)});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  SetFocus(controlOf(dialog, 13));
  key(dialog, 'N', {VK_MENU});
  // The label cannot take the focus, so its mnemonic goes to the control that follows it.
  EXPECT_EQ(GetFocus(), controlOf(dialog, 11));
  // Letters typed into the edit stay there.
  key(dialog, 'S');
  // Without Alt the same letter that names button 12 is ordinary input to an edit: one WM_CHAR and
  // no click.
  EXPECT_EQ(DialogTestControls::eventsOf(WM_CHAR).size(), 1u);
  EXPECT_TRUE(DialogTestControls::eventsOf(BM_CLICK).empty());
  // On a control that takes no characters a plain letter is a mnemonic.
  SetFocus(controlOf(dialog, 13));
  key(dialog, 'S');
  key(dialog, 'K', {VK_MENU});
  key(dialog, 'G', {VK_MENU});  // disabled: nothing
  auto clicks = DialogTestControls::eventsOf(BM_CLICK);
  // S clicked 12 and K clicked 13; G belongs to a disabled button and adds nothing.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].control, controlOf(dialog, 12));
  EXPECT_EQ(clicks[1].control, controlOf(dialog, 13));
  EXPECT_EQ(GetFocus(), controlOf(dialog, 13));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndReturnsTheEndCode) {
  MessageLog log;
  HWND owner = makeTopLevel();
  auto bytes = dialogBytes({item("QoTestEdit", "", 11, WS_TABSTOP, 40, 5, 100, 12),
                            item("QoTestButton", "확인", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 40, 40, 14)},
                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER);
  HWND seen;
  bool ownerEnabled = true, visible = false;
  // The dialog's handle is noted here because DialogBoxIndirectParamA does not return before the
  // dialog has ended.
  procHandler() = [&](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) seen = d;
    if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(d, 7);
    return m == WM_INITDIALOG;
  };
  // Steps run in the order they were queued, when the modal loop has nothing left to do. This
  // first one looks at the owner and the dialog while the dialog is open, the next one presses
  // Enter to end it.
  ui.whenWaiting([&] {
    ownerEnabled = IsWindowEnabled(owner);
    visible = IsWindowVisible(seen);
    ui.typeText("ab");
  });
  ui.whenWaiting([&] { ui.pressKey(VK_RETURN); });
  // The 7 passed to EndDialog, not the id of the button.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), owner, testProc, 0), 7);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(seen));
  // Activation must go back to the owner, which requires it to be enabled again before the
  // dialog's window goes away.
  EXPECT_EQ(GetActiveWindow(), owner);
  int idles = 0;
  for (const Logged& l : log.entries)
    if (l.hwnd == owner && l.message == WM_ENTERIDLE) {
      ++idles;
      EXPECT_EQ(l.wParam, static_cast<WPARAM>(MSGF_DIALOGBOX));
      EXPECT_EQ(l.lParam, static_cast<LPARAM>(static_cast<uint32_t>(seen)));
    }
  // At least once before each of the two queued steps.
  EXPECT_GE(idles, 2);
  EXPECT_EQ(DialogTestControls::eventsOf(WM_CHAR).size(), 2u);
  DestroyWindow(owner);
}

// A person's step that ends the dialog and lets everything settle leaves
// nothing to wait for: the end code the step gave stands, it is never
// taken for a dialog nobody can answer.
TEST_F(DialogTest, ModalDialogEndedByAStepThatRanUntilIdleKeepsItsCode) {
  HWND owner = makeTopLevel();
  auto bytes = dialogBytes({item("QoTestButton", "확인", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 40, 40, 14)},
                           WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  procHandler() = [&](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(d, 7);
    return m == WM_INITDIALOG;
  };
  ui.whenWaiting([&] {
    PostMessageA(GetActiveWindow(), WM_COMMAND, IDOK, 0);  // as a pressed button says
    // Handles the posted command inside the step, so EndDialog has already been called when the
    // step returns to the modal loop. That loop must notice the end before it decides it has
    // nothing to wait for.
    ui.runUntilIdle();
  });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), owner, testProc, 0), 7);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(DialogTest, ModalDialogCentredAndEndedBeforeItShows) {
  auto bytes = dialogBytes({}, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER);
  RECT where{};
  procHandler() = [&](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) {
      // Read during WM_INITDIALOG, so the dialog has to be centred by the time this message is
      // sent.
      GetWindowRect(d, &where);
      // Ending here keeps the modal loop from ever showing the dialog, which the last check
      // confirms through the absence of WM_SHOWWINDOW.
      EndDialog(d, 3);
    }
    return TRUE;
  };
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0), 3);
  RECT work = qoplat::workArea();
  // The centres are halved as whole numbers, so a difference of one pixel is allowed.
  EXPECT_NEAR((where.left + where.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((where.top + where.bottom) / 2, (work.top + work.bottom) / 2, 1);
  for (const ProcCall& c : procCalls()) EXPECT_NE(c.message, static_cast<UINT>(WM_SHOWWINDOW));
}

TEST_F(DialogTest, ProcedureAnswersThroughTheResultWordOrDirectly) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  procHandler() = [&](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
    // For most messages the procedure's return value says only whether it handled the message; the
    // result itself is left in DWLP_MSGRESULT.
    if (m == WM_USER + 5) {
      SetWindowLongPtrA(d, DWLP_MSGRESULT, 99);
      return TRUE;
    }
    // The colour messages are the exception: the brush is returned directly and must not be
    // replaced by the result word.
    if (m == WM_CTLCOLORDLG) return static_cast<INT_PTR>(static_cast<uint32_t>(brush));
    return m == WM_INITDIALOG;
  };
  auto bytes = dialogBytes({});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 5, 0, 0), 99);
  // The handler returns FALSE for this message, so the 99 left over from the one before must not
  // come back.
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 6, 0, 0), 0);
  EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORDLG, 0, 0), static_cast<LRESULT>(static_cast<uint32_t>(brush)));
  SetWindowLongPtrA(dialog, DWLP_USER, 1234);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 1234);
  EXPECT_EQ(ui.pixel(dialog, 5, 5), RGB(1, 2, 3));  // the background comes from WM_CTLCOLORDLG
  DestroyWindow(dialog);
  // Deleted after the dialog, whose background is painted with it.
  DeleteObject(brush);
}

TEST_F(DialogTest, ItemHelpersReadAndWriteControlsById) {
  auto bytes = dialogBytes({item("QoTestEdit", "", 11, WS_TABSTOP, 5, 5, 100, 12),
                            item("QoTestButton", "가", 21, QT_BS_AUTORADIO, 5, 20, 50, 10),
                            item("QoTestButton", "나", 22, QT_BS_AUTORADIO, 5, 32, 50, 10)});
  HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, testProc, 0);
  ASSERT_TRUE(dialog);
  // The values sit on the limits: 4294967295 is the largest unsigned number and one more fails;
  // 2147483648 is one too many for a signed one, while -2147483648 fits and comes back as the bits
  // 0x80000000. Spaces around the number are accepted, trailing letters are not, and a failure
  // gives 0.
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  } cases[] = {
      {"123", FALSE, 123, TRUE},         {" 42 ", TRUE, 42, TRUE},         {"-5", TRUE, static_cast<UINT>(-5), TRUE},
      {"-5", FALSE, 0, FALSE},           {"12a", TRUE, 0, FALSE},          {"", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE}, {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE},
  };
  for (const Case& c : cases) {
    SetDlgItemTextA(dialog, 11, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag untouched fails the check.
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, 11, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  // The same bits are written twice: as signed they read -7, as unsigned 4294967289, which is
  // 4294967296 - 7.
  SetDlgItemInt(dialog, 11, static_cast<UINT>(-7), TRUE);
  char text[16];
  EXPECT_EQ(GetDlgItemTextA(dialog, 11, text, sizeof text), 2u);
  EXPECT_STREQ(text, "-7");
  SetDlgItemInt(dialog, 11, static_cast<UINT>(-7), FALSE);
  GetDlgItemTextA(dialog, 11, text, sizeof text);
  EXPECT_STREQ(text, "4294967289");
  EXPECT_EQ(GetDlgItemTextA(dialog, 99, text, sizeof text), 0u);
  // The buffer held "4294967289" until now, so an id that does not exist has to empty it and not
  // just return 0.
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
  EXPECT_FALSE(SetDlgItemTextA(dialog, 99, "x"));
  // The range 21 to 22 is treated as one set: 22 gets the check and 21 loses it.
  EXPECT_TRUE(CheckRadioButton(dialog, 21, 22, 22));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 21), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 22), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(CheckDlgButton(dialog, 21, BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageA(dialog, 21, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(dialog, 99, BM_GETCHECK, 0, 0), 0);
  DestroyWindow(dialog);
  // The handle no longer names a window, so there is no dialog to end.
  EXPECT_FALSE(EndDialog(dialog, 1));
}

}  // namespace

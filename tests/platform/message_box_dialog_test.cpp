/*
 * Brings up MessageBoxA as a real dialog and checks its buttons, keys, size, place, modality and
 * drawing. The call doesn't return until the box is answered, so each test first hands whenWaiting
 * a callback that inspects the open box and then sends the key or click that closes it. What the
 * callback sees is stored in variables outside it and checked after the call, when the box itself
 * is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/ui_driver.h"
#include "platform/ui/message_box.h"
#include "window_test_support.h"

namespace {

// A copy of the box's state, kept because the window no longer exists when the checks run. Entries
// of ids and texts with the same index belong to the same child, and ownerEnabled stays true if
// look was given no owner.
struct ShownBox {
  HWND window;
  std::vector<int> ids;
  std::vector<std::string> texts;
  int focused = 0;
  RECT rect{};
  bool ownerEnabled = true;
};

// What a person sees of the box that is up now.
ShownBox look(HWND owner = HWND()) {
  ShownBox box;
  // The box is found by being the active window, so look must be called while it waits and before
  // the answering key is sent.
  box.window = GetActiveWindow();
  GetWindowRect(box.window, &box.rect);
  // Takes in every child, not just buttons. The tests compare these lists with the buttons alone,
  // so a child control for the icon or the text would make them fail.
  for (HWND c = GetWindow(box.window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char text[64];
    GetWindowTextA(c, text, sizeof text);
    box.ids.push_back(GetDlgCtrlID(c));
    box.texts.push_back(text);
  }
  box.focused = GetDlgCtrlID(GetFocus());
  if (owner) box.ownerEnabled = IsWindowEnabled(owner);
  return box;
}

class MessageBoxDialogTest : public ::testing::Test {
 protected:
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  // The tests read, type at and click the boxes, so they need them to come up as windows.
  void SetUp() override { boxes.showDialogs(); }
};

TEST_F(MessageBoxDialogTest, EveryButtonSetWithItsDefaultButton) {
  // Each row gives the buttons in order and the one that has the focus at first. The last row asks
  // for a fourth button where there are three, and the first one is the default then.
  struct Case {
    UINT type;
    std::vector<int> ids;
    std::vector<std::string> texts;
    int defaultId;
  } cases[] = {
      {MB_OK, {IDOK}, {"확인"}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, {"확인", "취소"}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, {"중단(&A)", "다시 시도(&R)", "무시(&I)"}, IDIGNORE},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"예(&Y)", "아니요(&N)", "취소"}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, {"예(&Y)", "아니요(&N)"}, IDNO},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {"다시 시도(&R)", "취소"}, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON4, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"취소", "다시 시도(&T)", "계속(&C)"}, IDCANCEL},
  };
  for (const Case& c : cases) {
    ShownBox seen;
    ui.whenWaiting([&] {
      seen = look();
      // Enter presses the default button, so the value MessageBoxA returns confirms what the focus
      // showed.
      ui.pressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "내용", "제목", c.type), c.defaultId) << c.type;
    EXPECT_EQ(seen.ids, c.ids) << c.type;
    EXPECT_EQ(seen.texts, c.texts) << c.type;
    EXPECT_EQ(seen.focused, c.defaultId) << c.type;
    EXPECT_FALSE(IsWindow(seen.window));
  }
  ASSERT_EQ(boxes.shown().size(), 7u);
  // Index 4 is the fifth row, Yes and No with the second button as default, so the recorder must
  // have kept No.
  EXPECT_EQ(boxes.shown()[4].answer, IDNO);
}

TEST_F(MessageBoxDialogTest, EscapeMnemonicsAndClicks) {
  struct Case {
    UINT type;
    // The driver comes in as an argument, so the table's lambdas need not capture the fixture.
    std::function<void(qoplat::testkit::UiDriver&)> act;
    int answer;
  } cases[] = {
      {MB_OK, [](auto& ui) { ui.pressKey(VK_ESCAPE); }, IDOK},
      {MB_OKCANCEL, [](auto& ui) { ui.pressKey(VK_ESCAPE); }, IDCANCEL},
      // Without Cancel, Escape does nothing; the No button's mnemonic answers.
      {MB_YESNO, [](auto& ui) { ui.pressKey(VK_ESCAPE); ui.pressKey('N'); }, IDNO},
      {MB_ABORTRETRYIGNORE, [](auto& ui) { ui.pressKey('R', {VK_MENU}); }, IDRETRY},
      {MB_YESNOCANCEL, [](auto& ui) {
         ui.pressKey(VK_TAB);
         // Yes has the focus at first and Tab moves it to No. Space waits for the next idle
         // moment, when Tab has been handled. By then act has returned, but ui still refers to the
         // fixture's driver, so the capture holds.
         ui.whenWaiting([&ui] { ui.pressKey(VK_SPACE); });
       }, IDNO},
      {MB_RETRYCANCEL, [](auto& ui) {
         HWND cancel = GetDlgItem(GetActiveWindow(), IDCANCEL);
         ui.click(cancel, 10, 10);
       }, IDCANCEL},
  };
  for (const Case& c : cases) {
    ui.whenWaiting([&] { c.act(ui); });
    EXPECT_EQ(MessageBoxA(nullptr, "내용", "제목", c.type), c.answer) << c.type;
  }
}

TEST_F(MessageBoxDialogTest, SizedToItsTextOverItsDisabledOwner) {
  qotest::MessageLog log;
  HWND owner = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{150, 120, 850, 620});
  // One short line is the measure for the others: 60 letters must make the box wider, four lines
  // must make it taller.
  ShownBox small, wide, tall;
  ui.whenWaiting([&] {
    small = look(owner);
    ui.pressKey(VK_RETURN);
  });
  MessageBoxA(owner, "짧다.", "제목", MB_OK);
  std::string longLine(60, 'x');
  ui.whenWaiting([&] {
    wide = look(owner);
    ui.pressKey(VK_RETURN);
  });
  MessageBoxA(owner, longLine.c_str(), "제목", MB_OK);
  ui.whenWaiting([&] {
    tall = look(owner);
    ui.pressKey(VK_RETURN);
  });
  MessageBoxA(owner, "첫째 줄\n둘째 줄\n셋째 줄\n넷째 줄", "제목", MB_OK);
  // Read while the first box was up; the next line checks that the owner is enabled again after
  // the answer.
  EXPECT_FALSE(small.ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_GT(wide.rect.right - wide.rect.left, small.rect.right - small.rect.left);
  EXPECT_GT(tall.rect.bottom - tall.rect.top, small.rect.bottom - small.rect.top);
  RECT work = qoplat::workArea();
  RECT owned;
  GetWindowRect(owner, &owned);
  // Centred over the owner, with one pixel allowed because halving whole numbers can round either
  // middle.
  EXPECT_NEAR((wide.rect.left + wide.rect.right) / 2, (owned.left + owned.right) / 2, 1);
  EXPECT_NEAR((wide.rect.top + wide.rect.bottom) / 2, (owned.top + owned.bottom) / 2, 1);
  // A text wider than the screen allows wraps instead.
  std::string words;
  for (int i = 0; i < 60; ++i) words += "낱말 ";
  ShownBox wrapped;
  ui.whenWaiting([&] {
    wrapped = look(owner);
    ui.pressKey(VK_RETURN);
  });
  MessageBoxA(owner, words.c_str(), "제목", MB_OK);
  // The width may reach three quarters of the work area, 768 pixels if that is 1024 wide. The
  // greater height then shows that the text went on to further lines.
  EXPECT_LE(wrapped.rect.right - wrapped.rect.left, (work.right - work.left) * 3 / 4);
  EXPECT_GT(wrapped.rect.bottom - wrapped.rect.top, small.rect.bottom - small.rect.top);
  // An owner at the screen's edge: the box stays whole on the screen.
  MoveWindow(owner, work.right - 100, work.bottom - 80, 400, 300, TRUE);
  ShownBox edge;
  ui.whenWaiting([&] {
    edge = look(owner);
    ui.pressKey(VK_RETURN);
  });
  MessageBoxA(owner, "짧다.", "제목", MB_OK);
  EXPECT_EQ(edge.rect.right, work.right);
  EXPECT_EQ(edge.rect.bottom, work.bottom);
  DestroyWindow(owner);
}

// A person clicking behind an open box, on a child of the window it speaks
// for (a navigator button, say): nothing reaches that window, and the box
// comes forward. After the answer clicks reach it again.
TEST_F(MessageBoxDialogTest, ClicksBehindTheBoxReachNothingOfItsOwner) {
  qotest::MessageLog log;
  HWND owner = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{150, 120, 850, 620});
  HWND child = qotest::makeChild(owner, 7, RECT{10, 10, 110, 40});
  HWND other = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 60, 60});
  HWND box = HWND();
  bool activeAfterClick = false;
  // Runs in three stages, each at a later wait: clicks behind the box, a click after another
  // window took the activation, then a look at which window is active. Reading that right after
  // the click would be too early, as the click is still to be handled.
  ui.whenWaiting([&] {
    box = GetActiveWindow();
    ui.click(child, 20, 10);
    ui.click(owner, 300, 300);
    ui.whenWaiting([&] {
      // Another window of the program took the activation: a click behind
      // the box gives it back to the box.
      SetActiveWindow(other);
      ui.click(child, 20, 10);
      ui.whenWaiting([&] {
        activeAfterClick = GetActiveWindow() == box;
        ui.pressKey(VK_RETURN);
      });
    });
  });
  log.clear();
  MessageBoxA(owner, "저장할 수 없습니다.", "제목", MB_OK);
  // Counts presses and releases together, so one complete click that arrives makes 2.
  auto presses = [&](HWND w) {
    std::vector<UINT> m = log.messages(w);
    return std::count(m.begin(), m.end(), UINT(WM_LBUTTONDOWN)) + std::count(m.begin(), m.end(), UINT(WM_LBUTTONUP));
  };
  EXPECT_EQ(presses(child), 0);
  EXPECT_EQ(presses(owner), 0);
  EXPECT_TRUE(activeAfterClick);
  // The same click as before, now with the box gone. That it arrives shows the zeros above came
  // from the open box and not from a wrong position.
  ui.click(child, 20, 10);
  ui.runUntilIdle();
  EXPECT_EQ(presses(child), 2);
  DestroyWindow(other);
  DestroyWindow(owner);
}

TEST_F(MessageBoxDialogTest, DrawnWithIconTextAndButtons) {
  struct Case {
    UINT icon;
    const char* file;
    COLORREF sign;  // inside the icon, off its mark
  } cases[] = {
      {MB_ICONHAND, "/message_box_error.png", RGB(255, 0, 0)},
      {MB_ICONQUESTION, "/message_box_question.png", RGB(255, 255, 255)},
      {MB_ICONEXCLAMATION, "/message_box_warning.png", RGB(255, 255, 0)},
      {MB_ICONASTERISK, "/message_box_information.png", RGB(255, 255, 255)},
  };
  // Point (20, 36) in the box, which is 8 pixels across and 24 down within the icon.
  const POINT inside{12 + 8, 12 + 24};  // the icon sits 12 pixels in
  for (const Case& c : cases) {
    COLORREF iconPixel = 0, face = 0;
    ui.whenWaiting([&] {
      HWND box = GetActiveWindow();
      ui.writePng(box, std::string(QO_TEST_BINARY_DIR) + c.file);
      iconPixel = ui.pixel(box, inside.x, inside.y);
      // Outside the icon, which begins at 12, so this is the box's own background.
      face = ui.pixel(box, 2, 2);
      ui.pressKey(VK_RETURN);
    });
    // Text and buttons are the same for each row, so only the icon changes between the pictures.
    MessageBoxA(nullptr, "서류를 보관하시겠습니까?\n보관하지 않으면 바뀐 내용이 없어집니다.", "qo", c.icon | MB_YESNOCANCEL);
    EXPECT_EQ(iconPixel, c.sign) << c.file;
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE)) << c.file;
  }
}

}  // namespace

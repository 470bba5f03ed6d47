// The modeless tool dialogs: where cModeless places a dialog, rolling it up
// by its caption and back, what its closing tells the top window, and the
// main window opening and closing them from its commands, handing them
// their keys first and remembering where they stood.
#include "app/modeless.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/main_state.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/system/modules.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/dialog_runners.h"
#include "shell/resources/dialog_ids.h"
#include "tests/app/start_up_fixture.h"
#include "tests/shell/scripted_windows.h"

namespace {

// The dialog under test keeps its cModeless here, as a tool keeps its own.
cModeless* place = nullptr;

// A tool dialog's procedure: every message it does not handle itself goes
// to the shared handling.
INT_PTR CALLBACK toolProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The object learns which window it serves here, and the messages that follow go to mlDlgProc.
  // This branch uses place without a null check, so place must be set before a dialog is created.
  if (message == WM_INITDIALOG) {
    place->mlSetWnd(dialog);
    return TRUE;
  }
  // Whatever mlDlgProc returns becomes the procedure's answer, so its 0 means the message was not
  // handled. Once TearDown has cleared place, a late message is answered FALSE and does not reach
  // the fixture's object.
  return place ? place->mlDlgProc(message, wParam, lParam) : FALSE;
}

RECT windowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// A point on the dialog's caption bar, in screen coordinates.
POINT captionPoint(HWND dialog) {
  RECT r = windowRect(dialog);
  // Asks the dialog itself where its caption lies by hit testing downwards, 12 pixels in from the
  // left edge. No frame thickness is assumed, so it works for the rolled up dialog as well as the
  // whole one.
  for (int y = r.top; y < r.bottom; ++y) {
    POINT p{r.left + 12, y};
    if (SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTCAPTION) return p;
  }
  ADD_FAILURE() << "no caption";
  return POINT{r.left, r.top};
}

class Modeless : public testing::Test {
 protected:
  void SetUp() override {
    // Set before open() can run, because toolProc needs it from WM_INITDIALOG on.
    place = &object;
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    // Only the closing notification is recorded and answered; nullopt marks the other messages as
    // not taken by this handler. The fields are copied while the message is being handled, and
    // IsWindow is asked at that same moment, so a test can tell later whether the dialog still
    // existed when the top window was told.
    top = windows.top([this](HWND, UINT message, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != DOC_NOTIFY || code != NOTI_MODELESSCLOSING) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      closings.push_back({noti->hwndFrom, noti->rect, IsWindow(noti->hwndFrom) != FALSE});
      return 0;
    });
  }
  void TearDown() override {
    // The order matters: the dialog goes while place still points to the object, since its last
    // messages pass through toolProc. The library that the dialog was created from is freed after
    // that.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    place = nullptr;
    if (library) FreeLibrary(library);
  }
  HWND open() {
    // Call mlSetPos before this when a test needs a given place. The handle stays in the fixture
    // so that TearDown can destroy a dialog the test left open.
    dialog = qoCreateDialog(library, "GETRANGE", top, toolProc);
    EXPECT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
    ui.runUntilIdle();
    return dialog;
  }
  // These metrics give the client area of a full screen window, not the whole display, so the
  // expected places below are measured against that area.
  int screenWidth() const { return GetSystemMetrics(SM_CXFULLSCREEN); }
  int screenHeight() const { return GetSystemMetrics(SM_CYFULLSCREEN); }

  struct Closing {
    HWND from;
    RECT rect;
    bool stillThere;
  };
  cModeless object;
  HMODULE library = nullptr;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top{};
  HWND dialog{};
  std::vector<Closing> closings;
};

// A window in the upper left of a large screen: the dialog opens over it,
// not off its lower right corner in the screen's middle.
TEST_F(Modeless, AFirstOpeningStandsOverTheWindowItWorksFor) {
  MoveWindow(top, 10, 20, 700, 500, TRUE);
  ShowWindow(top, SW_SHOW);
  open();
  RECT r = windowRect(dialog);
  // The centre should be at 10 + 350 = 360 across and 20 + 250 = 270 down. One pixel of tolerance
  // covers the halving of an odd width or height.
  EXPECT_NEAR((r.left + r.right) / 2, 10 + 700 / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 20 + 500 / 2, 1);
}

TEST_F(Modeless, AFirstOpeningCentresTheDialogAtItsOwnSize) {
  // With the top window hidden there is nothing to stand over, so the screen is what the dialog is
  // centred on. On a width of 1024, a dialog 300 wide would start at (1024 - 300) / 2 = 362.
  ShowWindow(top, SW_HIDE);
  open();
  RECT r = windowRect(dialog);
  int width = r.right - r.left, height = r.bottom - r.top;
  EXPECT_GT(width, 100);
  EXPECT_EQ(r.left, (screenWidth() - width) / 2);
  EXPECT_EQ(r.top, (screenHeight() - height) / 2);
  // The object must know the centred place too, although nobody called mlSetPos and the dialog was
  // never moved.
  RECT remembered{};
  object.mlGetRect(&remembered);
  EXPECT_EQ(remembered.left, r.left);
  EXPECT_EQ(remembered.bottom, r.bottom);
  object.mlGetRect(nullptr);  // ignored
  EXPECT_EQ(object.wnd(), dialog);
}

TEST_F(Modeless, ARememberedPlaceIsKeptOnTheScreen) {
  struct Case {
    int x, y, cx, cy;
    int expectX, expectY;  // -1: the screen's edge less 40
  };
  const Case cases[] = {
      {30, 50, 200, 120, 30, 50},   // stays where it was
      {5000, 60, 200, 120, -1, 60},  // beyond the right edge: 40 pixels stay
      {-50, -7, 200, 120, 0, 0},     // above and left of the screen
      {70, 9000, 200, 120, 70, -1},  // below the bottom
  };
  // One object serves all the cases, so each mlSetPos has to replace what the previous dialog left
  // remembered. The dialog is destroyed at the end of each round because open() overwrites the
  // handle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    object.mlSetPos(c.x, c.y, c.cx, c.cy);
    open();
    RECT r = windowRect(dialog);
    // The limit keeps the upper left corner on the screen, not the whole dialog: on a width of
    // 1024, the asked 5000 becomes 984 and the 200 pixel width is kept.
    EXPECT_EQ(r.left, c.expectX < 0 ? screenWidth() - 40 : c.expectX);
    EXPECT_EQ(r.top, c.expectY < 0 ? screenHeight() - 40 : c.expectY);
    EXPECT_EQ(r.right - r.left, c.cx);
    EXPECT_EQ(r.bottom - r.top, c.cy);
    DestroyWindow(dialog);
  }
}

TEST_F(Modeless, MovingOrSizingTheDialogIsRemembered) {
  object.mlSetPos(100, 100, 0, 0);
  open();
  // Position and size both change here, so nothing below depends on the size the dialog opened
  // with. The right edge becomes 140 + 260 = 400 and the bottom 90 + 150 = 240.
  MoveWindow(dialog, 140, 90, 260, 150, TRUE);
  RECT r{};
  object.mlGetRect(&r);
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 240);
  RECT asked{};
  // The same rectangle can be had by message, for a caller that holds only the window handle and
  // not the object.
  EXPECT_EQ(SendMessageA(dialog, DOC_MODELESSRECT, 0, reinterpret_cast<LPARAM>(&asked)), 1);
  EXPECT_EQ(asked.right, 400);
  EXPECT_EQ(SendMessageA(dialog, DOC_MODELESSRECT, 0, 0), 1) << "no rectangle to fill is no fault";
}

TEST_F(Modeless, ADoubleClickOnTheCaptionRollsTheDialogUpAndAgainUnrollsItAtItsNewPlace) {
  object.mlSetPos(100, 100, 240, 140);
  open();
  POINT caption = captionPoint(dialog);
  // Both clicks land on one point with no pause between them, so that they count as a double click
  // on the caption.
  ui.clickScreen(caption);
  ui.clickScreen(caption);
  ui.runUntilIdle();
  ASSERT_EQ(object.mlIsSmall(), 1);
  RECT small = windowRect(dialog);
  EXPECT_EQ(small.left, 100);
  EXPECT_EQ(small.top, 100);
  // The rolled up width is 100 whatever the dialog's own width, here 240. The height is a small
  // caption, two edges and one pixel: a caption of 19 and an edge of 2 would give 19 + 4 + 1 = 24.
  EXPECT_EQ(small.right - small.left, 100);
  EXPECT_EQ(small.bottom - small.top, GetSystemMetrics(SM_CYSMCAPTION) + 2 * GetSystemMetrics(SM_CYEDGE) + 1);

  // Rolled up, it is dragged somewhere else by its caption.
  POINT from = captionPoint(dialog);
  ui.dragScreen(from, POINT{from.x + 60, from.y + 40});
  ui.runUntilIdle();
  EXPECT_EQ(windowRect(dialog).left, 160);
  RECT remembered{};
  // The remembered rectangle differs from the window's while rolled up: the window is 100 wide,
  // yet 240 must come back, or unrolling would have no size to return to.
  object.mlGetRect(&remembered);
  EXPECT_EQ(remembered.right - remembered.left, 240) << "the unrolled size is kept while rolled up";

  // A right click on the caption unrolls it there, whole.
  ui.clickScreen(captionPoint(dialog), qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(object.mlIsSmall(), 0);
  RECT whole = windowRect(dialog);
  EXPECT_EQ(whole.left, 160);
  // The drag added 60 and 40 to the old corner at 100, 100, so the dialog unrolls at 160, 140 and
  // not where it was rolled up.
  EXPECT_EQ(whole.top, 140);
  EXPECT_EQ(whole.right - whole.left, 240);
  EXPECT_EQ(whole.bottom - whole.top, 140);
}

TEST_F(Modeless, ClicksOutsideTheCaptionAreLeftToTheDialog) {
  open();
  // Calling mlDlgProc directly shows its own answer, without the dialog's default handling. The
  // hit test code in wParam decides: the same messages act on HTCAPTION but are declined for the
  // border and the client area.
  EXPECT_EQ(object.mlDlgProc(WM_NCLBUTTONDBLCLK, HTBORDER, 0), 0);
  EXPECT_EQ(object.mlDlgProc(WM_NCRBUTTONUP, HTCLIENT, 0), 0);
  EXPECT_EQ(object.mlDlgProc(WM_NCRBUTTONDOWN, HTCLIENT, 0), 0);
  EXPECT_EQ(object.mlDlgProc(WM_NCRBUTTONDOWN, HTCAPTION, 0), 1) << "no system menu from the caption";
  EXPECT_EQ(object.mlDlgProc(WM_TIMER, 1, 0), 0);
  EXPECT_EQ(object.mlIsSmall(), 0);
}

TEST_F(Modeless, ClosingARolledUpDialogReportsItsWholeSizeToTheTopWindowAndDestroysIt) {
  object.mlSetPos(120, 80, 250, 130);
  open();
  // Sending the message rolls the dialog up without depending on the timing of two clicks.
  SendMessageA(dialog, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  ASSERT_EQ(object.mlIsSmall(), 1);
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  // WM_CLOSE was sent, not posted, so the notification has already arrived, and it must have come
  // exactly once. The reported edges are those of the unrolled dialog: 120 + 250 = 370 and 80 +
  // 130 = 210.
  ASSERT_EQ(closings.size(), 1u);
  EXPECT_EQ(closings[0].from, dialog);
  EXPECT_TRUE(closings[0].stillThere) << "told before it goes";
  EXPECT_EQ(closings[0].rect.left, 120);
  EXPECT_EQ(closings[0].rect.top, 80);
  EXPECT_EQ(closings[0].rect.right, 370);
  EXPECT_EQ(closings[0].rect.bottom, 210);
  EXPECT_FALSE(IsWindow(dialog));

  // The object outlives its dialog and places the next one there.
  object.mlSetPos(closings[0].rect.left, closings[0].rect.top, 0, 0);
  open();
  EXPECT_EQ(windowRect(dialog).left, 120);
  // The rolled up state belongs to the dialog that was closed; a new one opens whole.
  EXPECT_EQ(object.mlIsSmall(), 0);
}

// The main window's own tool dialogs: the find dialog over the start
// form and the calculator.
class ToolDialogs : public qotest::StartUp {};

TEST_F(ToolDialogs, F4OpensTheFindDialogWhichTakesItsKeysAndReopensWhereItWasClosed) {
  // The callbacks fill these by reference while start() runs the program, and they are checked
  // after it has returned.
  HWND first = nullptr, focusAfterTab = nullptr, nextItem = nullptr, reopened = nullptr;
  RECT firstAt{}, reopenedAt{};
  EXPECT_EQ(start(qotest::PackageContents(),
                  [&](HWND main) {
                    ui.pressKey(VK_F4);
                    // Each nested whenWaiting holds the next step until the main loop has dealt
                    // with the input before it. Looking straight after pressKey would be too
                    // early.
                    ui.whenWaiting([&, main] {
                      first = mainState().findDialog;
                      ASSERT_TRUE(first);
                      EXPECT_TRUE(IsWindowVisible(first));
                      EXPECT_EQ(GetWindow(first, GW_OWNER), main);
                      GetWindowRect(first, &firstAt);
                      HWND text = GetDlgItem(first, qo::dlg::kFindText);
                      // The expected target is worked out before the key is pressed, from the
                      // dialog's own tab order, so the test names no particular control.
                      nextItem = GetNextDlgTabItem(first, text, FALSE);
                      SetFocus(text);
                      ui.pressKey(VK_TAB);  // handed to the dialog by the main loop
                      ui.whenWaiting([&, main] {
                        focusAfterTab = GetFocus();
                        MoveWindow(first, 70, 60, windowRect(first).right - windowRect(first).left,
                                   windowRect(first).bottom - windowRect(first).top, TRUE);
                        // Closed by its close box: the main window remembers the
                        // place.
                        PostMessageA(first, WM_CLOSE, 0, 0);
                        ui.whenWaiting([&, main] {
                          // The handle must be cleared when the dialog closes by itself, so that
                          // the next F4 opens a new dialog and does not act on a dead window.
                          EXPECT_EQ(mainState().findDialog, nullptr);
                          ui.pressKey(VK_F4);
                          ui.whenWaiting([&, main] {
                            reopened = mainState().findDialog;
                            GetWindowRect(reopened, &reopenedAt);
                            closeMainWindow(main);
                          });
                        });
                      });
                    });
                  }),
            0);
  EXPECT_FALSE(IsWindow(first));
  // Checked before the comparison with the focus, because two null handles would also compare
  // equal.
  ASSERT_TRUE(nextItem);
  EXPECT_NE(nextItem, GetDlgItem(first, qo::dlg::kFindText));
  EXPECT_EQ(focusAfterTab, nextItem);
  // The first showing is centred, not at the place it is moved to later.
  EXPECT_NE(firstAt.left, 70);
  EXPECT_EQ(reopenedAt.left, 70);
  EXPECT_EQ(reopenedAt.top, 60);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ToolDialogs, TheCalculatorCommandOpensAndClosesItRememberingItsPlace) {
  std::vector<bool> open;
  RECT reopenedAt{};
  EXPECT_EQ(start(qotest::PackageContents(),
                  [&](HWND main) {
                    // The command is sent, so the calculator is open when the call returns and no
                    // waiting is needed. The same command closes it again when it is already open.
                    SendMessageA(main, WM_COMMAND, 32793, 0);
                    HWND calculator = mainState().calculator;
                    open.push_back(IsWindow(calculator) && IsWindowVisible(calculator));
                    RECT size = windowRect(calculator);
                    // Only the position changes. It is set while the calculator is open, and the
                    // closing command has to save it for the third one.
                    MoveWindow(calculator, 33, 44, size.right - size.left, size.bottom - size.top, TRUE);
                    SendMessageA(main, WM_COMMAND, 32793, 0);
                    open.push_back(IsWindow(calculator) != FALSE);
                    EXPECT_EQ(mainState().calculator, nullptr);
                    SendMessageA(main, WM_COMMAND, 32793, 0);
                    open.push_back(mainState().calculator != nullptr);
                    GetWindowRect(mainState().calculator, &reopenedAt);
                    closeMainWindow(main);
                  }),
            0);
  EXPECT_EQ(open, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(reopenedAt.left, 33);
  EXPECT_EQ(reopenedAt.top, 44);
}

TEST_F(ToolDialogs, TheFindAndCalculatorCommandsOpenAndCloseTheirWindows) {
  std::string caption, calculatorCaption;
  EXPECT_EQ(start(qotest::PackageContents(), [&](HWND main) {
              SendMessageA(main, WM_COMMAND, 32790, 0);
              HWND find = mainState().findDialog;
              char text[32] = {};
              GetWindowTextA(find, text, sizeof text);
              // Copied at once, because the buffer is used again for the calculator's caption.
              caption = text;
              EXPECT_TRUE(IsWindowVisible(find));
              SendMessageA(main, WM_COMMAND, 32793, 0);
              HWND calculator = mainState().calculator;
              EXPECT_TRUE(IsWindowVisible(calculator));
              GetWindowTextA(calculator, text, sizeof text);
              calculatorCaption = text;
              SendMessageA(main, WM_COMMAND, 32793, 0);
              // The two tools toggle independently: closing the calculator leaves the find dialog
              // open until its own command comes a second time.
              EXPECT_FALSE(IsWindow(calculator));
              EXPECT_EQ(mainState().calculator, nullptr);
              SendMessageA(main, WM_COMMAND, 32790, 0);
              EXPECT_FALSE(IsWindow(find));
              closeMainWindow(main);
            }),
            0);
  EXPECT_EQ(caption, kMsgToolFind);
  EXPECT_EQ(calculatorCaption, "계산기");
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace

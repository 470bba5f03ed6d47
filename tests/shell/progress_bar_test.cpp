// The shared progress bar in the main window's status bar: where it sits,
// how it moves, and a person stopping the operation by clicking it or with
// Escape.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/controls/progress_bar.h"
#include "platform/gdi/text.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/progress.h"
#include "tests/app/start_up_fixture.h"

namespace {

using qotest::PackageContents;
using qotest::StartUp;

class ProgressBar : public StartUp {};

// A long operation as the run time writes one: it moves the bar and asks
// between steps whether the person wants it stopped. `midway` runs once, at
// step 300. Answers the step it stopped at, or the count.
int runOperation(HWND progress, int count, const std::function<void()>& midway) {
  for (int i = 0; i < count; ++i) {
    paintProgress(progress, count, i);
    if (i == 300 && midway) midway();
    if (progressCancelAsked()) return i;
  }
  return count;
}

TEST_F(ProgressBar, SitsRightOfItsTitleInTheStatusBarAndMovesWithTheWork) {
  RECT barRect{}, statusRect{};
  int titleWidth = 0, idOfBar = 0, positionMidway = -1, stopped = -1;
  bool barChildOfStatus = false, goneAfter = false;
  int code = start(PackageContents(), [&](HWND main) {
    HWND status = GetDlgItem(main, kStatusBarId);
    HWND progress = initProgress("자료를 베끼는 중");
    EXPECT_EQ(progress, status);
    HWND bar = progressBarWindow();
    barChildOfStatus = bar && GetParent(bar) == status;
    idOfBar = GetDlgCtrlID(bar);
    GetWindowRect(bar, &barRect);
    MapWindowPoints(nullptr, status, reinterpret_cast<POINT*>(&barRect), 2);
    GetClientRect(status, &statusRect);
    HDC dc = GetDC(status);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(static_cast<uint32_t>(SendMessageA(status, WM_GETFONT, 0, 0))));
    SIZE size{};
    GetTextExtentPoint32A(dc, "자료를 베끼는 중", 16, &size);
    SelectObject(dc, old);
    ReleaseDC(status, dc);
    titleWidth = size.cx;
    stopped = runOperation(progress, 1000, [&] {
      positionMidway = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
      ui.writePng(main, std::string(QO_TEST_BINARY_DIR) + "/progress_bar.png");
    });
    termProgress(progress);
    goneAfter = !IsWindow(bar) && !progressBarWindow();
    closeMainWindow(main);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(barChildOfStatus);
  EXPECT_EQ(idOfBar, kProgressBarId);
  EXPECT_EQ(barRect.left, 2 + titleWidth + kProgressTitleGap);
  EXPECT_EQ(barRect.top, 2);
  EXPECT_EQ(barRect.right - barRect.left, kProgressBarWidth);
  EXPECT_EQ(barRect.bottom, statusRect.bottom - 2);
  EXPECT_EQ(positionMidway, 30);  // repainted at 300: (300 + 1) * 100 / 1000
  EXPECT_EQ(stopped, 1000);
  EXPECT_TRUE(goneAfter);
}

TEST_F(ProgressBar, AClickOnTheBarOrEscapeStopsTheOperation) {
  struct Case {
    const char* how;
    std::function<void(qoplat::testkit::UiDriver&, HWND bar)> ask;
  } cases[] = {
      {"click", [](qoplat::testkit::UiDriver& ui, HWND bar) { ui.click(bar, 20, 4); }},
      {"escape", [](qoplat::testkit::UiDriver& ui, HWND) { ui.pressKey(VK_ESCAPE); }},
  };
  for (const Case& c : cases) {
    int stopped = -1;
    std::string error;
    bool askedAfter = true;
    int code = start(PackageContents(), [&](HWND main) {
      HWND progress = initProgress("재배열");
      HWND bar = progressBarWindow();
      stopped = runOperation(progress, 1000, [&] { c.ask(ui, bar); });
      error = qoErrorGetMsg().data();
      qoErrorClear();
      termProgress(progress);
      // The request was taken: the next operation runs to its end.
      HWND again = initProgress("again");
      askedAfter = runOperation(again, 10, {}) != 10;
      termProgress(again);
      closeMainWindow(main);
    });
    EXPECT_EQ(code, 0) << c.how;
    // The pump takes one waiting message per question: the person's input
    // is seen within the next few steps.
    EXPECT_GE(stopped, 300) << c.how;
    EXPECT_LT(stopped, 305) << c.how;
    EXPECT_EQ(error, kMsgRunCancelled) << c.how;
    EXPECT_FALSE(askedAfter) << c.how;
  }
}

}  // namespace

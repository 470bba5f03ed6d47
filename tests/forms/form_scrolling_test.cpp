// Scrolling a running form: the wheel moves through the records of a form
// that fits its window, as the paging keys do, and scrolls a larger one;
// the bar beside the record navigator is usable only when there is
// something to scroll.
#include <gtest/gtest.h>

#include <string>

#include "controls/frame.h"
#include "core/document_messages.h"
#include "platform/window/input.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/system_metrics.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {
namespace {

class FormScrolling : public RunningForm {
 protected:
  // Turns the wheel with the pointer over the item's control: notches
  // away from the person (positive) or towards them.
  void wheelOver(const char* name, int notches, bool horizontal = false) {
    RECT r{};
    GetWindowRect(item(name)->window, &r);
    qoplat::inputMouseWheel(notches * WHEEL_DELTA, POINT{r.left + 3, r.top + 3}, horizontal);
    ui.runUntilIdle();
  }
  // The same over a bare place of the form, whatever is scrolled there.
  void wheelOverForm(cFormView* view, int notches, bool horizontal = false) {
    RECT r{};
    GetWindowRect(view->wnd(), &r);
    qoplat::inputMouseWheel(notches * WHEEL_DELTA, POINT{r.left + 400, r.top + 150}, horizontal);
    ui.runUntilIdle();
  }
};

TEST_F(FormScrolling, AFormThatFitsMovesThroughItsRecords) {
  buildPeopleForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  wheelOver("Age", -1);
  EXPECT_EQ(view->curRno(), 1);
  EXPECT_EQ(shown("Name"), "Lee");
  wheelOver("Name", -1);
  EXPECT_EQ(shown("Name"), "Park");
  wheelOver("Name", 1);
  EXPECT_EQ(view->curRno(), 1);
  EXPECT_EQ(shown("Name"), "Lee");
  EXPECT_EQ(view->scrollOriginY(), 0);
}

TEST_F(FormScrolling, ALargerFormScrollsALineANotchAndKeepsItsRecord) {
  buildPeopleForm();
  root->rect = RECT{0, 0, 900, 1000};
  addFieldItem("Far", "AGE", RECT{80, 900, 160, 924});
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  wheelOver("Age", -1);
  EXPECT_EQ(view->scrollOriginY(), 32);
  wheelOverForm(view, -2);  // one line a message, however far it turned
  EXPECT_EQ(view->scrollOriginY(), 64);
  wheelOverForm(view, 1);
  EXPECT_EQ(view->scrollOriginY(), 32);
  wheelOverForm(view, 1, true);
  EXPECT_EQ(view->scrollOriginX(), 32);
  EXPECT_EQ(view->curRno(), 0);
  EXPECT_EQ(shown("Name"), "Kim");
}

TEST_F(FormScrolling, TheBarBesideTheNavigatorIsDisabledWhileTheFormFits) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    freshPeopleForm();
    if (wide) root->rect = RECT{0, 0, 900, 200};
    cFormView* view = open(0);
    ASSERT_NE(view, nullptr) << message();
    HWND bar = frameGet(frameWindow)->control(FRAME_HSCROLL);
    ASSERT_TRUE(bar && IsWindowVisible(bar));
    if (!wide) {
      EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_fitting_scroll_bar.png"));
    }
    // Asking again for the state it is in changes nothing.
    EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, wide ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH));
    RECT r{};
    GetWindowRect(bar, &r);
    ui.click(bar, r.right - r.left - 5, 5);
    ui.runUntilIdle();
    EXPECT_EQ(view->scrollOriginX(), wide ? 32 : 0);
    closeForm();
  }
}

// A frame first too small for its form, then given the form's preferred
// size, as the main window is sized for its start form: the vertical bar
// goes, and the horizontal one is judged by the view's width without it.
TEST_F(FormScrolling, AFrameGrownToTheFormsPreferredSizeShowsNothingToScroll) {
  freshPeopleForm();
  root->rect = RECT{0, 0, 620, 440};
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  cFrame* frame = frameGet(frameWindow);
  ASSERT_TRUE(IsWindowVisible(frame->control(FRAME_VSCROLL)));
  const DWORD preferred = static_cast<DWORD>(SendMessageA(frameWindow, DOC_PREFSIZE, 0, 0));
  MoveWindow(frameWindow, 0, 0, LOWORD(preferred), HIWORD(preferred), TRUE);
  ui.runUntilIdle();
  RECT client{};
  GetClientRect(view->wnd(), &client);
  EXPECT_GE(client.right, 620);
  EXPECT_GE(client.bottom, 440);
  HWND vertical = frame->control(FRAME_VSCROLL);
  EXPECT_FALSE(vertical && IsWindowVisible(vertical));
  HWND bar = frame->control(FRAME_HSCROLL);
  ASSERT_TRUE(bar && IsWindowVisible(bar));
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH)) << "the bar was left enabled";
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_grown_to_fit_scroll_bar.png"));
}

// The thumb dragged along the bar beside the navigator scrolls the form
// as it goes and stays where it was let go.
TEST_F(FormScrolling, TheThumbDraggedAlongTheBarScrollsTheFormAndStaysThere) {
  buildPeopleForm();
  root->rect = RECT{0, 0, 1800, 200};
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  HWND bar = frameGet(frameWindow)->control(FRAME_HSCROLL);
  ASSERT_TRUE(bar && IsWindowVisible(bar));
  RECT r{};
  GetWindowRect(bar, &r);
  const int width = r.right - r.left;
  ui.drag(bar, POINT{GetSystemMetrics(SM_CXHSCROLL) + 4, 5}, POINT{width / 2, 5});
  ui.runUntilIdle();
  EXPECT_GT(view->scrollOriginX(), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), view->scrollOriginX());
}

}  // namespace
}  // namespace formtest

// A grid's list preview on a desktop as a person uses it: the preview
// command brings up the choice of print format, the person confirms it with
// Enter and sees the first page, turns a page with Page Down, drags the
// record row's guide line up with the mouse, leaves the preview and keeps
// the changed format with Enter, and the table's dictionary holds it.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/data_block.h"
#include "core/document_messages.h"
#include "platform/ui/message_box.h"
#include "platform/x11/x11_start.h"
#include "tableview/print_sheet.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

using qoplat::testkit::XPerson;

constexpr int kPreviewScreenCx = 1024, kPreviewScreenCy = 768;
constexpr char kShownFormat[] = "목록";

class ListPreviewOnDisplay : public formtest::OnDisplay<GridOnPrinter> {
 protected:
  void SetUp() override {
    formtest::OnDisplay<GridOnPrinter>::SetUp();
    if (IsSkipped()) return;
    vetoes.insert(NOTI_QUERYSWITCH);
    boxes.showDialogs();
  }
  // The person taps the keys once the modal window of the step shows at
  // the point; whether it came and went, the screen kept in the picture.
  bool answeredWithKeys(XPerson& hands, POINT where, const std::vector<KeySym>& keys, const std::function<void()>& step,
                        const std::string& picture) {
    qotest::DialogAnswered answered =
        qotest::answerWithKeys(hands, where, RECT{0, 0, kPreviewScreenCx, kPreviewScreenCy}, keys, step);
    qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + picture, answered.seen, kPreviewScreenCx,
                        kPreviewScreenCy);
    return answered.shown && answered.gone;
  }
  // The shown grid of the people, with the stored format of NAME and AGE.
  void openWithFormat(int people) {
    ASSERT_NE(open(numberedPeople(people)), nullptr) << message();
    storeListFormat(tablePathText, kShownFormat, {{"NAME", 120, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT}}, 150,
                    kShownFormat, {400, 400, 300, 150, 400});
    ShowWindow(top, SW_SHOW);
    qoplat::testkit::settleDisplay();
  }
  // The preview command: the choice of format comes up over the grid's
  // window, and the person picks the first format with Home and confirms
  // it with Enter.
  void enterWithKeys(XPerson& hands, const char* picture) {
    LRESULT entered = 0;
    RECT window{};
    GetWindowRect(top, &window);
    EXPECT_TRUE(answeredWithKeys(
        hands, {(window.left + window.right) / 2, (window.top + window.bottom) / 2}, {XK_Home, XK_Return},
        [&] { entered = SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0); }, picture));
    ASSERT_EQ(entered, 1) << message();
    qoplat::testkit::settleDisplay();
  }
  void lookAt(XPerson& hands, const char* picture) {
    qoplat::testkit::settleDisplay();
    qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/" + picture,
                        hands.grab(RECT{0, 0, kPreviewScreenCx, kPreviewScreenCy}), kPreviewScreenCx, kPreviewScreenCy);
  }
};

TEST_F(ListPreviewOnDisplay, APersonPreviewsTurnsAPageDragsTheRowHeightAndKeepsTheFormat) {
  ASSERT_NO_FATAL_FAILURE(openWithFormat(120));
  XPerson hands(server.name());
  ASSERT_NO_FATAL_FAILURE(enterWithKeys(hands, "list_preview_format_choice.png"));
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_NE(sheet, nullptr);
  ASSERT_GE(sheet->lastPage, 1);
  EXPECT_EQ(box(FRAME_RECNO), "1");
  lookAt(hands, "list_preview_on_display.png");

  // Page Down turns to the second page.
  hands.tap(XK_Next);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return sheet->curPage == 1; }));
  EXPECT_EQ(box(FRAME_RECNO), "2");

  // The record row's guide line dragged up to the field-name row.
  HWND layout = grid->listPreview.layoutWnd();
  const int x = (sheet->guidePos[7] + sheet->guidePos[9]) / 2;
  const int from = sheet->guidePos[6], to = sheet->guidePos[5] + 1;
  ASSERT_GT(from, to);
  hands.moveTo(onScreen(layout, x, from));
  qoplat::testkit::settleDisplay();
  hands.press(1);
  qoplat::testkit::settleDisplay();
  for (int y = from - 2; y > to; y -= 2) {
    hands.moveTo(onScreen(layout, x, y));
    qoplat::testkit::settleDisplay();
  }
  hands.moveTo(onScreen(layout, x, to));
  qoplat::testkit::settleDisplay();
  hands.release(1);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return sheet->recordHeight == 40; })) << sheet->recordHeight;
  lookAt(hands, "list_preview_dragged_on_display.png");

  // Leaving asks, in a box over the window, whether to keep the change;
  // Enter keeps it.
  RECT window{};
  GetClientRect(top, &window);
  LRESULT left = 0;
  EXPECT_TRUE(answeredWithKeys(
      hands, onScreen(top, window.right / 2, window.bottom / 2), {XK_Return}, [&] { left = SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0); }, "list_preview_keep_question.png"));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(grid->viewType(), VIEW_TABLE);
  cData item;
  ASSERT_TRUE(dicxGetData(tablePathText.c_str(), kShownFormat, DIC_PRINT_LAYOUT, item)) << message();
  PrintListRecord record;
  ASSERT_EQ(decodePrintList(item.dataptr(), item.size(), record), 1);
  EXPECT_EQ(record.heights[3], 40);

  // The person closes the grid's window.
  DestroyWindow(frameWindow);
  frameWindow = nullptr;
  qoplat::testkit::settleDisplay();
}

TEST_F(ListPreviewOnDisplay, APersonPutsTheSubtitleOnTheRightThroughTheLayoutsMenu) {
  ASSERT_NO_FATAL_FAILURE(openWithFormat(20));
  XPerson hands(server.name());
  ASSERT_NO_FATAL_FAILURE(enterWithKeys(hands, "list_preview_format_choice_2.png"));
  cPrintSheet* sheet = grid->printSheetOf();
  ASSERT_EQ(sheet->flags & (PL_SUBTITLE_CENTER | PL_SUBTITLE_RIGHT), PL_SUBTITLE_CENTER);
  sheet->subTitle = "부제목";
  InvalidateRect(grid->listPreview.layoutWnd(), nullptr, TRUE);
  qoplat::testkit::settleDisplay();

  // The person right-clicks the subtitle band and, with the keys, opens
  // "부제목", then "위치", and chooses "오른쪽", while the menu runs its
  // own loop.
  const int32_t* guide = sheet->guidePos;
  const POINT clicked = onScreen(grid->listPreview.layoutWnd(), (guide[7] + guide[9]) / 2, (guide[2] + guide[3]) / 2);
  const POINT inMenu{clicked.x + 30, clicked.y + 10};
  const ::Window page = qoplat::x11::xWindowOf(top);
  std::vector<uint32_t> menuSeen;
  bool menuShown = false, menuGone = false;
  std::atomic<bool> finished{false};
  std::thread person([&] {
    hands.click(clicked, 3);
    menuShown = qotest::waitUntil([&] { return hands.windowAt(inMenu) != page; }, 600);
    // Off the menu, so that the keys choose from the top.
    hands.moveTo(POINT{clicked.x - 30, clicked.y});
    qotest::screenStill(hands, qotest::windowRectAt(hands, inMenu));
    for (KeySym k : {XK_Down, XK_Right, XK_Down, XK_Down, XK_Right, XK_Down}) {
      hands.tap(k);
      usleep(100000);
    }
    qotest::screenStill(hands, RECT{0, 0, kPreviewScreenCx, kPreviewScreenCy});
    menuSeen = hands.grab(RECT{0, 0, kPreviewScreenCx, kPreviewScreenCy});
    hands.tap(XK_Return);
    menuGone = qotest::waitUntil([&] { return hands.windowAt(inMenu) == page; }, 600);
    finished = true;
  });
  const bool done = qoplat::testkit::pumpUntil([&] { return finished.load(); }, 60000);
  person.join();
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/list_preview_menu_on_display.png", menuSeen, kPreviewScreenCx,
                      kPreviewScreenCy);
  ASSERT_TRUE(done);
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(menuGone);
  EXPECT_TRUE(qoplat::testkit::pumpUntil(
      [&] { return (sheet->flags & (PL_SUBTITLE_CENTER | PL_SUBTITLE_RIGHT)) == PL_SUBTITLE_RIGHT; }, 5000))
      << sheet->flags;
  EXPECT_EQ(sheet->modified, 1);
  lookAt(hands, "list_preview_subtitle_right_on_display.png");
  boxes.script({IDNO});
}

}  // namespace
}  // namespace gridtest

// The list preview of a grid as a person uses it: the stored format's pages
// shown one at a time in the layout window, turned with the keys and the
// frame's buttons, seen whole or at actual size, the guide lines dragged to
// change margins, heights and widths, the right-click menu's changes, the
// changed format kept in the table's dictionary when the preview is left,
// and the list printed from the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "platform/gdi/text.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "shell/library_objects.h"
#include "tableview/column_layout.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

constexpr char kFormatName[] = "목록";

class ListPreview : public GridOnPrinter {
 protected:
  void SetUp() override {
    GridOnPrinter::SetUp();
    // The main window lets its documents switch to the preview.
    vetoes.insert(NOTI_QUERYSWITCH);
  }
  // The grid of n people previewing the stored format of NAME and AGE.
  bool enter(int people) {
    if (!open(numberedPeople(people))) return false;
    // Bands high enough to be told apart on the fitted page.
    storeListFormat(tablePathText, kFormatName, {{"NAME", 120, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT}}, 150,
                    kFormatName, {400, 400, 300, 150, 400});
    return again();
  }
  // Into the preview once more, choosing the stored format.
  bool again() {
    chooseFirstFormat();
    LRESULT entered = SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0);
    ui.runUntilIdle();
    return entered == 1 && grid->listPreview.layoutWnd();
  }
  cPrintSheet* sheet() const { return grid->printSheetOf(); }
  HWND layout() const { return grid->listPreview.layoutWnd(); }
  int guide(int code) const { return sheet()->guidePos[code]; }
  RECT clientOf(HWND window) const {
    RECT r{};
    GetClientRect(window, &r);
    return r;
  }
  RECT layoutPlace() const {
    RECT r{};
    GetWindowRect(layout(), &r);
    MapWindowPoints(nullptr, grid->wnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // A point on the guide line of the code, away from the lines across it.
  POINT onGuide(int code) const {
    if (code > 6) return POINT{guide(code), (guide(5) + guide(4)) / 2 + 1};
    return POINT{(guide(7) + guide(9)) / 2, guide(code)};
  }
  // The person drags the guide line to the position across it.
  void dragGuide(int code, int to) {
    POINT from = onGuide(code);
    POINT end = code > 6 ? POINT{to, from.y} : POINT{from.x, to};
    ui.drag(layout(), from, end);
    ui.runUntilIdle();
  }
  void png(const char* name) {
    ui.runUntilIdle();
    ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/" + name));
  }
  // The entries of the menu that opens on a right click at the point, each
  // with a "+" when it opens a submenu.
  std::vector<std::string> menuAt(POINT at, HMENU* submenu = nullptr) {
    std::vector<std::string> items;
    ui.whenWaiting([&] {
      HMENU menu = ui.menusOpened().back();
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[80] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back(std::string(text) + (GetSubMenu(menu, i) ? "+" : ""));
      }
      if (submenu) *submenu = GetSubMenu(menu, 0);
      if (submenu && *submenu) inspectSubmenu(*submenu);
      ui.pressKey(VK_ESCAPE);
    });
    ui.click(layout(), at.x, at.y, qoplat::MouseButton::Right);
    ui.runUntilIdle();
    return items;
  }
  // What the test reads of a submenu while it is open.
  std::function<void(HMENU)> inspectSubmenu = [](HMENU) {};
  // The stored item of the format.
  std::string storedItem() {
    cData item;
    if (!dicxGetData(tablePathText.c_str(), kFormatName, DIC_PRINT_LAYOUT, item)) return "";
    return std::string(item.dataptr(), static_cast<size_t>(item.size()));
  }
};

TEST_F(ListPreview, PagesTurnWithTheKeysAndTheFrameWhileTheFrameCountsPages) {
  ASSERT_TRUE(enter(150)) << message();
  const int pages = sheet()->lastPage + 1;
  ASSERT_GE(pages, 3);
  EXPECT_EQ(grid->viewType(), VIEW_TABLE_PREVIEW);
  EXPECT_EQ(grid->entries(), pages);
  EXPECT_EQ(send(DOC_QUERYAVAIL, 25), 1);
  char className[40] = {};
  GetClassNameA(layout(), className, sizeof className);
  EXPECT_STREQ(className, "qoLISTPREVIEW");
  EXPECT_EQ(GetDlgCtrlID(layout()), 1);
  EXPECT_EQ(box(FRAME_RECNO), "1");
  EXPECT_EQ(box(FRAME_ENTRY), std::to_string(pages));
  png("list_preview_whole_page.png");

  struct Step {
    int key;
    bool control;
    int page;
  };
  const Step steps[] = {
      {VK_PRIOR, false, 0},   // the first page stays
      {VK_NEXT, false, 1},    {VK_NEXT, false, 2}, {VK_PRIOR, false, 1},
      {VK_NEXT, true, pages - 1}, {VK_NEXT, false, pages - 1}, {VK_PRIOR, true, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    if (step.control) press(step.key, {VK_CONTROL});
    else press(step.key);
    EXPECT_EQ(sheet()->curPage, step.page);
    EXPECT_EQ(box(FRAME_RECNO), std::to_string(step.page + 1));
  }
  // The frame's last-page button, and a move beyond the end.
  HWND last = frameGet(frameWindow)->control(FRAME_LAST);
  RECT button = clientOf(last);
  ui.click(last, button.right / 2, button.bottom / 2);
  ui.runUntilIdle();
  EXPECT_EQ(sheet()->curPage, pages - 1);
  send(DOC_MOVERECORD, 0, 0);
  EXPECT_EQ(send(DOC_MOVERECORD, 0, 999), 1);
  EXPECT_EQ(sheet()->curPage, pages - 1);
  EXPECT_EQ(send(DOC_CURRNO), pages - 1);

  // The whole page is as tall as 24/25 of the window and centred.
  RECT client = clientOf(grid->wnd());
  RECT whole = layoutPlace();
  EXPECT_NEAR(whole.bottom - whole.top, client.bottom * 24 / 25, 2);
  EXPECT_NEAR(whole.left, client.right - whole.right, 3);
}

TEST_F(ListPreview, AtActualSizeThePageScrollsAndThePagingKeysScrollFirst) {
  ASSERT_TRUE(enter(150)) << message();
  send(DOC_MOVERECORD, 0, 1);
  grid->zoom();
  ui.runUntilIdle();
  ASSERT_EQ(grid->listPreview.previewWhole(), 0);
  RECT place = layoutPlace();
  EXPECT_EQ(place.left, 20);
  EXPECT_EQ(place.top, 20);
  RECT inside = clientOf(layout());
  EXPECT_NEAR(inside.right, sheet()->paperScreenCx, 2);
  EXPECT_NEAR(inside.bottom, sheet()->paperScreenCy, 2);
  png("list_preview_actual_size.png");

  const int half = clientOf(grid->wnd()).bottom / 2;
  press(VK_NEXT);
  EXPECT_EQ(sheet()->curPage, 1);  // scrolled, not turned
  EXPECT_EQ(grid->listPreview.previewScrollY(), half);
  EXPECT_EQ(layoutPlace().top, 20 - half);
  press(VK_DOWN);
  EXPECT_EQ(grid->listPreview.previewScrollY(), half + 32);
  press(VK_END, {VK_CONTROL});
  const int bottom = grid->listPreview.previewScrollY();
  EXPECT_EQ(bottom, sheet()->paperScreenCy - clientOf(grid->wnd()).bottom + 40);
  press(VK_DOWN);
  EXPECT_EQ(grid->listPreview.previewScrollY(), bottom);
  press(VK_RIGHT);
  press(VK_HOME);
  EXPECT_EQ(grid->listPreview.previewScrollX(), 0);
  press(VK_PRIOR);
  EXPECT_EQ(grid->listPreview.previewScrollY(), bottom - half);
  EXPECT_EQ(sheet()->curPage, 1);
  press(VK_NEXT, {VK_CONTROL});
  EXPECT_EQ(sheet()->curPage, sheet()->lastPage);
  EXPECT_EQ(grid->listPreview.previewScrollY(), 0);

  grid->zoom();
  ui.runUntilIdle();
  EXPECT_EQ(grid->listPreview.previewWhole(), 1);
  EXPECT_LT(layoutPlace().bottom, clientOf(grid->wnd()).bottom);
}

TEST_F(ListPreview, DraggedGuideLinesChangeTheFormatWithinTheirLimits) {
  ASSERT_TRUE(enter(40)) << message();
  cPrintSheet* s = sheet();

  // The title band grows by the distance dragged.
  const int title = s->titleHeight;
  dragGuide(2, guide(2) + 10);
  EXPECT_EQ(s->titleHeight, title + static_cast<int>(10 * s->unscaleY));
  EXPECT_EQ(s->modified, 1);

  // Dragged down so far that one row would fit, two rows fit after all.
  dragGuide(6, guide(4) - 3);
  const int rowsRoom = s->bodyRect.bottom - s->bodyRect.top - s->fieldNameHeight;
  EXPECT_EQ(s->recordHeight, rowsRoom / 2);
  EXPECT_EQ(s->rowsPerPage, 2);
  EXPECT_EQ(s->lastPage, 19);
  EXPECT_EQ(box(FRAME_ENTRY), "20");

  // The record row dragged up to a few pixels keeps 40 units.
  dragGuide(6, guide(5) + 1);
  EXPECT_EQ(s->recordHeight, 40);
  EXPECT_EQ(s->fids->rowCy, 40);

  // A column's edge dragged left of its start keeps 20 pixels.
  const int age = s->stripStart[0] + 1;
  dragGuide(10, guide(9) - 15);
  EXPECT_EQ(s->fids->cx(age), static_cast<int>(20 * s->unscaleX));

  // The top margin dragged too far: refused, the margin as it was.
  const uint16_t top = s->marginTop;
  const RECT bodyBefore = s->bodyRect;
  boxes.clear();
  dragGuide(0, guide(1) - 5);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "여백을 너무 크게 설정했습니다.");
  EXPECT_EQ(s->marginTop, top);
  EXPECT_EQ(s->bodyRect.top, bodyBefore.top);
  EXPECT_EQ(s->bodyRect.bottom, bodyBefore.bottom);

  // The left margin dragged right by an inch's worth of pixels.
  const int inch = static_cast<int>(std::lround(s->printerDpiX * s->scaleX));
  dragGuide(7, guide(7) + inch);
  const double pixelTenths = s->unscaleX * 254 / s->printerDpiX;
  EXPECT_NEAR(s->marginLeft, 150 + 254, pixelTenths + 1);
  png("list_preview_dragged.png");
}

TEST_F(ListPreview, TheChangedFormatIsKeptWhenThePreviewIsLeftAndReadBack) {
  ASSERT_TRUE(enter(30)) << message();
  dragGuide(6, guide(5) + 1);
  const int age = sheet()->stripStart[0] + 1;
  dragGuide(10, guide(9) - 15);
  const int ageUnits = sheet()->fids->cx(age);
  const std::string before = storedItem();

  // Leaving asks; Cancel keeps the preview.
  boxes.script({IDCANCEL});
  EXPECT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "바뀐 내용을 보관하시겠습니까?");
  EXPECT_EQ(grid->viewType(), VIEW_TABLE_PREVIEW);
  EXPECT_EQ(storedItem(), before);

  boxes.script({IDYES});
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  ui.runUntilIdle();
  EXPECT_EQ(grid->viewType(), VIEW_TABLE);
  EXPECT_EQ(grid->listPreview.layoutWnd(), nullptr);
  EXPECT_EQ(box(FRAME_ENTRY), "30");

  // The item: version 140, the title "목록" and an empty subtitle, flags,
  // four margins, then the five heights, the record row's fourth.
  const std::string item = storedItem();
  ASSERT_GT(item.size(), 40u);
  const auto u16At = [&](size_t at) {
    return static_cast<int>(static_cast<unsigned char>(item[at]) | static_cast<unsigned char>(item[at + 1]) << 8);
  };
  EXPECT_EQ(u16At(0), 140);
  EXPECT_EQ(u16At(2), 4);
  EXPECT_EQ(item.substr(4, 4), kFormatName);
  EXPECT_EQ(u16At(8), 0);
  const size_t heights = 10 + 4 + 8;
  EXPECT_EQ(u16At(heights + 6), 40);
  PrintListRecord record;
  ASSERT_EQ(decodePrintList(item.data(), static_cast<int>(item.size()), record), 1) << message();
  EXPECT_EQ(record.heights[3], 40);
  ASSERT_EQ(record.columns.size(), 2u);
  EXPECT_EQ(record.columns[1].name, "AGE");
  EXPECT_EQ(record.columns[1].width, ageUnits * sheet()->screenDpiX / sheet()->printerDpiX);
  const std::string encoded = encodePrintList(record);
  EXPECT_EQ(item.substr(0, encoded.size()), encoded);

  // Read back by the next preview.
  ASSERT_TRUE(again()) << message();
  EXPECT_EQ(sheet()->recordHeight, 40);
  EXPECT_EQ(sheet()->modified, 0);
  boxes.clear();
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  EXPECT_TRUE(boxes.shown().empty());  // nothing changed, nothing asked
}

TEST_F(ListPreview, TheRightClickMenuOffersTheEntriesOfTheAreaUnderTheMouse) {
  ASSERT_TRUE(enter(30)) << message();
  const std::vector<std::string> general = {"항목 지정..", "인쇄설정..", "기본 글꼴..", "", "확대/축소",
                                            "Grid 표시",  "인쇄..",     "다른 인쇄 서식.."};
  auto withArea = [&](std::vector<std::string> area) {
    area.push_back("");
    area.insert(area.end(), general.begin(), general.end());
    return area;
  };
  const int titleY = (guide(0) + guide(2)) / 2, subTitleY = (guide(2) + guide(3)) / 2;
  const int namesY = (guide(3) + guide(5)) / 2, footerY = (guide(4) + guide(1)) / 2;
  const int nameX = (guide(7) + guide(9)) / 2, ageX = (guide(9) + guide(10)) / 2;
  const int rowY = (guide(6) + guide(4)) / 2;
  EXPECT_EQ(grid->listPreview.layoutHitTest(nameX, titleY), 101);
  EXPECT_EQ(grid->listPreview.layoutHitTest(nameX, subTitleY), 102);
  EXPECT_EQ(grid->listPreview.layoutHitTest(nameX, namesY), 103);
  EXPECT_EQ(grid->listPreview.layoutHitTest(nameX, footerY), 104);
  EXPECT_EQ(grid->listPreview.layoutHitTest(ageX, rowY), 108);
  EXPECT_EQ(grid->listPreview.layoutHitTest(guide(9) + 1, rowY), 9);
  EXPECT_EQ(grid->listPreview.layoutHitTest(nameX, guide(6) + 2), 6);
  EXPECT_EQ(grid->listPreview.layoutHitTest(guide(7) - 10, rowY), -1);

  EXPECT_EQ(menuAt({nameX, titleY}), withArea({"제목+"}));
  EXPECT_EQ(menuAt({nameX, namesY}), withArea({"항목명+"}));
  EXPECT_EQ(menuAt({nameX, footerY}), general);
  // The subtitle's place and the column's alignment carry check marks.
  std::vector<std::string> marks;
  auto checked = [&](HMENU sub) {
    std::string seen;
    for (int i = 0; i < GetMenuItemCount(sub); ++i)
      seen += (GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) ? "v" : "-";
    marks.push_back(seen);
  };
  inspectSubmenu = [&](HMENU sub) { checked(GetSubMenu(sub, 2)); };
  HMENU sub{};
  EXPECT_EQ(menuAt({nameX, subTitleY}, &sub), withArea({"부제목+"}));
  EXPECT_EQ(menuAt({ageX, rowY}, &sub), withArea({"AGE+"}));
  EXPECT_EQ(marks, (std::vector<std::string>{"--v", "-v-"}));  // subtitle centred; AGE right-aligned
  inspectSubmenu = [](HMENU) {};

  // The split cursors over the lines.
  const int line6 = guide(6), line9 = guide(9);
  ui.moveTo(layout(), nameX, line6);
  ui.runUntilIdle();
  EXPECT_EQ(GetCursor(), qolObjects().cursors[int(LibraryCursor::HSplit)]);
  ui.moveTo(layout(), line9, rowY);
  ui.runUntilIdle();
  EXPECT_EQ(GetCursor(), qolObjects().cursors[int(LibraryCursor::VSplit)]);

  // With the guides hidden: no split cursor, no drag, the general entries.
  ui.answerMenus({101});
  ui.click(layout(), nameX, rowY, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(grid->listPreview.guidesShown(), 0);
  EXPECT_EQ(guide(6), -1);
  const int recordHeight = sheet()->recordHeight;
  ui.moveTo(layout(), nameX, line6);
  ui.runUntilIdle();
  EXPECT_EQ(GetCursor(), qolObjects().cursors[int(LibraryCursor::Arrow)]);
  ui.drag(layout(), {nameX, line6}, {nameX, line6 + 30});
  ui.runUntilIdle();
  EXPECT_EQ(sheet()->recordHeight, recordHeight);
  EXPECT_EQ(menuAt({nameX, titleY}), general);
  png("list_preview_no_guides.png");
}

TEST_F(ListPreview, MenuEntriesChangeTextsFontsColoursPlacesAndAlignment) {
  ASSERT_TRUE(enter(30)) << message();
  cPrintSheet* s = sheet();
  const int subTitleY = (guide(2) + guide(3)) / 2, namesY = (guide(3) + guide(5)) / 2;
  const int titleY = (guide(0) + guide(2)) / 2;
  const int nameX = (guide(7) + guide(9)) / 2, ageX = (guide(9) + guide(10)) / 2;
  const int rowY = (guide(6) + guide(4)) / 2;
  auto choose = [&](POINT at, UINT command) {
    ui.answerMenus({command});
    ui.click(layout(), at.x, at.y, qoplat::MouseButton::Right);
    ui.runUntilIdle();
  };
  choose({nameX, subTitleY}, 112);
  EXPECT_EQ(s->flags & (PL_SUBTITLE_RIGHT | PL_SUBTITLE_CENTER), PL_SUBTITLE_RIGHT);
  choose({nameX, subTitleY}, 113);
  EXPECT_EQ(s->flags & (PL_SUBTITLE_RIGHT | PL_SUBTITLE_CENTER), PL_SUBTITLE_CENTER);
  const int name = s->stripStart[0];
  choose({nameX, rowY}, 600);
  EXPECT_EQ(s->fids->flags(name) & (FID_RIGHT | FID_CENTER), FID_CENTER);
  choose({ageX, rowY}, 401);
  EXPECT_EQ(s->fids->flags(name + 1) & (FID_RIGHT | FID_CENTER), 0);

  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.chooseColor(RGB(0xE0, 0xF0, 0xFF));
  choose({nameX, namesY}, 115);
  EXPECT_EQ(s->fieldNameBkColor, RGB(0xE0, 0xF0, 0xFF));
  dialogs.chooseColor(RGB(0xFF, 0xFF, 0xC0));
  choose({ageX, rowY}, 301);
  EXPECT_EQ(s->fids->bkcolor(name + 1), RGB(0xFF, 0xFF, 0xC0));
  // A colour dialog cancelled changes nothing.
  dialogs.cancel();
  choose({nameX, namesY}, 115);
  EXPECT_EQ(s->fieldNameBkColor, RGB(0xE0, 0xF0, 0xFF));

  LOGFONTA big{};
  big.lfHeight = -40;
  big.lfWeight = 700;
  big.lfCharSet = 129;
  std::strcpy(big.lfFaceName, "NanumGothic");
  dialogs.chooseFont(big, 300, RGB(0x80, 0, 0));
  choose({nameX, titleY}, 108);
  ASSERT_NE(s->titleFont, nullptr);
  LOGFONTA title{};
  GetObjectA(s->titleFont, sizeof title, &title);
  EXPECT_EQ(title.lfWeight, 700);
  EXPECT_EQ(s->titleColor, RGB(0x80, 0, 0));
  dialogs.chooseFont(big, 300, RGB(0, 0, 0x80));
  choose({nameX, rowY}, 200);
  ASSERT_NE(s->fids->font(name), nullptr);
  EXPECT_EQ(s->fids->color(name), RGB(0, 0, 0x80));
  EXPECT_EQ(s->modified, 1);
  png("list_preview_menu_changes.png");

  // The zoom entry, and the text, fields and set-up entries without the
  // designer: nothing.
  choose({nameX, titleY}, 100);
  EXPECT_EQ(grid->listPreview.previewWhole(), 0);
  const std::string titleBefore(s->title.data(), s->title.length());
  const std::string formatBefore = encodePrintList(printListOfSheet(*s, &table));
  const int pagesBefore = s->lastPage;
  boxes.clear();
  for (UINT command : {107u, 102u, 103u}) choose({nameX, titleY}, command);
  EXPECT_EQ(std::string(s->title.data(), s->title.length()), titleBefore);
  EXPECT_EQ(encodePrintList(printListOfSheet(*s, &table)), formatBefore);
  EXPECT_EQ(s->lastPage, pagesBefore);
  EXPECT_TRUE(boxes.shown().empty());
  boxes.script({IDNO});
}

TEST_F(ListPreview, PrintingFromThePreviewPrintsThePagesShown) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_TRUE(enter(80)) << message();
  dragGuide(6, guide(5) + 1);  // rows of 40 units: more rows a page
  const int pages = sheet()->lastPage + 1;
  qoplat::testkit::CommonDialogRecorder dialogs;
  dialogs.confirm();
  forgetPrinted();
  ui.answerMenus({104});
  const int nameX = (guide(7) + guide(9)) / 2, rowY = (guide(6) + guide(4)) / 2;
  ui.click(layout(), nameX, rowY, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  ASSERT_EQ(dialogs.asked().size(), 1u);
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), std::to_string(pages));
  std::string text = qotest::pdfText(pdf);
  for (const char* shown : {"P1", "P80", "NAME", "AGE"}) EXPECT_NE(text.find(shown), std::string::npos) << shown;
  EXPECT_EQ(grid->viewType(), VIEW_TABLE_PREVIEW);  // still previewing
  boxes.script({IDNO});
}

TEST_F(ListPreview, AnEmptyListShowsItsFrameOnAPageWhoseUprightLinesCannotBePicked) {
  ASSERT_TRUE(enter(0)) << message();
  EXPECT_EQ(sheet()->lastPage, -1);
  EXPECT_EQ(sheet()->curPage, 0);
  EXPECT_EQ(box(FRAME_ENTRY), "0");
  press(VK_NEXT);
  EXPECT_EQ(sheet()->curPage, 0);
  png("list_preview_empty.png");

  // Without a record row line 6 is missing, and the scan of the lines ends
  // there: the margin lines and column edges are taken for the areas.
  EXPECT_EQ(guide(6), -1);
  ASSERT_GT(guide(7), 0);
  ASSERT_GT(guide(9), guide(7));
  const int nameX = (guide(7) + guide(9)) / 2, rowY = (guide(5) + guide(4)) / 2;
  EXPECT_EQ(grid->listPreview.layoutHitTest(nameX, guide(5)), 5);
  EXPECT_EQ(grid->listPreview.layoutHitTest(guide(7), rowY), 107);
  EXPECT_EQ(grid->listPreview.layoutHitTest(guide(9), rowY), 108);
  EXPECT_EQ(grid->listPreview.layoutHitTest(guide(8), rowY), -1);
  const uint16_t left = sheet()->marginLeft;
  const int nameWidth = sheet()->fids->cx(sheet()->stripStart[0]);
  dragGuide(7, guide(7) + 40);
  dragGuide(9, guide(9) + 40);
  EXPECT_EQ(sheet()->marginLeft, left);
  EXPECT_EQ(sheet()->fids->cx(sheet()->stripStart[0]), nameWidth);
  EXPECT_EQ(sheet()->modified, 0);
}

TEST_F(ListPreview, AnotherFormatTakesThePreviewOnceTheChangedOneIsSettled) {
  ASSERT_TRUE(enter(150)) << message();
  // A second format of one column with rows four times as high.
  storeListFormat(tablePathText, "짧은", {{"NAME", 120, FID_SHOWN}}, 150, "짧은", {400, 400, 300, 600, 400});
  const std::string kept = storedItem();
  send(DOC_MOVERECORD, 0, 2);
  dragGuide(2, guide(2) + 10);
  cPrintSheet* first = sheet();
  const int firstPages = first->lastPage + 1;
  const int footerY = (guide(4) + guide(1)) / 2, nameX = (guide(7) + guide(9)) / 2;

  // The menu's entry asks about the change first; Cancel keeps it all.
  boxes.clear();
  boxes.script({IDCANCEL});
  ui.answerMenus({106});
  ui.click(layout(), nameX, footerY, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "바뀐 내용을 보관하시겠습니까?");
  EXPECT_EQ(sheet(), first);
  EXPECT_EQ(first->modified, 1);
  EXPECT_EQ(first->curPage, 2);

  // No drops the change; the other format shows from its first page.
  boxes.clear();
  boxes.script({IDNO});
  chooseFormat(1);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_LISTLAYOUTCHANGED, 0, 0), 0);
  ui.runUntilIdle();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(storedItem(), kept);
  EXPECT_STREQ(sheet()->printName, "짧은");
  EXPECT_EQ(sheet()->modified, 0);
  EXPECT_EQ(sheet()->fids->count(), 1);
  EXPECT_EQ(sheet()->recordHeight, 600);
  EXPECT_EQ(sheet()->curPage, 0);
  EXPECT_EQ(box(FRAME_RECNO), "1");
  EXPECT_GT(sheet()->lastPage + 1, firstPages);
  EXPECT_EQ(box(FRAME_ENTRY), std::to_string(sheet()->lastPage + 1));
  EXPECT_EQ(grid->viewType(), VIEW_TABLE_PREVIEW);
  png("list_preview_other_format.png");
}

TEST_F(ListPreview, ClosingTheViewInThePreviewAsksAboutTheChangedFormat) {
  ASSERT_TRUE(enter(30)) << message();
  const std::string kept = storedItem();
  dragGuide(2, guide(2) + 10);
  struct Case {
    int answer;
    LRESULT mayClose;
    int modifiedAfter;
  };
  for (const Case& c : {Case{IDCANCEL, 0, 1}, Case{IDNO, 1, 0}}) {
    SCOPED_TRACE(c.answer);
    boxes.clear();
    boxes.script({c.answer});
    EXPECT_EQ(send(DOC_QUERYCLOSE), c.mayClose);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "바뀐 내용을 보관하시겠습니까?");
    EXPECT_EQ(sheet()->modified, c.modifiedAfter);
    EXPECT_EQ(storedItem(), kept);
  }
  // Settled, the next close asks nothing.
  boxes.clear();
  EXPECT_EQ(send(DOC_QUERYCLOSE), 1);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ListPreview, TheFramesScrollBarsMoveTheActualSizePageOnly) {
  ASSERT_TRUE(enter(30)) << message();
  // Whole page: the bars' messages are ignored.
  send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(grid->listPreview.previewScrollY(), 0);
  grid->zoom();
  ui.runUntilIdle();
  // The person clicks the lower arrow of the vertical bar.
  HWND bar = frameGet(frameWindow)->control(FRAME_VSCROLL);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(IsWindowVisible(bar));
  RECT r = clientOf(bar);
  ui.click(bar, r.right / 2, r.bottom - 3);
  ui.runUntilIdle();
  EXPECT_EQ(grid->listPreview.previewScrollY(), 32);
  EXPECT_EQ(frameGet(frameWindow)->scrollPos(FRAME_VSCROLL), 32);
  const int halfDown = clientOf(grid->wnd()).bottom / 2, halfAcross = clientOf(grid->wnd()).right / 2;
  const int limit = sheet()->paperScreenCy - clientOf(grid->wnd()).bottom + 40;
  struct Step {
    UINT message;
    int code;
    int x, y;
  };
  const Step steps[] = {
      {WM_VSCROLL, SB_PAGEDOWN, 0, 32 + halfDown},
      {WM_VSCROLL, SB_LINEUP, 0, halfDown},
      {WM_VSCROLL, SB_PAGEUP, 0, 0},
      {WM_VSCROLL, SB_LINEUP, 0, 0},  // not above the top
      {WM_HSCROLL, SB_LINEDOWN, 32, 0},
      {WM_HSCROLL, SB_PAGEDOWN, 32 + halfAcross, 0},
      {WM_HSCROLL, SB_PAGEUP, 32, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.message) + " " + std::to_string(step.code));
    send(step.message, step.code);
    EXPECT_EQ(grid->listPreview.previewScrollX(), std::min(step.x, std::max(0, sheet()->paperScreenCx - clientOf(grid->wnd()).right + 40)));
    EXPECT_EQ(grid->listPreview.previewScrollY(), std::min(step.y, limit));
    EXPECT_EQ(layoutPlace().top, 20 - grid->listPreview.previewScrollY());
  }
  // A thumb position is read back from the frame's bar, within the range.
  frameGet(frameWindow)->setScrollPos(FRAME_VSCROLL, limit, TRUE);
  send(WM_VSCROLL, SB_THUMBPOSITION);
  EXPECT_EQ(grid->listPreview.previewScrollY(), limit);
}

TEST_F(ListPreview, TheStatusLineNamesTheGuideLineOrAreaUnderTheMouse) {
  ASSERT_TRUE(enter(30)) << message();
  std::vector<std::string> comments;
  int freed = 0;
  windows.setHandler(top, [&](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg != DOC_NOTIFY) return std::nullopt;
    auto* noti = reinterpret_cast<cNoti*>(lParam);
    if (code == NOTI_COMMENT) comments.push_back(noti->data ? static_cast<const char*>(noti->data) : "");
    if (code == NOTI_COMMENTFREE) ++freed;
    endNotiWay(noti);
    return 0;
  });
  const int nameX = (guide(7) + guide(9)) / 2, ageX = (guide(9) + guide(10)) / 2;
  const int rowY = (guide(6) + guide(4)) / 2;
  struct Case {
    int x, y;
    const char* said;
  };
  const Case cases[] = {
      {nameX, guide(0), "Top margin"},
      {nameX, guide(1), "Bottom margin"},
      {nameX, guide(2), "Height of title"},
      {nameX, guide(3), "Height of subtitle"},
      {nameX, guide(4), "Bottom of table"},
      {nameX, guide(5), "Height of field name"},
      {nameX, guide(6) + 2, "Height of record"},
      {guide(7) - 1, rowY, "Left margin"},
      {guide(8) + 2, rowY, "Right margin"},
      {guide(10), rowY, "Width of field"},
      {nameX, (guide(0) + guide(2)) / 2, "Title Area"},
      {nameX, (guide(2) + guide(3)) / 2, "Sub Title Area"},
      {nameX, (guide(3) + guide(5)) / 2, "Field Name Area"},
      {nameX, (guide(4) + guide(1)) / 2, "Footer Area"},
      {ageX, rowY, "Field Area"},
      {guide(7) - 10, rowY, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    comments.clear();
    ui.moveTo(layout(), c.x, c.y);
    ui.runUntilIdle();
    ASSERT_FALSE(comments.empty());
    EXPECT_EQ(comments.back(), c.said);
  }
  // Leaving the preview takes the comment away.
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  EXPECT_GE(freed, 1);
  windows.setHandler(top, {});
}

}  // namespace
}  // namespace gridtest

// The print preview of a running form as a person uses it: the sheet
// fitted into the view with the cards of its records, pages turned with
// the paging keys and the record navigator, a click on the sheet to see it
// at full size and scroll it, the margins set by a script, and the form
// back as it was when the preview is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_print_block.h"
#include "platform/window/keys.h"
#include "tests/forms/printing_form_fixture.h"

namespace formtest {
namespace {

class FormPreview : public PrintingForm {
 protected:
  // The last page number the frame's parent heard of.
  int lastPageTold() const {
    for (size_t i = notes.size(); i-- > 0;)
      if (notes[i] == NOTI_RECNO) return values[i];
    return -1;
  }
  RECT clientOf(HWND window) const {
    RECT r{};
    GetClientRect(window, &r);
    return r;
  }
  // The page window's rectangle in the view's client coordinates.
  RECT pagePlace(cFormView* view) const {
    RECT r{};
    GetWindowRect(view->previewer.previewWindow(), &r);
    MapWindowPoints(nullptr, view->wnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void pressWith(int key, bool control) {
    if (control) press(key, {VK_CONTROL});
    else press(key);
  }
  void png(HWND window, const char* name) {
    ui.runUntilIdle();
    ASSERT_TRUE(ui.writePng(window, std::string(QO_TEST_BINARY_DIR) + "/" + name));
  }
};

TEST_F(FormPreview, TheSheetIsFittedAndItsPagesTurnWithTheKeysAndTheNavigator) {
  cFormView* view = openCards();
  ASSERT_NE(view, nullptr) << message();
  png(frameWindow, "form_cards_screen.png");
  notes.clear();
  values.clear();
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  ui.runUntilIdle();
  EXPECT_EQ(view->viewType(), VIEW_FORM_PREVIEW);
  EXPECT_EQ(view->entries(), 3);
  EXPECT_EQ(item("Name")->window, nullptr);
  EXPECT_EQ(view->unselect(1), 0) << "the preview shows pages, not a selection";
  EXPECT_EQ(message(), kMsgGridPreviewNoUnselect);
  qoErrorClear();
  HWND page = view->previewer.previewWindow();
  ASSERT_TRUE(page);
  char className[32] = {};
  GetClassNameA(page, className, sizeof className);
  EXPECT_STREQ(className, "qoFORMPREVIEW");
  EXPECT_TRUE(IsWindowVisible(page));
  EXPECT_TRUE(view->previewer.previewFitted());
  EXPECT_EQ(lastPageTold(), 0);
  EXPECT_NE(std::find(notes.begin(), notes.end(), NOTI_ENTRIES), notes.end());
  // A tall sheet in a wide view: as high as 24/25 of the view, centred.
  const RECT client = clientOf(view->wnd());
  const RECT fitted = pagePlace(view);
  EXPECT_EQ(fitted.bottom - fitted.top, client.bottom * 24 / 25);
  EXPECT_NEAR((fitted.left + fitted.right) / 2, client.right / 2, 1);
  EXPECT_NEAR((fitted.top + fitted.bottom) / 2, client.bottom / 2, 1);
  EXPECT_LT(fitted.right - fitted.left, fitted.bottom - fitted.top);
  png(frameWindow, "form_preview_fitted.png");
  // Painting the sheet showed its records in turn, the fourth last.
  EXPECT_EQ(text(item("Name")->valueText), "Choi");
  EXPECT_EQ(text(item("Age")->valueText), "55");

  struct Step {
    int key;
    bool control;
    int page;
  };
  const std::vector<Step> steps = {
      {VK_NEXT, false, 1},  {VK_NEXT, false, 2},  {VK_NEXT, false, 2},  // no page after the last
      {VK_PRIOR, true, 0},  {VK_PRIOR, false, 0},                       // none before the first
      {VK_NEXT, true, 2},   {VK_PRIOR, false, 1},
  };
  SetFocus(view->wnd());
  for (size_t i = 0; i < steps.size(); ++i) {
    pressWith(steps[i].key, steps[i].control);
    EXPECT_EQ(view->previewer.printBlock->currentPage, steps[i].page) << i;
    EXPECT_EQ(lastPageTold(), steps[i].page) << i;
  }
  // The third sheet holds the last two cards.
  EXPECT_EQ(view->previewer.printBlock->pageFirstRecord, 4);
  navigate(FRAME_LAST);
  EXPECT_EQ(view->previewer.printBlock->currentPage, 2);
  EXPECT_EQ(view->previewer.printBlock->pageFirstRecord, 8);
  png(page, "form_preview_last_page.png");
  EXPECT_EQ(text(item("Name")->valueText), "Lim");
  navigate(FRAME_FIRST);
  EXPECT_EQ(view->previewer.printBlock->currentPage, 0);

  // Leaving: the form is back with its controls on the record it showed.
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  ui.runUntilIdle();
  EXPECT_EQ(view->viewType(), VIEW_FORM);
  EXPECT_FALSE(IsWindow(page));
  ASSERT_TRUE(item("Name")->window);
  EXPECT_EQ(view->entries(), 10);
}

TEST_F(FormPreview, AClickShowsTheSheetAtFullSizeWhereItsScrollingAndKeysMoveIt) {
  cFormView* view = openCards();
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  ui.runUntilIdle();
  HWND page = view->previewer.previewWindow();
  const FormPrintBlock& b = *view->previewer.printBlock;
  const int paperWidth = b.paperWidth * b.screenDpiX / b.printerDpiX;
  const int paperHeight = b.paperHeight * b.screenDpiY / b.printerDpiY;
  // A click at the middle of the sheet's top quarter.
  const RECT fitted = clientOf(page);
  ui.click(page, fitted.right / 2, fitted.bottom / 4);
  ui.runUntilIdle();
  EXPECT_FALSE(view->previewer.previewFitted());
  RECT full = pagePlace(view);
  EXPECT_EQ(full.right - full.left, paperWidth);
  EXPECT_EQ(full.bottom - full.top, paperHeight);
  const RECT client = clientOf(view->wnd());
  // The point clicked (in whole hundredths of the sheet) is in the middle
  // of the view now.
  EXPECT_NEAR(full.top + paperHeight / 4, client.bottom / 2, paperHeight / 100 + 1);
  EXPECT_NEAR(full.left + paperWidth / 2, client.right / 2, paperWidth / 100 + 1);
  EXPECT_EQ(full.left, 20 - view->scrollOriginX());
  EXPECT_EQ(full.top, 20 - view->scrollOriginY());
  cFrame* frame = frameGet(frameWindow);
  ASSERT_TRUE(frame->control(FRAME_VSCROLL));
  int low = 0, high = 0;
  ASSERT_TRUE(frame->scrollRange(FRAME_VSCROLL, &low, &high));
  EXPECT_EQ(high, paperHeight - client.bottom + 40);
  png(frameWindow, "form_preview_full.png");

  SetFocus(view->wnd());
  struct Move {
    int key;
    bool control;
    int x, y;  // the scroll position after it
  };
  const int rangeX = std::max(0, paperWidth - static_cast<int>(client.right) + 40);
  const std::vector<Move> moves = {
      {VK_HOME, true, view->scrollOriginX(), 0},
      {VK_DOWN, false, view->scrollOriginX(), 32},
      {VK_UP, false, view->scrollOriginX(), 0},
      {VK_HOME, false, 0, 0},
      {VK_RIGHT, false, std::min(32, rangeX), 0},
      {VK_END, false, rangeX, 0},
      {VK_END, true, rangeX, high},
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    pressWith(moves[i].key, moves[i].control);
    EXPECT_EQ(view->scrollOriginX(), moves[i].x) << i;
    EXPECT_EQ(view->scrollOriginY(), moves[i].y) << i;
    EXPECT_EQ(pagePlace(view).top, 20 - view->scrollOriginY()) << i;
  }
  // At the bottom of a sheet Page Down turns to the top of the next one,
  // and Page Up at the top goes back to the bottom of the one before.
  press(VK_NEXT);
  EXPECT_EQ(b.currentPage, 1);
  EXPECT_EQ(view->scrollOriginY(), 0);
  press(VK_PRIOR);
  EXPECT_EQ(b.currentPage, 0);
  EXPECT_EQ(view->scrollOriginY(), high);
  // On the last sheet, at its bottom, Page Down does nothing.
  press(VK_NEXT, {VK_CONTROL});
  press(VK_END, {VK_CONTROL});
  press(VK_NEXT);
  EXPECT_EQ(b.currentPage, 2);
  EXPECT_EQ(view->scrollOriginY(), high);
  // The zoom command fits it again.
  view->zoom();
  ui.runUntilIdle();
  EXPECT_TRUE(view->previewer.previewFitted());
  EXPECT_EQ(frame->control(FRAME_VSCROLL), nullptr);
}

// Back from a sheet scrolled at full size, the form stands where it stood:
// its origin, its controls over their objects and no scroll bar it does
// not need.
TEST_F(FormPreview, BackFromTheScrolledFullSizeSheetTheFormIsWhereItWas) {
  cFormView* view = openCards();
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  ui.runUntilIdle();
  const RECT fitted = clientOf(view->previewer.previewWindow());
  ui.click(view->previewer.previewWindow(), fitted.right * 3 / 4, fitted.bottom * 3 / 4);
  ui.runUntilIdle();
  ASSERT_FALSE(view->previewer.previewFitted());
  SetFocus(view->wnd());
  press(VK_END, {VK_CONTROL});
  press(VK_END);
  ASSERT_GT(view->scrollOriginY(), 0);
  ASSERT_GT(view->scrollOriginX(), 0);

  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  ui.runUntilIdle();
  EXPECT_EQ(view->scrollOriginX(), 0);
  EXPECT_EQ(view->scrollOriginY(), 0);
  for (const char* name : {"Name", "Age"}) {
    cUserItem* field = item(name);
    ASSERT_TRUE(field->window) << name;
    RECT place{};
    GetWindowRect(field->window, &place);
    MapWindowPoints(nullptr, view->wnd(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, field->rect.left) << name;
    EXPECT_EQ(place.top, field->rect.top) << name;
  }
  // The cards fit the view: nothing to scroll.
  EXPECT_EQ(frameGet(frameWindow)->control(FRAME_VSCROLL), nullptr);
  png(frameWindow, "form_back_from_full_size_preview.png");
}

TEST_F(FormPreview, MarginsSetByAScriptAreRaisedToWhatThePrinterCanPrint) {
  cFormView* view = openCards();
  ASSERT_NE(view, nullptr) << message();
  struct Case {
    int32_t margins[4];
    int16_t kept[4];
  };
  // The printer keeps 1/6 inch blank on every side: 4 mm does not cover
  // it, 5 mm does.
  const std::vector<Case> cases = {
      {{20, 15, 10, 25}, {200, 150, 100, 250}},
      {{0, 4, 0, 6}, {50, 50, 50, 60}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(frameWindow, DOC_PRINTMARGINS, 0, reinterpret_cast<LPARAM>(c.margins)), 1) << message();
    const cFormHeader& h = *view->formHeader();
    EXPECT_EQ((std::vector<int>{h.marginLeft, h.marginTop, h.marginRight, h.marginBottom}),
              (std::vector<int>{c.kept[0], c.kept[1], c.kept[2], c.kept[3]}));
  }
  // In the preview the sheet is laid out again with the new margins.
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  const int32_t wide[4] = {30, 30, 30, 30};
  EXPECT_EQ(SendMessageA(frameWindow, DOC_PRINTMARGINS, 0, reinterpret_cast<LPARAM>(wide)), 1);
  EXPECT_EQ(view->formHeader()->marginLeft, 300);
  EXPECT_EQ(view->previewer.printBlock->currentPage, 0);
  png(view->previewer.previewWindow(), "form_preview_wide_margins.png");
}

}  // namespace
}  // namespace formtest

// The objects of a running form that have no control of their own, painted
// by the form itself: a display-only long-text field shows its rich text, a
// barcode its bars, boxes, labels and lines their looks, over the tiled
// background; headless and on a real X server as a person sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/rich_text_library.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/support/memory_canvas.h"

namespace formtest {
namespace {

constexpr char kMemoRichText[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Memo {\\b bold}\\par}";

bool isDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96; }

class FormPaintedObjects : public RunningForm {
 protected:
  // The long text of a record, stored as a blob of the kind.
  void storeMemo(long record, uint16_t kind, const char* bytes) {
    std::vector<char> r(static_cast<size_t>(table.recSize()) + 1);
    ASSERT_TRUE(table.records().recRead(r.data(), record));
    int32_t offset = table.blobs().blobNew(kind, bytes, static_cast<int32_t>(std::strlen(bytes)));
    ASSERT_NE(offset, 0) << message();
    ASSERT_TRUE(table.values().fldSetValueNoTrigger(r.data(), table.fldNo("MEMO"), &offset));
    uint32_t flags = 0;
    ASSERT_TRUE(table.records().recUpdate(r.data(), record, &flags)) << message();
  }
  // The people form with a display-only memo, a barcode, a box, a line,
  // and a background of tiles.
  void buildForm() {
    buildPeopleForm();
    memo = addFieldItem("Memo", "MEMO", RECT{10, 110, 300, 160});
    memo->flagBits = ITEMF_TRANSPARENT;  // shown, never edited: no editor
    memo->fillColor = RGB(255, 255, 230);
    code = add(ITEM_BARCODE, "Code", RECT{310, 110, 410, 160});
    code->borderStyle = BORDER_SINGLE;
    code->propertyText[1] = "EAN-13;0;2;0;0";
    cUserItem* box = add(ITEM_BOX, "Frame", RECT{5, 105, 305, 165});
    box->borderStyle = BORDER_ETCHED;
    box->fillColor = RGB(220, 230, 255);
    cUserItem* line = add(ITEM_LINE, "Rule", RECT{10, 175, 410, 178});
    line->linePoints[0] = 10;
    line->linePoints[1] = 176;
    line->linePoints[2] = 410;
    line->linePoints[3] = 176;
    line->lineWidth = 3;
    line->borderColor = RGB(160, 0, 0);
  }
  int darkIn(cFormView* view, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += isDark(ui.pixel(view->wnd(), x, y));
    return n;
  }
  cUserItem* memo = nullptr;
  cUserItem* code = nullptr;
};

TEST_F(FormPaintedObjects, ADisplayOnlyLongTextShowsItsRichTextOnEveryRecord) {
  ASSERT_EQ(LoadWordLibrary(), 1);
  storeMemo(0, BLOB_RICH_TEXT, kMemoRichText);
  storeMemo(1, BLOB_TEXT, "plain words");
  buildForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(memo->window, nullptr);
  ui.runUntilIdle();
  EXPECT_EQ(memo->contentState, CONTENT_RICHTEXT);
  const RECT text{memo->rect.left, memo->rect.top, memo->rect.right, memo->rect.bottom};
  EXPECT_GT(darkIn(view, text), 60);
  EXPECT_EQ(ui.pixel(view->wnd(), 250, 150), RGB(255, 255, 230));  // the memo's own ground
  ui.writePng(view->wnd(), std::string(QO_TEST_BINARY_DIR) + "/form_painted_objects.png");

  // A plain long text is shown the same way, made rich text first.
  view->binding.moveRecord(1, 0);
  ui.runUntilIdle();
  EXPECT_EQ(memo->contentState, CONTENT_RICHTEXT);
  EXPECT_GT(darkIn(view, text), 60);
  cString plain;
  ASSERT_TRUE(richTextPlain(memo->richText.dataptr(), memo->richText.size(), &plain));
  EXPECT_NE(std::string(plain.data()).find("plain words"), std::string::npos);

  // No long text: nothing written there.
  view->binding.moveRecord(2, 0);
  ui.runUntilIdle();
  EXPECT_EQ(darkIn(view, text), 0);
}

TEST_F(FormPaintedObjects, BarcodesLinesAndBoxesArePaintedByTheForm) {
  buildForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  ui.runUntilIdle();
  const RECT bars{code->rect.left + 2, code->rect.top + 2, code->rect.right - 1, code->rect.bottom - 1};
  // No value yet: the white ground in its border.
  EXPECT_EQ(darkIn(view, bars), 0);
  EXPECT_EQ(ui.pixel(view->wnd(), code->rect.left, code->rect.top), RGB(0, 0, 0));
  code->valueText = "590123412345";
  view->surface.invalidateItem(code);
  ui.runUntilIdle();
  EXPECT_GT(darkIn(view, bars), 800);
  // The rule: three rows in its colour; the etched box's frame.
  for (int y : {176, 177, 178}) EXPECT_EQ(ui.pixel(view->wnd(), 200, y), RGB(160, 0, 0)) << y;
  EXPECT_EQ(ui.pixel(view->wnd(), 200, 175), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_NE(ui.pixel(view->wnd(), 5, 130), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(ui.pixel(view->wnd(), 8, 108), RGB(220, 230, 255));  // under the memo, which lies on top
  ui.writePng(view->wnd(), std::string(QO_TEST_BINARY_DIR) + "/form_painted_barcode.png");
}

// The live form beside the same form painted object by object into a
// memory page, as a printed copy is: the objects the form paints itself
// look the same on both.
TEST_F(FormPaintedObjects, ThePaintedCopyMatchesTheLiveFormBesideIt) {
  ASSERT_EQ(LoadWordLibrary(), 1);
  storeMemo(0, BLOB_RICH_TEXT, kMemoRichText);
  buildForm();
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  code->valueText = "590123412345";
  view->surface.invalidateItem(code);
  ui.runUntilIdle();
  const int w = root->GetCx(), h = root->GetCy();
  qotest::MemoryCanvas sheet(2 * w + 10, h);
  HDC live = GetDC(view->wnd());
  BitBlt(sheet.dc(), 0, 0, w, h, live, 0, 0, SRCCOPY);
  ReleaseDC(view->wnd(), live);
  // The copy: background, then the objects, the first child on top.
  SetViewportOrgEx(sheet.dc(), w + 10, 0, nullptr);
  root->DrawComplex(sheet.dc(), RECT{0, 0, w, h});
  for (int i = root->childCount() - 1; i >= 0; --i) {
    cUserItem* item = root->child(i);
    const RECT r = item->rect;
    switch (item->kind) {
      case ITEM_LINE:
        item->DrawLine(sheet.dc(), item->linePoints[0], item->linePoints[1], item->linePoints[2], item->linePoints[3]);
        break;
      case ITEM_BARCODE: item->drawBarcode(sheet.dc(), r); break;
      case ITEM_FIELD:
        if (item->contentState == CONTENT_RICHTEXT)
          item->drawWord(sheet.dc(), r);
        else
          item->draw(sheet.dc(), r, item->valueText);
        break;
      default: item->draw(sheet.dc(), r, item->valueText); break;
    }
  }
  SetViewportOrgEx(sheet.dc(), 0, 0, nullptr);
  EXPECT_TRUE(sheet.writePng(std::string(QO_TEST_BINARY_DIR) + "/form_live_and_painted.png"));
  for (const cUserItem* item : {memo, code, item("Label1")})
    for (int y = item->rect.top; y < item->rect.bottom; ++y)
      for (int x = item->rect.left; x < item->rect.right; ++x)
        ASSERT_EQ(sheet.pixel(x, y), sheet.pixel(x + w + 10, y)) << item->name.data() << " at " << x << "," << y;
}

using qoplat::testkit::XPerson;

class FormPaintedOnDisplay : public OnDisplay<FormPaintedObjects> {};

// As a person sees it: the memo's words and the barcode's bars on the
// screen, and the next record's memo after a click on the navigator.
TEST_F(FormPaintedOnDisplay, TheWindowlessObjectsStandOnTheScreen) {
  ASSERT_EQ(LoadWordLibrary(), 1);
  storeMemo(0, BLOB_RICH_TEXT, kMemoRichText);
  buildForm();
  ShowWindow(top, SW_SHOW);
  cFormView* view = open(0);
  ASSERT_NE(view, nullptr) << message();
  code->valueText = "590123412345";
  view->surface.invalidateItem(code);
  qoplat::testkit::settleDisplay();

  XPerson person(server.name());
  auto darkOnScreen = [&](const RECT& r) {
    const POINT corner = onScreen(view->wnd(), r.left, r.top);
    std::vector<uint32_t> pixels =
        person.grab(RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)});
    int dark = 0;
    for (uint32_t p : pixels) dark += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
    return dark;
  };
  EXPECT_GT(darkOnScreen(memo->rect), 60);
  EXPECT_GT(darkOnScreen(RECT{code->rect.left + 2, code->rect.top + 2, code->rect.right - 1, code->rect.bottom - 1}), 800);
  ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/form_painted_on_display.png");

  HWND next = frameGet(frameWindow)->control(FRAME_NEXT);
  ASSERT_TRUE(next);
  clickButton(person, next);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return table.curRno() == 1; }, 5000));
  qoplat::testkit::settleDisplay();
  EXPECT_EQ(darkOnScreen(memo->rect), 0);
}

}  // namespace
}  // namespace formtest

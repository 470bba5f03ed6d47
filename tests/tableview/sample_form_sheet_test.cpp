// The sample's start form on its sheet, as the preview paints each person
// and the printer prints them: the boxes 기혼 and 회사 as the person's record
// holds them, whichever person the preview was entered from, and the grid
// of the person's contacts; with no printer set up the sheet is an A4 page
// at the resolution printers use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_messages.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/testkit/print_server.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/tableview/sample_start_form_fixture.h"
#include "tools/sample_app/sample_application.h"

namespace {

constexpr COLORREF kSheetInk = RGB(0, 0, 0);

class SampleFormSheet : public qotest::SampleStartFormOpen {
 protected:
  void TearDown() override {
    if (dc) {
      SelectObject(dc, old);
      DeleteObject(canvas);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
    }
    SampleStartFormOpen::TearDown();
  }
  // The copy of the form for the record, as the preview draws it, on a
  // canvas of the form's size; written to the PNG named.
  void drawCopy(cFormView* form, long record, const std::string& png) {
    const RECT& whole = form->root->rect;
    if (!dc) {
      screen = GetDC(nullptr);
      dc = CreateCompatibleDC(screen);
      canvas = CreateCompatibleBitmap(screen, whole.right, whole.bottom);
      old = SelectObject(dc, canvas);
    }
    form->binding.showRecord(record, 0);
    ASSERT_EQ(drawFormCopy(dc, form, 0, 0, nullptr, nullptr, 0), 1);
    qoplat::gdi::DcObj* d = qoplat::gdi::dcOf(dc);
    ASSERT_TRUE(d && d->resolve() &&
                d->surface->writePng((std::string(QO_TEST_BINARY_DIR) + "/" + png).c_str(), d->surface->bounds()));
  }
  // Whether the check box object's square shows the tick.
  bool ticked(cFormView* form, const char* name) {
    const RECT& r = form->root->findChild(name)->rect;
    int ink = 0;
    for (int y = r.top + 2; y < r.top + 11; ++y)
      for (int x = r.left + 2; x < r.left + 11; ++x) ink += GetPixel(dc, x, y) == kSheetInk;
    return ink > 4;
  }
  // The dark pixels inside the object's rectangle, its frame left out.
  int inkInside(cFormView* form, const char* name) {
    const RECT& r = form->root->findChild(name)->rect;
    int ink = 0;
    for (int y = r.top + 3; y < r.bottom - 3; ++y)
      for (int x = r.left + 3; x < r.right - 3; ++x) ink += GetPixel(dc, x, y) == kSheetInk;
    return ink;
  }

  HDC screen{}, dc{};
  HBITMAP canvas{};
  HGDIOBJ old{};
};

// The preview is entered from the third person, a company: the sheets of
// the people around it must not keep that person's boxes.
TEST_F(SampleFormSheet, EachPersonsSheetShowsTheirChoicesAndContactsWithoutAPrinter) {
  qoplat::testkit::DeadPrintServer nobody(false);
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  form->binding.showRecord(2, 0);
  ui.runUntilIdle();
  vetoes.insert(NOTI_QUERYSWITCH);
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  ui.runUntilIdle();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
  // A4 at 600 dots an inch, a sixth of an inch kept blank on each side.
  const FormPrintBlock& b = *form->previewer.printBlock;
  EXPECT_EQ(b.printerDpiX, 600);
  EXPECT_EQ(b.paperWidth, 4961);
  EXPECT_EQ(b.paperHeight, 7016);
  EXPECT_EQ(b.pageWidth, 4961 - 200);
  EXPECT_EQ(form->entries(), 300);
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_form_sheet_preview.png"));

  struct Person {
    long record;
    bool married;
    bool company;
  };
  for (const Person& p : {Person{0, false, false}, Person{1, true, false}, Person{2, false, true}, Person{3, true, false}}) {
    std::vector<char> stored(static_cast<size_t>(address.recSize()));
    ASSERT_TRUE(address.records().recRead(stored.data(), p.record)) << message();
    ASSERT_EQ(std::string(address.values().fldValueStr(stored.data(), 6)), p.company ? "회사" : "개인");
    drawCopy(form, p.record, "sample_form_sheet_" + std::to_string(p.record) + ".png");
    EXPECT_EQ(ticked(form, "Check1"), p.married) << p.record;
    EXPECT_EQ(ticked(form, kSampleCompanyBox), p.company) << p.record;
    // The grid's header and the person's two contacts.
    EXPECT_GT(inkInside(form, "ChildTable1"), 200) << p.record;
  }
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWLEAVE, 0, 0), 1);
  ui.runUntilIdle();
  EXPECT_NE(contactsGrid(form), nullptr);
}

}  // namespace

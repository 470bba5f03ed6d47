// The sample application's pages as a person sees them on a real X
// server. Without any printer set up (no print server): the start form's
// preview shows its sheets and turns them, the address book report opens
// and turns its pages, and 인쇄 tells the person there is no printer, then
// prints the report into a PDF file chosen in the print dialog. With the
// printer of a print server: the preview at full size, scrolled, then left
// with the green arrow gives the form back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testkit/print_server.h"
#include "tests/launcher/sample_on_display.h"
#include "tests/support/pdf_text.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

class SamplePagesOnDisplay : public SampleOnDisplay {
 protected:
  // Waits until the picture of the area has changed from `before` and is
  // still; the new picture.
  std::vector<uint32_t> changedFrom(const std::vector<uint32_t>& before, const RECT& area) {
    std::vector<uint32_t> now;
    EXPECT_TRUE(waitFor([&] { return (now = person->grab(area)) != before; }, 20000)) << stderrText();
    return settled(area);
  }
  // The picture of the area once two grabs a moment apart agree.
  std::vector<uint32_t> settled(const RECT& area) {
    std::vector<uint32_t> last = person->grab(area), now;
    waitFor(
        [&] {
          usleep(200 * 1000);
          now = person->grab(area);
          const bool still = now == last;
          last = now;
          return still;
        },
        10000);
    return last;
  }
  // The share of the area's pixels of that colour.
  double share(const RECT& area, uint32_t colour) {
    const std::vector<uint32_t> shot = person->grab(area);
    size_t n = 0;
    for (uint32_t p : shot) n += (p & 0xFFFFFF) == colour;
    return shot.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(shot.size());
  }
  // The middle of the tool bar's green arrow (the back button); 0, 0 when
  // the bar shows none.
  POINT greenArrow(const RECT& area) {
    const RECT bar{area.left, area.top, area.right, area.top + 80};
    const std::vector<uint32_t> shot = person->grab(bar);
    const int width = bar.right - bar.left;
    long sumX = 0, sumY = 0, n = 0;
    for (size_t i = 0; i < shot.size(); ++i) {
      if ((shot[i] & 0xFFFFFF) != 0x00A000) continue;
      sumX += static_cast<long>(i % width);
      sumY += static_cast<long>(i / width);
      ++n;
    }
    return n ? POINT{bar.left + static_cast<int>(sumX / n), bar.top + static_cast<int>(sumY / n)} : POINT{0, 0};
  }
  // The form's own part of the window: below the tool bar, above the
  // frame's record controls and scroll bar.
  static RECT formPart(const RECT& area) { return RECT{area.left, area.top + 70, area.right, area.bottom - 50}; }
  // Pixels in which two pictures differ.
  static size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = a.size() == b.size() ? 0 : a.size() + b.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
  }
  static std::string place(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  void png(const RECT& area, const std::string& name) {
    writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/" + name);
  }
};

TEST_F(SamplePagesOnDisplay, WithoutAPrinterTheFormAndTheReportArePreviewedAndTheReportPrintedToAFile) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  // The print server named is a socket nobody serves: no printer at all.
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}, {"CUPS_SERVER", folder / "no-print-server.sock"}};
  ::Window main = startedMainWindow();
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(logoGone()) << "the logo stayed";
  const RECT area = screenRect(main);
  const int width = area.right - area.left, height = area.bottom - area.top;
  const std::vector<uint32_t> form = settled(area);

  // 서류 → 미리보기: the first person's sheet, white on the grey.
  documentMenu(0);
  const std::vector<uint32_t> firstSheet = changedFrom(form, area);
  png(area, "sample_no_printer_form_preview.png");
  EXPECT_EQ(firstSheet[static_cast<size_t>(height / 2 * width + width / 2)] & 0xFFFFFF, 0xFFFFFFu);
  person->tap(XK_Next);
  const std::vector<uint32_t> secondSheet = changedFrom(firstSheet, area);
  png(area, "sample_no_printer_form_preview_2.png");
  // 서류 → 미리보기 again (the second entry while previewing): the form,
  // on the person of the sheet shown last.
  documentMenu(1);
  changedFrom(secondSheet, area);
  png(area, "sample_no_printer_form_back.png");

  // 메뉴 → 주소록 보고서: the report at full size, then its whole page and
  // the next one.
  const RECT middle{area.left + 40, area.top + 120, area.right - 40, area.bottom - 80};
  chooseFromButtonMenu(startFormButton(area, 1), 3);
  ASSERT_TRUE(waitFor([&] { return share(middle, 0xFFFFFF) > 0.8; }, 20000)) << stderrText();
  png(area, "sample_no_printer_report.png");
  person->click(POINT{(middle.left + middle.right) / 2, (middle.top + middle.bottom) / 2});
  ASSERT_TRUE(waitFor([&] { return share(middle, 0x808080) > 0.2; }, 10000)) << "the whole page on its grey ground";
  const std::vector<uint32_t> firstPage = settled(area);
  person->tap(XK_Next);
  changedFrom(firstPage, area);
  png(area, "sample_no_printer_report_page_2.png");
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];

  // 서류 → 인쇄: the person is told there is no printer ...
  documentMenu(0);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 10000)) << stderrText();
  settled(screenRect(box));
  png(screenRect(box), "sample_no_printer_box.png");
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return boxesLogged().size() == 1; }, 10000)) << stderrText();
  EXPECT_NE(boxesLogged()[0].find(reinterpret_cast<const char*>(u8"설정된 프린터가 없습니다.")), std::string::npos)
      << boxesLogged()[0];
  // ... the print dialog starts on printing into a file ...
  ::Window dialog = 0;
  ASSERT_TRUE(waitFor([&] { return (dialog = windowTitled("인쇄")) != 0; }, 10000)) << stderrText();
  settled(screenRect(dialog));
  png(screenRect(dialog), "sample_no_printer_print_dialog.png");
  person->tap(XK_Return);
  // ... and the file's name is asked for: typed over the one offered.
  ::Window save = 0;
  ASSERT_TRUE(waitFor([&] { return (save = windowTitled("파일로 인쇄")) != 0; }, 10000)) << stderrText();
  settled(screenRect(save));
  for (KeySym key : {XK_r, XK_e, XK_p, XK_o, XK_r, XK_t, XK_period, XK_p, XK_d, XK_f}) person->tap(key);
  png(screenRect(save), "sample_no_printer_save_dialog.png");
  person->tap(XK_Return);
  const std::string pdf = app() + "/report.pdf";
  ASSERT_TRUE(waitFor([&] { return windowTitled("인쇄") == 0 && windowTitled("파일로 인쇄") == 0; }, 60000));
  ASSERT_TRUE(waitFor([&] { return qotest::pdfInfo(pdf, "Pages") != ""; }, 20000)) << stderrText();
  EXPECT_GT(std::stoi(qotest::pdfInfo(pdf, "Pages")), 1);
  // The document's title is the report's file, its folder left out.
  EXPECT_EQ(qotest::pdfInfo(pdf, "Title"), "ADDRESS.RD");
  const std::string name = qoplat::cp949ToUtf8(firstPersonField(1));
  EXPECT_NE(qotest::pdfText(pdf).find(name), std::string::npos) << name;
  EXPECT_EQ(boxesLogged().size(), 1u);
  closedByAltF4();
}

TEST_F(SamplePagesOnDisplay, BackFromTheScrolledFullSizeSheetTheFormIsAsItWas) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const std::vector<uint32_t> form = settled(area);
  const RECT formArea = formPart(area);
  const std::vector<uint32_t> formItself = person->grab(formArea);
  png(area, "sample_form_before_preview.png");

  // The sheet fitted, then a click low on it: at full size there.
  documentMenu(0);
  const int width = area.right - area.left, height = area.bottom - area.top;
  const RECT sheetMiddle{area.left + width / 2 - 20, area.top + height / 2 - 20, area.left + width / 2 + 20,
                         area.top + height / 2 + 20};
  ASSERT_TRUE(waitFor([&] { return share(sheetMiddle, 0xFFFFFF) > 0.5; }, 20000)) << stderrText();
  const std::vector<uint32_t> fitted = settled(area);
  png(area, "sample_preview_choices_and_contacts.png");
  person->click(POINT{area.left + width / 2, area.top + height * 3 / 4});
  const std::vector<uint32_t> full = changedFrom(fitted, area);
  png(area, "sample_preview_full_size.png");
  // Scrolled to the sheet's bottom right corner.
  person->key(XK_Control_L, true);
  person->tap(XK_End);
  person->key(XK_Control_L, false);
  person->tap(XK_End);
  changedFrom(full, area);
  png(area, "sample_preview_full_size_scrolled.png");

  // The green arrow: the form as it was before the preview.
  const POINT back = greenArrow(area);
  ASSERT_NE(back.x, 0) << "no back button on the tool bar";
  person->click(back);
  EXPECT_TRUE(waitFor([&] { return differing(person->grab(formArea), formItself) < 200; }, 20000))
      << differing(person->grab(formArea), formItself) << " pixels differ in "
      << place(difference(formItself, person->grab(formArea), formArea));
  png(area, "sample_form_back_from_preview.png");
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

}  // namespace

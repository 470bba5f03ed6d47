// The sample application's printing on a real X server, used as a person
// would: 서류 → 인쇄 and OK in the print dialog print every person of the
// start form on a sheet of their own into the printer's PDF; and its
// print preview: 서류 → 미리보기 shows the start form's first person on a
// sheet of the application's printer, Page Down turns to the next person's sheet, 서류 → 미리보기 again
// brings the live form back, and Alt+F4 ends the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testkit/print_server.h"
#include "tests/launcher/sample_on_display.h"
#include "tests/support/pdf_text.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

class SamplePreviewOnDisplay : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  SamplePreviewOnDisplay() { withoutLogo = true; }
  // Waits until the window's picture has changed from `before` and is
  // still; the new picture.
  std::vector<uint32_t> changedFrom(const std::vector<uint32_t>& before, const RECT& area) {
    std::vector<uint32_t> now;
    EXPECT_TRUE(waitFor([&] { return (now = person->grab(area)) != before; }, 10000)) << stderrText();
    return settledPicture(area);
  }
  // Whether a picture of the window shows a sheet: the paper white in the
  // middle of the window, not white at its side.
  static bool sheetStands(const std::vector<uint32_t>& picture, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    auto pixel = [&](int x, int y) { return picture[static_cast<size_t>(y * width + x)] & 0xFFFFFF; };
    return pixel(width / 2, height / 2) == 0xFFFFFFu && pixel(3, height / 2) != 0xFFFFFFu;
  }
  // Waits until the window shows a sheet other than `before` and holds
  // still on it: the new picture. The window holds still on the form too
  // while the sheet is laid out, so stillness alone is not what a person
  // sees: the paper white in the middle of the window, grey at its side.
  std::vector<uint32_t> sheetAfter(const std::vector<uint32_t>& before, const RECT& area) {
    std::vector<uint32_t> now;
    EXPECT_TRUE(waitFor(
        [&] {
          now = settledPicture(area);
          return now != before && sheetStands(now, area);
        },
        30000))
        << stderrText();
    return now;
  }
};

TEST_F(SamplePreviewOnDisplay, APersonPreviewsTheStartFormTurnsASheetAndGoesBack) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const std::vector<uint32_t> form = settledPicture(area);

  // 서류 → 미리보기 (the first entry of the form's document menu).
  documentMenu(0);
  // The sheet stands on the grey of the preview, the paper white.
  const std::vector<uint32_t> firstSheet = sheetAfter(form, area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_on_display.png");

  // Page Down: the next person's sheet.
  person->tap(XK_Next);
  const std::vector<uint32_t> secondSheet = sheetAfter(firstSheet, area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_second_on_display.png");

  // 서류 → 미리보기 again (the second entry while previewing): the form.
  documentMenu(1);
  changedFrom(secondSheet, area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_closed_on_display.png");
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// The sheet's window in a picture of the preview: the paper found from the
// middle of the picture out to the grey or the sheet's black border, its
// height along its right margin (the form's copy on it has black lines).
RECT sheetIn(const std::vector<uint32_t>& picture, const RECT& area) {
  constexpr uint32_t kGrey = 0x808080, kBlack = 0;
  const int width = area.right - area.left, height = area.bottom - area.top;
  auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * width + x)] & 0xFFFFFF; };
  auto edge = [&](uint32_t p) { return p == kGrey || p == kBlack; };
  RECT sheet{width / 2, height / 2, width / 2, height / 2};
  while (sheet.left > 0 && !edge(at(sheet.left - 1, height / 2))) --sheet.left;
  while (sheet.right < width && !edge(at(sheet.right, height / 2))) ++sheet.right;
  const int x = sheet.right - 3;
  while (sheet.top > 0 && !edge(at(x, sheet.top - 1))) --sheet.top;
  while (sheet.bottom < height && !edge(at(x, sheet.bottom))) ++sheet.bottom;
  return sheet;
}

TEST_F(SamplePreviewOnDisplay, EveryPictureOfThePreviewComingUpHasTheSheetWhereTheGreyIsDrawn) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const std::vector<uint32_t> form = settledPicture(area);

  // 서류 → 미리보기, and every picture on the screen until the sheet stands.
  documentMenu(0);
  std::vector<std::vector<uint32_t>> pictures;
  const long long end = qotest::monotonicMs() + 30000;
  const int width = area.right - area.left, height = area.bottom - area.top;
  auto middle = [&](const std::vector<uint32_t>& p) { return p[static_cast<size_t>(height / 2 * width + width / 2)]; };
  while (qotest::monotonicMs() < end) {
    std::vector<uint32_t> now = person->grab(area);
    const bool sheetUp = sheetStands(now, area);
    if (pictures.empty() || now != pictures.back()) pictures.push_back(std::move(now));
    if (sheetUp) break;
  }
  const std::vector<uint32_t> last = settledPicture(area);
  ASSERT_EQ(middle(last) & 0xFFFFFF, 0xFFFFFFu) << "no sheet came up; " << stderrText();
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_coming_up_on_display.png");
  const RECT sheet = sheetIn(last, area);
  ASSERT_GT(sheet.right - sheet.left, width / 4);
  ASSERT_GT(sheet.bottom - sheet.top, height / 2);
  auto inSheet = [&](int x, int y) { return x >= sheet.left && x < sheet.right && y >= sheet.top && y < sheet.bottom; };

  // Once the grey has come where the form stood, the sheet stands on it:
  // its paper white, or drawn as it is at the end; never the form it
  // covers, nor black.
  int started = 0;
  for (size_t k = 0; k < pictures.size(); ++k) {
    const std::vector<uint32_t>& p = pictures[k];
    // The grey stands where the form did (more than a stray line of it).
    int greyDrawn = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
      greyDrawn += !inSheet(x, y) && (last[i] & 0xFFFFFF) == 0x808080 && (form[i] & 0xFFFFFF) != 0x808080 &&
                   (p[i] & 0xFFFFFF) == 0x808080;
    }
    if (greyDrawn < 2000) continue;
    ++started;
    int wrong = 0;
    for (int y = sheet.top; y < sheet.bottom; ++y)
      for (int x = sheet.left; x < sheet.right; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        wrong += (p[i] & 0xFFFFFF) != 0xFFFFFF && (p[i] & 0xFFFFFF) != (last[i] & 0xFFFFFF);
      }
    if (wrong > 0) {
      qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/sample_preview_half_made_on_display.png", p, width,
                          height);
      ADD_FAILURE() << "picture " << k << " of " << pictures.size() << " shows the grey with " << wrong
                    << " pixels of the sheet neither paper nor drawn";
      break;
    }
  }
  EXPECT_GT(started, 0);
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// The first sheet of the preview is the first person's, whichever person
// the form showed when the preview was asked for: entered from the third
// person (a company, whose company box is ticked), it is the same picture
// as entered from the first (a private person).
TEST_F(SamplePreviewOnDisplay, TheFirstSheetShowsTheFirstPersonsChoicesFromAnyPerson) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  std::vector<uint32_t> form = settledPicture(area);
  documentMenu(0);
  const std::vector<uint32_t> fromFirst = sheetAfter(form, area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_from_first_on_display.png");
  const RECT sheet = sheetIn(fromFirst, area);
  ASSERT_GT(sheet.right - sheet.left, (area.right - area.left) / 4);
  documentMenu(1);
  form = changedFrom(fromFirst, area);

  // The form's next-record button, twice: the third person.
  for (int i = 0; i < 2; ++i) {
    person->click(POINT{area.left + qotest::kNextRecordButton.x, area.top + qotest::kNextRecordButton.y});
    form = changedFrom(form, area);
  }
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_third_person_on_display.png");
  documentMenu(0);
  const std::vector<uint32_t> fromThird = sheetAfter(form, area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_preview_from_third_on_display.png");
  const int width = area.right - area.left;
  int differing = 0;
  for (int y = sheet.top; y < sheet.bottom; ++y)
    for (int x = sheet.left; x < sheet.right; ++x) {
      const size_t i = static_cast<size_t>(y * width + x);
      differing += (fromFirst[i] & 0xFFFFFF) != (fromThird[i] & 0xFFFFFF);
    }
  EXPECT_EQ(differing, 0) << "the first sheet shows another person's choices when entered from the third person";
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

TEST_F(SamplePreviewOnDisplay, ThePeopleOfTheStartFormArePrintedFromTheMenuOneASheet) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  // 서류 → 인쇄 (the second entry), then OK in the print dialog.
  documentMenu(1);
  ::Window dialog = 0;
  ASSERT_TRUE(waitFor([&] { return (dialog = windowTitled("인쇄")) != 0; }, 10000)) << stderrText();
  ASSERT_TRUE(readyForKeys(dialog)) << "the keys do not go to the print dialog";
  writeScreenPng(screenRect(dialog), std::string(QO_TEST_BINARY_DIR) + "/sample_print_dialog_on_display.png");
  ASSERT_TRUE(confirmWithEnter(dialog, "인쇄"));
  ASSERT_TRUE(waitFor([&] { return folder.exists("office.pdf") && printers.waitForJobs(100); }, 60000)) << stderrText();
  const std::string pdf = folder / "office.pdf";
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), "300");
  const std::string text = qotest::pdfText(pdf);
  for (long record : {0L, 1L, 299L}) {
    const std::string name = qoplat::cp949ToUtf8(storedPersonField(record, 1));
    EXPECT_NE(text.find(name), std::string::npos) << record << " " << name;
  }
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  altF4();
  ASSERT_TRUE(waitFor([&] { return ended(); }, 10000)) << "still running after Alt+F4";
}

}  // namespace

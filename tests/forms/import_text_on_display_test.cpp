// A person on a real X server presses a form's button whose procedure
// imports a fixed-layout text into a new table; pressed again, the text's
// records are appended to that table. The form shows how many records it
// holds. Another button's procedure imports a workbook's sheet, and when
// the workbook is missing the person sees why in a message box and closes
// it with Enter.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testkit/message_boxes.h"
#include "platform/testkit/x_server.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/person_at_dialog.h"

namespace {

using qoplat::testkit::XPerson;

class ImportTextOnDisplay : public formtest::RunningFormOnDisplay {
 protected:
  // The people form on the screen, its button running the procedure; the
  // form's view.
  cFormView* showWithButtonProcedure(const char* source) {
    buildPeopleForm();
    item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Press;1");
    ShowWindow(top, SW_SHOW);
    cFormView* view = open();
    EXPECT_NE(view, nullptr) << message();
    if (!view) return nullptr;
    EXPECT_TRUE(view->procSet(1, DIC_PROC, "Press", source)) << message();
    qoplat::testkit::settleDisplay();
    return view;
  }
  // The person presses the button; whether the form then counts so many.
  bool pressUntilCount(XPerson& person, const std::string& count) {
    clickButton(person, item("Go")->window);
    return qoplat::testkit::pumpUntil([&] { return shown("Count") == count; }, 5000);
  }
};

TEST_F(ImportTextOnDisplay, AButtonsProcedureImportsATextIntoATable) {
  qoApp()->setWorkDir((folder.path() + "/").c_str());
  {
    std::ofstream text(folder / "ARRIVALS.TXT", std::ios::binary);
    text << "NAME, AGE\r\nstr, int\r\n1 11\r\n10 3\r\n"
         << "\xB1\xE8\xC3\xB6\xBC\xF6   042\r\nLEE       007\r\nPARK      100\r\n";
  }
  ASSERT_NE(showWithButtonProcedure("if (dbImportText(\"ARRIVED\", \"ARRIVALS\", \"\")) Count = Count + 1;"),
            nullptr);

  XPerson person(server.name());
  ASSERT_TRUE(pressUntilCount(person, "1.00")) << shown("Count");
  ASSERT_TRUE(pressUntilCount(person, "2.00")) << shown("Count");
  qoplat::testkit::settleDisplay();

  cTable arrived;
  ASSERT_EQ(arrived.open((folder / "ARRIVED.YB").c_str()), 1) << message();
  ASSERT_EQ(arrived.entries(), 6);
  std::vector<char> record(static_cast<size_t>(arrived.recSize()));
  ASSERT_EQ(arrived.records().recRead(record.data(), 5), 1);
  EXPECT_EQ(std::string(record.data() + 5), "PARK");
  arrived.close();

  HWND form = GetParent(item("Go")->window);
  POINT corner = onScreen(form, 0, 0);
  RECT area{corner.x, corner.y, corner.x + 420, corner.y + 200};
  std::vector<uint32_t> pixels = person.grab(area);
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/import_text_on_display.png", pixels, 420, 200);
}

TEST_F(ImportTextOnDisplay, AButtonsProcedureImportsASheetAndShowsWhyAMissingWorkbookIsNot) {
  qoApp()->setWorkDir((folder.path() + "/").c_str());
  std::string make = "cd '" + folder.path() +
                     "' && /usr/bin/python3 -c \"import xlwt\n"
                     "b = xlwt.Workbook(encoding='utf-8')\n"
                     "s = b.add_sheet('People')\n"
                     "for r, row in enumerate([['NAME', 'CITY'], ['Kim', 'Seoul'], ['Lee', 'Busan']]):\n"
                     "  for c, v in enumerate(row): s.write(r, c, v)\n"
                     "b.save('made.xls')\"";
  ASSERT_EQ(std::system(make.c_str()), 0);
  qoplat::testkit::MessageBoxRecorder boxes;
  boxes.showDialogs();
  cFormView* view =
      showWithButtonProcedure("if (importExcel(\"SHEETED\", \"made.xls\", \"People\")) Count = Count + 1;");
  ASSERT_NE(view, nullptr);

  XPerson person(server.name());
  ASSERT_TRUE(pressUntilCount(person, "1.00")) << shown("Count");
  EXPECT_TRUE(boxes.shown().empty());
  {
    cTable sheeted;
    ASSERT_EQ(sheeted.open((folder / "SHEETED.YB").c_str()), 1) << message();
    ASSERT_EQ(sheeted.entries(), 2);
    std::vector<char> record(static_cast<size_t>(sheeted.recSize()));
    ASSERT_EQ(sheeted.records().recRead(record.data(), 1), 1);
    EXPECT_EQ(std::string(record.data() + sheeted.getFld(sheeted.fldNo("CITY"))->offset), "Busan");
  }

  // The workbook the procedure names now is not there.
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Press",
                            "if (importExcel(\"OTHER\", \"gone.xls\", \"People\")) Count = Count + 1;"))
      << message();
  XPerson hands(server.name());
  // The box comes up over the middle of the application's window.
  RECT client;
  GetClientRect(top, &client);
  const POINT middle = onScreen(top, client.right / 2, client.bottom / 2);
  qotest::DialogAnswered answered =
      qotest::answerWithKeys(hands, middle, RECT{0, 0, 1024, 768}, {XK_Return}, [&] {
        clickButton(person, item("Go")->window);
        qoplat::testkit::pumpUntil([&] { return !boxes.shown().empty(); }, 20000);
      });
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/import_sheet_missing_on_display.png", answered.seen, 1024,
                      768);
  EXPECT_TRUE(answered.shown);
  EXPECT_TRUE(answered.gone);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "The specified file does not exist.\r\n" + folder.path() + "/gone.xls");
  EXPECT_EQ(shown("Count"), "1.00");
  EXPECT_FALSE(std::filesystem::exists(folder / "OTHER.YB"));
}

}  // namespace

// A person on a real X server presses a form's button whose procedure
// imports a fixed-layout text into a new table; pressed again, the text's
// records are appended to that table. The form shows how many records it
// holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/testkit/x_server.h"
#include "services/app_info.h"
#include "storage/tables/table.h"
#include "tests/forms/running_form_on_display.h"
#include "tests/platform/screen_pictures.h"

namespace {

using qoplat::testkit::XPerson;

class ImportTextOnDisplay : public formtest::RunningFormOnDisplay {};

TEST_F(ImportTextOnDisplay, AButtonsProcedureImportsATextIntoATable) {
  qoApp()->setWorkDir((folder.path() + "/").c_str());
  {
    std::ofstream text(folder / "ARRIVALS.TXT", std::ios::binary);
    text << "NAME, AGE\r\nstr, int\r\n1 11\r\n10 3\r\n"
         << "\xB1\xE8\xC3\xB6\xBC\xF6   042\r\nLEE       007\r\nPARK      100\r\n";
  }
  buildPeopleForm();
  item("Go")->eventSetAction(EVENT_CLICK, "Proc", "Press;1");
  ShowWindow(top, SW_SHOW);
  cFormView* view = open();
  ASSERT_NE(view, nullptr) << message();
  ASSERT_TRUE(view->procSet(1, DIC_PROC, "Press",
                            "if (dbImportText(\"ARRIVED\", \"ARRIVALS\", \"\")) Count = Count + 1;"))
      << message();
  qoplat::testkit::settleDisplay();

  XPerson person(server.name());
  clickButton(person, item("Go")->window);
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "1.00"; }, 5000)) << shown("Count");
  clickButton(person, item("Go")->window);
  ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return shown("Count") == "2.00"; }, 5000)) << shown("Count");
  qoplat::testkit::settleDisplay();

  cTable arrived;
  ASSERT_EQ(arrived.open((folder / "ARRIVED.YB").c_str()), 1) << message();
  ASSERT_EQ(arrived.entries(), 6);
  std::vector<char> record(static_cast<size_t>(arrived.recSize()));
  ASSERT_EQ(arrived.recRead(record.data(), 5), 1);
  EXPECT_EQ(std::string(record.data() + 5), "PARK");
  arrived.close();

  HWND form = GetParent(item("Go")->window);
  POINT corner = onScreen(form, 0, 0);
  RECT area{corner.x, corner.y, corner.x + 420, corner.y + 200};
  std::vector<uint32_t> pixels = person.grab(area);
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/import_text_on_display.png", pixels, 420, 200);
}

}  // namespace

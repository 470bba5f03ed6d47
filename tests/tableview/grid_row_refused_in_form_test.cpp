// A contact the sample's contacts grid refuses to write (its kind is not
// in the kinds' list), pending while the form is closed or moves to the
// next person: the refusal is said once, the form stays where it is and
// the row stays for the person to mend; forgotten with Escape, the form
// goes on and the table keeps the contact as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "forms/form_view.h"
#include "platform/window/keys.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_editor.h"
#include "tableview/table_view.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/tableview/sample_start_form_fixture.h"

namespace {

constexpr int kKindField = 2;
constexpr const char* kKindsNamed = "종류는 목록에서 고르십시오 (Alt+↓): 전화, 방문, 편지, 전자우편.";

enum class Leaving { Closing, MovingToTheNextPerson };

class GridRowRefusedWhenLeaving : public qotest::SampleStartFormOpen, public testing::WithParamInterface<Leaving> {
 protected:
  std::string storedKind() {
    cTable contacts;
    EXPECT_TRUE(contacts.open(path("CONTACT.YB").c_str())) << message();
    std::vector<char> r(static_cast<size_t>(contacts.recSize()) + 1);
    EXPECT_TRUE(contacts.records().recRead(r.data(), 0));
    return formtest::text(contacts.values().fldValueStr(r.data(), kKindField));
  }
  std::string lastBox() const { return boxes.shown().empty() ? std::string() : boxes.shown().back().text; }
  // Asks the form to go as the case says; true when it went.
  bool leave(cFormView* form) {
    if (GetParam() == Leaving::Closing) return SendMessageA(frameWindow, DOC_QUERYCLOSE, 0, 0) != 0;
    navigate(FRAME_NEXT);
    return form->curRno() == 1;
  }
};

TEST_P(GridRowRefusedWhenLeaving, IsSaidOnceAndKeepsTheFormAndTheRow) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  const std::string kindBefore = storedKind();
  ui.click(grid->wnd(), 17 + grid->layout()->x(kKindField) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  ASSERT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  ui.pressKey(VK_END, {VK_SHIFT});
  ui.typeText("abc");
  ui.runUntilIdle();
  boxes.clear();

  EXPECT_FALSE(leave(form)) << "the form went with the row refused";
  ASSERT_EQ(boxes.shown().size(), 1u) << lastBox();
  EXPECT_EQ(boxes.shown()[0].text.rfind(kKindsNamed, 0), 0u) << boxes.shown()[0].text;
  EXPECT_EQ(form->curRno(), 0);
  ASSERT_EQ(contactsGrid(form), grid);
  EXPECT_EQ(grid->baseTable()->curRno(), 0);
  EXPECT_EQ(formtest::text(grid->cellEdit.cellEditor()->text()), "abc") << "the row was not kept";
  EXPECT_EQ(storedKind(), kindBefore);

  // Forgotten, the row is no hindrance and nothing more is said.
  ui.pressKey(VK_ESCAPE);
  ui.runUntilIdle();
  EXPECT_TRUE(leave(form));
  EXPECT_EQ(boxes.shown().size(), 1u) << lastBox();
  EXPECT_EQ(storedKind(), kindBefore);
}

INSTANTIATE_TEST_SUITE_P(, GridRowRefusedWhenLeaving, testing::Values(Leaving::Closing, Leaving::MovingToTheNextPerson),
                         [](const testing::TestParamInfo<Leaving>& info) {
                           return std::string(info.param == Leaving::Closing ? "Closing" : "MovingToTheNextPerson");
                         });

}  // namespace

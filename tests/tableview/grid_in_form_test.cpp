// The grid of a child-table object in a running form, as the sample
// application's start form shows its contacts: the real grid view, made
// through createView, showing the contacts of the form's record and
// following the form from record to record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/typed_edit.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/testkit/print_server.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/scroll_bars.h"
#include "shell/doc_functions.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/grid_frame.h"
#include "tests/tableview/sample_start_form_fixture.h"
#include "tools/sample_app/sample_application.h"

namespace {

class SampleFormGrid : public qotest::SampleStartFormOpen {};

TEST_F(SampleFormGrid, TheContactsGridShowsTheRecordsContactsAndFollowsTheForm) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(peopleShown(grid), (std::vector<int>{1, 1}));
  EXPECT_EQ(grid->parentForm(), form->wnd());
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_start_form_grid.png"));
  // The current cell is black through: the parked editor beside its
  // right-aligned number shows no white bar.
  EXPECT_EQ(qotest::pixelsUnderEditorNot(ui, grid, RGB(0, 0, 0)), 0);

  navigate(FRAME_NEXT);
  EXPECT_EQ(form->curRno(), 1);
  grid = contactsGrid(form);
  EXPECT_EQ(peopleShown(grid), (std::vector<int>{2, 2}));
  EXPECT_EQ(grid->baseTable()->curRno(), 0);
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_start_form_grid_2.png"));
}

// A contacts column widened past the grid's edge: the grid's bar shows at
// once that it scrolls (its arrows dark, its thumb drawn), as the bar
// drawn afresh shows it.
TEST_F(SampleFormGrid, AColumnWidenedPastTheEdgeShowsTheGridsBarUsable) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  cFid* layout = grid->layout();
  HWND bar = frameGet(form->root->findChild("ChildTable1")->window)->control(FRAME_HSCROLL);
  ASSERT_NE(bar, nullptr);
  const int border = 17 + layout->x(1) + layout->cx(1), y = layout->headerCy / 2;
  ui.drag(grid->wnd(), POINT{border, y}, POINT{border + 200, y});
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_widened_column.png"));
  RECT r{};
  GetClientRect(bar, &r);
  auto row = [&] {
    std::vector<COLORREF> pixels;
    for (int x = 0; x < r.right; ++x) pixels.push_back(ui.pixel(bar, x, r.bottom / 2));
    return pixels;
  };
  const std::vector<COLORREF> shown = row();
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH)) << "the bar scrolls";
  InvalidateRect(bar, nullptr, TRUE);
  ui.runUntilIdle();
  EXPECT_TRUE(shown == row()) << "the bar was left drawn disabled";
}

TEST_F(SampleFormGrid, TheGridsOwnKeysMoveItsRowAndItsChangeIsWrittenBeforeTheFormMoves) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  // A click into the second contact, then the grid's keys.
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(1) + 3);
  ui.runUntilIdle();
  EXPECT_EQ(grid->baseTable()->curRno(), 1);
  EXPECT_EQ(grid->currentColumn(), 3);
  ui.pressKey(VK_UP);
  ui.runUntilIdle();
  EXPECT_EQ(grid->baseTable()->curRno(), 0);
  ui.pressKey(VK_LEFT);
  ui.runUntilIdle();
  EXPECT_EQ(grid->currentColumn(), 2);
  EXPECT_EQ(form->curRno(), 0) << "the form's record stays";
  // Up on the first contact is the form's: the focus goes to the item
  // before the grid. The keys reach the grid through its cell editor.
  EXPECT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  ui.pressKey(VK_UP);
  ui.runUntilIdle();
  EXPECT_EQ(grid->baseTable()->curRno(), 0);
  EXPECT_NE(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  EXPECT_NE(GetFocus(), grid->wnd());
  // Shift+Tab on the first cell leaves the grid for the form's object
  // before it, as Up on the first contact does.
  ui.click(grid->wnd(), 17 + grid->layout()->x(0) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  ASSERT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  ui.pressKey(VK_HOME);
  ui.pressKey(VK_TAB, {VK_SHIFT});
  ui.runUntilIdle();
  EXPECT_NE(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  EXPECT_NE(GetFocus(), nullptr);
  EXPECT_NE(GetFocus(), nullptr);

  // A change of the contact is written when the form moves on.
  char note[41] = "전화 드림";
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_SETFLDVALUE, 3, reinterpret_cast<LPARAM>(note)), 1);
  navigate(FRAME_NEXT);
  cTable contacts;
  ASSERT_TRUE(contacts.open(path("CONTACT.YB").c_str())) << message();
  std::vector<char> r(static_cast<size_t>(contacts.recSize()) + 1);
  ASSERT_TRUE(contacts.records().recRead(r.data(), 0));
  EXPECT_EQ(formtest::text(contacts.values().fldValueStr(r.data(), 3)), "전화 드림");
}

TEST_F(SampleFormGrid, AContactTypedIntoTheGridIsWrittenAndANewOneAdded) {
  ui.advance(1000);
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  // A click opens the note of the first contact with its text, the caret
  // before it; the text chosen with Shift+End is typed over.
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  EXPECT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  ui.pressKey(VK_END, {VK_SHIFT});
  ui.typeText("call back");
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_editing.png"));
  // Down to the second contact writes the note; Down again reaches the new
  // row.
  ui.pressKey(VK_DOWN);
  ui.runUntilIdle();
  EXPECT_EQ(grid->baseTable()->curRno(), 1);
  ui.pressKey(VK_DOWN);
  ui.runUntilIdle();
  EXPECT_EQ(grid->baseTable()->curRno(), 2);
  ui.typeText("new one");
  // Leaving the grid for the form's next record appends the new contact,
  // linked to the form's person.
  navigate(FRAME_NEXT);
  cTable contacts;
  ASSERT_TRUE(contacts.open(path("CONTACT.YB").c_str())) << message();
  std::vector<char> r(static_cast<size_t>(contacts.recSize()) + 1);
  ASSERT_TRUE(contacts.records().recRead(r.data(), 0));
  EXPECT_EQ(formtest::text(contacts.values().fldValueStr(r.data(), 3)), "call back");
  bool added = false;
  for (long i = 0; i < contacts.entries(); ++i) {
    ASSERT_TRUE(contacts.records().recRead(r.data(), i));
    int person = 0;
    contacts.values().fldValue(r.data(), 0, &person);
    if (formtest::text(contacts.values().fldValueStr(r.data(), 3)) == "new one") added = person == 1;
  }
  EXPECT_TRUE(added);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// A contact typed into the new row and confirmed with Enter is shown in
// its row at once, and the cursor waits on the next new row.
TEST_F(SampleFormGrid, AContactConfirmedWithEnterInTheNewRowShowsAtOnce) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  navigate(FRAME_NEXT);
  navigate(FRAME_NEXT);
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  const long added = grid->entries();
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(added) + 3);
  ui.runUntilIdle();
  ASSERT_EQ(grid->baseTable()->curRno(), added);
  ui.typeText("late call");
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->entries(), added + 1);
  for (int person : peopleShown(grid)) EXPECT_EQ(person, 3);
  std::vector<char> row(static_cast<size_t>(grid->baseTable()->recSize()) + 1);
  ASSERT_TRUE(grid->baseTable()->records().recRead(row.data(), added));
  EXPECT_EQ(grid->cellEdit.cellValue(row.data(), 3), "late call");
  EXPECT_EQ(grid->baseTable()->curRno(), added + 1) << "on the next new row";
  // What the grid paints in the contact's note cell is the note.
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_grid_new_contact.png"));
  RECT cell{};
  grid->painter.cellRect(&cell, 3, added);
  EXPECT_GT(qotest::inkIn(ui, grid->wnd(), cell), 0) << "the new contact's note cell is empty";
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// An impossible birthday and a click into the contacts: the date is said
// once (not again for each thing the click sets off), and the keys go back
// to the date.
TEST_F(SampleFormGrid, ABadDateKeepsTheKeysInItsFieldWhenTheGridIsClicked) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cUserItem* birthday = form->root->findChild("Field5");
  ASSERT_NE(birthday, nullptr);
  ui.click(birthday->window, 4, 4);
  ui.runUntilIdle();
  ui.pressKey(VK_END, {VK_SHIFT});
  ui.pressKey(VK_HOME, {VK_SHIFT});
  ui.typeText("2024.02.30");
  ui.runUntilIdle();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  boxes.clear();
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("2월은 29까지 있습니다."), std::string::npos) << boxes.shown()[0].text;
  EXPECT_EQ(GetFocus(), birthday->window);
  EXPECT_EQ(form->focused, birthday);
  EXPECT_EQ(formtest::text(editOf(birthday->window)->text()), "2024.02.30");
  // The next attempt is said again.
  ui.advance(1000);
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(GetFocus(), birthday->window);
}

// A person added on the new-record row: the click into the contacts
// writes the person, and the grid is linked to it at once, its new row
// ready for the person's first contact.
TEST_F(SampleFormGrid, AnAddedPersonsContactsTakeANewContactAtOnce) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  navigate(FRAME_NEW);
  const long added = form->curRno();
  ui.click(form->root->findChild("Field1")->window, 4, 4);
  ui.typeText("901");
  ui.click(form->root->findChild("Field2")->window, 4, 4);
  ui.typeText("hong");
  ui.runUntilIdle();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  EXPECT_EQ(address.entries(), added + 1) << "the person was written";
  grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->appendable(), 1) << "the grid offers its new row";
  ui.click(grid->wnd(), 17 + grid->layout()->x(3) + 6, grid->painter.rowTop(0) + 3);
  ui.runUntilIdle();
  ui.typeText("first call");
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  EXPECT_EQ(peopleShown(contactsGrid(form)), (std::vector<int>{901}));
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_added_person_contact.png"));
}

TEST_F(SampleFormGrid, TheNewRecordRowComesWithoutAMessageAndAnEmptyContactsGrid) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  navigate(FRAME_NEXT);
  ASSERT_EQ(peopleShown(contactsGrid(form)), (std::vector<int>{2, 2}));
  boxes.clear();
  navigate(FRAME_NEW);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
  EXPECT_EQ(form->curRno(), address.entries());
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->entries(), 0);
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_start_form_new_record.png"));
}

TEST_F(SampleFormGrid, TheWheelOverTheGridIsTheGridsAndOverTheFieldsMovesTheForm) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(GetFocus(), grid->wnd());
  RECT r{};
  GetWindowRect(grid->wnd(), &r);
  // Over the grid the wheel is the grid's (which scrolls its own rows), not
  // the focused field's: the form stays on its record.
  qoplat::inputMouseWheel(-WHEEL_DELTA, POINT{r.left + 30, r.bottom - 10});
  ui.runUntilIdle();
  EXPECT_EQ(form->curRno(), 0);
  for (int person : peopleShown(contactsGrid(form))) EXPECT_EQ(person, 1);
  GetWindowRect(form->root->findChild("Field2")->window, &r);
  qoplat::inputMouseWheel(-WHEEL_DELTA, POINT{r.left + 5, r.top + 5});
  ui.runUntilIdle();
  EXPECT_EQ(form->curRno(), 1);
  EXPECT_EQ(peopleShown(contactsGrid(form)), (std::vector<int>{2, 2}));
}

// Without a print server no printer is set up: the person is told so
// before the print dialog (here cancelled).
TEST_F(SampleFormGrid, PrintingTheGridWithoutAPrintServerSaysThereIsNoPrinter) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  qoplat::testkit::DeadPrintServer nobody(false);
  boxes.clear();
  EXPECT_EQ(grid->print(1), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgNoPrinterSetUp);
  // The page set-up of a list is the designer's dialog: without it nothing
  // happens.
  boxes.clear();
  EXPECT_EQ(grid->printSetup(), 0);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SampleFormGrid, ADisabledChildTableObjectsGridTakesNoChanges) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* grid = contactsGrid(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_QUERYAVAIL, 10, 0), 1);
  form->actionRunner.enableItem(form->root->findChild("ChildTable1"), false);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_QUERYAVAIL, 10, 0), 0);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_QUERYAVAIL, 13, 0), 0);
  form->actionRunner.enableItem(form->root->findChild("ChildTable1"), true);
  EXPECT_EQ(SendMessageA(grid->wnd(), DOC_QUERYAVAIL, 13, 0), 1);
}

}  // namespace

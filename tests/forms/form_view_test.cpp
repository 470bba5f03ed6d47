// A form document opened as a person opens it: through createView into a
// frame in the main window, showing the current record of its base table
// in its edits, moving with the record navigator, writing what was typed
// when the record is left; and the same form run as a modal dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/typed_edit.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/form_view_maker.h"
#include "language/actions/view_sort.h"
#include "platform/controls/edit.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "storage/sorting/sort_definition.h"
#include "tests/forms/form_document_fixture.h"

namespace {

using FormViewTest = formtest::FormDocument;

// A form keeps sort definitions of its own: "F:" names one of them; "T:",
// or no prefix in a form with a base table, one of the table's dictionary.
TEST_F(FormViewTest, SortsByItsOwnDefinitionsOrByTheTables) {
  writePeopleForm();
  ASSERT_TRUE(openForm());
  cSort older, names;
  older.fromBuffer("SORT01;AGE;-1;");
  names.fromBuffer("SORT01;NAME;-1;");
  ASSERT_EQ(view()->formHeader()->sorts.add("older", older), 1);
  ASSERT_EQ(dicSetSort(tablePath().c_str(), "names", &names), 1) << message();
  cSort read;
  ASSERT_EQ(view()->sortData(0, "older", read, 0), 1) << message();
  EXPECT_EQ(std::string(read.toString()), "SORT01;AGE;-1;");
  EXPECT_EQ(view()->sortData(0, "names", read, 0), 0);
  EXPECT_EQ(message(), "Specified sort name does not exist.");
  EXPECT_EQ(read.count(), 0);
  auto order = [&] {
    const cArrayInt* index = openTable->order().logicalIndex();
    std::vector<int> out;
    for (int i = 0; index && i < index->count(); ++i) out.push_back((*index)[i]);
    return out;
  };
  // Kim 31, Lee 42, Park 27.
  ASSERT_EQ(sortByDefinition(view(), openTable.get(), "F:older", 0), 1) << message();
  EXPECT_EQ(order(), (std::vector<int>{1, 0, 2}));
  ASSERT_EQ(sortByDefinition(view(), openTable.get(), "T:names", 0), 1) << message();
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
  ASSERT_EQ(sortByDefinition(view(), openTable.get(), "F:older", 0), 1) << message();
  ASSERT_EQ(sortByDefinition(view(), openTable.get(), "names", 0), 1) << message();
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(sortByDefinition(view(), openTable.get(), "F:names", 0), 0);
  EXPECT_EQ(message().substr(0, message().find('\n')), "Specified sort name does not exist.");
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
}

TEST_F(FormViewTest, ShowsTheCurrentRecordInItsEdits) {
  writePeopleForm();
  ASSERT_TRUE(openForm()) << message();
  EXPECT_EQ(shown("fName"), "Kim");
  EXPECT_EQ(shown("fAge"), "31");
  EXPECT_EQ(view()->viewType(), VIEW_FORM);
  EXPECT_EQ(GetDlgCtrlID(item("fName")->window), 101);
  EXPECT_EQ(item("lName")->window, nullptr);  // labels are painted
  EXPECT_TRUE(boxes.shown().empty());
  const std::string png = std::string(QO_TEST_BINARY_DIR) + "/form_view_people.png";
  ASSERT_TRUE(ui.writePng(top, png));
}

TEST_F(FormViewTest, NavigatorMovesAndTypedTextIsWrittenOnLeaving) {
  writePeopleForm();
  ASSERT_TRUE(openForm()) << message();
  clickFrameControl(FRAME_NEXT);
  EXPECT_EQ(shown("fName"), "Lee");
  EXPECT_EQ(SendMessageA(view()->wnd(), DOC_CURRNO, 0, 0), 1);
  typeInto("fName", "Lim");
  EXPECT_EQ(view()->recStatus(), REC_WRITING);
  clickFrameControl(FRAME_NEXT);
  EXPECT_EQ(shown("fName"), "Park");
  EXPECT_EQ(stored(1, 0), "Lim");
  clickFrameControl(FRAME_FIRST);
  EXPECT_EQ(shown("fName"), "Kim");
}

TEST_F(FormViewTest, UnknownFieldIsReportedOnceAfterTheFormOpens) {
  writePeopleForm("NOSUCH");
  ASSERT_TRUE(openForm()) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, std::string("'NOSUCH") + kMsgFormFieldUnknownTail);
  EXPECT_EQ(item("fExtra")->window, nullptr);
  EXPECT_EQ(shown("fName"), "Kim");
}

TEST_F(FormViewTest, DocumentMessagesAnswerFromTheForm) {
  writePeopleForm();
  ASSERT_TRUE(openForm()) << message();
  HWND v = view()->wnd();
  EXPECT_EQ(SendMessageA(v, DOC_PREFSIZE, 0, 0), MAKELONG(360, 150));
  EXPECT_EQ(SendMessageA(v, DOC_QUERYCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(v, DOC_QUERYPOSITION, 0, 0), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(SendMessageA(v, DOC_PATH, 0, 0)), openTable->path());
  // The focus on a button: no field.
  view()->focusOrder.focusItem(item("bOk"), 0, FOCUS_ASKED);
  EXPECT_EQ(SendMessageA(v, DOC_CURFLD, 0, 0), -1);
  view()->focusOrder.focusItem(item("fAge"), 0, FOCUS_ASKED);
  EXPECT_EQ(SendMessageA(v, DOC_CURFLD, 0, 0), 1);
}

// A form whose file lost objects shows what was read, says so once, and
// neither changes a record nor lets the form be written back.
TEST_F(FormViewTest, AFormWithADamagedObjectOpensReadOnly) {
  writeDamagedPeopleForm();
  const std::string damaged = formBytes();
  ASSERT_TRUE(openForm()) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(kMsgFormObjectsDamaged), std::string::npos);
  EXPECT_NE(boxes.shown()[0].text.find("people.fd"), std::string::npos);
  ASSERT_EQ(view()->rootItem()->childCount(), 3);
  EXPECT_EQ(shown("fName"), "Kim");
  const std::string png = std::string(QO_TEST_BINARY_DIR) + "/form_view_damaged.png";
  ASSERT_TRUE(ui.writePng(top, png));

  // What is typed goes back to the stored value; no record is written or
  // added, and the navigator offers no new record.
  typeInto("fName", "Lim");
  clickFrameControl(FRAME_NEXT);
  EXPECT_EQ(stored(0, 0), "Kim");
  clickFrameControl(FRAME_PREVIOUS);
  EXPECT_EQ(shown("fName"), "Kim");
  EXPECT_TRUE(view()->viewFlags() & VIEW_NO_APPEND);
  EXPECT_EQ(SendMessageA(view()->wnd(), DOC_QUERYAVAIL, 37, 0), 0);

  // Nothing asks for a save; one asked for is refused and the file stays.
  view()->markModified();
  EXPECT_FALSE(frameGet(frameWindow)->GetModify());
  boxes.clear();
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SAVE, 0, 0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(kMsgFormObjectsDamaged), std::string::npos);
  EXPECT_EQ(SendMessageA(frameWindow, DOC_QUERYCLOSE, 0, 0), 1);
  DestroyWindow(frameWindow);
  frameWindow = nullptr;
  EXPECT_EQ(formBytes(), damaged);
  EXPECT_EQ(storedCount(), 3);
}

// Run as a dialog, the damaged form is read-only as well.
TEST_F(FormViewTest, ADamagedFormRunAsADialogChangesNoRecord) {
  writeDamagedPeopleForm();
  long result = -1;
  ui.whenWaiting([this] {
    HWND form = FindWindowA("qoFORMVIEW", "사람");
    ASSERT_TRUE(form);
    auto* shownForm = static_cast<cFormView*>(DocViewClass(form));
    EXPECT_FALSE(shownForm->canModify());
    EXPECT_FALSE(shownForm->canAppend());
    typeInto(shownForm->input.findObject("fName")->window, "Lim");
    PostMessageA(form, FORM_ENDDIALOG, 1, 0);
  });
  ASSERT_EQ(runFormDialog(top, formPath().c_str(), nullptr, "사람", &result), 1) << message();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(stored(0, 0), "Kim");
}

TEST_F(FormViewTest, ModalFormEndsWithTheResultItAccepts) {
  writePeopleForm();
  long result = -1;
  ui.whenWaiting([this] {
    HWND form = FindWindowA("qoFORMVIEW", "사람");
    ASSERT_TRUE(form);
    ui.runUntilIdle();
    ui.writePng(form, std::string(QO_TEST_BINARY_DIR) + "/form_view_dialog.png");
    PostMessageA(form, FORM_ENDDIALOG, 7, 0);
  });
  ASSERT_EQ(runFormDialog(top, formPath().c_str(), nullptr, "사람", &result), 1) << message();
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(FindWindowA("qoFORMVIEW", "사람"));
  EXPECT_TRUE(IsWindowEnabled(top));
}

TEST_F(FormViewTest, ModalFormClosedByItsCloseBoxGivesZero) {
  writePeopleForm();
  long result = -1;
  ui.whenWaiting([] { PostMessageA(FindWindowA("qoFORMVIEW", "사람"), WM_CLOSE, 0, 0); });
  ASSERT_EQ(runFormDialog(top, formPath().c_str(), nullptr, "사람", &result), 1) << message();
  EXPECT_EQ(result, 0);
}

TEST_F(FormViewTest, ModalFormThatCannotLoadDoesNotStart) {
  folder.write("bad.fd", "not a form");
  long result = -1;
  EXPECT_EQ(runFormDialog(top, (folder / "bad.fd").c_str(), nullptr, "x", &result), 0);
  EXPECT_FALSE(message().empty());
  EXPECT_EQ(result, -1);
}

}  // namespace

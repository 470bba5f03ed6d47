// The chooser built-ins from procedure source, answered as a person would:
// the path chosen or empty text when cancelled, the first files of a
// multiple choice up to the count asked, the default extension a save
// takes from its filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "platform/system/modules.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/resources/dialog_ids.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tests/shell/scripted_windows.h"
#include "tests/storage/open_table_fixture.h"
#include "tests/support/dialog_typing.h"

namespace {

// Runs short procedure sources that call the chooser and login built-ins, and checks what they
// leave in a one-record table with the number field N and the text field T. Each test first queues
// the person's answer, because a source does not return until its dialog has been answered. The
// source then runs through ran(), which hands back N and T. The recorder also keeps what each
// chooser was asked, so filters, titles and folders can be checked afterwards.
class RunDialogBuiltins : public storage_test::OpenTable {
 protected:
  void SetUp() override {
    OpenTable::SetUp();
    library = LoadLibraryA("qo.11");
    ASSERT_TRUE(library);
    cFldList list;
    addField(list, "N", TYPE_INT);
    addField(list, "T", TYPE_STR, 250);
    makeTableOf(list);
    appendRecords(1);
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with a
    // fixture that is only partly built.
    ASSERT_EQ(table.open(tablePath().c_str()), 1) << message();
    run = std::make_unique<cStoredRunTable>(table);
  }
  void TearDown() override {
    // The run table was built on the table, so it goes before the table is closed.
    run.reset();
    table.close();
    if (library) FreeLibrary(library);
    OpenTable::TearDown();
  }
  // Runs the source on the record; its N and T afterwards.
  std::pair<int32_t, std::string> ran(const std::string& source) {
    // N and T are read back from this buffer after the run, not from the table again.
    std::vector<char> record(static_cast<size_t>(table.recSize()), 0);
    table.records().recRead(record.data(), 0);
    cRunContext c;
    c.table = run.get();
    // A non-fatal check, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(procRunTextOnRecord(source.c_str(), &c, 0, record.data()), 1) << source << "\n" << message();
    int32_t n = 0;
    table.values().fldValue(record.data(), 0, &n);
    cString t = table.values().fldValueStr(record.data(), 1);
    // Text without data becomes "", because a std::string must not be built from a null pointer.
    return {n, t.data() ? t.data() : ""};
  }
  // A path as a text literal: "/" is the escape character.
  static std::string literal(const std::string& p) {
    std::string out = "\"";
    // Doubles each slash, so a/b.txt becomes "a//b.txt" in the source. Quotes are not escaped, so
    // the path must not contain any.
    for (char c : p) out += c == '/' ? std::string("//") : std::string(1, c);
    return out + "\"";
  }
  HMODULE library = nullptr;
  cTable table;
  std::unique_ptr<cStoredRunTable> run;
  qoplat::testkit::CommonDialogRecorder dialogs;
};

TEST_F(RunDialogBuiltins, OpenAnswersTheChosenPathOrEmptyText) {
  dialogs.chooseFiles({path("주소.yb")});
  EXPECT_EQ(ran("T = dlgGetFileOpen(\"\");").second, path("주소.yb"));
  dialogs.cancel();
  EXPECT_EQ(ran("T = dlgGetFileName(\"Tables (*.yb)|*.yb|\");").second, "");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  // The bar that ends the filter text adds no empty third entry.
  EXPECT_EQ(dialogs.asked()[1].filters, (std::vector<std::string>{"Tables (*.yb)", "*.yb"}));
  EXPECT_FALSE(dialogs.asked()[0].filters.empty()) << "all files";
}

TEST_F(RunDialogBuiltins, MultipleChoiceTakesTheFirstFilesUpToTheCount) {
  std::vector<std::string> five;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) five.push_back(path(name));
  dialogs.chooseFiles(five);
  // N packs two results into one number: the answer times ten plus the size of the list. Two files
  // taken of five give 2 * 10 + 2 = 22; had "old" stayed in the list, it would be 23.
  auto [n, t] = ran("strs a; a.add(\"old\"); N = dlgGetMultiFileOpen(a, 2, \"\") * 10 + a.count(); "
                    "T = a.text(1) + \"|\" + a.text(2);");
  EXPECT_EQ(n, 22);
  EXPECT_EQ(t, path("a.txt") + "|" + path("b.txt"));
  dialogs.cancel();
  // Zero means both that nothing was chosen and that the list was emptied, since a kept "old"
  // would give 1.
  EXPECT_EQ(ran("strs a; a.add(\"old\"); N = dlgGetMultiFile(a, 2, \"\") * 10 + a.count();").first, 0);
  EXPECT_TRUE(dialogs.asked()[0].flags & OFN_ALLOWMULTISELECT);
}

TEST_F(RunDialogBuiltins, SaveStartsAtTheFileAndTakesItsExtensionFromTheFilter) {
  dialogs.chooseFiles({path("out.txt")});
  auto [n, t] = ran("T = dlgGetFileSave(" + literal(path("start.txt")) + ", \"Text (*.txt)|*.txt;*.log|\");");
  EXPECT_EQ(t, path("out.txt"));
  ASSERT_EQ(dialogs.asked().size(), 1u);
  // Of the two patterns *.txt;*.log, the first supplies the extension.
  EXPECT_EQ(dialogs.asked()[0].defaultExtension, "txt");
  EXPECT_EQ(dialogs.asked()[0].initialFolder, folder + "/");
  dialogs.cancel();
  EXPECT_EQ(ran("T = dlgSetFileName(\"x\", \"\");").second, "");
}

TEST_F(RunDialogBuiltins, ThePictureChooserIsTitledImageFilesAndAnswersThePicture) {
  dialogs.chooseFiles({path("얼굴.bmp")});
  EXPECT_EQ(ran("T = dlgGetImageFile();").second, path("얼굴.bmp"));
  dialogs.cancel();
  EXPECT_EQ(ran("T = dlgGetImageFile();").second, "");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  EXPECT_EQ(dialogs.asked()[0].title, "Image Files..");
  ASSERT_FALSE(dialogs.asked()[0].filters.empty());
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(dialogs.asked()[0].filters[0].rfind("Image Files (*.bmp;", 0), 0u) << "the pictures' filter";
}

TEST_F(RunDialogBuiltins, TheLoginMakesTheOneEnteredTheUser) {
  qoplat::testkit::UiDriver ui;
  // GetActiveWindow is called inside each step because the dialog does not exist yet when the
  // steps are queued.
  shelltest::inSteps(ui, {[&] { qotest::typeOverItem(ui, GetActiveWindow(), qo::dlg::kUserId, "kim"); },
                          [&] { qotest::typeOverItem(ui, GetActiveWindow(), qo::dlg::kUserPassword, "secret"); },
                          [&] { qotest::clickItem(ui, GetActiveWindow(), IDOK); }});
  EXPECT_EQ(ran("N = dlgGetPassword();").first, 1);
  EXPECT_STREQ(qoApp()->userID(), "kim");
  EXPECT_STREQ(qoApp()->userPWD(), "secret");
  ui.whenWaiting([&] { ui.pressKey(VK_ESCAPE); });
  EXPECT_EQ(ran("N = dlgGetPassword();").first, 0);
  // The name is still the one from the first login in this test.
  EXPECT_STREQ(qoApp()->userID(), "kim") << "a cancelled login keeps the user";
}

TEST_F(RunDialogBuiltins, TheKeyboardsHangulModeIsReadAndSwitched) {
  HWND top = CreateWindowExA(0, "qoVIEWFRAME", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
  HWND savedTop = qoApp()->getAppTopWindow();
  qoApp()->setAppTopWindow(top);
  // These checks are non-fatal, so the lines that restore the top window run even when one fails.
  EXPECT_EQ(ran("N = isNativeLanguage();").first, 0);
  EXPECT_EQ(ran("setLanguage(1); N = isNativeLanguage();").first, 1);
  EXPECT_EQ(ran("setLanguage(2); N = isNativeLanguage();").first, 0);
  // Restored before the window is destroyed, so the application is not left holding a dead handle.
  qoApp()->setAppTopWindow(savedTop);
  DestroyWindow(top);
}

}  // namespace

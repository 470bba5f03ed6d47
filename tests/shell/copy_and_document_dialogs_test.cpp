// The copy-to-file dialogs, the design question and the full-screen text
// answered as a person would: kinds, delimiters and fields chosen, an
// existing text file confirmed and replaced, a table left to the caller;
// the full-screen text over a stand-in rich-text view, closed by Escape and
// by its menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/notification.h"
#include "platform/window/system_metrics.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/control_wrappers.h"
#include "shell/copy_to_file_dialogs.h"
#include "shell/document_dialogs.h"
#include "shell/resources/dialog_ids.h"
#include "tests/shell/scripted_windows.h"
#include "tests/shell/view_table.h"
#include "tests/support/dialog_typing.h"
#include "tests/support/shortened_line.h"

namespace {

using namespace qo::dlg;

// Holds what the dialogs need: a folder of its own with one open table in it, a top window as
// owner, and recorders for input and message boxes. The dialogs are modal, so a test hands its
// steps to inSteps first and only then opens the dialog, which runs them while it waits.
class CopyAndDocumentDialogs : public testing::Test {
 protected:
  void SetUp() override {
    top = windows.top();
    ASSERT_TRUE(shelltest::openViewTable(folder / "t.yb", table, 0));
    // The settings point into this vector, so it must not grow or be replaced while they are in
    // use. The dialog writes the chosen field numbers into its 8 places.
    fields.assign(8, -1);
    settings.fields = fields.data();
  }
  void press(HWND dialog, int id) { qotest::clickItem(ui, dialog, id); }
  void typeInto(HWND dialog, int id, const char* text) { qotest::typeOverItem(ui, dialog, id, text); }
  // An entry of a drop-down list picked at once, as a click in its list
  // does (the keys would pass the entries between).
  void choose(HWND dialog, int id, int index) {
    HWND combo = GetDlgItem(dialog, id);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // A selection set by CB_SETCURSEL sends the parent no notification. Without this WM_COMMAND
    // the dialog would not learn of the choice and would leave its other controls as they were.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(static_cast<uint32_t>(combo)));
  }
  static std::string textOf(HWND dialog, int id) {
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  // IsWindowVisible also looks at the parents, so this is meaningful only while the dialog itself
  // is on the screen.
  static bool shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
  // Does not return until the dialog closes: 1 when it was accepted, 0 when cancelled.
  int copy() { return DlgCopyToFile(top, &table, (folder / "t.yb").c_str(), settings); }

  qoplat::testkit::TempFolder folder;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  qoplat::testkit::MessageBoxRecorder boxes;
  HWND top{};
  cTable table;
  std::vector<int32_t> fields;
  CopyFileSettings settings;
};

TEST_F(CopyAndDocumentDialogs, TheKindDecidesTheControlsTheExtensionAndWhetherTheNameStays) {
  // Collects four texts in the order of the steps: the source path, the state of OK, the target
  // after the change to text, and the target after the change to delimited.
  std::vector<std::string> seen;
  std::vector<bool> delimiterShown, headerShown;
  shelltest::inSteps(
      ui, {[&] {
             HWND dialog = GetActiveWindow();
             seen.push_back(textOf(dialog, kCopySource));
             delimiterShown.push_back(shown(dialog, kCopyDelimiter));
             headerShown.push_back(shown(dialog, kCopyHeader));
             // With no target name typed yet, OK has to be disabled.
             seen.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) ? "enabled" : "disabled");
             typeInto(dialog, kCopyTarget, "out");
           },
           [&] { choose(GetActiveWindow(), kCopyKind, COPYKIND_TEXT); },
           [&] {
             HWND dialog = GetActiveWindow();
             seen.push_back(textOf(dialog, kCopyTarget));  // a table name does not fit a text: cleared
             typeInto(dialog, kCopyTarget, "out");
           },
           [&] { choose(GetActiveWindow(), kCopyKind, COPYKIND_DELIMITED); },
           [&] {
             HWND dialog = GetActiveWindow();
             seen.push_back(textOf(dialog, kCopyTarget));  // both write ".TXT": kept
             delimiterShown.push_back(shown(dialog, kCopyDelimiter));
             headerShown.push_back(shown(dialog, kCopyHeader));
             // The list is picked by position, so this index depends on the order of the
             // delimiters in the dialog.
             choose(dialog, kCopyDelimiter, 3);  // ";"
           },
           [&] { choose(GetActiveWindow(), kCopyQuote, 2); },  // none
           [&] { press(GetActiveWindow(), kCopyHeader); },
           [&] {
             ui.writePng(GetActiveWindow(), std::string(QO_TEST_BINARY_DIR) + "/copy_to_file.png");
             // This button accepts the dialog as OK does and also sets viewAfter to 1.
             press(GetActiveWindow(), kCopyAndOpen);
           }});
  // Should the dialog fail, the first message box and the number of texts collected tell how far
  // the steps came.
  ASSERT_EQ(copy(), 1) << (boxes.shown().empty() ? "" : boxes.shown()[0].text) << seen.size();
  EXPECT_EQ(seen, (std::vector<std::string>{folder / "t.yb", "disabled", "", "out"}));
  EXPECT_EQ(delimiterShown, (std::vector<bool>{false, true}));
  EXPECT_EQ(headerShown, (std::vector<bool>{false, true}));
  EXPECT_EQ(settings.kind, COPYKIND_DELIMITED);
  // Only "out" was typed. The folder is that of the document, and the extension comes from the
  // kind.
  EXPECT_EQ(std::string(settings.path), folder.path() + "/out.TXT");
  EXPECT_EQ(settings.delimiter, ';');
  EXPECT_EQ(settings.quote, 0);
  EXPECT_EQ(settings.withNames, 1);
  EXPECT_EQ(settings.viewAfter, 1);
  // The button for some fields was not pressed, and a count of 0 is how that is reported, not a
  // copy without fields.
  EXPECT_EQ(settings.fieldCount, 0);
}

// A document deep in its folders is shown shortened in the middle, its
// file's name in sight, not cut off at the line's right end.
TEST_F(CopyAndDocumentDialogs, ADeepDocumentIsShownWithItsFileName) {
  // The folders are never made on disk. The dialog gets this path as text to show, while the table
  // it works with is the open one.
  const std::string deep = folder.path() + "/아주 긴 폴더 이름의 첫째 부분/아주 긴 폴더 이름의 둘째 부분/주소록.yb";
  std::string shortened;
  bool showsShortened = false;
  shelltest::inSteps(ui, {[&] {
                            HWND line = GetDlgItem(GetActiveWindow(), kCopySource);
                            // The shortened form is worked out from the line control itself, so it
                            // must be taken while the dialog is open.
                            shortened = qotest::pathShortened(line);
                            showsShortened = qotest::showsAsPlainText(ui, line, shortened);
                            ui.writePng(GetActiveWindow(), std::string(QO_TEST_BINARY_DIR) + "/copy_to_file_deep.png");
                          },
                          [&] { press(GetActiveWindow(), IDCANCEL); }});
  EXPECT_EQ(DlgCopyToFile(top, &table, deep.c_str(), settings), 0);
  // If the path fitted its line, nothing would be shortened and the checks below would prove
  // nothing.
  ASSERT_NE(shortened, deep) << "the name fits its line";
  EXPECT_NE(shortened.find("..."), std::string::npos) << shortened;
  // Both lengths are in bytes, so the end is cut correctly although the name has characters of
  // more than one byte.
  EXPECT_EQ(shortened.substr(shortened.size() - std::strlen("/주소록.yb")), "/주소록.yb") << shortened;
  EXPECT_TRUE(showsShortened) << "the line does not show " << shortened;
}

TEST_F(CopyAndDocumentDialogs, AnExistingTextIsConfirmedButKeptAndSomeFieldsMustBeChosen) {
  folder.write("old.CSV", "a,b\n");
  qoplat::testkit::MessageBoxRecorder& answers = boxes;
  // The first question is answered "no", which leaves the dialog open, and the second "yes".
  answers.script({IDNO, IDYES});
  shelltest::inSteps(ui, {[&] { choose(GetActiveWindow(), kCopyKind, COPYKIND_CSV); },
                          [&] { typeInto(GetActiveWindow(), kCopyTarget, "old"); },
                          [&] { press(GetActiveWindow(), IDOK); },  // "no": stays
                          [&] { press(GetActiveWindow(), kCopySomeFields); },
                          [&] { press(GetActiveWindow(), IDOK); },  // "yes", but no field chosen
                          [&] {
                            HWND dialog = GetActiveWindow();
                            HWND list = GetDlgItem(dialog, kCopyFields);
                            RECT r{};
                            // The row's rectangle comes from the list itself, so the click hits
                            // the first field whatever the font's height.
                            SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
                            ui.click(list, r.left + 5, (r.top + r.bottom) / 2);
                          },
                          [&] { press(GetActiveWindow(), IDOK); }});
  ASSERT_EQ(copy(), 1);
  // The three boxes are the question twice and then the complaint about the missing fields. The
  // last OK brings no fourth box, so a "yes" already given for this name is not asked for again.
  ASSERT_EQ(answers.shown().size(), 3u);
  EXPECT_NE(answers.shown()[0].text.find("old.CSV"), std::string::npos);
  EXPECT_EQ(answers.shown()[2].text, "항목을 선택하지 않았습니다.");
  EXPECT_EQ(folder.read("old.CSV"), "a,b\n");  // kept until a copy writes over it
  EXPECT_EQ(settings.kind, COPYKIND_CSV);
  EXPECT_EQ(settings.delimiter, ',');
  EXPECT_EQ(settings.quote, 0);
  EXPECT_EQ(settings.viewAfter, 0);
  ASSERT_EQ(settings.fieldCount, 1);
  // The one field clicked is number 0. The next place holds the -1 that SetUp put there.
  EXPECT_EQ(fields[0], 0);
  EXPECT_EQ(fields[1], -1);

  // An existing table is the caller's to ask about: no box here.
  answers.clear();
  shelltest::inSteps(ui, {[&] { typeInto(GetActiveWindow(), kCopyTarget, "t"); },
                          [&] { press(GetActiveWindow(), IDOK); }});
  ASSERT_EQ(copy(), 1);
  EXPECT_TRUE(answers.shown().empty());
  // No step chose a kind, so the dialog starts with a table each time, although the settings still
  // held CSV from the run before.
  EXPECT_EQ(settings.kind, COPYKIND_TABLE);
  EXPECT_EQ(std::string(settings.path), folder.path() + "/t.YB");
}

TEST_F(CopyAndDocumentDialogs, AnExistingTableIsAddedToEmptiedOrMadeAnew) {
  // A radio of 0 presses nothing and so tests what the dialog offers at first: mode 0 with the
  // triggers on.
  struct Case {
    int radio;
    bool untickTriggers;
    int mode;
    int triggers;
  } cases[] = {{0, false, 0, 1}, {kCopyReplace, true, 1, 0}, {kCopyNewTable, false, 4, 1}};
  for (const Case& c : cases) {
    shelltest::inSteps(ui, {[&] {
      HWND dialog = GetActiveWindow();
      if (c.radio) press(dialog, c.radio);
      if (c.untickTriggers) press(dialog, kCopyRunAutoValues);
      if (c.radio == kCopyNewTable) ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/copy_exists.png");
      press(dialog, IDOK);
    }});
    // Both start at -1, a value no case expects, so an output left unwritten would be noticed.
    int mode = -1, triggers = -1;
    EXPECT_EQ(DlgCopyToFileExists(top, &mode, &triggers), 1);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(triggers, c.triggers);
  }
  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), IDCANCEL); }});
  int mode = -1, triggers = -1;
  EXPECT_EQ(DlgCopyToFileExists(top, &mode, &triggers), 0);
  // Cancelling must not touch the caller's mode.
  EXPECT_EQ(mode, -1);
}

TEST_F(CopyAndDocumentDialogs, TheDesignQuestionAnswersOneForDesignAndZeroForClose) {
  std::string caption, text;
  // The texts are copied out during the step because the dialog and its controls are gone once
  // DlgAskDesign returns.
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    char buffer[200] = {};
    GetWindowTextA(dialog, buffer, sizeof buffer);
    caption = buffer;
    text = textOf(dialog, kAskDesignText);
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/ask_design.png");
    press(dialog, kAskDesignOpen);
  }});
  EXPECT_EQ(DlgAskDesign(top, "서류를 열 수 없습니다."), 1);
  EXPECT_EQ(caption, std::string(qoApp()->appName()));
  EXPECT_EQ(text, "서류를 열 수 없습니다.");
  // Cancel stands for closing, which is answered with 0.
  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), IDCANCEL); }});
  EXPECT_EQ(DlgAskDesign(top, "x"), 0);
}

// A rich-text library standing in with a plain multi-line edit.
class EditAsRichText : public cRichTextViews {
 public:
  // Puts itself in place of the installed library and keeps the one before, which the destructor
  // puts back. Such objects must therefore end in the reverse order of their making, as local ones
  // do.
  EditAsRichText() : before(installRichTextViews(this)) {}
  ~EditAsRichText() override { installRichTextViews(before); }
  bool load() override { return true; }
  HWND createView(HWND parent, const cData& text, HFONT, int, int) override {
    RECT r{};
    GetClientRect(parent, &r);
    view = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, r.right, r.bottom, parent,
                           HMENU(1), nullptr, nullptr);
    // The string is built from pointer and size because the data block is not taken to end with a
    // zero byte.
    std::string shown(static_cast<const char*>(text.dataptr()), static_cast<size_t>(text.size()));
    SetWindowTextA(view, shown.c_str());
    // Starts the view as unedited, so that modified() answers for what is typed afterwards and not
    // for the text put in here.
    SendMessageA(view, EM_SETMODIFY, FALSE, 0);
    return view;
  }
  bool modified(HWND v) override { return SendMessageA(v, EM_GETMODIFY, 0, 0) != 0; }
  bool saveText(HWND v, cData& text) override {
    char buffer[200] = {};
    int n = GetWindowTextA(v, buffer, sizeof buffer);
    // Copies n bytes without the closing zero. The buffer holds 199 bytes of text at most, which
    // is enough for the short texts used here.
    text.copyIn(buffer, n);
    return true;
  }
  // Kept so that a step can name the view when it reports a key. It belongs to its parent window
  // and is destroyed with it.
  HWND view{};
  cRichTextViews* before;
};

TEST_F(CopyAndDocumentDialogs, TheFullScreenTextWritesBackOnlyAnEditedText) {
  cData text;
  text.copyIn("hello", 5);
  {
    // Without the rich-text library nothing is shown.
    cRichTextViews none;
    // The plain base class acts as a library that is not there. It is a local of this block, so
    // the former one must be back before the block ends.
    cRichTextViews* installed = installRichTextViews(&none);
    EXPECT_EQ(DlgWordFull(top, text, nullptr, 0, 0), 0);
    installRichTextViews(installed);
  }
  EditAsRichText library;
  RECT whole{};
  shelltest::inSteps(ui, {[&] {
                            GetWindowRect(GetActiveWindow(), &whole);
                            // A text set by SetWindowTextA leaves the caret at the start, so
                            // without End the typed words would land before "hello".
                            ui.pressKey(VK_END);
                            ui.typeText(" world");
                          },
                          [&] {
                            ui.writePng(GetActiveWindow(), std::string(QO_TEST_BINARY_DIR) + "/word_full.png");
                            cNoti escape;
                            // An edit control does not report keys to its parent. The step sends
                            // the notification in its place, which is what closes the window.
                            escape.keyDown(library.view, VK_ESCAPE);
                          }});
  // The text was edited, so the answer is 1 and the data block now holds the new text.
  EXPECT_EQ(DlgWordFull(top, text, nullptr, 0, 0), 1);
  EXPECT_EQ(std::string(static_cast<const char*>(text.dataptr()), static_cast<size_t>(text.size())), "hello world");
  EXPECT_EQ(whole.left, 0);
  // The left edge at 0 and the right edge at the screen's width show that the window spans the
  // full screen from side to side.
  EXPECT_EQ(whole.right, GetSystemMetrics(SM_CXSCREEN));
  // Closed by its menu without an edit: 0, the text as it was.
  shelltest::inSteps(ui, {[&] { SendMessageA(GetActiveWindow(), WM_COMMAND, 100, 0); }});
  EXPECT_EQ(DlgWordFull(top, text, nullptr, 0, 0), 0);
  // "hello world" from the first run has 11 bytes, and closing without an edit leaves them alone.
  EXPECT_EQ(text.size(), 11);
}

}  // namespace

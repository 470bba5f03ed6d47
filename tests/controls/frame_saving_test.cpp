// Closing and saving the document a frame edits through its temporary
// copy: the prompt, save, save as, and failures that leave the old file.
#include <filesystem>
#include <string>

#include "frame_fixture.h"
#include "../shell/view_table.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/files/file_api.h"
#include "platform/files/write_faults.h"
#include "platform/window/keys.h"
#include "tests/support/dialog_typing.h"

namespace frametest {
namespace {

// Sends save, save as and close messages to a frame that edits a document through a temporary
// copy, then checks the files on disk, the modified state, the message boxes and the
// notifications. openQuery leaves OLD in the document and NEW in the copy, so a file's content
// tells which of the two was written. Answers to boxes and file dialogs are scripted before a
// message is sent, because the send returns only when they are over. FormOverTable adds tables in
// two folders for forms, whose naming dialogs are worked by steps queued beforehand.
class FrameSaving : public FrameWindows {
 protected:
  // A query document opened into a frame; its copy then changed as the
  // view would change it. The copy is written over where it is: its name,
  // once free, could be claimed by another process's frame at any moment.
  cFrame* openQuery(uint16_t flags = 0) {
    HWND window = openFile(DOCKIND_QUERY, "q.YQ", "OLD", flags);
    if (!window) return nullptr;
    cFrame* frame = frameGet(window);
    // An empty name means the frame has no copy, so there is nothing to change and the document
    // keeps OLD.
    if (frame->tempfile()[0]) {
      folder.write("changed", "NEW");
      qoCopyFileOver(frame->tempfile(), (folder / "changed").c_str());
    }
    return frame;
  }
  // Another program holds the frame's copy and lets nobody read it.
  static HFILE holdCopy(cFrame* frame) { return qoOpenFileNoShare(frame->tempfile()); }
  LRESULT send(cFrame* frame, UINT message) { return SendMessageA(frame->wnd(), message, 0, 0); }
  // No file but the document is left in the folder (no half-written one).
  void expectOnlyDocument() {
    // A new version would stand under the .$$$ name before it takes the document's place. The name
    // has to be free again after success and failure alike.
    EXPECT_FALSE(folder.exists("q.YQ.$$$"));
  }
  // Takes the place of the system's file dialogs: answers are scripted in advance, and asked lists
  // the dialogs that came up.
  qoplat::testkit::CommonDialogRecorder dialogs;
};

TEST_F(FrameSaving, SaveWritesTheCopyOverTheDocumentAndClearsTheModifiedState) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  // The copy was changed on disk without the frame's knowledge, so the modified state has to be
  // set by hand.
  frame->SetModify(1);
  EXPECT_EQ(send(frame, DOC_SAVE), 1);
  EXPECT_EQ(folder.read("q.YQ"), "NEW");
  EXPECT_EQ(frame->GetModify(), 0);
  expectOnlyDocument();
}

TEST_F(FrameSaving, AFailedSaveKeepsTheOldFileAndTheModifiedStateAndSaysWhy) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  frame->SetModify(1);
  // The copy cannot be read: nothing complete can be written.
  HFILE held = holdCopy(frame);
  // Without the hold the save would succeed and the checks below would test nothing.
  ASSERT_TRUE(held);
  EXPECT_EQ(send(frame, DOC_SAVE), 0);
  qoCloseFile(held);
  EXPECT_EQ(folder.read("q.YQ"), "OLD");
  // The state has to survive the failure, or closing would no longer ask and the changes would be
  // lost.
  EXPECT_EQ(frame->GetModify(), 1);
  EXPECT_EQ(boxes.shown().size(), 1u);
  expectOnlyDocument();
}

TEST_F(FrameSaving, AFormWrittenHalfWayLeavesTheOldFile) {
  // The compiled file beside the form must outlive a failed save and disappear with a complete
  // one.
  folder.write("f.FDD", "COMPILED");
  HWND window = openFile(DOCKIND_FORM, "f.FD", "OLD FORM");
  ASSERT_NE(window, nullptr);
  cFrame* frame = frameGet(window);
  frame->SetModify(1);
  // Forms are written by a copying routine that the fixture replaces. This makes it fail, and the
  // box shown must pass on its reason.
  failCopies = true;
  EXPECT_EQ(send(frame, DOC_SAVE), 0);
  EXPECT_EQ(folder.read("f.FD"), "OLD FORM");
  EXPECT_FALSE(folder.exists("f.FD.$$$"));
  EXPECT_TRUE(folder.exists("f.FDD"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("disk full"), std::string::npos);

  // Written whole, the form replaces the old one and its compiled file goes.
  failCopies = false;
  EXPECT_EQ(send(frame, DOC_SAVE), 1);
  EXPECT_EQ(folder.read("f.FD"), "OLD FORM");  // the stand-in copies the copy as it was made
  EXPECT_FALSE(folder.exists("f.FDD"));
  EXPECT_EQ(copies.back().kind, DOCKIND_FORM);
  EXPECT_EQ(copies.back().source, frame->tempfile());
  // No table was given to this form's view, so no base table is named. FormOverTable covers the
  // other case.
  EXPECT_EQ(copies.back().baseTable, "");
}

TEST_F(FrameSaving, SaveAsAsksForANameWritesThereAndTellsTheParent) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  frame->SetModify(1);
  // The name is chosen without an extension, and the frame adds the one for a query, which gives
  // copy.YQ.
  dialogs.chooseFiles({folder / "copy"});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 1);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].title, kMsgFrameSaveTitle);
  EXPECT_EQ(folder.read("copy.YQ"), "NEW");
  EXPECT_EQ(folder.read("q.YQ"), "OLD");
  EXPECT_EQ(std::string(frame->docfile()), folder / "copy.YQ");
  EXPECT_EQ(frame->GetModify(), 0);
  // The save dialog is announced to the top window as a modal dialog.
  ASSERT_EQ(notes.size(), 3u);
  // The order counts: the two modal notes enclose the dialog, and the new name is announced after
  // the dialog has ended.
  EXPECT_EQ(notes[0].code, WPARAM(NOTI_MODALBEGIN));
  EXPECT_EQ(notes[1].code, WPARAM(NOTI_MODALEND));
  EXPECT_EQ(notes[2].code, WPARAM(NOTI_RENAMED));
}

TEST_F(FrameSaving, SaveAsOverAnExistingFileKeepsItUntilTheNewOneIsWhole) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  folder.write("taken.YQ", "TAKEN");
  // A refusal leaves it alone.
  dialogs.chooseFiles({folder / "taken.YQ"});
  // This answers the question about replacing the existing file, which comes up after the file
  // dialog.
  boxes.script({IDNO});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
  EXPECT_EQ(folder.read("taken.YQ"), "TAKEN");
  // A yes with a failing write leaves it too.
  HFILE held = holdCopy(frame);
  ASSERT_TRUE(held);
  dialogs.chooseFiles({folder / "taken.YQ"});
  boxes.script({IDYES});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
  EXPECT_EQ(folder.read("taken.YQ"), "TAKEN");
  // The frame takes the new name only with a finished save. Otherwise it would point at a file it
  // never wrote.
  EXPECT_STREQ(frame->docfile(), doc.c_str());
  // A yes with a whole write replaces it.
  qoCloseFile(held);
  // Dialog and question come up anew on each attempt, so both answers are scripted again.
  dialogs.chooseFiles({folder / "taken.YQ"});
  boxes.script({IDYES});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 1);
  EXPECT_EQ(folder.read("taken.YQ"), "NEW");
  // A cancelled dialog saves nothing.
  dialogs.cancel();
  EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
}

TEST_F(FrameSaving, ClosingAModifiedDocumentAsksAndFollowsTheAnswer) {
  struct Case {
    int answer;
    // The answer to DOC_QUERYCLOSE: 1 lets the close go on, 0 stops it.
    LRESULT closes;
    const char* after;
    // No clears the state as well, since the changes are given up. Only Cancel leaves the document
    // modified.
    int modified;
  } cases[] = {{IDNO, 1, "OLD", 0}, {IDCANCEL, 0, "OLD", 1}, {IDYES, 1, "NEW", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    boxes.clear();
    // Each case writes OLD again and opens another frame, so none depends on the outcome of the
    // one before.
    cFrame* frame = openQuery();
    ASSERT_NE(frame, nullptr);
    frame->SetModify(1);
    boxes.script({c.answer});
    // The message only asks whether closing may go on. The frame is still there to be examined
    // afterwards.
    EXPECT_EQ(send(frame, DOC_QUERYCLOSE), c.closes);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, std::string(kMsgFrameAskSave) + doc);
    EXPECT_EQ(folder.read("q.YQ"), c.after);
    EXPECT_EQ(frame->GetModify(), c.modified);
  }
}

TEST_F(FrameSaving, UnmodifiedOrInPlaceDocumentsCloseWithoutAQuestion) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(send(frame, DOC_QUERYCLOSE), 1);
  cFrame* inPlace = openQuery(FRAME_IN_PLACE);
  ASSERT_NE(inPlace, nullptr);
  // For an in-place document the modified state alone does not bring up the question.
  inPlace->SetModify(1);
  EXPECT_EQ(send(inPlace, DOC_QUERYCLOSE), 1);
  EXPECT_EQ(send(inPlace, DOC_SAVE), 1);  // saving leaves the document as it is
  EXPECT_EQ(folder.read("q.YQ"), "OLD");
  EXPECT_TRUE(boxes.shown().empty());
  // The view's refusal ends the close.
  log.queryClose = 0;
  EXPECT_EQ(send(frame, DOC_QUERYCLOSE), 0);
}

TEST_F(FrameSaving, ANewDocumentSavedGoesToSaveAs) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  frame->SetNew(1);
  dialogs.chooseFiles({folder / "fresh.YQ"});
  EXPECT_EQ(send(frame, DOC_SAVE), 1);
  EXPECT_EQ(folder.read("fresh.YQ"), "NEW");
  // If this stayed set, the next plain save would ask for a name again.
  EXPECT_EQ(frame->IsNew(), 0);
}

TEST_F(FrameSaving, TableViewsAnswerSavingThemselves) {
  cOpen request;
  request.kind = DOCKIND_TABLE;
  HWND window = open(request);
  ASSERT_NE(window, nullptr);
  frameGet(window)->SetModify(1);
  // The frame's own answers are 0 and 1, so a 5 can only be the view's answer handed back
  // unchanged.
  log.queryClose = 5;
  EXPECT_EQ(SendMessageA(window, DOC_QUERYCLOSE, 0, 0), 5);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrameSaving, SwitchingToAMissingDesignerKeepsTheView) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  HWND view = frame->dataControl();
  // If the old view were destroyed before its replacement exists, a failed switch would leave the
  // frame empty.
  EXPECT_EQ(send(frame, DOC_TODESIGN), 0);
  EXPECT_EQ(frame->dataControl(), view);
  EXPECT_TRUE(IsWindow(view));
}

TEST_F(FrameSaving, AFullDiskLeavesTheOldDocumentWholeOnSaveAndSaveAs) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  frame->SetModify(1);
  folder.write("taken.YQ", "TAKEN");
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    boxes.clear();
    // Armed for each step and taken off with 0 after it, so that the save at the end meets a
    // working disk.
    qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
    if (step == 0) {
      EXPECT_EQ(send(frame, DOC_SAVE), 0);
    } else {
      dialogs.chooseFiles({folder / "taken.YQ"});
      boxes.script({IDYES});
      EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
    }
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    EXPECT_EQ(folder.read("q.YQ"), "OLD");
    EXPECT_EQ(folder.read("taken.YQ"), "TAKEN");
    EXPECT_FALSE(folder.exists("q.YQ.$$$"));
    EXPECT_FALSE(folder.exists("taken.YQ.$$$"));
    EXPECT_EQ(frame->GetModify(), 1);
    EXPECT_FALSE(boxes.shown().empty()) << "the failure is shown";
  }
  // Two failures must not use up the copy: a later save still finds NEW in it.
  EXPECT_EQ(send(frame, DOC_SAVE), 1);
  EXPECT_EQ(folder.read("q.YQ"), "NEW");
}

// Forms and reports over a table, kept beside it.
class FormOverTable : public FrameSaving {
 protected:
  void SetUp() override {
    FrameSaving::SetUp();
    std::filesystem::create_directory(folder / "tables");
    std::filesystem::create_directory(folder / "other");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both tables
    // without checking them. The separate folders show which table a saved form was put beside.
    ASSERT_TRUE(shelltest::openViewTable(folder / "tables/T.YB", table, 0));
    ASSERT_TRUE(shelltest::openViewTable(folder / "other/O.YB", otherTable, 0));
  }
  // Opens a form in its run view, or swaps that view for one of the given type, and then gives the
  // table to whichever view is in the frame.
  cFrame* openForm(uint16_t viewType = VIEW_FORM) {
    HWND window = openFile(DOCKIND_FORM, "f.FD", "FORM");
    if (!window) return nullptr;
    cFrame* frame = frameGet(window);
    if (viewType != VIEW_FORM) {
      // The form's designer in place of its run view.
      HWND run = frame->dataControl();
      // The frame gets the new view before the old window is destroyed, so it never holds the
      // handle of a window that is gone.
      frame->setDataControl(makeView(window, 1, viewType));
      DestroyWindow(run);
    }
    // The newest view is the last in the list. This has to follow the swap, or the table would go
    // to the run view just destroyed.
    views.back()->setTable(&table);
    return frame;
  }
  static std::string itemText(HWND dialog, int id) {
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  // Counts by code, because the modal notes of dialogs stand among the others and shift their
  // positions.
  int notesOf(WORD code) const {
    int n = 0;
    for (const Note& note : notes) n += note.code == code;
    return n;
  }
  // Drops the folder, so that a check does not depend on how the path is spelled.
  static std::string nameOf(const char* path) {
    return static_cast<const char*>(cFileName(path).getNameExt());
  }
  static std::string caption(HWND window) {
    char text[100] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
  void typeInto(HWND dialog, int id, const std::string& text) { qotest::typeOverItem(ui, dialog, id, text); }
  cTable table;
  cTable otherTable;
};

TEST_F(FormOverTable, SaveAsNamesTheFormBesideItsTable) {
  cFrame* frame = openForm();
  ASSERT_NE(frame, nullptr);
  frame->SetModify(1);
  std::vector<std::string> seen;
  // DOC_SAVEAS returns only when its dialog is closed. The work on the dialog is therefore queued
  // first and runs from inside the dialog's message loop, once it waits for input.
  ui.whenWaiting([&] {
    HWND dialog = GetActiveWindow();
    // Read here because the dialog is gone when the send returns. Item 2068 shows the extension
    // that will be added to the name typed into 2067.
    seen = {caption(dialog), itemText(dialog, 2068)};
    ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/new_file_name.png");
    typeInto(dialog, 2067, "copy");
    ui.pressKey(VK_RETURN);
  });
  EXPECT_EQ(send(frame, DOC_SAVEAS), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"보관할 서류", ".FD"}));
  EXPECT_TRUE(dialogs.asked().empty()) << "no file dialog for a form with a table";
  // Only "copy" was typed: the folder comes from the table's path and the extension from the
  // dialog, so a form over tables/T.YB becomes tables/copy.FD.
  EXPECT_EQ(folder.read("tables/copy.FD"), "FORM");
  EXPECT_EQ(copies.back().baseTable, table.path());
  EXPECT_EQ(nameOf(frame->docfile()), "copy.FD");
  EXPECT_EQ(frame->GetModify(), 0);
  EXPECT_EQ(notesOf(NOTI_RENAMED), 1);
}

TEST_F(FormOverTable, AnExistingNameIsAskedAboutAndReplacedOnlyByAWholeDocument) {
  folder.write("tables/copy.FD", "TAKEN");
  cFrame* frame = openForm();
  ASSERT_NE(frame, nullptr);
  // No: the dialog stays; Escape then cancels it.
  boxes.script({IDNO});
  bool stayed = false;
  ui.whenWaiting([&] {
    HWND dialog = GetActiveWindow();
    typeInto(dialog, 2067, "copy");
    ui.pressKey(VK_RETURN);
    // Queued from within the first step, so that it runs at the next wait, after Enter and the
    // answered question. The handle is captured by value because the outer step's local variable
    // no longer exists by then.
    ui.whenWaiting([&, dialog] {
      stayed = IsWindow(dialog) && IsWindowVisible(dialog);
      ui.pressKey(VK_ESCAPE);
    });
  });
  EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("copy.FD"), std::string::npos);
  EXPECT_EQ(folder.read("tables/copy.FD"), "TAKEN");

  // Yes, but the copy fails half way: the old file is still there.
  for (bool fail : {true, false}) {
    SCOPED_TRACE(fail);
    // The failing round comes first, since the successful one replaces TAKEN for good.
    failCopies = fail;
    boxes.script({IDYES});
    ui.whenWaiting([&] {
      typeInto(GetActiveWindow(), 2067, "copy");
      ui.pressKey(VK_RETURN);
    });
    EXPECT_EQ(send(frame, DOC_SAVEAS), fail ? 0 : 1);
    EXPECT_EQ(folder.read("tables/copy.FD"), fail ? "TAKEN" : "FORM");
    EXPECT_FALSE(folder.exists("tables/copy.FD.$$$"));
  }
}

TEST_F(FormOverTable, ADesignIsSavedForAnotherBaseTableBesideItAndOpened) {
  cFrame* frame = openForm(VIEW_FORM_DESIGN);
  ASSERT_NE(frame, nullptr);
  dialogs.chooseFiles({folder / "other/O.YB"});
  std::vector<std::string> seen;
  HWND dialog = nullptr;
  // Each step runs when the interface waits again: the first provokes the message about the
  // missing table, the second picks a table through the browse button, and the third accepts. The
  // dialog handle lives outside the steps because all three use it.
  shelltest::inSteps(ui, {[&] {
                            dialog = GetActiveWindow();
                            seen = {caption(dialog), itemText(dialog, 2018)};
                            // A base table that is not there is named and the dialog stays.
                            typeInto(dialog, 2015, "NOWHERE.YB");
                            typeInto(dialog, 2016, "moved");
                            ui.pressKey(VK_RETURN);
                          },
                          [&] {
                            // Kept as text beside the captions. A 1 shows that the missing table
                            // was reported before the second step began.
                            seen.push_back(std::to_string(boxes.shown().size()));
                            // Emptied, so that the path read in the next step can only come from
                            // the file dialog.
                            SetDlgItemTextA(dialog, 2015, "");
                            RECT r{};
                            HWND browse = GetDlgItem(dialog, 2017);
                            GetClientRect(browse, &r);
                            ui.click(browse, r.right / 2, r.bottom / 2);
                          },
                          [&] {
                            seen.push_back(itemText(dialog, 2015));
                            ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/save_as_other_base.png");
                            // The click leaves the focus on the browse button, where Enter could
                            // press it again. From the name box, Enter accepts the dialog, and
                            // "moved" is still in that box.
                            SetFocus(GetDlgItem(dialog, 2016));
                            ui.pressKey(VK_RETURN);
                          }});
  EXPECT_EQ(send(frame, DOC_SAVEASOTHERBASE), 1);
  // In order: the caption, the extension, the number of boxes after the first step and the path
  // that was browsed for.
  EXPECT_EQ(seen, (std::vector<std::string>{"다른 바탕서류의 꾸민서류로", ".FD", "1", folder / "other/O.YB"}));
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].title, "바탕서류 선택");
  EXPECT_EQ(folder.read("other/moved.FD"), "FORM");
  EXPECT_EQ(copies.back().baseTable, folder / "other/O.YB");
  EXPECT_EQ(folder.read("f.FD"), "FORM") << "the document itself is not renamed";
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_NE(boxes.shown()[0].text.find("서류를 찾을 수 없습니다."), std::string::npos);

  // The new document is opened by the window above the frame, once posted.
  EXPECT_EQ(notesOf(NOTI_OPENDOC), 0);
  ui.runUntilIdle();
  ASSERT_EQ(notesOf(NOTI_OPENDOC), 1);
  for (const Note& note : notes)
    if (note.code == NOTI_OPENDOC) {
      EXPECT_EQ(nameOf(note.docName.c_str()), "moved.FD");
    }
}

TEST_F(FormOverTable, OnlyFormAndReportDesignsSaveForAnotherBase) {
  // A running form, a query design and a preview: none is a form or report design. No dialog steps
  // are queued, because the refusal has to come before a dialog opens.
  for (uint16_t type : {uint16_t(VIEW_FORM), uint16_t(VIEW_QUERY_DESIGN), uint16_t(VIEW_FORM_PREVIEW)}) {
    SCOPED_TRACE(type);
    cFrame* frame = openForm(type);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(send(frame, DOC_SAVEASOTHERBASE), 0);
  }
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FormOverTable, TheFrameAnswersItsTablesPathAndItsViewsFileName) {
  cFrame* frame = openForm();
  ASSERT_NE(frame, nullptr);
  // The answer is a pointer carried in an LRESULT. It is compared at once, while the table is
  // still attached to the view.
  auto path = reinterpret_cast<const char*>(send(frame, DOC_PATH));
  ASSERT_NE(path, nullptr);
  EXPECT_STREQ(path, table.path());
  EXPECT_STREQ(views.back()->filename(), frame->docfile());
  EXPECT_STREQ(views.back()->filename(), doc.c_str());

  // Without a table there is no path; a view outside a frame has no file.
  views.back()->setTable(nullptr);
  // Here 0 is a null pointer, so whoever asks for the path has to check it before reading.
  EXPECT_EQ(send(frame, DOC_PATH), 0);
  // A view gets its file name from the frame around it. With no window, and then directly under
  // the top window, it answers an empty string and not null.
  StandInView loose(VIEW_FORM);
  EXPECT_STREQ(loose.filename(), "");
  loose.attach(top);
  EXPECT_STREQ(loose.filename(), "");
}

}  // namespace
}  // namespace frametest

// Closing and saving the document a frame edits through its temporary
// copy: the prompt, save, save as, and failures that leave the old file.
#include <string>

#include "frame_fixture.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/files/file_api.h"

namespace frametest {
namespace {

class FrameSaving : public FrameWindows {
 protected:
  // A query document opened into a frame; its copy then changed as the
  // view would change it.
  cFrame* openQuery(uint16_t flags = 0) {
    HWND window = openFile(DOCKIND_QUERY, "q.YQ", "OLD", flags);
    if (!window) return nullptr;
    cFrame* frame = frameGet(window);
    if (frame->tempfile()[0]) {
      folder.write("changed", "NEW");
      DeleteFileA(frame->tempfile());
      qoCopyFile(frame->tempfile(), (folder / "changed").c_str());
    }
    return frame;
  }
  LRESULT send(cFrame* frame, UINT message) { return SendMessageA(frame->wnd(), message, 0, 0); }
  // No file but the document is left in the folder (no half-written one).
  void expectOnlyDocument() {
    EXPECT_FALSE(folder.exists("q.YQ.$$$"));
  }
  qoplat::testkit::CommonDialogRecorder dialogs;
};

TEST_F(FrameSaving, SaveWritesTheCopyOverTheDocumentAndClearsTheModifiedState) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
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
  // The copy vanished: nothing complete can be written.
  DeleteFileA(frame->tempfile());
  EXPECT_EQ(send(frame, DOC_SAVE), 0);
  EXPECT_EQ(folder.read("q.YQ"), "OLD");
  EXPECT_EQ(frame->GetModify(), 1);
  EXPECT_EQ(boxes.shown().size(), 1u);
  expectOnlyDocument();
}

TEST_F(FrameSaving, AFormWrittenHalfWayLeavesTheOldFile) {
  folder.write("f.FDD", "COMPILED");
  HWND window = openFile(DOCKIND_FORM, "f.FD", "OLD FORM");
  ASSERT_NE(window, nullptr);
  cFrame* frame = frameGet(window);
  frame->SetModify(1);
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
  EXPECT_EQ(copies.back().baseTable, "");
}

TEST_F(FrameSaving, SaveAsAsksForANameWritesThereAndTellsTheParent) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  frame->SetModify(1);
  dialogs.chooseFiles({folder / "copy"});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 1);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].title, kMsgFrameSaveTitle);
  EXPECT_EQ(folder.read("copy.YQ"), "NEW");
  EXPECT_EQ(folder.read("q.YQ"), "OLD");
  EXPECT_EQ(std::string(frame->docfile()), folder / "copy.YQ");
  EXPECT_EQ(frame->GetModify(), 0);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].code, WPARAM(NOTI_RENAMED));
}

TEST_F(FrameSaving, SaveAsOverAnExistingFileKeepsItUntilTheNewOneIsWhole) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  folder.write("taken.YQ", "TAKEN");
  // A refusal leaves it alone.
  dialogs.chooseFiles({folder / "taken.YQ"});
  boxes.script({IDNO});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
  EXPECT_EQ(folder.read("taken.YQ"), "TAKEN");
  // A yes with a failing write leaves it too.
  std::string copy = frame->tempfile();
  MoveFileA(copy.c_str(), (copy + ".away").c_str());
  dialogs.chooseFiles({folder / "taken.YQ"});
  boxes.script({IDYES});
  EXPECT_EQ(send(frame, DOC_SAVEAS), 0);
  EXPECT_EQ(folder.read("taken.YQ"), "TAKEN");
  EXPECT_STREQ(frame->docfile(), doc.c_str());
  // A yes with a whole write replaces it.
  MoveFileA((copy + ".away").c_str(), copy.c_str());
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
    LRESULT closes;
    const char* after;
    int modified;
  } cases[] = {{IDNO, 1, "OLD", 0}, {IDCANCEL, 0, "OLD", 1}, {IDYES, 1, "NEW", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    boxes.clear();
    cFrame* frame = openQuery();
    ASSERT_NE(frame, nullptr);
    frame->SetModify(1);
    boxes.script({c.answer});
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
  EXPECT_EQ(frame->IsNew(), 0);
}

TEST_F(FrameSaving, TableViewsAnswerSavingThemselves) {
  cOpen request;
  request.kind = DOCKIND_TABLE;
  HWND window = open(request);
  ASSERT_NE(window, nullptr);
  frameGet(window)->SetModify(1);
  log.queryClose = 5;
  EXPECT_EQ(SendMessageA(window, DOC_QUERYCLOSE, 0, 0), 5);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrameSaving, SwitchingToAMissingDesignerKeepsTheView) {
  cFrame* frame = openQuery();
  ASSERT_NE(frame, nullptr);
  HWND view = frame->dataControl();
  EXPECT_EQ(send(frame, DOC_TODESIGN), 0);
  EXPECT_EQ(frame->dataControl(), view);
  EXPECT_TRUE(IsWindow(view));
}

}  // namespace
}  // namespace frametest

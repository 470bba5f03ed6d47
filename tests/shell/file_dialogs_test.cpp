// The run time's file and folder choosers: what they ask the dialog (filter,
// kind, folder, flags), what they hand back, the work folder following the
// choice, a failure said over the owner, and the real dialogs driven by
// clicks and keys with their pictures written.
#include "shell/file_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/text/cp949.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/resources/dialog_ids.h"
#include "tests/shell/scripted_windows.h"

namespace {

using qoplat::testkit::CommonDialogRecorder;
using qoplat::testkit::MessageBoxRecorder;
using qoplat::testkit::TempFolder;

// A watcher that looks at the record as the dialog gets it, then answers
// with the names and the filter entry given.
class RecordWatcher : public qoplat::CommonDialogWatcher {
 public:
  // Puts itself in place as the dialog watcher and remembers the one before. Watchers stack up
  // this way, so they have to be destroyed in the reverse order of their making, as scopes do.
  RecordWatcher(std::vector<std::string> names, int entry) : names_(std::move(names)), entry_(entry) {
    before_ = qoplat::setCommonDialogWatcher(this);
  }
  ~RecordWatcher() override { qoplat::setCommonDialogWatcher(before_); }
  qoplat::DialogAnswer answerDialog(qoplat::CommonDialog, void* record, qoplat::DialogChoice* choice) override {
    auto* ofn = static_cast<OPENFILENAMEA*>(record);
    filterEntry = static_cast<int>(ofn->nFilterIndex);
    // The strings are copied while the dialog call is running, because the record and its buffers
    // belong to the caller. Null pointers are kept as empty text.
    defExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    shownName = ofn->lpstrFile ? ofn->lpstrFile : "";
    flags = ofn->Flags;
    choice->names = names_;
    choice->filterIndex = entry_;
    // Having no names to give is how a test asks for a cancel.
    return names_.empty() ? qoplat::DialogAnswer::Cancel : qoplat::DialogAnswer::Confirm;
  }
  int filterEntry = 0;
  std::string defExt, initialDir, shownName;
  DWORD flags = 0;

 private:
  qoplat::CommonDialogWatcher* before_;
  std::vector<std::string> names_;
  int entry_;
};

class FileDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // The work folder is shared by the whole application, so it is noted here and put back in
    // TearDown().
    workBefore = qoApp()->workDir();
    top = windows.top([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      // The notifications are only noted; the empty answer leaves their normal handling as it is.
      if (message == DOC_NOTIFY && (wParam == NOTI_MODALBEGIN || wParam == NOTI_MODALEND))
        notes.push_back(static_cast<int>(wParam));
      return std::nullopt;
    });
    folder.write("a.yb", "x");
    folder.write("b.yb", "x");
    folder.write("form.fd", "x");
    folder.write("data/t.yb", "x");
    folder.write("data/deeper/x.yb", "x");
    // Set without a closing slash, though workDir() and the dialogs' start folder show one; hence
    // the added slash in the comparisons.
    qoApp()->setWorkDir(folder.path().c_str());
  }
  void TearDown() override { qoApp()->setWorkDir(workBefore.c_str()); }

  // The hook's child of an open dialog that holds the control.
  static HWND controlOf(HWND dialog, int id) {
    // The dialog's own controls come first, then those one level down, where the controls added to
    // a file dialog live.
    if (HWND own = GetDlgItem(dialog, id)) return own;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (HWND inner = GetDlgItem(c, id)) return inner;
    return HWND();
  }
  void press(HWND control) {
    RECT r{};
    // A client rectangle starts at 0,0, so half of right and bottom is the middle.
    GetClientRect(control, &r);
    ui.click(control, r.right / 2, r.bottom / 2);
  }
  void doubleClickItem(HWND list, const char* text) {
    // Starting from -1 searches the whole list from its first entry. A missing text gives a
    // negative answer, which stops at the check below before it is used as an index.
    LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(at, 0) << text;
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&r));
    // Five pixels in from the left edge and halfway down the entry.
    ui.doubleClick(list, r.left + 5, (r.top + r.bottom) / 2);
  }
  std::string png(const char* name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }

  std::string workBefore;
  TempFolder folder;
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  MessageBoxRecorder boxes;
  HWND top{};
  std::vector<int> notes;
};

// A selection of several files is the folder, then bare names, each ended by a NUL, with one more
// NUL at the end; a single file is just its full path. A slash is put in only where the folder
// lacks one: "C:\" joins a.yb directly, while "/w/data" gets one. The lengths are written out
// because the texts contain NULs: 4 for the first folder, 5 for each name and 1 for the end make
// 15.
TEST(MultiFileNames, ASelectionIsWalkedNameByNameInItsFolder) {
  struct Case {
    std::string result;  // with its NULs
    std::vector<std::string> names;
  } cases[] = {
      {std::string("C:\\\0a.yb\0b.yb\0\0", 15), {"C:\\a.yb", "C:\\b.yb"}},
      {std::string("C:\\x\\a.yb\0\0", 11), {"C:\\x\\a.yb"}},
      {std::string("/w/data\0a.yb\0b.yb\0c.fd\0\0", 25), {"/w/data/a.yb", "/w/data/b.yb", "/w/data/c.fd"}},
      {std::string("\0\0", 2), {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> walked;
    char out[260] = {};
    // The first call already delivers a name, so it is stored before the loop asks for more; an
    // empty selection answers 0 at once.
    if (ParseMultiFile(c.result.data(), out)) {
      walked.push_back(out);
      while (ParseMultiFileNext(out)) walked.push_back(out);
    }
    EXPECT_EQ(walked, c.names) << c.result;
  }
  char out[260] = {};
  EXPECT_EQ(ParseMultiFile(nullptr, out), 0);
  // Asked after a null selection, the next step has nothing to deliver either.
  EXPECT_EQ(ParseMultiFileNext(out), 0);
}

// The kind and the filter entry, which counts from 1, are translated both ways. Kind 1 opens on
// entry 2 and entry 2 gives back kind 1; kind 7 uses entry 6 and kind 128 entry 1. The unknown
// kind 9 also starts on entry 1, and entry 7 belongs to no kind, so the answer is 0.
TEST_F(FileDialogs, TheDocumentChooserStartsOnTheKindsFilterAndAnswersTheKindOfTheEntryUsed) {
  struct Case {
    short kindIn;
    int entryShown;
    const char* defExt;
    int entryChosen;
    short kindOut;
  } cases[] = {
      {1, 2, "yb", 2, 1}, {2, 3, "yq", 3, 2}, {3, 4, "fd", 4, 3},     {4, 5, "rd", 5, 4},
      {7, 6, "qot", 6, 7}, {128, 1, "yb", 1, 128}, {9, 1, "yb", 7, 0},
  };
  for (const Case& c : cases) {
    // Made anew inside the loop, so each case sees only its own dialog record.
    RecordWatcher watcher({folder / "form.fd"}, c.entryChosen);
    // No flag asks for an initial name, so this old text must not appear in the dialog, as
    // shownName checks.
    char file[260] = "left over";
    short kind = c.kindIn;
    EXPECT_EQ(DlgSelFile(top, "서류 열기", file, sizeof file, &kind, 0), 1);
    EXPECT_EQ(watcher.filterEntry, c.entryShown) << c.kindIn;
    EXPECT_EQ(watcher.defExt, c.defExt);
    EXPECT_EQ(watcher.shownName, "");
    // Holds for every case because each choice lies in the same folder, so the work folder does
    // not move in between.
    EXPECT_EQ(watcher.initialDir, folder.path() + "/");
    EXPECT_EQ(kind, c.kindOut) << c.kindIn;
    EXPECT_EQ(std::string(file), folder / "form.fd");
    EXPECT_TRUE(watcher.flags & OFN_FILEMUSTEXIST);
    EXPECT_FALSE(watcher.flags & OFN_ALLOWMULTISELECT);
  }
  // One begin and one end for each dialog: 14 for the seven cases.
  EXPECT_EQ(notes.size(), 2 * (sizeof cases / sizeof cases[0]));
  EXPECT_EQ(notes[0], NOTI_MODALBEGIN);
  EXPECT_EQ(notes[1], NOTI_MODALEND);
}

TEST_F(FileDialogs, ChoosingMovesTheWorkFolderAndCancellingLeavesIt) {
  CommonDialogRecorder dialogs;
  // The two answers are used up in order, the choice by the first call and the cancel by the
  // second.
  dialogs.chooseFiles({folder / "data/t.yb"});
  dialogs.cancel();
  char file[260] = {};
  // The leading dot of the extension is taken off on the way: ".YB" reaches the dialog as "YB".
  EXPECT_EQ(DlgOpenFile(top, "열기", file, sizeof file, ".YB", extYb(), 0), 1);
  EXPECT_EQ(std::string(file), folder / "data/t.yb");
  // The work folder becomes the folder of the chosen file, with its closing slash.
  EXPECT_EQ(std::string(qoApp()->workDir()), folder / "data/");
  EXPECT_EQ(dialogs.asked()[0].defaultExtension, "YB");
  EXPECT_EQ(dialogs.asked()[0].filters, (std::vector<std::string>{"바탕서류 (*.YB)", "*.yb"}));
  EXPECT_EQ(DlgOpenFile(top, "열기", file, sizeof file, "YB", extYb(), 0), 0);
  EXPECT_EQ(std::string(qoApp()->workDir()), folder / "data/");
  EXPECT_TRUE(boxes.shown().empty());  // a cancel is no failure
}

TEST_F(FileDialogs, SavingWithAnInitialNameOpensInItsFolderWithTheNameFilledIn) {
  std::string initial = folder / "data/t.yb";
  {
    RecordWatcher watcher({folder / "data/new.yb"}, 0);
    char file[260] = {};
    // The buffer serves both ways: it brings the initial name in and takes the chosen name out.
    std::strcpy(file, initial.c_str());
    EXPECT_EQ(DlgSaveFile(top, "저장", file, "YB", extYb(), QO_FILE_INITIAL | QO_FILE_ASK_REPLACE), 1);
    // The initial path is split for the dialog, its folder to start in and its last part as the
    // name shown.
    EXPECT_EQ(watcher.initialDir, folder / "data/");
    EXPECT_EQ(watcher.shownName, "t.yb");
    EXPECT_TRUE(watcher.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(std::string(file), folder / "data/new.yb");
  }
  {
    // A bare name starts in the work folder, and no flag empties the buffer.
    RecordWatcher watcher({}, 0);
    char file[260] = "bare.yb";
    EXPECT_EQ(DlgSaveFile(top, "저장", file, "YB", extYb(), QO_FILE_INITIAL), 0);
    // Compared with the work folder as it stands now, since the save above may have moved it.
    EXPECT_EQ(watcher.initialDir, std::string(qoApp()->workDir()));
    EXPECT_EQ(watcher.shownName, "bare.yb");
    EXPECT_FALSE(watcher.flags & OFN_OVERWRITEPROMPT);
    // Stacked on the first watcher within the same block; it is destroyed first, so the earlier
    // one is put back properly.
    RecordWatcher again({}, 0);
    EXPECT_EQ(DlgSaveFile(top, "저장", file, "YB", extYb(), 0), 0);
    EXPECT_EQ(again.shownName, "");
  }
}

// The part of the path below the test folder alone has 16 characters, so it cannot fit into 12
// bytes. The answer is 0 as for a cancel, but here a box tells the user why.
TEST_F(FileDialogs, AResultLongerThanTheBufferIsSaidAsTheDialogsFailure) {
  CommonDialogRecorder dialogs;
  dialogs.chooseFiles({folder / "data/deeper/x.yb"});
  char file[12] = {};
  EXPECT_EQ(DlgOpenFile(top, "열기", file, sizeof file, "YB", extYb(), 0), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "The buffer pointed to by the lpstrFile member of the OPENFILENAME structure is too small for the file "
            "name specified by the user.");
}

TEST_F(FileDialogs, TheDesignButtonStandsUnderOkAndReturnsTwoWithTheName) {
  CommonDialogRecorder dialogs;
  // From here on the real dialog opens and waits to be operated.
  dialogs.show();
  RECT ok{}, design{};
  std::string okText;
  // The steps are set up before the chooser is called, because that call does not return until the
  // dialog closes; they run inside its message loop, one after the other.
  shelltest::inSteps(ui, {[&] { ui.typeText("form.fd"); },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            HWND button = controlOf(dialog, qo::dlg::kSelFileDesign);
                            ASSERT_TRUE(button);
                            // Measured while the dialog is open, as its windows are gone once the
                            // call returns.
                            GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
                            GetWindowRect(button, &design);
                            char text[32] = {};
                            GetWindowTextA(button, text, sizeof text);
                            // Despite its name, okText takes the caption of the design button,
                            // which is what the check below expects.
                            okText = text;
                            ui.writePng(dialog, png("file_dialog_documents.png"));
                            press(button);
                          }});
  char file[260] = {};
  short kind = 3;
  // Two instead of one tells the caller that the design button ended the dialog; name and kind are
  // filled in just as with OK.
  EXPECT_EQ(DlgSelFile(top, "서류 열기", file, sizeof file, &kind, 0), 2);
  EXPECT_EQ(std::string(file), folder / "form.fd");
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(okText, "꾸미기");
  // The button must line up with OK on the left, have the same size and stand lower.
  EXPECT_EQ(design.left, ok.left);
  EXPECT_EQ(design.right - design.left, ok.right - ok.left);
  EXPECT_EQ(design.bottom - design.top, ok.bottom - ok.top);
  EXPECT_GT(design.top, ok.top);
}

TEST_F(FileDialogs, TheFolderChooserWalksIntoAFolderAndAnswersIt) {
  CommonDialogRecorder dialogs;
  dialogs.show();
  std::string current, caption;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            char text[300] = {};
                            GetDlgItemTextA(dialog, qo::dlg::kCurrentDir, text, sizeof text);
                            // Copied at once, because the same buffer is used for the caption
                            // next.
                            current = text;
                            GetWindowTextA(dialog, text, sizeof text);
                            caption = text;
                            // Subfolders are listed in square brackets, so the brackets are part
                            // of the text to look for.
                            doubleClickItem(GetDlgItem(dialog, qo::dlg::kDirList), "[data]");
                          },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            ui.writePng(dialog, png("folder_dialog.png"));
                            // The double click alone does not answer; OK takes the folder walked
                            // into.
                            press(GetDlgItem(dialog, IDOK));
                          }});
  char chosen[260] = {};
  // Names the folder to start in and is overwritten with the answer.
  std::strcpy(chosen, folder.path().c_str());
  EXPECT_EQ(DlgGetDir(top, chosen, "작업경로"), 1);
  // The answer has no closing slash, unlike the work folder.
  EXPECT_EQ(std::string(chosen), folder / "data");
  EXPECT_EQ(current, folder.path());
  EXPECT_EQ(caption, "작업경로");
  EXPECT_EQ(notes, (std::vector<int>{NOTI_MODALBEGIN, NOTI_MODALEND}));
}

TEST_F(FileDialogs, AFolderThatIsNoneStartsTheChooserInTheWorkFolderAndCancelKeepsIt) {
  CommonDialogRecorder dialogs;
  dialogs.cancel();
  char chosen[260] = {};
  std::string missing = folder / "gone/away";
  // Neither the folder nor its parent exists, so the chooser has to fall back on the work folder.
  std::strcpy(chosen, missing.c_str());
  EXPECT_EQ(DlgGetDir(top, chosen, "작업경로"), 0);
  // A cancel leaves the caller's text as it was, even though it names no folder.
  EXPECT_EQ(std::string(chosen), missing);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].initialFolder, folder.path() + "/");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FileDialogs, ThePictureChooserPreviewsTheSelectedPictureWhileTicked) {
  // A 40 x 40 picture of red pixels, smaller than the frame: shown in its middle.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  std::string rows;
  // Bitmap pixels are stored blue, green, red, so 00 00 ff is red. A row takes 40 * 3 = 120 bytes,
  // which divides by 4, so no filling bytes are needed. The length 3 is given because the text
  // starts with a NUL.
  for (int i = 0; i < 40 * 40; ++i) rows += std::string("\x00\x00\xff", 3);
  // The three 40s are the header's own size, the width and the height. The four bytes after them
  // mean one plane and 24 bits per pixel, and the size of the pixels is 40 * 120 = 4800.
  std::string header = le32(40) + le32(40) + le32(40) + std::string("\x01\x00\x18\x00", 4) + le32(0) +
                       le32(static_cast<uint32_t>(rows.size())) + le32(2835) + le32(2835) + le32(0) + le32(0);
  // The pixels start at 54, after 14 bytes of file header and 40 of picture header, and the whole
  // file has 4854 bytes.
  std::string bmp = "BM" + le32(static_cast<uint32_t>(54 + rows.size())) + le32(0) + le32(54);
  folder.write("red.bmp", bmp + header + rows);
  CommonDialogRecorder dialogs;
  dialogs.show();
  COLORREF untickedCentre = 0, tickedCentre = 0;
  shelltest::inSteps(ui, {[&] { ui.typeText("red.bmp"); },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            HWND frame = controlOf(dialog, qo::dlg::kPreviewFrame);
                            RECT r{};
                            GetClientRect(frame, &r);
                            // Paints what is still waiting, so that GetPixel reads the finished
                            // frame and not an older state.
                            UpdateWindow(dialog);
                            HDC dc = GetDC(frame);
                            untickedCentre = GetPixel(dc, r.right / 2, r.bottom / 2);
                            ReleaseDC(frame, dc);
                            // Ticked only after the first colour has been read, so the two
                            // readings show the frame without and with the preview.
                            press(controlOf(dialog, qo::dlg::kShowPreview));
                          },
                          [&] {
                            HWND dialog = GetActiveWindow();
                            HWND frame = controlOf(dialog, qo::dlg::kPreviewFrame);
                            UpdateWindow(frame);
                            RECT r{};
                            GetClientRect(frame, &r);
                            HDC dc = GetDC(frame);
                            // The picture stands in the middle of the frame, so the middle pixel
                            // is one of its own.
                            tickedCentre = GetPixel(dc, r.right / 2, r.bottom / 2);
                            ReleaseDC(frame, dc);
                            ui.writePng(dialog, png("file_dialog_picture.png"));
                            press(GetDlgItem(dialog, IDOK));
                          }});
  cString file("before");
  EXPECT_EQ(DlgOpenFileImage(top, "그림", file), 1);
  EXPECT_EQ(std::string(file.data()), folder / "red.bmp");
  // The file is already named at this point, yet the frame stays plain grey until the box is
  // ticked.
  EXPECT_EQ(untickedCentre, RGB(192, 192, 192));
  EXPECT_EQ(tickedCentre, RGB(255, 0, 0));

  // The next chooser is answered with a cancel, without anyone operating it.
  dialogs.cancel();
  EXPECT_EQ(DlgOpenFileImage(top, "그림", file), 0);
  // A cancel empties the caller's string here, unlike the folder chooser, which leaves it alone.
  EXPECT_TRUE(file.isBlank());
}

}  // namespace

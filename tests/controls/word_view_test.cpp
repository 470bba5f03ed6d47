// The rich-text view as a document in its frame and as the full-screen
// text: a rich-text file opened, typed into, found in, asked about when it
// closes, saved in the format its name says and saved under a new name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../shell/scripted_windows.h"
#include "controls/word_view.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "frame_fixture.h"
#include "platform/text/cp949.h"
#include "platform/ui/clipboard.h"
#include "platform/window/keys.h"
#include "shell/doc_functions.h"
#include "shell/document_dialogs.h"
#include "storage/sorting/record_search.h"
#include "tests/support/pdf_text.h"

namespace {

constexpr char kLetter[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello {\\b bold} world\\par}";

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string lastMessage() {
  cString message = qoErrorGetMsg();
  return message.data() ? message.data() : "";
}

std::string plainOf(cWord* word) {
  cString text;
  word->text(text);
  std::string seen = text.data() ? text.data() : "";
  while (!seen.empty() && (seen.back() == '\n' || seen.back() == '\r')) seen.pop_back();
  return seen;
}

class WordView : public frametest::FrameWindows {
 protected:
  void SetUp() override {
    FrameWindows::SetUp();
    ASSERT_EQ(LoadWordLibrary(), 1);
  }
  // The rich-text document of the folder opened in a frame; its view.
  cWord* openLetter(uint16_t flags = 0) {
    frame = openFile(DOCKIND_TEXT, "letter.rtf", kLetter, flags);
    if (!frame) return nullptr;
    // Where the main window would place it.
    MoveWindow(frame, 0, 0, 560, 360, TRUE);
    ui.runUntilIdle();
    return wordFromWindow(frameGet(frame)->control(FRAME_DATA));
  }
  void typeAtStart(cWord* word, const char* text) {
    ui.click(word->editor(), 10, 10);
    ui.runUntilIdle();
    ui.pressKey(VK_HOME, {VK_CONTROL});
    ui.typeText(text);
    ui.runUntilIdle();
  }
  HWND frame{};
};

TEST_F(WordView, ARichTextDocumentOpensInItsFrameAndAsksBeforeItsChangesAreLost) {
  cWord* word = openLetter();
  ASSERT_NE(word, nullptr) << lastMessage();
  EXPECT_EQ(frameGet(frame)->viewType(), VIEW_RICH_TEXT);
  EXPECT_EQ(std::string(frameGet(frame)->docfile()), doc);
  EXPECT_EQ(plainOf(word), "Hello bold world");
  EXPECT_FALSE(word->modified());
  // Nothing changed: the frame closes without a question.
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYCLOSE, 0, 0), 1);
  EXPECT_TRUE(boxes.shown().empty());

  typeAtStart(word, "Dear ");
  EXPECT_EQ(plainOf(word), "Dear Hello bold world");
  EXPECT_TRUE(word->modified());
  ui.writePng(frame, std::string(QO_TEST_BINARY_DIR) + "/word_view_frame.png");
  // Cancel keeps the document open; No lets it go without saving.
  boxes.script({IDCANCEL, IDNO});
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYCLOSE, 0, 0), 0);
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYCLOSE, 0, 0), 1);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, std::string(kMsgWordAskSave) + "\n" + doc);
  EXPECT_EQ(fileBytes(doc), kLetter);

  // Saved: written in its own format, the changes no longer pending.
  typeAtStart(word, "My ");
  EXPECT_EQ(SendMessageA(frame, DOC_SAVE, 0, 0), 1);
  EXPECT_FALSE(word->modified());
  const std::string saved = fileBytes(doc);
  EXPECT_EQ(saved.rfind("{\\rtf", 0), 0u) << saved;
  EXPECT_NE(saved.find("My Dear Hello"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\\b bold"), std::string::npos) << saved;
  EXPECT_FALSE(cFileName((doc + ".$$$").c_str()).isExistNoError());
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYCLOSE, 0, 0), 1);
  EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(WordView, TheNameSaysTheFormatAndSaveAsTakesTheNewName) {
  cWord* word = openLetter();
  ASSERT_NE(word, nullptr);
  struct Case {
    const char* name;
    int format;
    bool rtf;
  } cases[] = {{"a.QOT", WORD_FORMAT_NATIVE, true}, {"b.qot", WORD_FORMAT_NATIVE, true},
               {"c.Rtf", WORD_FORMAT_RTF, true},    {"d.txt", WORD_FORMAT_TEXT, false},
               {"e", WORD_FORMAT_TEXT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    EXPECT_EQ(wordSaveFormat(path.c_str()), c.format);
    ASSERT_EQ(word->saveFile(path.c_str()), 1);
    const std::string bytes = fileBytes(path);
    if (c.rtf)
      EXPECT_EQ(bytes.rfind("{\\rtf", 0), 0u) << bytes;
    else
      EXPECT_EQ(bytes.substr(0, 16), "Hello bold world") << bytes;
  }

  qoplat::testkit::CommonDialogRecorder dialogs;
  const std::string renamed = folder / "renamed.qot";
  dialogs.chooseFiles({renamed});
  typeAtStart(word, "x");
  EXPECT_EQ(SendMessageA(frame, DOC_SAVEAS, 0, 0), 1);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].title, kMsgFrameSaveTitle);
  EXPECT_EQ(std::string(word->curFileName()), renamed);
  EXPECT_EQ(std::string(frameGet(frame)->docfile()), renamed);
  EXPECT_FALSE(word->modified());
  bool told = false;
  for (const Note& note : notes) told |= note.code == NOTI_RENAMED;
  EXPECT_TRUE(told);
  // A cancelled save-as saves nothing.
  typeAtStart(word, "y");
  EXPECT_EQ(SendMessageA(frame, DOC_SAVEAS, 0, 0), 0);
  EXPECT_TRUE(word->modified());
}

TEST_F(WordView, AReadOnlyDocumentClosesWithoutAskingAndOffersNoChanges) {
  cWord* word = openLetter(FRAME_NO_MODIFY);
  ASSERT_NE(word, nullptr);
  typeAtStart(word, "ignored ");
  EXPECT_EQ(plainOf(word), "Hello bold world");
  SendMessageA(frame, DOC_SELECTALL, 0, 0);
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYAVAIL, 1, 0), 1);   // copy
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYAVAIL, 0, 0), 0);   // cut
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYAVAIL, 2, 0), 0);   // paste
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYAVAIL, 10, 0), 0);
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYAVAIL, 32, 0), 1);  // find
  word->setModify(1);
  EXPECT_EQ(SendMessageA(frame, DOC_QUERYCLOSE, 0, 0), 1);
  EXPECT_TRUE(boxes.shown().empty());
}

// The application's edit menu sends its commands to the document's frame
// and asks it first what can be done: the rich-text view answers and acts.
TEST_F(WordView, TheEditCommandsSentToTheFrameReachTheText) {
  cWord* word = openLetter();
  ASSERT_NE(word, nullptr);
  auto can = [&](WPARAM code) { return SendMessageA(frame, DOC_QUERYAVAIL, code, 0); };
  ui.click(word->editor(), 10, 10);
  ui.runUntilIdle();
  // Nothing selected yet, nothing typed: copy, cut, delete and undo wait.
  for (WPARAM code : {0, 1, 3, 4}) EXPECT_EQ(can(code), 0) << code;
  EXPECT_EQ(can(5), 1);
  EXPECT_EQ(can(10), 1);
  EXPECT_EQ(can(11), 0);  // no record to take back

  SendMessageA(frame, DOC_SELECTALL, 0, 0);
  for (WPARAM code : {0, 1, 3}) EXPECT_EQ(can(code), 1) << code;
  SendMessageA(frame, WM_COPY, 0, 0);
  SendMessageA(frame, WM_CUT, 0, 0);
  EXPECT_EQ(plainOf(word), "");
  EXPECT_TRUE(word->modified());
  EXPECT_EQ(can(2), 1);
  EXPECT_EQ(can(4), 1);
  SendMessageA(frame, WM_PASTE, 0, 0);
  SendMessageA(frame, WM_PASTE, 0, 0);
  EXPECT_EQ(plainOf(word), "Hello bold worldHello bold world");
  SendMessageA(frame, WM_UNDO, 0, 0);
  EXPECT_EQ(plainOf(word), "Hello bold world");
  // The pasted text keeps its bold word.
  cData stored;
  ASSERT_TRUE(word->buffer(stored));
  const std::string rtf(static_cast<const char*>(stored.dataptr()), static_cast<size_t>(stored.size()));
  EXPECT_NE(rtf.find("\\b bold"), std::string::npos) << rtf;

  SendMessageA(frame, DOC_SELECTALL, 0, 0);
  SendMessageA(frame, WM_CLEAR, 0, 0);
  EXPECT_EQ(plainOf(word), "");
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// A document typed into and saved here is read by another program with its
// text and bold word, and a file that program writes opens here.
TEST_F(WordView, DocumentsGoBothWaysWithAnotherProgram) {
  if (std::system("command -v pandoc >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is not installed";
  cWord* word = openLetter();
  ASSERT_NE(word, nullptr);
  typeAtStart(word, "한글 ");
  ASSERT_EQ(SendMessageA(frame, DOC_SAVE, 0, 0), 1);
  const std::string html = qotest::commandOutput("pandoc --wrap=none -f rtf -t html '" + doc + "'");
  EXPECT_NE(html.find(qoplat::cp949ToUtf8("<p>한글 Hello <strong>bold</strong> world</p>")), std::string::npos) << html;

  folder.write("theirs.md", qoplat::cp949ToUtf8("# 제목\n\n한글 **굵게** 보통\n"));
  qotest::commandOutput("pandoc -s -f markdown -t rtf -o '" + (folder / "theirs.rtf") + "' '" + (folder / "theirs.md") + "'");
  frame = openFile(DOCKIND_TEXT, "theirs.rtf", fileBytes(folder / "theirs.rtf"));
  ASSERT_TRUE(frame) << lastMessage();
  cWord* opened = wordFromWindow(frameGet(frame)->control(FRAME_DATA));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(plainOf(opened), "제목\r\n한글 굵게 보통");
  cData stored;
  ASSERT_TRUE(opened->buffer(stored));
  const std::string rtf(static_cast<const char*>(stored.dataptr()), static_cast<size_t>(stored.size()));
  EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
}

TEST_F(WordView, TheFindWindowsRequestSelectsTheNextPlaceOfTheText) {
  cWord* word = openLetter();
  ASSERT_NE(word, nullptr);
  cFindRequest request;
  request.text = "WORLD";
  request.flags = FIND_FROM_END;
  ASSERT_EQ(SendMessageA(frame, DOC_FIND, 0, reinterpret_cast<LPARAM>(&request)), 1);
  word->replaceSel("earth");
  EXPECT_EQ(plainOf(word), "Hello bold earth");
  // Matching case, the text is not there; the reason is left for the window.
  request.text = "hello";
  request.flags = FIND_FROM_END | FIND_WITH_CASE;
  EXPECT_EQ(SendMessageA(frame, DOC_FIND, 0, reinterpret_cast<LPARAM>(&request)), 0);
  EXPECT_EQ(lastMessage(), kMsgNoSuchData);
  request.text = "";
  EXPECT_EQ(SendMessageA(frame, DOC_FIND, 0, reinterpret_cast<LPARAM>(&request)), 0);
  EXPECT_EQ(lastMessage(), kMsgNoFindString);
}

TEST_F(WordView, AMissingDocumentOpensNoFrame) {
  cOpen request;
  request.kind = DOCKIND_TEXT;
  const std::string missing = folder / "missing.qot";
  request.name = missing.c_str();
  EXPECT_EQ(open(request), nullptr);
  EXPECT_EQ(lastMessage().rfind(kMsgFileNotFound, 0), 0u);
}

// The full-screen text: typed into as a person would, Escape ends it and
// the changed text comes back as stored rich text.
TEST_F(WordView, TheFullScreenTextComesBackChangedOnEscape) {
  cData text;
  text.copyIn(kLetter, static_cast<int>(sizeof kLetter - 1));
  shelltest::inSteps(ui, {[&] {
                            ui.pressKey(VK_END, {VK_CONTROL});
                            ui.typeText(" again");
                          },
                          [&] {
                            ui.writePng(GetActiveWindow(), std::string(QO_TEST_BINARY_DIR) + "/word_full_view.png");
                            ui.pressKey(VK_ESCAPE);
                          }});
  ASSERT_EQ(DlgWordFull(top, text, nullptr, 0, 0), 1);
  cString plain;
  ASSERT_TRUE(richTextPlain(static_cast<const char*>(text.dataptr()), text.size(), &plain));
  EXPECT_NE(std::string(plain.data()).find("Hello bold world again"), std::string::npos) << plain.data();
  // Read-only, nothing typed goes in and nothing comes back.
  shelltest::inSteps(ui, {[&] { ui.typeText("zzz"); }, [&] { ui.pressKey(VK_ESCAPE); }});
  EXPECT_EQ(DlgWordFull(top, text, nullptr, 1, 0), 0);
}

}  // namespace

// The rich-text editor library as the run time binds it: loaded by name
// with its entry points, editor windows for form objects, and the flat
// functions that fill, read and store their text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/rich_text_library.h"
#include "core/error_state.h"
#include "platform/testkit/ui_driver.h"

namespace {

// Runs the editor library through its bound entry points and the flat te functions. SetUp loads
// the library before it creates the editor window, because the entry points used later come from
// that load. Text is checked by storing it with teBuffer and flattening the stored block with
// richTextPlain, and a cString without data counts as empty text.
std::string textOf(const cString& text) { return text.data() ? text.data() : ""; }

class RichTextLibrary : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadWordLibrary(), 1);
    cWordCreate params;
    params.parent = HWND();
    editor = CreateWordWindow(&params, 0);
    ASSERT_TRUE(editor);
  }
  void TearDown() override {
    // SetUp can stop at an assertion before the editor exists, and TearDown still runs then.
    if (editor) wordEntries().CloseTer(editor, 1);
    qoErrorClear();
  }
  std::string plain() {
    cData stored;
    if (!teBuffer(editor, &stored)) return "<none>";
    cString text;
    richTextPlain(stored.dataptr(), stored.size(), &text);
    return textOf(text);
  }
  qoplat::testkit::UiDriver ui;
  HWND editor{};
};

TEST_F(RichTextLibrary, EveryEntryPointIsBoundAndTheEditorStartsEmptyAndUnchanged) {
  EXPECT_EQ(LoadWordLibrary(), 1);
  // The table is walked as a plain array of pointers, which holds as long as cWordEntries has
  // nothing but pointer-sized members.
  const void* const* entries = reinterpret_cast<const void* const*>(&wordEntries());
  for (size_t i = 0; i < sizeof(cWordEntries) / sizeof(void*); ++i) EXPECT_TRUE(entries[i]) << i;
  EXPECT_EQ(plain(), "");
  EXPECT_FALSE(wordEntries().TerGetModify(editor));
}

TEST_F(RichTextLibrary, AppendedTextEndsWithALineBreak) {
  teAppendText(editor, "첫 줄");
  teAppendText(editor, "둘째\n");
  // A null text still adds a line break. Of the three breaks expected below, the first ends the
  // first text, the second is the line feed after the second, and the third comes from this call.
  teAppendText(editor, nullptr);
  // A text ending in a line feed goes in as it is; nothing adds a line break.
  EXPECT_EQ(plain(), "첫 줄\r\n둘째\r\n\r\n");
}

TEST_F(RichTextLibrary, StoredTextKeepsTheModifiedMarkAndComesBack) {
  teSetModify(editor, 0);
  teAppendText(editor, "내용");
  cData stored;
  ASSERT_TRUE(teBuffer(editor, &stored));
  // Storing is tried with the mark set and with it clear, since teBuffer may neither drop the mark
  // nor raise it.
  EXPECT_TRUE(wordEntries().TerGetModify(editor));
  teSetModify(editor, 0);
  ASSERT_TRUE(teBuffer(editor, &stored));
  EXPECT_FALSE(wordEntries().TerGetModify(editor));

  cWordCreate params;
  HWND other = CreateWordWindow(&params, 0);
  ASSERT_TRUE(other);
  EXPECT_EQ(teSetBuffer(other, &stored), 1);
  cData again;
  ASSERT_TRUE(teBuffer(other, &again));
  cString text;
  richTextPlain(again.dataptr(), again.size(), &text);
  EXPECT_EQ(textOf(text), "내용\r\n");
  // An empty block empties the editor and answers 0.
  cData empty;
  EXPECT_EQ(teSetBuffer(other, &empty), 0);
  ASSERT_TRUE(teBuffer(other, &again));
  richTextPlain(again.dataptr(), again.size(), &text);
  EXPECT_EQ(textOf(text), "");
  wordEntries().CloseTer(other, 1);
}

TEST_F(RichTextLibrary, FilesAreReadIntoEditorsAndMissingOnesRefused) {
  // The process id in the name keeps test processes that run side by side from sharing the file.
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("qo_rich_" + std::to_string(getpid()) + ".rtf");
  std::ofstream(file, std::ios::binary) << "{\\rtf1\\ansi {\\b bold} words\\par}";
  EXPECT_EQ(teReadFile(editor, file.c_str()), 1);
  EXPECT_TRUE(wordEntries().TerGetModify(editor));
  // The closing \par of the file leaves no line break in the plain text.
  EXPECT_EQ(plain(), "bold words");

  cWordCreate params;
  params.fileName = file.c_str();
  HWND fromFile = CreateWordWindow(&params, 1);
  ASSERT_TRUE(fromFile);
  // An editor created from a file starts unchanged, while reading a file into an existing editor
  // marks it as modified.
  EXPECT_FALSE(wordEntries().TerGetModify(fromFile));
  wordEntries().CloseTer(fromFile, 1);
  std::filesystem::remove(file);

  EXPECT_EQ(teReadFile(editor, (file.string() + ".none").c_str()), 0);
  EXPECT_TRUE(qoErrorPending());
}

TEST_F(RichTextLibrary, NothingIsDrawnForAnEmptyText) {
  RECT box{0, 0, 10, 10};
  // The length decides, not the pointer: with 0 the answer is 0 even without a device context.
  EXPECT_EQ(teDisplay(HDC(), &box, "x", 0), 0);
}

}  // namespace

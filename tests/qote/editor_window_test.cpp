// The editor window as a person uses it through the library loaded by
// name: typing Korean and English, styles by key, undo, the clipboard,
// the mouse, the notifications its parent gets, and its stored text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/qote/rtf.h"
#include "platform/testkit/ui_driver.h"
#include "platform/ui/clipboard.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "tests/qote/editor_entry_points.h"
#include "tests/qote/rich_text_support.h"

namespace {

using qotest::TerApi;

std::vector<std::pair<UINT, LPARAM>> parentSaw;

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 2736 || message == 2732) parentSaw.push_back({message, message == 2732 ? LPARAM(wParam) : lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

class EditorWindow : public testing::Test {
 protected:
  void SetUp() override {
    api = qotest::loadTerApi();
    ASSERT_TRUE(api.CreateTerWindow);
    WNDCLASSA wc{};
    wc.lpfnWndProc = parentProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "QoRichTextTestParent";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "QoRichTextTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 260, nullptr, nullptr,
                             nullptr, nullptr);
    parentSaw.clear();
  }
  void TearDown() override {
    // What a case copied leaves with the clipboard, which frees it.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    if (parent) DestroyWindow(parent);
    UnregisterClassA("QoRichTextTestParent", nullptr);
  }
  HWND make(bool readOnly = false) {
    std::vector<unsigned char> record = qotest::creationRecord(parent, 420, 260, readOnly);
    HWND editor = api.CreateTerWindow(record.data());
    qotest::freeRecordBuffer(record);
    ui.runUntilIdle();
    return editor;
  }
  qote::RichDocument document(HWND editor) {
    qote::RichDocument doc;
    qote::readRtf(qotest::storedBytes(api, editor), doc);
    return doc;
  }
  qoplat::testkit::UiDriver ui;
  TerApi api{};
  HWND parent{};
};

TEST(EditorLibrary, IsLoadedByNameWithEveryEntryPoint) {
  HMODULE module = LoadLibraryA("QOTE.11.DLL");
  ASSERT_TRUE(module);
  for (const char* name : qotest::kTerEntryPoints) EXPECT_TRUE(GetProcAddress(module, name)) << name;
}

// The plain text of a stored text comes whole into a buffer of the stored
// length and its terminator: plain text written by another program keeps
// its last character and its own line ends, rich text gives its paragraphs.
TEST(EditorLibrary, StoredTextBecomesPlainTextWhole) {
  const TerApi api = qotest::loadTerApi();
  ASSERT_TRUE(api.TerBufferToStr);
  const struct {
    std::string stored;
    std::string plain;
  } cases[] = {
      {"abc", "abc"},
      {"x", "x"},
      {"한글", "한글"},
      {"first\nsecond\n", "first\nsecond\n"},
      {"one\r\ntwo", "one\r\ntwo"},
      {std::string("a\0b", 3), "ab"},
      {"{\\rtf1\\ansi\\ansicpg949 Hello {\\b bold}\\par world}", "Hello bold\r\nworld"},
  };
  for (const auto& c : cases) {
    std::vector<char> out(c.stored.size() + 1, '#');
    EXPECT_TRUE(api.TerBufferToStr(c.stored.data(), static_cast<int32_t>(c.stored.size()), out.data()));
    EXPECT_EQ(std::string(out.data()), c.plain) << c.stored;
  }
  // Nothing stored: an empty text, and nothing written without room.
  char empty[2] = {'#', '#'};
  EXPECT_FALSE(api.TerBufferToStr("", 0, empty));
  EXPECT_EQ(empty[0], '#');
}

TEST_F(EditorWindow, TypedTextWithStylesIsStoredAndUndone) {
  HWND editor = make();
  ASSERT_TRUE(editor);
  EXPECT_FALSE(api.TerGetModify(editor));
  ui.click(editor, 50, 10);
  ui.runUntilIdle();
  ASSERT_EQ(GetFocus(), editor) << "active " << uint32_t(GetActiveWindow()) << " parent " << uint32_t(parent);
  ui.typeText("한글 text");
  ui.pressKey(VK_RETURN);
  ui.pressKey('B', {VK_CONTROL});
  ui.typeText("굵게");
  ui.pressKey('B', {VK_CONTROL});
  ui.typeText(" 끝");
  ui.runUntilIdle();
  EXPECT_TRUE(api.TerGetModify(editor));
  qote::RichDocument doc = document(editor);
  EXPECT_EQ(doc.plainText(), "한글 text\r\n굵게 끝");
  ASSERT_TRUE(qotest::styleAt(doc, "굵게") && qotest::styleAt(doc, "끝"));
  EXPECT_EQ(qotest::styleAt(doc, "굵게")->bits, qote::kStyleBold);
  EXPECT_EQ(qotest::styleAt(doc, "끝")->bits, 0);
  EXPECT_EQ(doc.fonts[qotest::styleAt(doc, "끝")->font].face, "굴림");
  EXPECT_EQ(qotest::styleAt(doc, "끝")->halfPoints, 20);

  // Undo takes back the last typing, then the style change before it.
  ui.pressKey('Z', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(document(editor).plainText(), "한글 text\r\n굵게");
  EXPECT_EQ(qotest::plainTextOf(api, qotest::storedBytes(api, editor)), "한글 text\r\n굵게");
  // The parent hears of the keys the editor has no use for (never of
  // Enter, which breaks the line), and of the activation.
  ui.pressKey(VK_ESCAPE);
  ui.pressKey(VK_F5);
  ui.runUntilIdle();
  EXPECT_EQ(document(editor).plainText(), "한글 text\r\n굵게");
  EXPECT_NE(std::find(parentSaw.begin(), parentSaw.end(), std::pair<UINT, LPARAM>{2736, VK_ESCAPE}), parentSaw.end());
  EXPECT_NE(std::find(parentSaw.begin(), parentSaw.end(), std::pair<UINT, LPARAM>{2736, VK_F5}), parentSaw.end());
  EXPECT_EQ(std::find(parentSaw.begin(), parentSaw.end(), std::pair<UINT, LPARAM>{2736, VK_RETURN}), parentSaw.end());
  EXPECT_NE(std::find(parentSaw.begin(), parentSaw.end(), std::pair<UINT, LPARAM>{2732, 12}), parentSaw.end());
}

TEST_F(EditorWindow, SelectionByMouseAndKeysGoesThroughTheClipboard) {
  HWND editor = make();
  api.TerInsertText(editor, "first line\r\nsecond", -1, -1, 1);
  ui.runUntilIdle();
  ui.click(editor, 100, 100);
  ui.runUntilIdle();
  // A double click takes the word under the pointer.
  ui.doubleClick(editor, 8, 10);
  ui.runUntilIdle();
  EXPECT_EQ(api.TerMenuEnable(editor, 629) & 1, 0u);
  ui.pressKey('C', {VK_CONTROL});
  ui.pressKey(VK_END, {VK_CONTROL});
  ui.typeText(" ");
  ui.pressKey('V', {VK_CONTROL});
  ui.runUntilIdle();
  EXPECT_EQ(document(editor).plainText(), "first line\r\nsecond first");
  // Shift with the arrows selects; typing replaces the selection.
  ui.pressKey(VK_HOME, {VK_CONTROL});
  for (int i = 0; i < 5; ++i) ui.pressKey(VK_RIGHT, {VK_SHIFT});
  ui.typeText("1st");
  ui.runUntilIdle();
  EXPECT_EQ(document(editor).plainText(), "1st line\r\nsecond first");
}

TEST_F(EditorWindow, ReadOnlyEditorRefusesTypingAndPaste) {
  HWND editor = make(true);
  api.TerInsertText(editor, "fixed", -1, -1, 1);
  ui.click(editor, 10, 10);
  ui.typeText("x");
  ui.runUntilIdle();
  EXPECT_EQ(document(editor).plainText(), "fixed");
  EXPECT_EQ(api.TerMenuEnable(editor, 630) & 1, 1u);
  EXPECT_EQ(api.TerMenuEnable(editor, 638) & 1, 1u);
}

TEST_F(EditorWindow, PositionsBufferAndSettingsRoundTrip) {
  HWND editor = make();
  std::string rtf = "{\\rtf1\\ansi\\ansicpg949 {\\b \\u54620\\'3f\\u44544\\'3f}\\par \\qc two\\par}";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size());
  std::memcpy(GlobalLock(block), rtf.data(), rtf.size());
  GlobalUnlock(block);
  ASSERT_TRUE(api.SetTerBuffer(editor, block, static_cast<int32_t>(rtf.size()), nullptr, 1));
  EXPECT_EQ(document(editor).plainText(), "한글\r\ntwo");
  // Line 1, column 2 is the plain text's byte 4 + 2 + 2.
  EXPECT_EQ(api.TerRowColToAbs(editor, 1, 2), 8);
  int32_t line = -1;
  int column = -1;
  api.TerAbsToRowCol(editor, 8, &line, &column);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 2);
  api.SetTerCursorPos(editor, 0, 2, 1);
  api.GetTerCursorPos(editor, &line, &column);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 2);
  // Bold at the caret (after the bold text) and the second line centred.
  EXPECT_EQ(api.TerMenuSelect(editor, 648), 8u);
  api.SetTerCursorPos(editor, 1, 0, 1);
  EXPECT_EQ(api.TerMenuSelect(editor, 657), 8u);
  // The settings record keeps what the caller put and gives the background.
  std::vector<unsigned char> settings(924);
  api.GetTerFields(editor, settings.data());
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(settings.data()), 924u);
  *reinterpret_cast<uint32_t*>(settings.data() + 28) = 0x00E0FFFF;
  settings[500] = 7;
  api.SetTerFields(editor, settings.data());
  std::vector<unsigned char> back(924);
  api.GetTerFields(editor, back.data());
  EXPECT_EQ(back, settings);
  ui.runUntilIdle();
  EXPECT_EQ(ui.pixel(editor, 300, 200), COLORREF(0x00E0FFFF));
}

TEST_F(EditorWindow, ShowsStylesColoursAlignmentAndTabs) {
  HWND editor = make();
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}{\\colortbl;\\red200\\green0\\blue0;"
      "\\red0\\green0\\blue180;\\red255\\green255\\blue0;}"
      "\\pard\\qc\\sa120\\fs36\\b\\cf1 \\u51228\\'3f\\u47785\\'3f Title\\par"
      "\\pard\\fs20\\b0\\cf0 \\u51060\\'3f\\u47492\\'3f\\tab {\\i\\cf2 \\u54861\\'3f\\u44600\\'3f\\u46041\\'3f}\\tab "
      "{\\ul underlined} {\\strike struck} {\\highlight3 marked}\\par"
      "\\pard\\qr right aligned\\par"
      "\\pard\\qj\\li360 justified text that is long enough to wrap over more than one line in this window so its "
      "words spread to both edges of the page\\par}";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size());
  std::memcpy(GlobalLock(block), rtf.data(), rtf.size());
  GlobalUnlock(block);
  ASSERT_TRUE(api.SetTerBuffer(editor, block, static_cast<int32_t>(rtf.size()), nullptr, 1));
  SetFocus(editor);
  api.SetTerCursorPos(editor, 1, 0, 1);
  ui.pressKey(VK_END, {VK_SHIFT});
  ui.runUntilIdle();
  std::string path = std::string(QO_TEST_BINARY_DIR) + "/rich_text_editor.png";
  ASSERT_TRUE(ui.writePng(parent, path));
  // The red title is centred: red ink in the middle, none at the far left.
  bool redInMiddle = false;
  for (int x = 140; x < 280 && !redInMiddle; ++x)
    for (int y = 4; y < 34 && !redInMiddle; ++y) redInMiddle = ui.pixel(editor, x, y) == RGB(200, 0, 0);
  EXPECT_TRUE(redInMiddle);
  for (int y = 4; y < 34; ++y) EXPECT_NE(ui.pixel(editor, 6, y), RGB(200, 0, 0));
}

}  // namespace

// cWord: the rich-text view, one editor window of the rich-text library
// inside a view window of class "qoWORDVIEWCLASS". It is the document view
// of a rich-text document in a frame, the rich-text control of a form's
// long-text fields and rich-text objects, the hidden view that turns form
// objects into stored rich text, and the view of the full-screen text.
#pragma once

#include <cstdint>

#include "controls/rich_text_library.h"
#include "core/cstring.h"
#include "core/data_block.h"
#include "shell/document_dialogs.h"
#include "shell/view.h"

class cFindRequest;

// Save formats of SaveTerFile.
enum : int { WORD_FORMAT_NATIVE = 0, WORD_FORMAT_TEXT = 1, WORD_FORMAT_RTF = 3 };

class cWord : public cView {
 public:
  explicit cWord(const cWordCreate& params);
  ~cWord() override;

  const char* filename() const override { return fileName.isBlank() ? "" : static_cast<const char*>(fileName); }
  int print(int how) override;

  HWND editor() const { return editorWnd; }
  int readOnly() const { return readOnlyFlag; }
  void setReadOnly(int flag);
  int appendText(const char* text);
  int textLength();
  // The plain text; its length.
  int text(cString& out);
  cString text() const override;
  void replaceSel(const char* text);
  void setCharStyle(unsigned bits);
  int modified() const;
  void setModify(int flag);
  void indent(int amount);
  void clearAllTabs();
  void toBeginFile();
  void toEndFile();
  int32_t cursorPos();
  int setCursorPos(int32_t position);
  int setNewText(const char* text);
  int setDefFont(HFONT font);
  int setDefColor(COLORREF text, COLORREF background);
  void onUndo();
  void onCut();
  void onCopy();
  void onPaste();
  void onClear();
  void onDocSelectAll();
  int onDocQueryAvail(int code);
  int readFile(const char* name);
  // Written whole beside the file, then put in its place.
  int saveFile(const char* name);
  const char* curFileName() const { return filename(); }
  int buffer(cData& out);
  int setBuffer(const cData& data);
  // Saving as a document: with asking, a changed text asks first.
  int save(int ask);
  int saveAs();
  // The next place of the request's text after the caret, selected; 0
  // when it is not there.
  int find(const cFindRequest& request);
  // The window asks its view to delete itself when it goes (documents in
  // frames and the full-screen text, which nobody else frees).
  void deleteWithWindow() { ownedByWindow = true; }

  void attach(HWND window);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT onDocMessage(UINT message, WPARAM wParam, LPARAM lParam);
  int queryStatus(int code);
  HWND editorWnd{};
  cString fileName;
  int readOnlyFlag = 0;
  HFONT createFont{};
  int32_t options[5] = {1, 0, 0, 0, 0};
  bool ownedByWindow = false;
};

cWord* newWord(const cWordCreate& params);
void deleteWord(cWord* view);
// The view of a view window, or null.
cWord* wordFromWindow(HWND window);
// The save format for a file name: the library's own for ".QOT", RTF for
// ".RTF", plain text for anything else.
int wordSaveFormat(const char* name);
// The full-screen text's view, which the library start installs.
class cWordViews : public cRichTextViews {
 public:
  bool load() override;
  HWND createView(HWND parent, const cData& text, HFONT font, int readOnly, int option) override;
  bool modified(HWND view) override;
  bool saveText(HWND view, cData& text) override;
};
cWordViews& wordViews();

// One rich-text editor: its document, caret and selection, the edits a
// person makes with their undo, finding text, and the layout that shows
// it. The window around it (editor_window.cpp) turns messages into these.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/qote/layout.h"
#include "outside/qote/rich_document.h"

namespace qote {

class Editor {
 public:
  explicit Editor(int dpi = 96);

  RichDocument& doc() { return doc_; }
  const RichDocument& doc() const { return doc_; }

  // Contents: RTF (or plain text when the bytes are no RTF); empty bytes
  // start an empty text. Loading clears the undo steps.
  void load(std::string_view bytes);
  std::string rtf() const { return writeRtfOf(doc_); }

  // Caret and selection (the anchor is the other end).
  Position caret() const { return caret_; }
  Position anchor() const { return anchor_; }
  void setCaret(Position at, bool extend = false);
  bool hasSelection() const { return caret_ != anchor_; }
  Position selectionStart() const { return std::min(caret_, anchor_); }
  Position selectionEnd() const { return std::max(caret_, anchor_); }
  void selectAll();
  std::string selectedText() const { return doc_.plainText(selectionStart(), selectionEnd()); }
  RichDocument selectedDocument() const { return doc_.slice(selectionStart(), selectionEnd()); }

  // Edits (refused when read-only; true when the text changed).
  bool typeText(std::string_view cp949);
  bool insertDocument(const RichDocument& other);
  bool deleteSelection();
  bool deleteBackward();
  bool deleteForward();
  // Character looks on the selection, or for the next typed text.
  bool setStyleBit(uint8_t bit, bool on);
  bool setColor(uint32_t color);
  // Paragraph formats on the paragraphs of the selection.
  bool setLeftIndent(int32_t twips);
  bool clearTabs();
  bool setAlign(Align align);
  bool setParaSpacing(int32_t before, int32_t after, int32_t line);
  // The style typed text takes when nothing is selected.
  uint16_t typingStyle() const { return typingStyle_; }
  void setDefaultFont(const std::string& face, int points, uint8_t bits);
  bool canUndo() const { return !undo_.empty(); }
  bool undo();

  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  bool modified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }
  // Counts the changes of the text and its looks.
  uint64_t revision() const { return revision_; }

  // The next occurrence of a text after the caret (wrapping round to the
  // start), selected; false when there is none.
  bool find(std::string_view text, bool matchCase);

  // Plain-text positions: paragraph ends count as CR LF.
  size_t absoluteOf(Position at) const;
  Position positionOfAbsolute(size_t abs) const;

  // Layout at the width of the page (pixels); relaid after every change.
  void setWidth(int pixels);
  const Layout& layout();
  FontCache& fonts() { return fonts_; }
  // Where the caret shows (page pixels: x, top, height).
  RECT caretBox();
  // Moves for the keys (lines up and down keep the x).
  Position lineMove(Position from, int lines);
  Position lineHome(Position from);
  Position lineEnd(Position from);
  Position wordStart(Position at) const;
  Position wordEnd(Position at) const;

 private:
  struct UndoStep {
    enum class Kind { kText, kFormats } kind = Kind::kText;
    Position from, newEnd;          // the range the edit left
    RichDocument old;               // what it replaced
    size_t firstPara = 0;           // kFormats: formats of these paragraphs
    std::vector<ParaFormat> formats;
    bool typing = false;            // consecutive typing joins one step
  };
  static std::string writeRtfOf(const RichDocument& doc);
  void changed();
  void pushText(Position from, Position newEnd, RichDocument old, bool typing);
  bool replaceWithText(std::string_view text, uint16_t style, bool typing);
  bool restyle(const std::function<void(CharStyle&)>& change);
  bool reformat(const std::function<void(ParaFormat&)>& change);

  RichDocument doc_;
  Position caret_, anchor_;
  uint16_t typingStyle_ = 0;
  int goalX_ = -1;
  bool joinTyping_ = false;  // the next typing joins the last undo step
  std::vector<UndoStep> undo_;
  bool readOnly_ = false;
  bool modified_ = false;
  uint64_t revision_ = 0;
  FontCache fonts_;
  Layout layout_;
  int width_ = 600;
  bool dirty_ = true;
};

}  // namespace qote

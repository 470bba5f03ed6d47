/*
 * Turns caret moves, typing, deletions, restyling and searches into changes of one rich-text
 * document, and keeps the steps to take the edits back. Text edits cut the replaced range out as a
 * small document, change the text, then hand both to pushText, which records them for undo.
 * Paragraph formats are recorded as a list of old values instead. Whatever alters the look marks
 * the layout dirty, and it is built again only when layout() is next asked for, so the line moves
 * and the caret box go through that call first.
 */
#include "outside/qote/editor.h"

#include <algorithm>
#include <cctype>

#include "outside/qote/rtf.h"

namespace qote {
namespace {

// Undo keeps this many steps; older ones are dropped.
constexpr size_t kUndoSteps = 200;

// Bytes from 0x80 up count as word bytes, so Korean characters join words like letters do. The
// cast comes first because std::isalnum is undefined for a negative char.
bool isWordByte(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u) || c == '_';
}

}  // namespace

Editor::Editor(int dpi) : fonts_(dpi) {}

std::string Editor::writeRtfOf(const RichDocument& doc) { return writeRtf(doc); }

// The undo steps hold positions in the old document, so they must go with it. That also stops the
// next typing from joining a step, even if joinTyping_ is still set. Neither modified_ nor
// revision_ changes here.
void Editor::load(std::string_view bytes) {
  if (!readRtf(bytes, doc_)) readPlainText(bytes, doc_);
  caret_ = anchor_ = {};
  typingStyle_ = doc_.paragraphs[0].style.empty() ? 0 : doc_.paragraphs[0].style[0];
  undo_.clear();
  changed();
}

void Editor::changed() { dirty_ = true; }

void Editor::setCaret(Position at, bool extend) {
  caret_ = doc_.clamp(at);
  if (!extend) anchor_ = caret_;
  goalX_ = -1;
  joinTyping_ = false;
  // Typing after a move takes the looks of the text before the caret.
  const Paragraph& para = doc_.paragraphs[caret_.para];
  if (!para.style.empty()) {
    // With the caret at offset 3 the style is that of byte 2; at offset 0 there is nothing before,
    // so the first byte's is taken. An empty paragraph leaves typingStyle_ as it was.
    size_t at = caret_.offset > 0 ? caret_.offset - 1 : 0;
    uint16_t style = para.style[std::min(at, para.style.size() - 1)];
    // A style that stands for a picture is not taken over, so typing beside a picture keeps the
    // earlier look.
    if (doc_.styles[style].picture < 0) typingStyle_ = style;
  }
}

void Editor::selectAll() {
  anchor_ = doc_.start();
  caret_ = doc_.end();
}

// Call this after the document has changed: from to newEnd is the range now in the text, and old
// is what stood there before.
void Editor::pushText(Position from, Position newEnd, RichDocument old, bool typing) {
  modified_ = true;
  ++revision_;
  changed();
  // Typing joins one step until the caret moves, the looks change or a
  // paragraph ends.
  bool join = typing && joinTyping_ && !undo_.empty() && undo_.back().typing && undo_.back().newEnd == from &&
              old.plainText().empty();
  // Set only after join was worked out from the previous value. Typed text that ends in another
  // paragraph can therefore still join the step before it, but the typing after it starts a new
  // one.
  joinTyping_ = typing && newEnd.para == from.para;
  if (join) {
    // Only the end of the range grows: "a" typed at offset 0 and "b" at 1 leave one step from 0 to
    // 2, and one undo removes both.
    undo_.back().newEnd = newEnd;
    return;
  }
  UndoStep step;
  step.from = from;
  step.newEnd = newEnd;
  step.old = std::move(old);
  step.typing = typing;
  undo_.push_back(std::move(step));
  if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
}

bool Editor::replaceWithText(std::string_view text, uint16_t style, bool typing) {
  if (readOnly_) return false;
  Position from = selectionStart();
  Position to = selectionEnd();
  if (from == to && text.empty()) return false;
  // The slice must be taken before the erase, or undo would have nothing to put back.
  RichDocument old = doc_.slice(from, to);
  doc_.erase(from, to);
  Position end = doc_.insert(from, text, style);
  // Typing over a selection is passed on as not typing, so it gets a step of its own with the
  // replaced text in it.
  pushText(from, end, std::move(old), typing && from == to);
  caret_ = anchor_ = end;
  goalX_ = -1;
  return true;
}

bool Editor::typeText(std::string_view cp949) { return replaceWithText(cp949, typingStyle_, true); }

bool Editor::insertDocument(const RichDocument& other) {
  if (readOnly_) return false;
  Position from = selectionStart();
  RichDocument old = doc_.slice(from, selectionEnd());
  doc_.erase(from, selectionEnd());
  Position end = doc_.insertDocument(from, other);
  pushText(from, end, std::move(old), false);
  caret_ = anchor_ = end;
  return true;
}

bool Editor::deleteSelection() { return hasSelection() && replaceWithText("", typingStyle_, false); }

bool Editor::deleteBackward() {
  if (readOnly_) return false;
  if (!hasSelection()) {
    if (caret_ == doc_.start()) return false;
    // The character before the caret becomes the selection, and the common replacement path
    // removes it and records the undo. The read-only check above comes first so that a refused key
    // leaves the selection alone.
    anchor_ = doc_.previous(caret_);
  }
  return replaceWithText("", typingStyle_, false);
}

bool Editor::deleteForward() {
  if (readOnly_) return false;
  if (!hasSelection()) {
    if (caret_ == doc_.end()) return false;
    anchor_ = doc_.next(caret_);
  }
  return replaceWithText("", typingStyle_, false);
}

bool Editor::restyle(const std::function<void(CharStyle&)>& change) {
  if (readOnly_) return false;
  if (!hasSelection()) {
    // Without a selection only the style for the next typing changes: no text is touched and no
    // undo step is made, yet the answer is true. Clearing joinTyping_ gives the text typed in the
    // new look its own step.
    CharStyle style = doc_.styles[typingStyle_];
    change(style);
    typingStyle_ = doc_.styleIndex(style);
    joinTyping_ = false;
    return true;
  }
  Position from = selectionStart();
  Position to = selectionEnd();
  RichDocument old = doc_.slice(from, to);
  for (size_t p = from.para; p <= to.para; ++p) {
    Paragraph& para = doc_.paragraphs[p];
    size_t begin = p == from.para ? from.offset : 0;
    size_t stop = p == to.para ? to.offset : para.text.size();
    for (size_t i = begin; i < stop; ++i) {
      // Each text byte has an index into the shared style list. The style is copied, changed and
      // looked up again, because changing the entry in place would restyle all other text that
      // uses it.
      CharStyle style = doc_.styles[para.style[i]];
      change(style);
      para.style[i] = doc_.styleIndex(style);
    }
  }
  // Restyling keeps the length, so the range left by the edit is the same from and to.
  pushText(from, to, std::move(old), false);
  return true;
}

bool Editor::setStyleBit(uint8_t bit, bool on) {
  return restyle([&](CharStyle& s) { s.bits = static_cast<uint8_t>(on ? (s.bits | bit) : (s.bits & ~bit)); });
}

bool Editor::setColor(uint32_t color) {
  return restyle([&](CharStyle& s) { s.color = color; });
}

// Works on whole paragraphs, so a bare caret formats the paragraph it stands in. The old formats
// are saved in paragraph order from firstPara, which is how undo finds their places again. The
// step is not marked as typing, so later typing cannot join it.
bool Editor::reformat(const std::function<void(ParaFormat&)>& change) {
  if (readOnly_) return false;
  UndoStep step;
  step.kind = UndoStep::Kind::kFormats;
  step.firstPara = selectionStart().para;
  for (size_t p = selectionStart().para; p <= selectionEnd().para; ++p) {
    step.formats.push_back(doc_.paragraphs[p].format);
    change(doc_.paragraphs[p].format);
  }
  undo_.push_back(std::move(step));
  if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
  modified_ = true;
  ++revision_;
  changed();
  return true;
}

bool Editor::setLeftIndent(int32_t twips) {
  return reformat([&](ParaFormat& f) { f.leftIndent = std::clamp(twips, 0, 31680); });
}

bool Editor::clearTabs() {
  return reformat([](ParaFormat& f) { f.tabs.clear(); });
}

bool Editor::setAlign(Align align) {
  return reformat([&](ParaFormat& f) { f.align = align; });
}

bool Editor::setParaSpacing(int32_t before, int32_t after, int32_t line) {
  return reformat([&](ParaFormat& f) {
    f.spaceBefore = before;
    f.spaceAfter = after;
    f.lineSpacing = line == 240 ? 0 : line;  // 240 twips is single spacing
  });
}

// Style 0 and font 0 are changed in place, so text already using them changes its look too. It
// makes no undo step and does not count as a modification. An empty face keeps the present one.
void Editor::setDefaultFont(const std::string& face, int points, uint8_t bits) {
  CharStyle style = doc_.styles[0];
  style.font = 0;
  doc_.fonts[0].face = face.empty() ? doc_.fonts[0].face : face;
  // Sizes are stored in half points: 12 points become 24. The clamp comes before the doubling, so
  // the largest value is 3276 and fits the 16 bits.
  style.halfPoints = static_cast<uint16_t>(std::clamp(points, 1, 1638) * 2);
  style.bits = bits;
  doc_.styles[0] = style;
  typingStyle_ = 0;
  // The look of style 0 changed: the fonts of the cache start again.
  fonts_.reset();
  changed();
}

// Steps are undone newest first, which brings the document back to the state in which each step's
// positions hold. Undoing counts as a change itself: modified_ is set and revision_ goes up.
bool Editor::undo() {
  if (readOnly_ || undo_.empty()) return false;
  UndoStep step = std::move(undo_.back());
  undo_.pop_back();
  joinTyping_ = false;
  if (step.kind == UndoStep::Kind::kFormats) {
    for (size_t i = 0; i < step.formats.size() && step.firstPara + i < doc_.paragraphs.size(); ++i)
      doc_.paragraphs[step.firstPara + i].format = step.formats[i];
  } else {
    // What the edit left is erased before the old text goes in at the same place; the restored
    // text ends up selected.
    doc_.erase(step.from, step.newEnd);
    Position end = doc_.insertDocument(step.from, step.old);
    anchor_ = step.from;
    caret_ = end;
  }
  modified_ = true;
  ++revision_;
  changed();
  return true;
}

// Each paragraph is searched by itself, so a text running over a paragraph end is not found. The
// search begins at the end of the selection, so repeating it moves on to the next match.
bool Editor::find(std::string_view text, bool matchCase) {
  if (text.empty()) return false;
  auto same = [&](char a, char b) {
    return matchCase ? a == b : std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  auto search = [&](size_t para, size_t from) -> bool {
    const std::string& hay = doc_.paragraphs[para].text;
    auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), text.begin(), text.end(), same);
    if (it == hay.end()) return false;
    size_t at = static_cast<size_t>(it - hay.begin());
    if (doc_.clamp({para, at}).offset != at) return false;  // inside a Korean character
    anchor_ = {para, at};
    caret_ = {para, at + text.size()};
    return true;
  };
  Position start = selectionEnd();
  size_t count = doc_.paragraphs.size();
  // The loop runs once more than there are paragraphs, to cover the part of the first one before
  // the start. With 3 paragraphs and the caret in paragraph 1 the order is 1 from the caret, 2, 0,
  // then 1 from its beginning.
  for (size_t k = 0; k <= count; ++k) {
    size_t para = (start.para + k) % count;
    size_t from = k == 0 ? start.offset : 0;
    // Searching on after a miss in the middle of a character.
    while (from <= doc_.paragraphs[para].text.size()) {
      const std::string& hay = doc_.paragraphs[para].text;
      auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), text.begin(), text.end(), same);
      if (it == hay.end()) break;
      if (search(para, static_cast<size_t>(it - hay.begin()))) return true;
      from = static_cast<size_t>(it - hay.begin()) + 1;
    }
  }
  return false;
}

// With paragraphs "abc" and "de", the start of "de" is 3 + 2 = 5.
size_t Editor::absoluteOf(Position at) const {
  at = doc_.clamp(at);
  size_t abs = 0;
  for (size_t p = 0; p < at.para; ++p) abs += doc_.paragraphs[p].text.size() + 2;
  return abs + at.offset;
}

Position Editor::positionOfAbsolute(size_t abs) const {
  for (size_t p = 0; p < doc_.paragraphs.size(); ++p) {
    size_t length = doc_.paragraphs[p].text.size();
    if (abs <= length) return doc_.clamp({p, abs});
    // A position between CR and LF falls to the start of the next paragraph: after "abc", both 4
    // and 5 leave 0. The min keeps the unsigned value from wrapping below zero.
    abs -= std::min(abs, length + 2);
  }
  return doc_.end();
}

void Editor::setWidth(int pixels) {
  if (pixels != width_) {
    width_ = std::max(1, pixels);
    changed();
  }
}

// The reference is to the one layout kept here, which the next build after a change overwrites, so
// take line data from it afresh after an edit.
const Layout& Editor::layout() {
  if (dirty_) {
    layout_.build(doc_, width_, fonts_);
    dirty_ = false;
  }
  return layout_;
}

RECT Editor::caretBox() {
  const Layout& l = layout();
  if (l.lines().empty()) return {0, 0, 1, 16};
  const Line& line = l.lines()[l.lineOf(caret_)];
  int x = l.xOf(doc_, fonts_, caret_);
  return {x, line.top, x + 1, line.top + line.height};
}

Position Editor::lineMove(Position from, int lines) {
  const Layout& l = layout();
  if (l.lines().empty()) return from;
  // The first move measures x and later ones reuse it until goalX_ is back at -1, so passing
  // through a short line does not pull the caret to the left.
  int x = goalX_ >= 0 ? goalX_ : l.xOf(doc_, fonts_, from);
  int64_t target = static_cast<int64_t>(l.lineOf(from)) + lines;
  target = std::clamp<int64_t>(target, 0, static_cast<int64_t>(l.lines().size()) - 1);
  const Line& line = l.lines()[static_cast<size_t>(target)];
  Position at = l.hit(doc_, fonts_, x, line.top);
  goalX_ = x;
  return at;
}

Position Editor::lineHome(Position from) {
  const Layout& l = layout();
  if (l.lines().empty()) return from;
  const Line& line = l.lines()[l.lineOf(from)];
  return {line.para, line.start};
}

Position Editor::lineEnd(Position from) {
  const Layout& l = layout();
  if (l.lines().empty()) return from;
  size_t index = l.lineOf(from);
  const Line& line = l.lines()[index];
  bool last = index + 1 >= l.lines().size() || l.lines()[index + 1].para != line.para;
  if (last) return {line.para, line.end};
  // At a wrap the end of this line is also a place on the next one, so the caret stops one
  // character earlier to stay on this line.
  return doc_.previous({line.para, line.end});
}

// Stays within the paragraph and steps by whole characters, testing the first byte of each. In
// "foo bar" offset 7 gives 4, and 4 gives 4 again, since a space stands before it.
Position Editor::wordStart(Position at) const {
  const std::string& text = doc_.paragraphs[at.para].text;
  Position p = at;
  while (p.offset > 0) {
    Position before = doc_.previous(p);
    if (!isWordByte(text[before.offset])) break;
    p = before;
  }
  return p;
}

// Goes forward only over word characters, so a position on a space or at the paragraph's end comes
// back unchanged.
Position Editor::wordEnd(Position at) const {
  const std::string& text = doc_.paragraphs[at.para].text;
  Position p = at;
  while (p.offset < text.size() && isWordByte(text[p.offset])) p = doc_.next(p);
  return p;
}

}  // namespace qote

// Exercised by tests/platform/edit_multiline_test.cpp.
#include "platform/controls/edit/edit_layout.h"

#include <algorithm>

#include "platform/controls/edit/edit_text.h"

namespace qoplat::controls::edit {

// Stores the rules only; the lines change at the next rebuild or update. A wrap_ of 0 means no
// wrapping, which is also what a negative width or a single-line edit gets.
void Layout::setBreaks(bool multiline, int wrapWidth) {
  multiline_ = multiline;
  wrap_ = multiline ? std::max(wrapWidth, 0) : 0;
}

Line Layout::wrapOne(std::string_view text, Measure& m, size_t start) const {
  // Starts out as the last line, with next at the end of the text; the returns inside the loop
  // overwrite that.
  Line l{start, 0, text.size(), 0};
  size_t i = start, lastBreak = 0;
  int x = 0, xAtBreak = 0;
  while (i < text.size()) {
    char c = text[i];
    if (multiline_ && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      l.length = i - start;
      l.next = i + 2;
      l.width = x;
      return l;
    }
    int w = m.advance(text, i, x);
    bool space = c == ' ' || c == '\t';
    // Spaces hang past the edge; the first character that does not fit
    // sends the word it belongs to onto the next line.
    if (wrap_ > 0 && !space && x + w > wrap_ && i > start) {
      // With 10-pixel characters and a wrap width of 40, "ab cd" overflows at 'd': lastBreak is 3,
      // so the line is "ab " with width 30 and the next starts at 'c'. Without a space the break
      // falls at i, which is past start, so every line takes at least one character and the
      // callers' loops advance.
      size_t at = lastBreak > start ? lastBreak : i;
      l.length = at - start;
      l.next = at;
      l.width = lastBreak > start ? xAtBreak : x;
      return l;
    }
    x += w;
    i += charLength(text, i);
    if (space) {
      lastBreak = i;
      xAtBreak = x;
    }
  }
  l.length = text.size() - start;
  l.width = x;
  return l;
}

// The body runs once even for empty text, so lines_ is never empty, which line() relies on. Text
// ending in CR LF gets a further empty line: "a\r\n" gives lines starting at 0 and 3.
void Layout::rebuild(std::string_view text, Measure& m) {
  lines_.clear();
  size_t pos = 0;
  do {
    lines_.push_back(wrapOne(text, m, pos));
    pos = lines_.back().next;
  } while (lines_.back().next < text.size() || lines_.back().hardBreak());
  measureMax();
}

// Here text is already the new text while lines_ still describes the old one. Lines are wrapped
// afresh until one starts where an old line did, then spliced in.
LayoutChange Layout::update(std::string_view text, Measure& m, size_t start, size_t oldEnd, size_t newEnd) {
  size_t first = lineOf(start);
  // A shorter first word may now fit at the end of the line before.
  if (wrap_ > 0 && first > 0) --first;
  // Inserting 3 bytes at 5 gives oldEnd 5, newEnd 8 and delta 3, so a new line starting at 12
  // matches an old one at 9.
  long delta = static_cast<long>(newEnd) - static_cast<long>(oldEnd);
  std::vector<Line> fresh;
  size_t pos = lines_[first].start;
  size_t resume = lines_.size();
  for (;;) {
    Line l = wrapOne(text, m, pos);
    fresh.push_back(l);
    bool last = !(l.next < text.size() || l.hardBreak());
    if (last) break;
    pos = l.next;
    if (pos >= newEnd) {
      // An old line starting at the same text ends the re-wrapping: all
      // after it only moves.
      size_t oldStart = static_cast<size_t>(static_cast<long>(pos) - delta);
      auto it = std::lower_bound(lines_.begin() + static_cast<long>(first) + 1, lines_.end(), oldStart,
                                 [](const Line& a, size_t s) { return a.start < s; });
      if (it != lines_.end() && it->start == oldStart) {
        resume = static_cast<size_t>(it - lines_.begin());
        break;
      }
    }
  }
  LayoutChange change{first, first + fresh.size(), fresh.size() != resume - first};
  // The tail is moved before the erase and insert, while resume still indexes the old lines.
  for (size_t j = resume; j < lines_.size(); ++j) {
    lines_[j].start = static_cast<size_t>(static_cast<long>(lines_[j].start) + delta);
    lines_[j].next = static_cast<size_t>(static_cast<long>(lines_[j].next) + delta);
  }
  lines_.erase(lines_.begin() + static_cast<long>(first), lines_.begin() + static_cast<long>(resume));
  lines_.insert(lines_.begin() + static_cast<long>(first), fresh.begin(), fresh.end());
  measureMax();
  return change;
}

// Goes over all lines, because the widest one may have been removed or shortened.
void Layout::measureMax() {
  maxWidth_ = 0;
  for (const Line& l : lines_) maxWidth_ = std::max(maxWidth_, l.width);
}

size_t Layout::lineOf(size_t pos) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), pos, [](size_t p, const Line& l) { return p < l.start; });
  return it == lines_.begin() ? 0 : static_cast<size_t>(it - lines_.begin()) - 1;
}

int Layout::xOf(std::string_view text, Measure& m, size_t lineIndex, size_t pos) const {
  const Line& l = line(lineIndex);
  // A position inside the line break counts as the end of the shown bytes.
  return m.width(text, l.start, std::clamp(pos, l.start, l.start + l.length), 0);
}

size_t Layout::posAt(std::string_view text, Measure& m, size_t lineIndex, int x) const {
  const Line& l = line(lineIndex);
  size_t end = l.start + l.length;
  int at = 0;
  for (size_t i = l.start; i < end; i += charLength(text, i)) {
    int w = m.advance(text, i, at);
    // The left half of a character, rounded up, belongs to its left edge: at width 7, x 0 to 3
    // gives i and 4 goes on.
    if (x < at + (w + 1) / 2) return i;
    at += w;
  }
  return end;
}

}  // namespace qoplat::controls::edit

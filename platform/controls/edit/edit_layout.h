// The edit's lines: hard lines end at CR LF; with a wrap width, a line also
// ends after the last space that fits (or, in a word longer than the line,
// after the last character that fits). Kept up to date from the changed
// line on, so that a keystroke re-wraps a line or two, not the whole text.
#pragma once

#include <string_view>
#include <vector>

#include "platform/controls/edit/edit_measure.h"

namespace qoplat::controls::edit {

struct Line {
  size_t start = 0;
  size_t length = 0;  // bytes shown, without the line break
  size_t next = 0;    // where the next line starts (after CR LF, if any)
  int width = 0;      // pixels of the bytes shown
  bool hardBreak() const { return next > start + length; }
};

// The lines a change touched, in the new numbering: [first, end). When the
// number of lines changed, every line from `first` on moved.
struct LayoutChange {
  size_t first = 0;
  size_t end = 0;
  bool shifted = false;
};

class Layout {
 public:
  // Lines break at CR LF only (single-line edits break nowhere).
  void setBreaks(bool multiline, int wrapWidth);
  int wrapWidth() const { return wrap_; }

  void rebuild(std::string_view text, Measure& m);
  // text[start, oldEnd) became text[start, newEnd).
  LayoutChange update(std::string_view text, Measure& m, size_t start, size_t oldEnd, size_t newEnd);

  size_t count() const { return lines_.size(); }
  const Line& line(size_t i) const { return lines_[i < lines_.size() ? i : lines_.size() - 1]; }
  // The line holding a position; at a wrap the position starts the later line.
  size_t lineOf(size_t pos) const;
  int maxWidth() const { return maxWidth_; }

  // Pixels from the line's start to `pos` in it.
  int xOf(std::string_view text, Measure& m, size_t lineIndex, size_t pos) const;
  // The character boundary of the line nearest to x pixels from its start.
  size_t posAt(std::string_view text, Measure& m, size_t lineIndex, int x) const;

 private:
  Line wrapOne(std::string_view text, Measure& m, size_t start) const;
  void measureMax();
  std::vector<Line> lines_{Line{}};
  bool multiline_ = false;
  int wrap_ = 0;
  int maxWidth_ = 0;
};

}  // namespace qoplat::controls::edit

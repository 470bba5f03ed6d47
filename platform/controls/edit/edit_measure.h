// Widths of the edit's characters in its font: single bytes from a table,
// double-byte characters measured once and kept, tabs to the next tab stop,
// and every character as the password mark while the text is hidden.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/window/window.h"

namespace qoplat::controls::edit {

class Measure {
 public:
  Measure();
  ~Measure();
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  // The font measured (null: the system font); answers its line height.
  void setFont(HFONT font);
  const TEXTMETRICA& metrics() const { return tm_; }
  int lineHeight() const { return tm_.tmHeight > 0 ? tm_.tmHeight : 1; }
  // The mark shown for each character (0: the text itself).
  void setPasswordChar(char mark) { mark_ = mark; }
  char passwordChar() const { return mark_; }
  // Tab stops in pixels from the line's start (none: every 8 average
  // characters, 32 dialog units); one value: every that many.
  void setTabStops(std::vector<int> stops) { stops_ = std::move(stops); }

  // The advance of the character at `pos`, drawn with its left edge `x`
  // pixels from the line's start.
  int advance(std::string_view text, size_t pos, int x);
  // Width of text[from, to) starting at x.
  int width(std::string_view text, size_t from, size_t to, int x);
  // The next tab stop after x.
  int nextTab(int x) const;

 private:
  int doubleByte(unsigned code);
  HDC dc_;
  HGDIOBJ oldFont_;
  TEXTMETRICA tm_{};
  int single_[256] = {};
  std::unordered_map<unsigned, int> double_;
  std::vector<int> stops_;
  char mark_ = 0;
};

}  // namespace qoplat::controls::edit

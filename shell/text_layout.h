// The line layout behind qoDrawText: a text cut into lines that fit a
// width with the device context's current font. A line never ends inside a
// double-byte character.
#pragma once

#include <vector>

#include "platform/wintypes.h"

struct cTextLine {
  const char* start;
  int length;  // bytes
  int width;   // pixels
};

// At most this many lines are laid out; the rest of a longer text is not
// shown.
inline constexpr int kMaxTextLines = 499;

// Lines of the text within `width` pixels: a line takes tokens (a run of
// blanks, then printable single-byte characters, then at most one
// double-byte character) while it fits; its first token is always taken,
// cut character by character from its end (never below one character) when
// it alone is too wide. A carriage return, with a line feed after it, ends
// a line; after a line ended by width, blanks other than carriage return
// and line feed are skipped.
std::vector<cTextLine> layoutTextLines(HDC dc, const char* text, int width);

// The height of one laid-out line: that of a space in the current font.
int textLineHeight(HDC dc);

// The byte length of the character at text (1 or 2); a lead byte with
// nothing after it counts as one byte.
inline int charBytes(const char* text) {
  return static_cast<unsigned char>(text[0]) >= 0x80 && text[1] ? 2 : 1;
}

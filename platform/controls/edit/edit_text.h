// Steps over the edit's CP949 text: characters (one byte, or a byte of 0x80
// or above with the byte after it), line breaks and words. Positions are
// byte offsets; a position is a character boundary when it does not fall
// between a lead byte and its trail byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/controls/edit.h"

namespace qoplat::controls::edit {

inline bool isLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Length in bytes of the character at `pos` (pos < text.size()).
inline size_t charLength(std::string_view text, size_t pos) {
  return isLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// The boundary at or before `pos` (a position inside a double-byte
// character moves to its lead byte). Walks from `from`, a known boundary.
size_t snapToChar(std::string_view text, size_t pos, size_t from = 0);
// The character boundary after / before the boundary `pos`; stays at the ends.
size_t nextChar(std::string_view text, size_t pos);
size_t prevChar(std::string_view text, size_t pos, size_t from = 0);
// The longest prefix of `text` of at most `bytes` bytes that ends on a
// character boundary.
size_t fitBytes(std::string_view text, size_t bytes);

// Characters (not bytes) in text: a password shows one mark for each.
size_t charCount(std::string_view text);

// Removes every CR and LF: the text as a single-line edit keeps it from a
// paste, cut at the first line break.
std::string firstLine(std::string_view text);

// The word-break procedure the edit uses when the program gave none:
// words are separated by spaces, tabs and line breaks.
int CALLBACK defaultWordBreak(LPSTR text, int current, int length, int action);

}  // namespace qoplat::controls::edit

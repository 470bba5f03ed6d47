// Exercised by tests/platform/edit_multiline_test.cpp.
#include "platform/controls/edit/edit_text.h"

#include <algorithm>

namespace qoplat::controls::edit {

size_t snapToChar(std::string_view text, size_t pos, size_t from) {
  if (pos >= text.size()) return text.size();
  size_t at = from;
  while (at < pos) {
    size_t next = at + charLength(text, at);
    if (next > pos) break;
    at = next;
  }
  return at;
}

size_t nextChar(std::string_view text, size_t pos) {
  return pos >= text.size() ? text.size() : pos + charLength(text, pos);
}

size_t prevChar(std::string_view text, size_t pos, size_t from) {
  if (pos == 0 || pos <= from) return pos;
  // A byte below 0x80 ends a character, so the walk can start after the last
  // one before pos - 1 instead of at the start of the text.
  size_t start = pos - 1;
  while (start > from && isLeadByte(text[start - 1])) --start;
  size_t at = start, last = start;
  while (at < pos) {
    last = at;
    at += charLength(text, at);
  }
  return last;
}

size_t fitBytes(std::string_view text, size_t bytes) { return snapToChar(text, bytes); }

size_t charCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += charLength(text, i)) ++n;
  return n;
}

std::string firstLine(std::string_view text) {
  size_t end = text.find_first_of("\r\n");
  return std::string(text.substr(0, end));
}

namespace {
bool isDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

int CALLBACK defaultWordBreak(LPSTR text, int current, int length, int action) {
  if (!text || length < 0) return 0;
  std::string_view t(text, static_cast<size_t>(length));
  size_t pos = static_cast<size_t>(std::max(0, std::min(current, length)));
  switch (action) {
    case WB_ISDELIMITER: return pos < t.size() && isDelimiter(t[pos]);
    case WB_LEFT: {
      // Back over delimiters, then to the first character of the word.
      while (pos > 0 && isDelimiter(t[pos - 1])) --pos;
      while (pos > 0 && !isDelimiter(t[pos - 1])) --pos;
      return static_cast<int>(snapToChar(t, pos));
    }
    case WB_RIGHT: {
      // Over the rest of the word, then over the delimiters after it.
      while (pos < t.size() && !isDelimiter(t[pos])) pos += charLength(t, pos);
      while (pos < t.size() && isDelimiter(t[pos])) ++pos;
      return static_cast<int>(pos);
    }
  }
  return 0;
}

}  // namespace qoplat::controls::edit

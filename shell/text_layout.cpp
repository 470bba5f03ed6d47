#include "shell/text_layout.h"

#include "platform/gdi/text.h"

namespace {

int measure(HDC dc, const char* text, int length) {
  SIZE size{};
  if (length > 0) GetTextExtentPoint32A(dc, text, length, &size);
  return size.cx;
}

bool isBlank(char c) { return c != 0 && c != '\r' && static_cast<unsigned char>(c) <= 32; }
bool isPrintableSingle(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b > 32 && b < 0x80;
}

// The end of the token at p: its blanks, its printable single-byte
// characters and at most one double-byte character.
const char* tokenEnd(const char* p) {
  while (isBlank(*p)) ++p;
  while (isPrintableSingle(*p)) ++p;
  if (static_cast<unsigned char>(*p) >= 0x80) p += charBytes(p);
  return p;
}

// The length of text[0, length) with its last character taken off.
int withoutLastChar(const char* text, int length) {
  int last = 0;
  for (int i = 0; i < length; i += charBytes(text + i)) last = i;
  return last;
}

}  // namespace

int textLineHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32A(dc, " ", 1, &size);
  return size.cy;
}

std::vector<cTextLine> layoutTextLines(HDC dc, const char* text, int width) {
  std::vector<cTextLine> lines;
  const char* p = text ? text : "";
  bool endedByWidth = false;
  while (static_cast<int>(lines.size()) < kMaxTextLines) {
    if (endedByWidth)
      while (isBlank(*p) && *p != '\n') ++p;
    const char* start = p;
    int lineWidth = 0;
    endedByWidth = false;
    while (*p && *p != '\r') {
      const char* end = tokenEnd(p);
      if (end == p) {
        // Neither blank nor printable (a control byte after a lead byte):
        // one byte on its own.
        end = p + 1;
      }
      int tried = measure(dc, start, static_cast<int>(end - start));
      if (tried <= width) {
        lineWidth = tried;
        p = end;
        continue;
      }
      endedByWidth = true;
      if (p == start) {
        // The first token alone is too wide: as many of its characters as
        // fit, at least one.
        int length = static_cast<int>(end - start);
        while (tried > width) {
          int shorter = withoutLastChar(start, length);
          if (shorter == 0) break;
          length = shorter;
          tried = measure(dc, start, length);
        }
        lineWidth = tried;
        p = start + length;
      }
      break;
    }
    lines.push_back({start, static_cast<int>(p - start), lineWidth});
    if (*p == '\r') {
      ++p;
      if (*p == '\n') ++p;
      continue;
    }
    if (!*p) break;
  }
  return lines;
}

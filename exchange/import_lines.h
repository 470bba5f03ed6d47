// The lines of a text being imported, read a large block at a time. A line
// ends at CR, LF or CR LF; control bytes other than the kept one are read
// as blanks (a tab separator stays a tab). Lines are views into the
// reader's buffer, valid until the next call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_api.h"

class cImportLines {
 public:
  cImportLines(HFILE file, char keep);

  // The next line; false at the end of the text.
  bool next(const char*& data, size_t& length);
  // Back to the first line.
  void rewind();
  // Bytes of the text taken so far.
  int64_t position() const { return taken; }
  // The bytes that ended the last line: CR LF, CR, LF, or none at the
  // end of the text. (A CR LF split across two blocks reads as CR.)
  const char* lineBreak() const { return ended; }

  static constexpr size_t kBlockBytes = 1 << 20;
  // A line keeps at most this many bytes; the rest of a longer one is
  // passed over, so a text without line ends never fills the memory. No
  // record of a table holds as much.
  static constexpr size_t kMaxLineBytes = 4 << 20;

 private:
  bool fill();

  HFILE file;
  char kept;
  std::vector<char> block;
  size_t begin = 0;
  size_t end = 0;
  bool atEnd = false;
  bool skipLineFeed = false;  // a CR ended the last block: its LF may open the next
  std::string carry;  // the start of a line that goes on in the next block

  void keep(const char* from, size_t count) { carry.append(from, std::min(count, kMaxLineBytes - carry.size())); }
  int64_t taken = 0;
  const char* ended = "";
};

// The pieces of a line between separators: two in a row give an empty
// piece, a separator at the end of the line none after it, an empty line
// none at all.
struct TextPiece {
  const char* data;
  size_t length;
};
void splitImportLine(const char* data, size_t length, char separator, std::vector<TextPiece>& pieces);

// The same split when values may be quoted, as other programs write them:
// a piece that begins with the quote and whose closing quote stands before
// a separator or the line's end keeps its separators, and each doubled
// quote inside it stands for one (such a piece is collapsed into
// unescaped, which the pieces then point into). The piece keeps its outer
// quotes, so the reader still sees that it was quoted. A quote that is
// never closed, or closed before other bytes, quotes nothing. Without a
// quote character this is splitImportLine.
void splitQuotedImportLine(const char* data, size_t length, char separator, char quote,
                           std::vector<TextPiece>& pieces, std::string& unescaped);
// Whether the line ends inside a quoted value that opened on it, which
// then goes on after the line break.
bool endsInsideQuote(const char* data, size_t length, char separator, char quote);
// Whether the quoted value left open at the end of the first firstLength
// bytes (a line that endsInsideQuote) closes in the whole text, the lines
// after it joined, before a separator or the text's end.
bool openQuoteCloses(const char* data, size_t length, size_t firstLength, char separator, char quote);

// Exercised by tests/exchange/delimited_import_test.cpp.
#include "exchange/import_lines.h"

#include <algorithm>
#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"

namespace {

// A text shorter than a block is read into a buffer of its own size; one
// whose length cannot be told gets a whole block.
size_t blockBytesFor(HFILE source, size_t most) {
  const int64_t length = qoGetFileLength(source);
  return length < 0 ? most : static_cast<size_t>(std::clamp<int64_t>(length, 1, static_cast<int64_t>(most)));
}

}  // namespace

cImportLines::cImportLines(HFILE source, char keep)
    : file(source), kept(keep), block(blockBytesFor(source, kBlockBytes)) {}

void cImportLines::rewind() {
  qoSetFilePointer(file, 0, 0);
  begin = end = 0;
  atEnd = false;
  skipLineFeed = false;
  carry.clear();
  taken = 0;
  ended = "";
}

bool cImportLines::fill() {
  begin = end = 0;
  if (atEnd) return false;
  DWORD got = 0;
  // The end of the text is no error: read without the short-read message.
  if (!ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) {
    qoErrorSetSystem(kMsgCannotReadFile);
    got = 0;
  }
  if (got == 0) {
    atEnd = true;
    return false;
  }
  end = got;
  unsigned char keep = static_cast<unsigned char>(kept);
  for (size_t i = 0; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(block[i]);
    if (c < 32 && c != '\r' && c != '\n' && c != keep) block[i] = ' ';
  }
  if (skipLineFeed && block[0] == '\n') {
    begin = 1;
    ++taken;
  }
  skipLineFeed = false;
  return true;
}

bool cImportLines::next(const char*& data, size_t& length) {
  carry.clear();
  for (;;) {
    if (begin == end && !fill()) {
      if (carry.empty()) return false;
      ended = "";
      data = carry.data();
      length = carry.size();
      return true;
    }
    const char* from = block.data() + begin;
    size_t i = 0;
    size_t left = end - begin;
    while (i < left && from[i] != '\r' && from[i] != '\n') ++i;
    if (i == left) {
      keep(from, left);
      taken += static_cast<int64_t>(left);
      begin = end;
      continue;
    }
    size_t after = i + 1;
    ended = from[i] == '\r' ? "\r" : "\n";
    if (from[i] == '\r') {
      if (after < left && from[after] == '\n') {
        ++after;
        ended = "\r\n";
      } else if (after == left) {
        skipLineFeed = true;
      }
    }
    taken += static_cast<int64_t>(after);
    begin += after;
    if (carry.empty()) {
      data = from;
      length = i;
    } else {
      keep(from, i);
      data = carry.data();
      length = carry.size();
    }
    return true;
  }
}

void splitImportLine(const char* data, size_t length, char separator, std::vector<TextPiece>& pieces) {
  pieces.clear();
  size_t start = 0;
  while (start < length) {
    const void* hit = std::memchr(data + start, separator, length - start);
    size_t stop = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : length;
    pieces.push_back({data + start, stop - start});
    start = stop + 1;
  }
}

namespace {

// How one piece of a line with quoted values ends.
struct QuotedPieceEnd {
  size_t stop;   // the separator after it, or the line's length
  bool doubled;  // quoted, with doubled quotes inside
  bool open;     // the line ends inside the quoted value
  bool closed;   // quoted, its closing quote before a separator or the end
};

// Where the piece that begins at start ends. A quote opening it quotes the
// piece only when its closing quote stands before a separator or the end
// of the line; otherwise the piece runs to the next separator.
QuotedPieceEnd quotedPieceEnd(const char* data, size_t length, size_t start, char separator, char quote) {
  QuotedPieceEnd end{length, false, false, false};
  if (data[start] == quote) {
    end.open = true;
    for (size_t at = start + 1; at < length;) {
      const void* hit = std::memchr(data + at, quote, length - at);
      if (!hit) break;
      size_t q = static_cast<size_t>(static_cast<const char*>(hit) - data);
      if (q + 1 < length && data[q + 1] == quote) {
        end.doubled = true;
        at = q + 2;
        continue;
      }
      end.open = false;
      if (q + 1 == length || data[q + 1] == separator) {
        end.stop = q + 1;
        end.closed = true;
        return end;
      }
      break;
    }
    end.doubled = false;
  }
  const void* hit = std::memchr(data + start, separator, length - start);
  if (hit) end.stop = static_cast<size_t>(static_cast<const char*>(hit) - data);
  return end;
}

}  // namespace

void splitQuotedImportLine(const char* data, size_t length, char separator, char quote,
                           std::vector<TextPiece>& pieces, std::string& unescaped) {
  if (!quote || !std::memchr(data, quote, length)) return splitImportLine(data, length, separator, pieces);
  pieces.clear();
  unescaped.clear();
  // Collapsed pieces are never longer than the line: the pieces' pointers
  // into unescaped stay valid.
  unescaped.reserve(length);
  for (size_t start = 0; start < length;) {
    QuotedPieceEnd end = quotedPieceEnd(data, length, start, separator, quote);
    if (!end.doubled) {
      pieces.push_back({data + start, end.stop - start});
    } else {
      size_t from = unescaped.size();
      // The opening quote, then the inside with each pair made one.
      unescaped.push_back(quote);
      for (size_t i = start + 1; i + 1 < end.stop; ++i) {
        unescaped.push_back(data[i]);
        if (data[i] == quote) ++i;
      }
      unescaped.push_back(quote);
      pieces.push_back({unescaped.data() + from, unescaped.size() - from});
    }
    start = end.stop + 1;
  }
}

bool endsInsideQuote(const char* data, size_t length, char separator, char quote) {
  if (!quote || !std::memchr(data, quote, length)) return false;
  for (size_t start = 0; start < length;) {
    QuotedPieceEnd end = quotedPieceEnd(data, length, start, separator, quote);
    if (end.open) return true;
    start = end.stop + 1;
  }
  return false;
}

bool openQuoteCloses(const char* data, size_t length, size_t firstLength, char separator, char quote) {
  for (size_t start = 0; start < length;) {
    QuotedPieceEnd end = quotedPieceEnd(data, length, start, separator, quote);
    if (end.stop >= firstLength) return end.closed;
    start = end.stop + 1;
  }
  return false;
}
